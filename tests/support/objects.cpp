/*
 * Builds map objects from plain lists of points and takes them apart again. Both region and
 * polyline go through untidied, which adds the sections and sets the bounds, and then have their
 * rings normalized. regionOf converts a feature's degrees to integers and hands them to region.
 */
#include "support/objects.h"

#include <cmath>
#include <numbers>
#include <ostream>
#include <stdexcept>

#include "geometry/sections.h"
#include "geometry/tidy.h"
#include "geometry/walk.h"

void PrintTo(const ZephPoint32& point, std::ostream* out) { *out << '(' << point.x << ", " << point.y << ')'; }

void PrintTo(const ZephRect32& rect, std::ostream* out) {
  *out << '{' << rect.x1 << ", " << rect.y1 << ", " << rect.x2 << ", " << rect.y2 << '}';
}

namespace zeph::test {
namespace {

MapObject tidied(ObjType kind, const std::vector<Path>& sections) {
  MapObject object = untidied(kind, sections);
  obj_NormalizeRings(object);
  return object;
}

}  // namespace

Path box(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  const auto corners = rect_Corners32({x1, y1, x2, y2});
  return {corners.begin(), corners.end()};
}

Path star(std::mt19937& random, Point32 centre, std::int32_t radius, int points) {
  // Needs a radius that is not negative, as the lower limit may not exceed the upper. One number
  // is drawn per point, so an equally seeded generator repeats the ring.
  std::uniform_real_distribution<double> reach(radius / 2.0, radius);
  Path ring;
  for (int i = 0; i < points; ++i) {
    const double angle = 2 * std::numbers::pi * i / points;
    const double distance = reach(random);
    ring.push_back(rect_PointDTo32({centre.x + distance * std::cos(angle), centre.y + distance * std::sin(angle)}));
  }
  return ring;
}

MapObject region(const std::vector<Path>& rings) { return tidied(ObjType::Region, rings); }

MapObject polyline(const std::vector<Path>& sections) { return tidied(ObjType::Polyline, sections); }

MapObject untidied(ObjType kind, const std::vector<Path>& sections) {
  MapObject object(kind);
  for (const Path& section : sections) {
    if (!obj_AddSection(object, section)) throw std::length_error("the sections do not fit in an object");
  }
  // Comes after the loop because the bounds must cover the points of all sections.
  obj_UpdateMBR(object);
  return object;
}

MapObject regionOf(const DataFeature& feature, PointD scale) {
  std::vector<Path> rings;
  for (const DataPolygon& polygon : feature.polygons) {
    for (const DataRing& ring : polygon) {
      Path& path = rings.emplace_back();
      // The products must fit in 32 bits: at the default scale 180 degrees become 180,000,000, and
      // a scale above about 11.9 million would overflow there. Outer rings and holes go into one
      // flat list.
      for (const PointD point : ring) path.push_back(rect_PointDTo32({point.x * scale.x, point.y * scale.y}));
    }
  }
  return region(rings);
}

std::vector<Path> pathsOf(const MapObject& object) {
  std::vector<Path> paths;
  // Copies the points, so the paths remain valid after the object changes or goes.
  obj_ForEachPath(object, [&](std::span<const Point32> path) { paths.emplace_back(path.begin(), path.end()); });
  return paths;
}

}  // namespace zeph::test
