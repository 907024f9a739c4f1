/*
 * Measures how far a point lies from an object and which part of it is nearest. The kind decides
 * the method: straight segments are projected onto, smooth polylines are solved as quadratic
 * curves, and arcs and ellipses are refined by Newton's method. Path walks share one running best,
 * which also lets distant curves be skipped. Results are 32-bit integers capped at kNoDistance.
 */
#include "geometry/measures/distance.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "geometry/arcs.h"
#include "geometry/exact.h"
#include "geometry/measures/roots.h"
#include "geometry/walk.h"

namespace zeph {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr double kAngleSlack = 1e-12;
constexpr double kFlatSlope = 1e-12;
constexpr double kConvergedStep = 1e-7;
constexpr int kMaxNewtonRounds = 10;

// Capping comes before the cast, since converting a double beyond the integer range is undefined.
// The cast drops the fraction: 2.9 becomes 2.
std::int32_t saturated(double distance) { return static_cast<std::int32_t>(std::min<double>(distance, kNoDistance)); }

void keepNearer(NearestPart& best, std::int32_t distance, Point32 start, Point32 end) {
  // The strict comparison keeps the earlier part on a tie, as at a vertex shared by two segments.
  if (distance < best.distance) best = {distance, {start, end}};
}

// An ellipse about the origin, seen from a point.
struct EllipseView {
  PointD radii;
  // Relative to the ellipse's centre.
  PointD point;

  // The angle is the ellipse's parameter, not the direction from the centre: with radii 10 and 5,
  // 45 degrees gives (7.07, 3.54), which lies at about 27 degrees.
  [[nodiscard]] PointD at(double angle) const { return {radii.x * std::cos(angle), radii.y * std::sin(angle)}; }

  [[nodiscard]] double squaredDistanceAt(double angle) const {
    const PointD offset = rect_VecDiffD(point, at(angle));
    return rect_Dot(offset, offset);
  }

  // Improves on the squared distance `best` by Newton's method, for as long as that comes nearer.
  [[nodiscard]] double refine(double angle, double best) const {
    const double eccentricity = radii.x * radii.x - radii.y * radii.y;
    const PointD pull{2 * point.x * radii.x, 2 * point.y * radii.y};
    for (int round = 0; round < kMaxNewtonRounds; ++round) {
      const double squared = squaredDistanceAt(angle);
      // On the first round this compares the starting angle with the caller's `best`; a start that
      // is farther away ends the search at once.
      if (best < squared) break;
      best = squared;

      const double sine = std::sin(angle);
      const double cosine = std::cos(angle);
      // `slope` and `bend` are the first and second derivatives of the squared distance by angle;
      // their quotient is the Newton step towards a zero slope.
      const double slope = pull.x * sine - 2 * sine * cosine * eccentricity - pull.y * cosine;
      const double bend = pull.y * sine + pull.x * cosine - 2 * (cosine * cosine - sine * sine) * eccentricity;
      // A nearly flat bend would make the division explode, and a tiny step no longer changes the
      // result.
      if (std::abs(bend) <= kFlatSlope || std::abs(slope / bend) < kConvergedStep) break;
      angle -= slope / bend;
    }
    return best;
  }
};

std::int32_t distanceToCurveAt(double t, Point32 from, Point32 control, Point32 to, Point32 point) {
  const auto blend = [t](double a, double b, double c) {
    return (1 - t) * (1 - t) * a + 2 * t * (1 - t) * b + t * t * c;
  };
  // The curve point is rounded to whole coordinates before it is measured.
  return geom_PointDistance(rect_PointDTo32({blend(from.x, control.x, to.x), blend(from.y, control.y, to.y)}), point);
}

// With all three vectors taken from `point`, their dot products give the squared distance as a
// quartic in t. The nearest place is an end of the curve or a turn of that quartic, so just those
// are tried. The part reported is the curve's two ends, without the control point.
void measureCurve(Point32 point, Point32 from, Point32 control, Point32 to, NearestPart& best) {
  const PointD a = rect_VecDiff32(from, point);
  const PointD b = rect_VecDiff32(control, point);
  const PointD c = rect_VecDiff32(to, point);

  // The Bernstein coefficients of the squared distance bound it from below, and their differences give its slope.
  const std::array squared{rect_Dot(a, a), rect_Dot(a, b), (rect_Dot(a, c) + 2 * rect_Dot(b, b)) / 3, rect_Dot(b, c),
                           rect_Dot(c, c)};
  const double lowest = *std::min_element(squared.begin(), squared.end());
  // Coefficients can be negative, and then there is no root to compare. For (-10,10), (0,10),
  // (10,10) seen from the origin they are 200, 100, 66.7, 100, 200: the bound is 8, the true
  // distance 10, so the curve is skipped only when `best` is below 8.
  if (lowest > 0 && saturated(std::sqrt(lowest)) > best.distance) return;

  const auto consider = [&](double t) { keepNearer(best, distanceToCurveAt(t, from, control, to, point), from, to); };
  consider(0);
  consider(1);
  // The slope's coefficients are four times these differences; the factor is left out because it
  // does not move the roots.
  const Roots turns = geom_BernsteinCubicRoots(
      {squared[1] - squared[0], squared[2] - squared[1], squared[3] - squared[2], squared[4] - squared[3]});
  std::for_each(turns.begin(), turns.end(), consider);
}

NearestPart distanceToPaths(const MapObject& object, Point32 point) {
  NearestPart best;
  if (object.kind() == ObjType::Polyline && object.poly().smooth) {
    obj_ForEachSmoothCurve(object, [&](Point32 a, Point32 b, Point32 c) { measureCurve(point, a, b, c, best); });
  } else {
    obj_ForEachSegment(
        object, [&](Point32 a, Point32 b) { keepNearer(best, geom_PointSegmentDistance(point, a, b).distance, a, b); });
  }
  return best;
}

}  // namespace

// For (3,4) and the segment (0,0) to (10,0), `along` is 30 of 100, so the nearest point is (3,0),
// and the cross product 40 over the length 10 gives the distance 4.
NearestPoint geom_PointSegmentDistance(Point32 point, Point32 s0, Point32 s1) {
  const Offset64 step = geom_Offset(s0, s1);
  const Offset64 offset = geom_Offset(s0, point);
  const Int128 along = geom_Dot(offset, step);
  const Int128 squaredLength = geom_Dot(step, step);
  // Also catches a segment of zero length, where both products are 0, and so keeps the divisions
  // below from dividing by zero.
  if (along <= 0) return {geom_PointDistance(point, s0), s0};
  if (along >= squaredLength) return {geom_PointDistance(point, s1), s1};

  const auto squared = static_cast<double>(squaredLength);
  const double share = static_cast<double>(along) / squared;
  return {saturated(std::abs(static_cast<double>(geom_Cross(step, offset))) / std::sqrt(squared)),
          rect_PointDTo32({s0.x + static_cast<double>(step.x) * share, s0.y + static_cast<double>(step.y) * share})};
}

// Measures to the line from the frame's centre to the label end, not to the frame. Where
// obj_UpdateTextBounds has put the end at the centre, this is the distance to that centre.
NearestPoint geom_PointTextDistance(Point32 point, const TextShape& text) {
  return geom_PointSegmentDistance(point, rect_Center32(text.frame), text.labelEnd);
}

NearestPart geom_PointArcDistance(Point32 point, const ArcShape& arc) {
  const Rect32& frame = arc.frame;
  // A flat frame has a zero radius, which the division for `facing` could not take, so it is
  // measured as a segment and the angles are ignored.
  if (frame.x1 == frame.x2 || frame.y1 == frame.y2) {
    const Segment32 flat{{frame.x1, frame.y1}, {frame.x2, frame.y2}};
    return {geom_PointSegmentDistance(point, flat.start, flat.end).distance, flat};
  }
  const PointD size = rect_SizeD(rect_Rect32ToD(frame));
  const EllipseView ellipse{{size.x / 2, size.y / 2}, rect_VecDiff32(point, rect_Center32(frame))};
  const double start = geom_TenthsToRadians(geom_ReduceAngle(arc.angles.start));
  const double sweep = geom_TenthsToRadians(geom_ArcSweep(arc.angles));
  // The ends are measured first, as they are the answer when the point faces away from the sweep.
  double best = std::min(ellipse.squaredDistanceAt(start), ellipse.squaredDistanceAt(start + sweep));

  // Scaling by the radii turns the direction into the ellipse's parameter. Full turns are then
  // added until it reaches `start`, because a sweep may run past 360 degrees: for 270 to 450, a
  // facing of 30 becomes 390 and lies inside, while -160 becomes 560 and lies outside.
  double facing = std::atan2(ellipse.point.y / ellipse.radii.y, ellipse.point.x / ellipse.radii.x);
  while (facing < start - kAngleSlack) facing += kTwoPi;
  if (facing <= start + sweep + kAngleSlack) best = ellipse.refine(facing, best);
  // Rounded first, so the cast has no fraction to drop.
  return {saturated(std::round(std::sqrt(best))), geom_ArcEndPoints(arc)};
}

NearestPart geom_PointObjectDistance(const MapObject& object, Point32 point) {
  switch (object.kind()) {
    case ObjType::Point: {
      const Point32 position = object.point().position;
      return {geom_PointDistance(point, position), {position, position}};
    }
    case ObjType::Text: {
      const NearestPoint nearest = geom_PointTextDistance(point, object.text());
      return {nearest.distance, {nearest.point, nearest.point}};
    }
    case ObjType::Arc: return geom_PointArcDistance(point, object.arc());
    // An ellipse is an arc of a full turn in its bounds. The distance is to the curve, so a point
    // at its centre is not at distance 0.
    case ObjType::Ellipse: return geom_PointArcDistance(point, {object.mbr, {0, kFullTurn}});
    // A frame is measured through a temporary rectangle with the same bounds.
    case ObjType::Frame: return distanceToPaths(obj_NewFramed(ObjType::Rectangle, object.mbr), point);
    default: return distanceToPaths(object, point);
  }
}

}  // namespace zeph
