// Union, intersection and erasure of map objects.
//
// The areas are regions, rectangles, rounded rectangles and ellipses; the linear objects are lines, arcs and polylines.
// A result is a tidied region or polyline, possibly without sections, in the style of the first operand, or of the
// linear one when it is cut by an area. Crossings are rounded to integers, which moves an outline by less than a unit.
// There is no result, and no message, for operands that an operation does not apply to.
#pragma once

#include <optional>

#include "geometry/map_object.h"

namespace zeph {

// Of two areas, or of two linear objects.
[[nodiscard]] std::optional<MapObject> ovl_Union(const MapObject& a, const MapObject& b);

// Of any two areas or linear objects.
[[nodiscard]] std::optional<MapObject> ovl_Intersect(const MapObject& a, const MapObject& b);

// What is left of `a` outside the area `b`.
[[nodiscard]] std::optional<MapObject> ovl_Erase(const MapObject& a, const MapObject& b);

enum class AreaOverlay { Intersect = 1, Erase = 2, Union = 4 };

// `second`, when given, receives the intersection after an erasure, and the erasure after the others.
[[nodiscard]] std::optional<MapObject> ovl_AreaOverlay(const MapObject& a, const MapObject& b, AreaOverlay operation,
                                                       MapObject* second = nullptr);

enum class LinearOverlay {
  // What two outlines have in common. Single points are strung together at the end of the last section.
  Crossings = 1,
  SharedRuns = 2,
  AllCommon = 7,  // Both, and the vertices at which the two only touch.

  // The pieces of a linear object by an area, whose boundary counts as inside. Either may be the first operand.
  Inside = 8,
  Outside = 9,
};

// For Inside and Outside, `second` receives the other pieces when it is given.
[[nodiscard]] std::optional<MapObject> ovl_LinearWithArea(const MapObject& a, const MapObject& b,
                                                          LinearOverlay operation, MapObject* second = nullptr);

// Lines that meet end to end are joined, and what the two share is taken once.
[[nodiscard]] std::optional<MapObject> ovl_UnionLinear(const MapObject& a, const MapObject& b);

}  // namespace zeph
