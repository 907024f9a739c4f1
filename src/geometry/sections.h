// Edits of a polyline's or region's sections and points.
//
// Rings stay closed and the sections' bounds stay right; the object's own bounds, ring order and label point wait
// for obj_UpdateMBR or obj_NormalizeRings. A failure leaves the object as it was. Outgrowing kMaxCoordBlockBytes
// pushes a message; another kind of object, a bad position and one section too many fail silently. Points passed in
// must not be the object's own.
#pragma once

#include <cstddef>
#include <span>

#include "geometry/map_object.h"

namespace zeph {

// Appends a section. A ring may be given with or without its closing point; no points give an empty section.
[[nodiscard]] bool obj_AddSection(MapObject& object, std::span<const Point32> points = {});

bool obj_DeleteSection(MapObject& object, std::size_t section);

// Inserts before the point `index`, or at the end, which for a ring is before its closing point. A ring's points are
// given without the closing one.
[[nodiscard]] bool obj_InsertPoints(MapObject& object, std::size_t section, std::size_t index,
                                    std::span<const Point32> points);

// The same, but a `section` equal to the section count starts a new one.
[[nodiscard]] bool obj_AppendPoints(MapObject& object, std::size_t section, std::size_t index,
                                    std::span<const Point32> points);

// In the following, a range of a ring may run past its last point and on from its first.

// A section left with fewer than two points, or a ring with fewer than three distinct ones, is deleted.
[[nodiscard]] bool obj_RemovePoints(MapObject& object, std::size_t section, std::size_t index, std::size_t count);
[[nodiscard]] bool obj_ReplacePoints(MapObject& object, std::size_t section, std::size_t index,
                                     std::span<const Point32> points);
[[nodiscard]] bool obj_ReadPoints(const MapObject& object, std::size_t section, std::size_t index,
                                  std::span<Point32> out);

}  // namespace zeph
