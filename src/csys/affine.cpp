/*
 * Carries rectangles through an affine map and inverts such maps.
 */
#include "csys/affine.h"

namespace zeph {

RectD geom_ApplyAffineRect(const Affine& m, const RectD& rect) {
  // After a rotation the extremes can come from any corner, so two opposite corners alone could
  // give too small a box.
  auto corners = rect_CornersD(rect);
  for (PointD& corner : corners) corner = geom_ApplyAffine(m, corner);
  return rect_BoundsD(corners);
}

bool geom_InvertAffine(AffinePair& pair) {
  const auto [a, b, c, d, e, f] = pair.forward;
  const double det = a * e - b * d;
  if (det == 0) return false;
  // For {2, 0, 10, 0, 4, 20} the determinant is 8 and the inverse is {0.5, 0, -5, 0, 0.25, -5}:
  // (1, 1) goes to (12, 24) and back to (1, 1).
  pair.inverse = {e / det, -b / det, (f * b - c * e) / det, -d / det, a / det, (c * d - a * f) / det};
  return true;
}

}  // namespace zeph
