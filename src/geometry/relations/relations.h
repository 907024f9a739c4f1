// Relations between two objects in the same coordinate system. Their bounds must be up to date.
//
// Texts and rounded rectangles count as their bounding rectangles.
#pragma once

#include "geometry/map_object.h"

namespace zeph {

// Whether they have a point in common. Arcs, frames and charts meet no line or outline.
[[nodiscard]] bool spat_ObjectsIntersect(const MapObject& a, const MapObject& b);

// Whether `a` lies within `b`, boundary included; for a point, whether it lies on a line or in an area.
[[nodiscard]] bool spat_ObjectWithin(const MapObject& a, const MapObject& b);

// With `boundsOnly` the overlap of their bounding rectangles decides.
[[nodiscard]] bool spat_QuadsIntersect(const Quad32& a, const Quad32& b, bool boundsOnly);

}  // namespace zeph
