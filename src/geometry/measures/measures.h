// Areas and lengths: on a sphere of radius 6370997 m, with great circles for edges, unless the system is a plane.
#pragma once

#include <span>

#include "csys/coord_sys.h"
#include "frame/units.h"
#include "geometry/map_object.h"

namespace zeph {

// Of tidied regions, rectangles, rounded rectangles and ellipses; 0 for other kinds. Holes are taken from the area
// and add to the perimeter.
[[nodiscard]] double obj_Area(const MapObject& object, const CoordSys& csys, DistanceUnit areaUnit);
[[nodiscard]] double obj_Perimeter(const MapObject& object, const CoordSys& csys, DistanceUnit unit);

// Of lines and polylines; 0 for other kinds.
[[nodiscard]] double obj_Length(const MapObject& object, const CoordSys& csys, DistanceUnit unit);

[[nodiscard]] double obj_RingArea(std::span<const Point32> ring, const CoordSys& csys, DistanceUnit areaUnit);
[[nodiscard]] double obj_SectionLength(std::span<const Point32> points, const CoordSys& csys, DistanceUnit unit);

// In the units of the stored integers. The area is twice that of the ring, reckoned exactly and then rounded, above 0
// when the ring turns counter-clockwise.
[[nodiscard]] double obj_StoredLength(std::span<const Point32> path);
[[nodiscard]] double obj_StoredDoubledArea(std::span<const Point32> ring);

}  // namespace zeph
