// Map objects for tests and benchmarks.
#pragma once

#include <iosfwd>
#include <random>
#include <vector>

#include "geometry/map_object.h"
#include "support/map_data.h"

// Found by GoogleTest, and so beside the C types they print.
void PrintTo(const ZephPoint32& point, std::ostream* out);
void PrintTo(const ZephRect32& rect, std::ostream* out);

namespace zeph::test {

using Path = std::vector<Point32>;

// The four corners, without a closing point.
Path box(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);

// An open ring that never crosses itself if its points lie far enough apart: they go round the centre at random
// distances between half the radius and the radius.
Path star(std::mt19937& random, Point32 centre, std::int32_t radius, int points);

// Tidied. Rings may be open or closed and in any order.
MapObject region(const std::vector<Path>& rings);
MapObject polyline(const std::vector<Path>& sections);

// With the sections in the order given; only the bounds are set.
MapObject untidied(ObjType kind, const std::vector<Path>& sections);

// A tidied region of a map's feature, with its degrees multiplied by `scale`.
MapObject regionOf(const DataFeature& feature, PointD scale = {1e6, 1e6});

// The stored points of each section.
std::vector<Path> pathsOf(const MapObject& object);

}  // namespace zeph::test
