// Points and rectangles in three widths: 16 bits for drawing, 32 bits for stored coordinates and
// doubles for everything computed. A rectangle is normalised when x1 <= x2 and y1 <= y2.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>

#include "frame/numeric.h"
#include "zeph/types.h"

// Beside the C records, where argument-dependent lookup finds them.
constexpr bool operator==(ZephPoint16 a, ZephPoint16 b) { return a.x == b.x && a.y == b.y; }
constexpr bool operator==(ZephPoint32 a, ZephPoint32 b) { return a.x == b.x && a.y == b.y; }
constexpr bool operator==(ZephPointD a, ZephPointD b) { return a.x == b.x && a.y == b.y; }
constexpr bool operator==(const ZephRect16& a, const ZephRect16& b) {
  return a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2;
}
constexpr bool operator==(const ZephRect32& a, const ZephRect32& b) {
  return a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2;
}
constexpr bool operator==(const ZephRectD& a, const ZephRectD& b) {
  return a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2;
}

namespace zeph {

using Point16 = ZephPoint16;
using Point32 = ZephPoint32;
using PointD = ZephPointD;
using Rect16 = ZephRect16;
using Rect32 = ZephRect32;
using RectD = ZephRectD;

// Like std::clamp, but NaN counts as 0, so the result is always within the limits.
[[nodiscard]] constexpr double clampNumber(double value, double low, double high) {
  if (value >= low && value <= high) return value;
  if (value < low) return low;
  if (value > high) return high;
  return std::max(low, std::min(0.0, high));
}

namespace rect_detail {

template <class Rect>
constexpr Rect empty() {
  using Limits = std::numeric_limits<decltype(Rect::x1)>;
  return {Limits::max(), Limits::max(), Limits::lowest(), Limits::lowest()};
}

template <class Rect>
constexpr Rect normalize(const Rect& r) {
  return {std::min(r.x1, r.x2), std::min(r.y1, r.y2), std::max(r.x1, r.x2), std::max(r.y1, r.y2)};
}

template <class Rect>
constexpr Rect unite(const Rect& a, const Rect& b) {
  return {std::min(a.x1, b.x1), std::min(a.y1, b.y1), std::max(a.x2, b.x2), std::max(a.y2, b.y2)};
}

template <class Rect>
constexpr bool isEmpty(const Rect& r) {
  return r.x1 >= r.x2 || r.y1 >= r.y2;
}

template <class Rect>
constexpr bool overlap(const Rect& a, const Rect& b) {
  return a.x1 <= b.x2 && b.x1 <= a.x2 && a.y1 <= b.y2 && b.y1 <= a.y2;
}

template <class Rect>
constexpr bool inside(const Rect& a, const Rect& b) {
  return a.x1 >= b.x1 && a.x2 <= b.x2 && a.y1 >= b.y1 && a.y2 <= b.y2;
}

template <class Point, class Rect>
constexpr std::array<Point, 4> corners(const Rect& r) {
  return {{{r.x1, r.y1}, {r.x1, r.y2}, {r.x2, r.y2}, {r.x2, r.y1}}};
}

}  // namespace rect_detail

// ---- Making rectangles

// The inverted rectangles that a union or a bounding-box loop starts from.
inline constexpr Rect16 kEmptyRect16 = rect_detail::empty<Rect16>();
inline constexpr Rect32 kEmptyRect32 = rect_detail::empty<Rect32>();
inline constexpr RectD kEmptyRectD = rect_detail::empty<RectD>();

[[nodiscard]] constexpr Rect16 rect_Normalize16(const Rect16& r) { return rect_detail::normalize(r); }
[[nodiscard]] constexpr Rect32 rect_Normalize32(const Rect32& r) { return rect_detail::normalize(r); }
[[nodiscard]] constexpr RectD rect_NormalizeD(const RectD& r) { return rect_detail::normalize(r); }

// The normalised rectangle with two opposite corners.
[[nodiscard]] constexpr Rect16 rect_FromPoints16(Point16 a, Point16 b) {
  return rect_Normalize16({a.x, a.y, b.x, b.y});
}
[[nodiscard]] constexpr Rect32 rect_FromPoints32(Point32 a, Point32 b) {
  return rect_Normalize32({a.x, a.y, b.x, b.y});
}
[[nodiscard]] constexpr RectD rect_FromPointsD(PointD a, PointD b) { return rect_NormalizeD({a.x, a.y, b.x, b.y}); }

[[nodiscard]] constexpr Rect32 rect_Union32(const Rect32& a, const Rect32& b) { return rect_detail::unite(a, b); }
[[nodiscard]] constexpr RectD rect_UnionD(const RectD& a, const RectD& b) { return rect_detail::unite(a, b); }

// Inverted when the two do not meet.
[[nodiscard]] constexpr Rect32 rect_Intersect32(const Rect32& a, const Rect32& b) {
  return {std::max(a.x1, b.x1), std::max(a.y1, b.y1), std::min(a.x2, b.x2), std::min(a.y2, b.y2)};
}

// Grow a rectangle in place to hold a point.
constexpr void rect_AddPoint16(Rect16& r, Point16 p) { r = rect_detail::unite(r, {p.x, p.y, p.x, p.y}); }
constexpr void rect_AddPoint32(Rect32& r, Point32 p) { r = rect_detail::unite(r, {p.x, p.y, p.x, p.y}); }
constexpr void rect_AddPointD(RectD& r, PointD p) { r = rect_detail::unite(r, {p.x, p.y, p.x, p.y}); }

// Applies a function of points to (x1, y1) and to (x2, y2). The result is not normalised.
template <class Function>
[[nodiscard]] constexpr RectD rect_MapCorners(const RectD& r, Function function) {
  const PointD first = function(PointD{r.x1, r.y1});
  const PointD second = function(PointD{r.x2, r.y2});
  return {first.x, first.y, second.x, second.y};
}

// The smallest rectangle that holds the points; the empty rectangle for none.
[[nodiscard]] Rect32 rect_Bounds32(std::span<const Point32> points);
[[nodiscard]] RectD rect_BoundsD(std::span<const PointD> points);

// Move each side outwards and normalise. The integer forms stop at the 16-bit limits and at
// kCoordinateLimit.
[[nodiscard]] Rect16 rect_Inflate16(const Rect16& r, std::int32_t dx, std::int32_t dy);
[[nodiscard]] Rect32 rect_Inflate32(const Rect32& r, std::int32_t dx, std::int32_t dy);
[[nodiscard]] RectD rect_InflateD(const RectD& r, double dx, double dy);
[[nodiscard]] Rect32 rect_AroundPoint32(Point32 centre, std::int32_t dx, std::int32_t dy);
[[nodiscard]] RectD rect_AroundPointD(PointD centre, double dx, double dy);

// ---- Tests. A rectangle without width or height is empty, yet edges count as inside.

[[nodiscard]] constexpr bool rect_IsEmpty16(const Rect16& r) { return rect_detail::isEmpty(r); }
[[nodiscard]] constexpr bool rect_IsEmpty32(const Rect32& r) { return rect_detail::isEmpty(r); }
[[nodiscard]] constexpr bool rect_IsEmptyD(const RectD& r) { return rect_detail::isEmpty(r); }
[[nodiscard]] constexpr bool rect_IsZero32(const Rect32& r) { return r.x1 == 0 && r.y1 == 0 && r.x2 == 0 && r.y2 == 0; }

[[nodiscard]] constexpr bool rect_Overlap16(const Rect16& a, const Rect16& b) { return rect_detail::overlap(a, b); }
[[nodiscard]] constexpr bool rect_Overlap32(const Rect32& a, const Rect32& b) { return rect_detail::overlap(a, b); }
[[nodiscard]] constexpr bool rect_OverlapD(const RectD& a, const RectD& b) { return rect_detail::overlap(a, b); }

[[nodiscard]] constexpr bool rect_Inside32(const Rect32& inner, const Rect32& outer) {
  return rect_detail::inside(inner, outer);
}

[[nodiscard]] constexpr bool rect_PointIn32(Point32 p, const Rect32& r) {
  return rect_detail::inside({p.x, p.y, p.x, p.y}, r);
}
[[nodiscard]] constexpr bool rect_PointInD(PointD p, const RectD& r) {
  return rect_detail::inside({p.x, p.y, p.x, p.y}, r);
}

// ---- Points

[[nodiscard]] constexpr PointD rect_ClampPointD(PointD p, const RectD& r) {
  return {clampNumber(p.x, r.x1, r.x2), clampNumber(p.y, r.y1, r.y2)};
}

// Integer midpoints are truncated towards zero and cannot overflow.
[[nodiscard]] Point16 rect_Midpoint16(Point16 a, Point16 b);
[[nodiscard]] Point32 rect_Midpoint32(Point32 a, Point32 b);
[[nodiscard]] constexpr PointD rect_MidpointD(PointD a, PointD b) { return {(a.x + b.x) * 0.5, (a.y + b.y) * 0.5}; }

[[nodiscard]] inline Point16 rect_Center16(const Rect16& r) { return rect_Midpoint16({r.x1, r.y1}, {r.x2, r.y2}); }
[[nodiscard]] inline Point32 rect_Center32(const Rect32& r) { return rect_Midpoint32({r.x1, r.y1}, {r.x2, r.y2}); }
[[nodiscard]] constexpr PointD rect_CenterD(const RectD& r) { return rect_MidpointD({r.x1, r.y1}, {r.x2, r.y2}); }

// Width in x, height in y. The integer form saturates.
[[nodiscard]] Point32 rect_Size32(const Rect32& r);
[[nodiscard]] constexpr PointD rect_SizeD(const RectD& r) { return {r.x2 - r.x1, r.y2 - r.y1}; }

// In the order (x1, y1), (x1, y2), (x2, y2), (x2, y1).
[[nodiscard]] constexpr std::array<Point32, 4> rect_Corners32(const Rect32& r) {
  return rect_detail::corners<Point32>(r);
}
[[nodiscard]] constexpr std::array<PointD, 4> rect_CornersD(const RectD& r) { return rect_detail::corners<PointD>(r); }

[[nodiscard]] constexpr PointD rect_VecDiff32(Point32 a, Point32 b) {
  return {static_cast<double>(a.x) - b.x, static_cast<double>(a.y) - b.y};
}
[[nodiscard]] constexpr PointD rect_VecDiffD(PointD a, PointD b) { return {a.x - b.x, a.y - b.y}; }
[[nodiscard]] constexpr double rect_Dot(PointD a, PointD b) { return a.x * b.x + a.y * b.y; }
[[nodiscard]] constexpr double rect_Cross(PointD a, PointD b) { return a.x * b.y - a.y * b.x; }
[[nodiscard]] constexpr double rect_NormL1(PointD v) { return std::max(v.x, -v.x) + std::max(v.y, -v.y); }

// The distance, truncated, and saturated at the largest 32-bit value.
[[nodiscard]] std::int32_t geom_PointDistance(Point32 a, Point32 b);

// Where the segments p1-p2 and q1-q2 meet, ends included; nothing when they are apart or parallel.
[[nodiscard]] std::optional<PointD> rect_SegIntersectD(PointD p1, PointD p2, PointD q1, PointD q2);

// ---- Changing width. Narrowing clamps, then rounds half away from zero; NaN becomes 0.
// The array forms write source.size() points.

enum class DeviceRange : std::uint8_t {
  Drawing,  // -1000..11000
  Full,     // -32768..32767
};

struct DeviceLimits {
  std::int16_t low;
  std::int16_t high;
};

[[nodiscard]] constexpr DeviceLimits rect_DeviceLimits(DeviceRange range) {
  constexpr DeviceLimits kDrawing = {-1000, 11000};
  constexpr DeviceLimits kFull = {INT16_MIN, INT16_MAX};
  return range == DeviceRange::Full ? kFull : kDrawing;
}

[[nodiscard]] constexpr std::int32_t rect_CoordDTo32(double value) {
  return std::clamp(util_Round32(value), -kCoordinateLimit, kCoordinateLimit);
}

[[nodiscard]] constexpr std::int32_t rect_Coord64To32(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, -kCoordinateLimit, kCoordinateLimit));
}

[[nodiscard]] constexpr Point32 rect_PointDTo32(PointD p) { return {rect_CoordDTo32(p.x), rect_CoordDTo32(p.y)}; }
[[nodiscard]] constexpr Point16 rect_Point32To16(Point32 p, DeviceRange range) {
  const DeviceLimits limits = rect_DeviceLimits(range);
  return {static_cast<std::int16_t>(std::clamp<std::int32_t>(p.x, limits.low, limits.high)),
          static_cast<std::int16_t>(std::clamp<std::int32_t>(p.y, limits.low, limits.high))};
}
[[nodiscard]] constexpr Point16 rect_PointDTo16(PointD p, DeviceRange range) {
  return rect_Point32To16(rect_PointDTo32(p), range);
}
[[nodiscard]] constexpr PointD rect_Point32ToD(Point32 p) {
  return {static_cast<double>(p.x), static_cast<double>(p.y)};
}
[[nodiscard]] constexpr Point32 rect_Point16To32(Point16 p) { return {p.x, p.y}; }
[[nodiscard]] constexpr PointD rect_Point16ToD(Point16 p) { return rect_Point32ToD({p.x, p.y}); }

void rect_PointsDTo32(std::span<const PointD> source, std::span<Point32> target);
void rect_PointsDTo16(std::span<const PointD> source, std::span<Point16> target, DeviceRange range);
void rect_Points32To16(std::span<const Point32> source, std::span<Point16> target, DeviceRange range);
void rect_Points32ToD(std::span<const Point32> source, std::span<PointD> target);

// Leaves out each point that equals the one written before it, and returns how many it wrote.
[[nodiscard]] std::size_t rect_Points32To16Distinct(std::span<const Point32> source, std::span<Point16> target,
                                                    DeviceRange range);

[[nodiscard]] Rect32 rect_RectDTo32(const RectD& r);
[[nodiscard]] Rect16 rect_RectDTo16(const RectD& r, DeviceRange range);
[[nodiscard]] Rect16 rect_Rect32To16(const Rect32& r, DeviceRange range);
[[nodiscard]] RectD rect_Rect32ToD(const Rect32& r);
[[nodiscard]] constexpr Rect32 rect_Rect16To32(const Rect16& r) { return {r.x1, r.y1, r.x2, r.y2}; }

}  // namespace zeph
