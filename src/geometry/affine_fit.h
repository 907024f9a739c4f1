// Registering an image by control points.
#pragma once

#include <optional>
#include <span>

#include "csys/affine.h"

namespace zeph {

struct ControlPoint {
  PointD map{};
  Point32 image{};
};

// The least-squares affine from map to image, with its inverse. Nothing for fewer than three points, or when those
// of the map or of the image lie on one line.
[[nodiscard]] std::optional<AffinePair> geom_FitAffine(std::span<const ControlPoint> points);

}  // namespace zeph
