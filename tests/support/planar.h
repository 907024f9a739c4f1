// Plain measures in the units of the coordinates, independent of the engine's own.
#pragma once

#include <cmath>

#include "geometry/map_object.h"

namespace zeph::test {

// Adds the straight steps between neighbouring points of each section, without joining one section
// to the next. From (0, 0) through (3, 4) to (3, 10) it is 5 + 6 = 11.
inline double planarLength(const MapObject& object) {
  double length = 0;
  for (const ObjectSection& section : object.coords.sections) {
    const auto points = object.coords.pointsOf(section);
    for (std::size_t i = 1; i < points.size(); ++i) {
      const PointD step = rect_VecDiff32(points[i], points[i - 1]);
      length += std::hypot(step.x, step.y);
    }
  }
  return length;
}

// Of a tidied region.
inline double planarArea(const MapObject& object) {
  double area = 0;
  std::size_t holesLeft = 0;
  for (const ObjectSection& section : object.coords.sections) {
    const auto points = object.coords.pointsOf(section);
    double twice = 0;
    for (std::size_t i = 2; i < points.size(); ++i) {
      // A fan of triangles from the first point: a 4 by 4 square gives 16 + 16, twice its area.
      twice += rect_Cross(rect_VecDiff32(points[i - 1], points[0]), rect_VecDiff32(points[i], points[0]));
    }
    // The sign is taken before the next line moves the count on: after a ring with holeCount 1,
    // the following ring is subtracted.
    area += (holesLeft > 0 ? -0.5 : 0.5) * std::abs(twice);
    holesLeft = holesLeft > 0 ? holesLeft - 1 : section.holeCount;
  }
  return area;
}

}  // namespace zeph::test
