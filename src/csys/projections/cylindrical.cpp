// Cylindrical projections. Longitude differences are not reduced, so a map may run past its edge.
#include "csys/projections/latitudes.h"

namespace zeph {
namespace {

// ---- Cylindrical equal-area, on a sphere

struct CylEqualArea {
  double lambda0;
  // The cosine of the latitude of true scale. The x factor is multiplied by it and the y factor
  // divided, which keeps areas: at 60 degrees c is 0.5 and the factors are radius / 2 and radius *
  // 2.
  double cosTrueScale;
  double xFactor;
  double yFactor;
};

CylEqualArea proj_CylEqualAreaSetup(CoordSys& csys) {
  const double cosine = cosLatitude(latitudeParam(csys, 1));
  // A true-scale latitude at a pole would make yFactor infinite; it is treated like the equator
  // instead.
  const double c = cosine == 0 ? 1 : cosine;
  const double radius = csys.ellipsoid.semiMajorAxis;
  return {originLongitude(csys), c, radius * c, radius / c};
}

double proj_CylEqualAreaScale(const CylEqualArea& k, PointD p) {
  return quotientOrFar(k.cosTrueScale, cosLatitude(p.y));
}

PointD proj_CylEqualAreaForward(const CylEqualArea& k, PointD p) {
  return {(p.x - k.lambda0) * k.xFactor, std::sin(p.y) * k.yFactor};
}

PointD proj_CylEqualAreaInverse(const CylEqualArea& k, PointD p) {
  // A y beyond the map's edge gives a ratio past 1 and ends at the pole.
  return {p.x / k.xFactor + k.lambda0, clampedAsin(p.y / k.yFactor)};
}

// ---- Mercator, on the ellipsoid

struct Mercator {
  double a;
  double e;
  double lambda0;
  SineSeries fromConformal;
};

Mercator proj_MercatorSetup(CoordSys& csys) {
  return {csys.ellipsoid.semiMajorAxis, eccentricity(csys), originLongitude(csys),
          conformalSeries(csys.ellipsoid.eccentricitySquared)};
}

double proj_MercatorScale(const Mercator& k, PointD p) { return quotientOrFar(1, parallelRadius(p.y, k.e)); }

PointD proj_MercatorForward(const Mercator& k, PointD p) {
  const double s = std::sin(p.y);
  // The test is on the sine because isometric() divides by 1 - sine; latitudes so close to a pole
  // that their sine rounds to 1 are caught too. The poles go to plus or minus kFar, not scaled by
  // a.
  const double y = std::abs(s) == 1 ? s * kFar : k.a * (isometric(s) - k.e * isometric(k.e * s));
  return {k.a * (p.x - k.lambda0), y};
}

PointD proj_MercatorInverse(const Mercator& k, PointD p) {
  // y = 0 gives t = 1 and so the equator; t shrinks to the north. The clamp keeps exp from
  // reaching 0 or infinity for a far-off y.
  const double t = std::exp(clampNumber(-p.y / k.a, kMinExponent, kMaxExponent));
  return {p.x / k.a + k.lambda0, k.fromConformal.latitude(conformalLatitudeFromT(t))};
}

// ---- Miller, on a sphere

double proj_MillerScale(const Sphere&, PointD p) { return quotientOrFar(1, cosLatitude(p.y)); }

PointD proj_MillerForward(const Sphere& k, PointD p) {
  // Mercator's formula on 0.8 of the latitude, stretched back by 1 / 0.8. At the pole the angle is
  // 45 + 36 = 81 degrees, so y stays finite at about 2.303 radii.
  return {k.radius * (p.x - k.lambda0), k.radius / 0.8 * std::log(std::tan(kQuarterPi + 0.4 * p.y))};
}

PointD proj_MillerInverse(const Sphere& k, PointD p) {
  const double v = clampNumber(p.y / (k.radius / 0.8), kMinExponent, kMaxExponent);
  // The constant takes off the value at the equator: for v = 0, 2.5 * pi / 4 is 5 * pi / 8.
  return {p.x / k.radius + k.lambda0, 2.5 * std::atan(std::exp(v)) - 5 * kPi / 8};
}

// ---- Gall stereographic, on a sphere

constexpr double kGallX = 1 / std::numbers::sqrt2;
constexpr double kGallY = 1 + std::numbers::sqrt2 / 2;

// kGallX is the cosine of 45 degrees, so the scale is 1 on those two parallels.
double proj_GallScale(const Sphere&, PointD p) { return quotientOrFar(kGallX, cosLatitude(p.y)); }

PointD proj_GallForward(const Sphere& k, PointD p) {
  // The tangent of half the latitude is 1 at the north pole, which puts it at kGallY radii, about
  // 1.707.
  return {(p.x - k.lambda0) * k.radius * kGallX, k.radius * kGallY * std::tan(p.y / 2)};
}

PointD proj_GallInverse(const Sphere& k, PointD p) {
  return {p.x / (k.radius * kGallX) + k.lambda0, 2 * std::atan(p.y / (k.radius * kGallY))};
}

}  // namespace

constinit const Projection kCylEqualArea =
    Formulas<2, FalseOrigin::No, proj_CylEqualAreaSetup, proj_CylEqualAreaScale, proj_CylEqualAreaForward,
             proj_CylEqualAreaInverse>::routines(kCornerRects);
constinit const Projection kMercator = Formulas<1, FalseOrigin::No, proj_MercatorSetup, proj_MercatorScale,
                                                proj_MercatorForward, proj_MercatorInverse>::routines(kCornerRects);
constinit const Projection kMiller =
    SphereFormulas<proj_MillerScale, proj_MillerForward, proj_MillerInverse>::routines(kCornerRects);
constinit const Projection kGall =
    SphereFormulas<proj_GallScale, proj_GallForward, proj_GallInverse>::routines(kCornerRects);

}  // namespace zeph
