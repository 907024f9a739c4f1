// Clipping to a rectangle, edges included.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "csys/converter.h"
#include "csys/rect.h"

namespace zeph {

// Moves the ends onto the part of the segment that lies in the rectangle; false when there is none.
[[nodiscard]] bool clip_Segment(Point32& start, Point32& end, const Rect32& rect);

// Clips a ring (its last point equals its first) or an open polyline. What lies outside is replaced by a run along
// the rectangle's edge, a ring comes out closed, and repeated points are dropped. `out` is overwritten and keeps its
// capacity. Gives up and returns false when the result would have more than `maximum` points.
//
// OutPoint is Point32 or, when the rectangle fits 16 bits, Point16.
template <class OutPoint>
bool clip_Polygon(std::span<const Point32> points, const Rect32& rect, std::vector<OutPoint>& out,
                  std::size_t maximum = SIZE_MAX);
template <class OutPoint>
bool clip_Polygon(std::span<const Point16> points, const Rect32& rect, std::vector<OutPoint>& out,
                  std::size_t maximum = SIZE_MAX);
// The same for points that `converter` takes from system coordinates to device pixels on the way in, a few at a
// time, so that the converted points are never stored whole. OutPoint is Point16.
template <class OutPoint>
bool clip_Polygon(std::span<const Point32> points, const CSysConverter& converter, const Rect32& rect,
                  std::vector<OutPoint>& out, std::size_t maximum = SIZE_MAX);

}  // namespace zeph
