/*
 * Computes bounds, midpoints, sizes, distances and crossings of points and rectangles, and
 * converts them between the three widths. Integer work that could leave the 32-bit range is done
 * in 64-bit integers or doubles before it is narrowed. Doubles reach 16 bits by way of the 32-bit
 * form, so rounding comes before the clamp to the DeviceRange.
 */
#include "csys/rect.h"

#include <cmath>

namespace zeph {
namespace {

// The arguments arrive widened, so a + b cannot overflow. A sum within the 32-bit limits is halved
// towards zero: -3 and 0 give -1.
std::int32_t midpoint(std::int64_t a, std::int64_t b) {
  const std::int64_t sum = a + b;
  const bool fits = sum > INT32_MIN && sum < INT32_MAX;
  return static_cast<std::int32_t>(fits ? sum / 2 : a + (b - a) / 2);
}

}  // namespace

Rect32 rect_Bounds32(std::span<const Point32> points) {
  // Because this start is inverted, the first point replaces all four sides: (3, 5) gives {3, 5,
  // 3, 5}, and (1, 9) then widens it to {1, 5, 3, 9}.
  Rect32 bounds = kEmptyRect32;
  for (const Point32 p : points) rect_AddPoint32(bounds, p);
  return bounds;
}

RectD rect_BoundsD(std::span<const PointD> points) {
  RectD bounds = kEmptyRectD;
  for (const PointD p : points) rect_AddPointD(bounds, p);
  return bounds;
}

Rect16 rect_Inflate16(const Rect16& r, std::int32_t dx, std::int32_t dy) {
  // Growing in 32 bits lets 30000 + 5000 stop at 32767 instead of wrapping.
  return rect_Rect32To16(rect_Inflate32(rect_Rect16To32(r), dx, dy), DeviceRange::Full);
}

Rect32 rect_Inflate32(const Rect32& r, std::int32_t dx, std::int32_t dy) {
  const std::int64_t x = dx;
  const std::int64_t y = dy;
  // A negative dx can make the sides cross, and normalising swaps them: 0..10 with dx = -8 becomes
  // 8..2, then 2..8. kEmptyRect32 is turned round in the same way, so it does not stay empty.
  return rect_Normalize32(
      {rect_Coord64To32(r.x1 - x), rect_Coord64To32(r.y1 - y), rect_Coord64To32(r.x2 + x), rect_Coord64To32(r.y2 + y)});
}

RectD rect_InflateD(const RectD& r, double dx, double dy) {
  return rect_NormalizeD({r.x1 - dx, r.y1 - dy, r.x2 + dx, r.y2 + dy});
}

Rect32 rect_AroundPoint32(Point32 centre, std::int32_t dx, std::int32_t dy) {
  return rect_Inflate32(rect_FromPoints32(centre, centre), dx, dy);
}

RectD rect_AroundPointD(PointD centre, double dx, double dy) {
  return rect_InflateD(rect_FromPointsD(centre, centre), dx, dy);
}

Point16 rect_Midpoint16(Point16 a, Point16 b) {
  return {static_cast<std::int16_t>((a.x + b.x) / 2), static_cast<std::int16_t>((a.y + b.y) / 2)};
}

Point32 rect_Midpoint32(Point32 a, Point32 b) { return {midpoint(a.x, b.x), midpoint(a.y, b.y)}; }

Point32 rect_Size32(const Rect32& r) {
  return {util_Saturate<std::int32_t>(std::int64_t{r.x2} - r.x1),
          util_Saturate<std::int32_t>(std::int64_t{r.y2} - r.y1)};
}

std::int32_t geom_PointDistance(Point32 a, Point32 b) {
  const PointD d = rect_VecDiff32(a, b);
  return util_Saturate<std::int32_t>(static_cast<std::int64_t>(std::sqrt(rect_Dot(d, d))));
}

std::optional<PointD> rect_SegIntersectD(PointD p1, PointD p2, PointD q1, PointD q2) {
  constexpr double kParallelTolerance = 1e-10;
  const PointD r = rect_VecDiffD(p2, p1);
  const PointD s = rect_VecDiffD(q2, q1);
  const PointD w = rect_VecDiffD(q1, p1);
  // Zero for segments on one line too, so overlapping collinear segments report no crossing.
  const double d = rect_Cross(r, s);
  if (std::abs(d) <= kParallelTolerance * rect_NormL1(r) * rect_NormL1(r)) return std::nullopt;

  // t and u are the fractions along p and q. For (0, 0)-(4, 4) and (0, 4)-(4, 0), d is -32 and
  // both come to -16 / -32 = 0.5, which gives (2, 2).
  const double t = rect_Cross(w, s) / d;
  const double u = rect_Cross(w, r) / d;
  if (t >= 0 && t <= 1 && u >= 0 && u <= 1) return PointD{p1.x + t * r.x, p1.y + t * r.y};
  return std::nullopt;
}

void rect_PointsDTo32(std::span<const PointD> source, std::span<Point32> target) {
  std::transform(source.begin(), source.end(), target.begin(), rect_PointDTo32);
}

void rect_PointsDTo16(std::span<const PointD> source, std::span<Point16> target, DeviceRange range) {
  std::transform(source.begin(), source.end(), target.begin(), [range](PointD p) { return rect_PointDTo16(p, range); });
}

void rect_Points32To16(std::span<const Point32> source, std::span<Point16> target, DeviceRange range) {
  std::transform(source.begin(), source.end(), target.begin(),
                 [range](Point32 p) { return rect_Point32To16(p, range); });
}

void rect_Points32ToD(std::span<const Point32> source, std::span<PointD> target) {
  std::transform(source.begin(), source.end(), target.begin(), rect_Point32ToD);
}

std::size_t rect_Points32To16Distinct(std::span<const Point32> source, std::span<Point16> target, DeviceRange range) {
  std::size_t count = 0;
  for (const Point32 wide : source) {
    const Point16 p = rect_Point32To16(wide, range);
    // Points are compared after clamping, so with equal y, x = 12000 and x = 15000 merge at 11000
    // in the Drawing range. A repeat that is not adjacent is kept.
    if (count == 0 || p != target[count - 1]) target[count++] = p;
  }
  return count;
}

Rect32 rect_RectDTo32(const RectD& r) {
  return {rect_CoordDTo32(r.x1), rect_CoordDTo32(r.y1), rect_CoordDTo32(r.x2), rect_CoordDTo32(r.y2)};
}

Rect16 rect_RectDTo16(const RectD& r, DeviceRange range) { return rect_Rect32To16(rect_RectDTo32(r), range); }

// Corners are clamped separately, so a rectangle wholly beyond the range collapses to an empty
// one: for Drawing, x of 12000..13000 becomes 11000..11000.
Rect16 rect_Rect32To16(const Rect32& r, DeviceRange range) {
  const Point16 first = rect_Point32To16({r.x1, r.y1}, range);
  const Point16 second = rect_Point32To16({r.x2, r.y2}, range);
  return {first.x, first.y, second.x, second.y};
}

RectD rect_Rect32ToD(const Rect32& r) {
  const PointD first = rect_Point32ToD({r.x1, r.y1});
  const PointD second = rect_Point32ToD({r.x2, r.y2});
  return {first.x, first.y, second.x, second.y};
}

}  // namespace zeph
