/*
 * Decides whether a segment meets an ellipse's outline and whether two ellipses meet or contain
 * each other. A segment is solved as a line equation about the ellipse's centre. For two ellipses,
 * one is scaled to the unit circle and each quarter of the other yields a quartic, whose roots in
 * 0..1 are the meeting points. Containment and intersection build on that: once the outlines are
 * known not to meet, a single point tells inside from outside.
 */
#include "geometry/relations/ellipses.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "geometry/relations/containment.h"

namespace zeph {
namespace {

constexpr double kRootTolerance = 1e-10;
constexpr int kMaxHalvings = 10;

// A polynomial of degree four over 0..1, by its Bernstein coefficients.
using Quartic = std::array<double, 5>;

// The polynomial stays between its smallest and largest coefficient, so positive coefficients rule
// a root out. c[0] and c[4] are its values at 0 and 1, so opposite signs there prove one. What
// neither settles is halved and tried again.
bool hasRoot(const Quartic& c, int depth = 0) {
  if (c[0] >= kRootTolerance && c[1] >= 0 && c[2] >= 0 && c[3] >= 0 && c[4] >= kRootTolerance) return false;
  if (c[0] < -kRootTolerance && c[1] < 0 && c[2] < 0 && c[3] < 0 && c[4] < kRootTolerance) return false;
  if (c[0] >= -kRootTolerance && c[4] <= kRootTolerance) return true;
  if (c[0] <= kRootTolerance && c[4] >= -kRootTolerance) return true;
  // A piece still undecided after eleven halvings counts as a root, so a very near miss is
  // reported as a meeting.
  if (depth > kMaxHalvings) return true;

  // De Casteljau's halving at 0.5. For {1, -1, -1, -1, 1} `middle` is -12 / 16 = -0.75, and the
  // left half {1, 0, -0.5, -0.75, -0.75} changes sign, which proves a root.
  const double middle = (c[0] + 4 * c[1] + 6 * c[2] + 4 * c[3] + c[4]) / 16;
  const Quartic left{c[0], (c[0] + c[1]) / 2, (c[0] + 2 * c[1] + c[2]) / 4, (c[0] + 3 * c[1] + 3 * c[2] + c[3]) / 8,
                     middle};
  const Quartic right{middle, (c[1] + 3 * c[2] + 3 * c[3] + c[4]) / 8, (c[2] + 2 * c[3] + c[4]) / 4, (c[3] + c[4]) / 2,
                      c[4]};
  return hasRoot(left, depth + 1) || hasRoot(right, depth + 1);
}

// A quarter ellipse is a rational quadratic curve. Scaled so that the other ellipse is the unit circle, x² + y² - 1
// along it has the sign of a quartic. `quarter` holds its signed half axes, `offset` leads to the other's centre.
bool quarterMeets(PointD quarter, PointD otherRadii, PointD offset) {
  constexpr double kWeight = std::numbers::sqrt2 / 2;
  // In the other's scale the quarter runs from (u, -v) to (-w, z) with the control point (u, z).
  const double u = (quarter.x - offset.x) / otherRadii.x;
  const double v = offset.y / otherRadii.y;
  const double w = offset.x / otherRadii.x;
  const double z = (quarter.y - offset.y) / otherRadii.y;
  return hasRoot({u * u + v * v - 1, kWeight * (u * u - v * z - 1), (u * u + z * z - w * u - v * z - 2) / 3,
                  kWeight * (z * z - w * u - 1), w * w + z * z - 1});
}

PointD radiiOf(const Rect32& frame) {
  const PointD size = rect_SizeD(rect_Rect32ToD(frame));
  return {size.x / 2, size.y / 2};
}

double smallerRadius(const Rect32& frame) { return std::min(radiiOf(frame).x, radiiOf(frame).y); }

}  // namespace

bool spat_SegmentMeetsEllipse(Point32 s0, Point32 s1, const Rect32& frame) {
  const PointD centre = rect_CenterD(rect_Rect32ToD(frame));
  const PointD radii = radiiOf(frame);
  const Rect32 bounds = rect_FromPoints32(s0, s1);
  if (!rect_Overlap32(bounds, frame)) return false;
  // A crossing is rounded before it is compared with the segment's extent. A segment wholly inside
  // the ellipse has both crossings beyond its ends and so does not meet the outline.
  const auto eitherWithin = [](double middle, double spread, std::int32_t low, std::int32_t high) {
    const auto within = [&](double value) { return std::round(value) >= low && std::round(value) <= high; };
    return within(middle - spread) || within(middle + spread);
  };

  // Working from the centre keeps the squares of large coordinates from swallowing a small ellipse.
  const PointD start = rect_VecDiffD(rect_Point32ToD(s0), centre);
  if (s0.x == s1.x) {
    const double chord = radii.x * radii.x - start.x * start.x;
    // chord > 0 implies that radii.x is not 0, which the division needs.
    return chord > 0 && eitherWithin(centre.y, std::sqrt(chord) * radii.y / radii.x, bounds.y1, bounds.y2);
  }
  const PointD step = rect_VecDiff32(s1, s0);
  const double slope = step.y / step.x;
  const double intercept = start.y - slope * start.x;
  // With radii 5 and 3 and a level line through the centre, scale is 9 and the crossings lie at 0
  // ± 5 * 3 * 3 / 9, that is at -5 and 5.
  const double scale = radii.y * radii.y + radii.x * radii.x * slope * slope;
  if (scale < intercept * intercept) return false;
  if (scale == 0) return true;  // along an ellipse without height
  return eitherWithin(centre.x - intercept * radii.x * radii.x * slope / scale,
                      radii.x * radii.y * std::sqrt(scale - intercept * intercept) / scale, bounds.x1, bounds.x2);
}

bool spat_EllipseBoundariesMeet(const Rect32& a, const Rect32& b) {
  // quarterMeets divides by the radii of the ellipse it scales to the circle, so that must be the
  // thicker one; the thinner may be flat.
  const bool aIsThicker = smallerRadius(a) >= smallerRadius(b);
  const Rect32& thick = aIsThicker ? a : b;
  const Rect32& thin = aIsThicker ? b : a;
  if (smallerRadius(thick) <= 0) return rect_Overlap32(a, b);  // both are level or upright lines

  const PointD offset = rect_VecDiff32(rect_Center32(thick), rect_Center32(thin));
  const PointD radii = radiiOf(thin);
  const auto quarters = rect_CornersD({-radii.x, -radii.y, radii.x, radii.y});
  return std::any_of(quarters.begin(), quarters.end(),
                     [&](PointD quarter) { return quarterMeets(quarter, radiiOf(thick), offset); });
}

bool spat_EllipseInEllipse(const Rect32& inner, const Rect32& outer) {
  const auto inOuter = [&](Point32 point) { return obj_PointInEllipse(point, outer); };
  const auto corners = rect_Corners32(inner);
  // Equal frames are settled first because coinciding outlines count as meeting. If the outer
  // ellipse holds all corners of the inner frame, it holds everything in that frame, being convex.
  if (inner == outer || std::all_of(corners.begin(), corners.end(), inOuter)) return true;
  return !spat_EllipseBoundariesMeet(inner, outer) && inOuter({inner.x2, rect_Center32(inner).y});
}

bool spat_EllipsesIntersect(const Rect32& a, const Rect32& b) {
  return spat_EllipseBoundariesMeet(a, b) || spat_EllipseInEllipse(a, b) || spat_EllipseInEllipse(b, a);
}

}  // namespace zeph
