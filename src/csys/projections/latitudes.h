// The auxiliary latitudes and the meridian arc of an ellipsoid, after Snyder, "Map Projections: A
// Working Manual" (USGS Professional Paper 1395). `e` is the eccentricity and `e2` its square.
#pragma once

#include <cmath>

#include "csys/projections/formulas.h"

namespace zeph {

// A sin 2x + B sin 4x + C sin 6x + D sin 8x, folded so that it takes one sine and one cosine.
struct SineSeries {
  double c0, c1, c2, c3;

  static constexpr SineSeries fold(double a, double b, double c, double d) {
    return {a - c, 2 * b - 4 * d, 4 * c, 8 * d};
  }

  double at(double sin2x, double cos2x) const { return sin2x * (c0 + cos2x * (c1 + cos2x * (c2 + c3 * cos2x))); }

  // The latitude that belongs to an auxiliary latitude.
  double latitude(double x) const { return x + at(std::sin(2 * x), std::cos(2 * x)); }
};

// From the conformal, the authalic and the rectifying latitude.
SineSeries conformalSeries(double e2);
SineSeries authalicSeries(double e2);
SineSeries footpointSeries(double e2);

// The distance from the equator along a meridian.
struct MeridianArc {
  double perRadian;   // of rectifying latitude
  double k1, k2, k3;  // a folded series

  static MeridianArc of(const EllipsoidInfo& ellipsoid);

  double at(double phi, double sine, double cosine) const {
    return perRadian * phi + SineSeries{k1, k2, k3, 0}.at(2 * sine * cosine, 1 - 2 * sine * sine);
  }
  double at(double phi) const { return at(phi, std::sin(phi), std::cos(phi)); }
};

// m: the radius of a parallel, in semi-major axes.
inline double parallelRadius(double phi, double e) {
  const double es = e * std::sin(phi);
  return cosLatitude(phi) / std::sqrt(1 - es * es);
}

// t: the tangent of half the conformal colatitude; 0 at the north pole and kFar at the south pole.
inline double conformalT(double phi, double e) {
  const double s = std::sin(phi);
  if (s == -1) return kFar;
  return std::sqrt(std::pow((1 + e * s) / (1 - e * s), e) * (1 - s) / (1 + s));
}

inline double conformalLatitudeFromT(double t) { return kHalfPi - 2 * std::atan(t); }

// q: proportional to the area between the equator and a parallel.
inline double authalicQ(double phi, double e) {
  const double s = std::sin(phi);
  if (e == 0) return 2 * s;
  const double es = e * s;
  return (1 - e * e) * (s / (1 - es * es) - std::log((1 - es) / (1 + es)) / (2 * e));
}

inline double eccentricity(const CoordSys& csys) { return std::sqrt(csys.ellipsoid.eccentricitySquared); }

// The inverse hyperbolic tangent of a sine: the isometric latitude on a sphere.
inline double isometric(double sine) { return std::log((1 + sine) / (1 - sine)) / 2; }

inline double latitudeFromIsometric(double psi) { return 2 * (std::atan(std::exp(psi)) - kQuarterPi); }

}  // namespace zeph
