/*
 * Gives the coordinate tests a tolerance check that prints both points when it fails, and a ground
 * distance in metres.
 */
#pragma once

#include <gtest/gtest.h>

#include "csys/distance.h"

namespace zeph {

inline testing::AssertionResult near(PointD actual, PointD expected, double tolerance) {
  if (dist_Cartesian(actual, expected) <= tolerance) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ") is not within " << tolerance
                                     << " of (" << expected.x << ", " << expected.y << ")";
}

inline testing::AssertionResult near(const RectD& actual, const RectD& expected, double tolerance) {
  // The first corner's failure is returned unchanged, so the message shows the corner that is off.
  const auto first = near(PointD{actual.x1, actual.y1}, PointD{expected.x1, expected.y1}, tolerance);
  return first ? near(PointD{actual.x2, actual.y2}, PointD{expected.x2, expected.y2}, tolerance) : first;
}

inline double metresApart(PointD a, PointD b) {
  // The spherical distance comes as degrees of arc, hence the conversion.
  return unit_Convert(DistanceUnit::Metre, dist_SphericalDegrees(a, b, Arc::GreatCircle), DistanceUnit::Degree);
}

}  // namespace zeph
