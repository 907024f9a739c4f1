// Walks over the sections, points and segments of an object.
//
// A visitor returns nothing, or false to stop the walk. A walk returns whether it ran to its end.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <type_traits>

#include "geometry/map_object.h"

namespace zeph {

namespace detail {

template <class Visitor, class... Args>
bool goOn(Visitor& visit, const Args&... args) {
  if constexpr (std::is_void_v<std::invoke_result_t<Visitor&, const Args&...>>) {
    visit(args...);
    return true;
  } else {
    return visit(args...);
  }
}

}  // namespace detail

[[nodiscard]] inline std::array<Point32, 5> obj_RectRing(const Rect32& rect) {
  return {{{rect.x1, rect.y1}, {rect.x1, rect.y2}, {rect.x2, rect.y2}, {rect.x2, rect.y1}, {rect.x1, rect.y1}}};
}

// visit(const ObjectSection&, std::span<const Point32>) for each section of a polyline or region.
template <class Visitor>
bool obj_ForEachSection(const MapObject& object, Visitor&& visit) {
  for (const ObjectSection& section : object.coords.sections) {
    if (!detail::goOn(visit, section, object.coords.pointsOf(section))) return false;
  }
  return true;
}

// visit(std::span<const Point32>) for each chain of straight segments: a line, a section, or the closed ring of a
// text's or rectangle's bounds. Points, arcs, ellipses, frames and charts have none. The span lasts for the call.
template <class Visitor>
bool obj_ForEachPath(const MapObject& object, Visitor&& visit) {
  using Path = std::span<const Point32>;
  if (object.kind() == ObjType::Line) {
    const std::array ends{object.line().start, object.line().end};
    return detail::goOn(visit, Path(ends));
  }
  if (obj_IsFrameLike(object)) {
    const auto ring = obj_RectRing(object.mbr);
    return detail::goOn(visit, Path(ring));
  }
  return obj_ForEachSection(object, [&](const ObjectSection&, Path path) { return detail::goOn(visit, path); });
}

// visit(Point32, Point32) for each pair of consecutive points.
template <class Visitor>
bool obj_ForEachSectionSegment(std::span<const Point32> points, Visitor&& visit) {
  for (std::size_t i = 1; i < points.size(); ++i) {
    if (!detail::goOn(visit, points[i - 1], points[i])) return false;
  }
  return true;
}

// visit(Point32, Point32) for each segment of each path.
template <class Visitor>
bool obj_ForEachSegment(const MapObject& object, Visitor&& visit) {
  return obj_ForEachPath(object, [&](std::span<const Point32> path) { return obj_ForEachSectionSegment(path, visit); });
}

// visit(Point32) for a point's position, a line's ends, every stored point of every section, or the four corners of
// a text's or rectangle's bounds.
template <class Visitor>
bool obj_ForEachPoint(const MapObject& object, Visitor&& visit) {
  if (object.kind() == ObjType::Point) return detail::goOn(visit, object.point().position);
  return obj_ForEachPath(object, [&](std::span<const Point32> path) {
    for (const Point32 point : obj_IsFrameLike(object) ? path.first(4) : path) {
      if (!detail::goOn(visit, point)) return false;
    }
    return true;
  });
}

// visit(Point32 from, Point32 control, Point32 to) for each quadratic piece of a smooth polyline. The pieces join at
// the midpoints of the segments and reach each section's first and last point.
template <class Visitor>
bool obj_ForEachSmoothCurve(const MapObject& object, Visitor&& visit) {
  if (object.kind() != ObjType::Polyline || !object.poly().smooth) return true;
  return obj_ForEachPath(object, [&](std::span<const Point32> path) {
    if (path.empty()) return true;
    if (path.size() < 3)
      return detail::goOn(visit, path.front(), rect_Midpoint32(path.front(), path.back()), path.back());
    Point32 from = path.front();
    for (std::size_t i = 1; i + 1 < path.size(); ++i) {
      const Point32 to = i + 2 == path.size() ? path.back() : rect_Midpoint32(path[i], path[i + 1]);
      if (!detail::goOn(visit, from, path[i], to)) return false;
      from = to;
    }
    return true;
  });
}

}  // namespace zeph
