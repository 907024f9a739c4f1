// Plane affine transformations.
#pragma once

#include "csys/rect.h"
#include "zeph/coordsys.h"

namespace zeph {

using Affine = ZephAffine;
using AffinePair = ZephAffinePair;

[[nodiscard]] constexpr PointD geom_ApplyAffine(const Affine& m, PointD p) {
  return {m.a * p.x + m.b * p.y + m.c, m.d * p.x + m.e * p.y + m.f};
}

// The bounds of the four transformed corners.
[[nodiscard]] RectD geom_ApplyAffineRect(const Affine& m, const RectD& rect);

// Fills the inverse half from the forward half. False, with the pair unchanged, when the
// determinant is zero.
[[nodiscard]] bool geom_InvertAffine(AffinePair& pair);

}  // namespace zeph
