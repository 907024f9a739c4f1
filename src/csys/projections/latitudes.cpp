/*
 * Computes the coefficients of the sine series behind the ellipsoidal projections, from the
 * squared eccentricity alone or, for the meridian arc, with the semi-major axis as well. The sums
 * are for sin 2x, sin 4x and so on, and SineSeries::fold rearranges them for evaluation. On a
 * sphere the corrections are all 0, so each latitude maps to itself.
 */
#include "csys/projections/latitudes.h"

namespace zeph {

SineSeries conformalSeries(double e2) {
  const double e4 = e2 * e2;
  const double e6 = e4 * e2;
  const double e8 = e4 * e4;
  return SineSeries::fold(e2 / 2 + 5 * e4 / 24 + e6 / 12 + 13 * e8 / 360,
                          7 * e4 / 48 + 29 * e6 / 240 + 811 * e8 / 11520, 7 * e6 / 120 + 81 * e8 / 1120,
                          4279 * e8 / 161280);
}

SineSeries authalicSeries(double e2) {
  const double e4 = e2 * e2;
  const double e6 = e4 * e2;
  return SineSeries::fold(e2 / 3 + 31 * e4 / 180 + 517 * e6 / 5040, 23 * e4 / 360 + 251 * e6 / 3780, 761 * e6 / 45360,
                          0);
}

SineSeries footpointSeries(double e2) {
  const double root = std::sqrt(1 - e2);
  // The semi-axes' difference over their sum; this series runs in powers of n instead of e2.
  const double n = (1 - root) / (1 + root);
  const double n2 = n * n;
  const double n3 = n2 * n;
  const double n4 = n2 * n2;
  return SineSeries::fold(3 * n / 2 - 27 * n3 / 32, 21 * n2 / 16 - 55 * n4 / 32, 151 * n3 / 96, 1097 * n4 / 512);
}

MeridianArc MeridianArc::of(const EllipsoidInfo& ellipsoid) {
  const double a = ellipsoid.semiMajorAxis;
  const double e2 = ellipsoid.eccentricitySquared;
  const double e4 = e2 * e2;
  const double e6 = e4 * e2;
  // The series stops at sin 6x, so the folded c3 is 0. That is why MeridianArc stores three
  // coefficients and at() supplies a 0 for the fourth.
  const auto series = SineSeries::fold(-a * (3 * e2 / 8 + 3 * e4 / 32 + 45 * e6 / 1024),
                                       a * (15 * e4 / 256 + 45 * e6 / 1024), -a * 35 * e6 / 3072, 0);
  return {a * (1 - e2 / 4 - 3 * e4 / 64 - 5 * e6 / 256), series.c0, series.c1, series.c2};
}

}  // namespace zeph
