// Map objects as GEOS geometries, the independent reference for relations, clipping and overlay.
#pragma once

#include <memory>

#include "geometry/map_object.h"

struct GEOSGeom_t;

namespace zeph::test {

// Throws where GEOS fails.
class GeosShape {
 public:
  // Of a point, line, polyline, rectangle or region. A region's hole counts must be set, as tidying does.
  explicit GeosShape(const MapObject& object);

  [[nodiscard]] bool isValid() const;
  [[nodiscard]] double area() const;
  [[nodiscard]] double length() const;
  [[nodiscard]] double distance(const GeosShape& other) const;
  [[nodiscard]] bool intersects(const GeosShape& other) const;
  [[nodiscard]] bool covers(const GeosShape& other) const;

  [[nodiscard]] GeosShape unionWith(const GeosShape& other) const;
  [[nodiscard]] GeosShape intersection(const GeosShape& other) const;
  [[nodiscard]] GeosShape difference(const GeosShape& other) const;
  [[nodiscard]] GeosShape buffer(double distance, int segmentsPerQuarter) const;

 private:
  explicit GeosShape(GEOSGeom_t* owned);

  std::shared_ptr<GEOSGeom_t> geometry_;
};

}  // namespace zeph::test
