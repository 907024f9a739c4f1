/*
 * Turns map objects into GEOS geometries and puts questions to them, with each failure raised as
 * an exception. The conversion builds from the bottom up: points become sequences, those become
 * rings or lines, and these are gathered into one geometry that a GeosShape owns. Coordinates are
 * taken as stored, so lengths, areas and distances are in stored units. Operations leave their
 * operands alone and give a new shape.
 */
#include "support/geos_bridge.h"

#define GEOS_USE_ONLY_R_API
#include <geos_c.h>

#include <stdexcept>
#include <vector>

#include "geometry/walk.h"

namespace zeph::test {
namespace {

// One context serves the whole process. It is made at first use and not released here, since the
// deleter of every shape still needs it.
GEOSContextHandle_t context() {
  static const GEOSContextHandle_t handle = GEOS_init_r();
  return handle;
}

void check(bool succeeded) {
  if (!succeeded) throw std::runtime_error("GEOS failed");
}

// GEOS predicates answer 0 for no, 1 for yes and 2 for an exception.
bool answer(char result) {
  check(result != 2);
  return result == 1;
}

// The geometry that is made from the sequence takes it over, so nobody frees it here.
GEOSCoordSequence* sequenceOf(std::span<const Point32> points) {
  GEOSCoordSequence* sequence = GEOSCoordSeq_create_r(context(), points.size(), 2);
  for (unsigned i = 0; i < points.size(); ++i) GEOSCoordSeq_setXY_r(context(), sequence, i, points[i].x, points[i].y);
  return sequence;
}

// The first and last points must be equal, or GEOS refuses the ring and this throws.
GEOSGeometry* ringOf(std::span<const Point32> points) {
  GEOSGeometry* ring = GEOSGeom_createLinearRing_r(context(), sequenceOf(points));
  check(ring != nullptr);
  return ring;
}

GEOSGeometry* polygonsOf(const CoordBlock& coords) {
  std::vector<GEOSGeometry*> polygons;
  // An outer ring is followed by its holes, and the step passes over both. With two holes in the
  // first polygon, the outer rings are sections 0 and 3.
  for (std::size_t ring = 0; ring < coords.sections.size(); ring += 1 + coords.holesOf(ring).size()) {
    std::vector<GEOSGeometry*> holes;
    for (const ObjectSection& hole : coords.holesOf(ring)) holes.push_back(ringOf(coords.pointsOf(hole)));
    GEOSGeometry* outer = ringOf(coords.pointsOf(coords.sections[ring]));
    // The polygon takes over the rings, and the collection below takes over the polygons, but the
    // arrays of pointers remain ours.
    polygons.push_back(GEOSGeom_createPolygon_r(context(), outer, holes.data(), holes.size()));
  }
  return GEOSGeom_createCollection_r(context(), GEOS_MULTIPOLYGON, polygons.data(), polygons.size());
}

// Even a single line becomes a collection, of one member.
GEOSGeometry* linesOf(const MapObject& object) {
  std::vector<GEOSGeometry*> lines;
  obj_ForEachPath(object, [&](std::span<const Point32> path) {
    check(lines.emplace_back(GEOSGeom_createLineString_r(context(), sequenceOf(path))) != nullptr);
  });
  return GEOSGeom_createCollection_r(context(), GEOS_MULTILINESTRING, lines.data(), lines.size());
}

GEOSGeometry* geometryOf(const MapObject& object) {
  switch (object.kind()) {
    case ObjType::Point:
      return GEOSGeom_createPointFromXY_r(context(), object.point().position.x, object.point().position.y);
    case ObjType::Line:
    case ObjType::Polyline: return linesOf(object);
    case ObjType::Region: return polygonsOf(object.coords);
    case ObjType::Rectangle: return GEOSGeom_createPolygon_r(context(), ringOf(obj_RectRing(object.mbr)), nullptr, 0);
    // The constructor turns the null into an exception, so kinds without a counterpart are
    // rejected.
    default: return nullptr;
  }
}

}  // namespace

GeosShape::GeosShape(const MapObject& object) : GeosShape(geometryOf(object)) {}

// Takes over the geometry. Null is how GEOS reports a failed construction or operation, so the
// operations below need no check of their own. Copies of a shape share one geometry, which the
// last of them destroys.
GeosShape::GeosShape(GEOSGeometry* owned) {
  check(owned != nullptr);
  geometry_.reset(owned, [](GEOSGeometry* geometry) { GEOSGeom_destroy_r(context(), geometry); });
}

bool GeosShape::isValid() const { return answer(GEOSisValid_r(context(), geometry_.get())); }

double GeosShape::area() const {
  double value = 0;
  check(GEOSArea_r(context(), geometry_.get(), &value));
  return value;
}

double GeosShape::length() const {
  double value = 0;
  check(GEOSLength_r(context(), geometry_.get(), &value));
  return value;
}

double GeosShape::distance(const GeosShape& other) const {
  double value = 0;
  check(GEOSDistance_r(context(), geometry_.get(), other.geometry_.get(), &value));
  return value;
}

bool GeosShape::intersects(const GeosShape& other) const {
  return answer(GEOSIntersects_r(context(), geometry_.get(), other.geometry_.get()));
}

// Unlike "contains", this also holds for a shape that lies wholly on the boundary.
bool GeosShape::covers(const GeosShape& other) const {
  return answer(GEOSCovers_r(context(), geometry_.get(), other.geometry_.get()));
}

GeosShape GeosShape::unionWith(const GeosShape& other) const {
  return GeosShape(GEOSUnion_r(context(), geometry_.get(), other.geometry_.get()));
}

GeosShape GeosShape::intersection(const GeosShape& other) const {
  return GeosShape(GEOSIntersection_r(context(), geometry_.get(), other.geometry_.get()));
}

// The order matters: what remains is the part of this shape outside the other.
GeosShape GeosShape::difference(const GeosShape& other) const {
  return GeosShape(GEOSDifference_r(context(), geometry_.get(), other.geometry_.get()));
}

// Arcs are approximated: with 8 segments to a quarter, the circle around a point has 32 sides.
GeosShape GeosShape::buffer(double distance, int segmentsPerQuarter) const {
  return GeosShape(GEOSBuffer_r(context(), geometry_.get(), distance, segmentsPerQuarter));
}

}  // namespace zeph::test
