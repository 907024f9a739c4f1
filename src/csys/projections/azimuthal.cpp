// Azimuthal projections: two of a polar cap on a sphere, and the stereographic on the ellipsoid.
#include "csys/projections/latitudes.h"

namespace zeph {
namespace {

// ---- Polar caps. Points outside the cap are pulled onto its rim.

struct PolarCap {
  double radius;
  double lambda0;
  double pole;    // 1 north, -1 south
  double extent;  // the angle from the pole to the rim

  double angleFromPole(double phi) const { return std::min(kHalfPi - pole * phi, extent); }

  PointD toPlane(double rho, double lambda) const {
    return {rho * std::sin(lambda - lambda0), -pole * rho * std::cos(lambda - lambda0)};
  }

  // However far outside the map a point lies, it is on the rim: a wide view must take in the whole cap.
  PointD toSphere(PointD p, double angle) const {
    return {lambda0 + atan2OrZero(p.x, -pole * p.y), pole * (kHalfPi - std::min(angle, extent))};
  }
};

PolarCap proj_PolarCapSetup(CoordSys& csys) {
  csys.longitudeSpan = 90;
  return {csys.ellipsoid.semiMajorAxis, originLongitude(csys), csys.params.values[1] > 0 ? 1.0 : -1.0,
          clampNumber(csys.params.values[2], 1, 180) * kRadiansPerDegree};
}

// The mean radial scale of a hemisphere.
double proj_PolarEqualAreaScale(const PolarCap&, PointD) { return 2 * std::numbers::sqrt2 / kPi; }

PointD proj_PolarEqualAreaForward(const PolarCap& k, PointD p) {
  return k.toPlane(2 * k.radius * std::sin(k.angleFromPole(p.y) / 2), p.x);
}

PointD proj_PolarEqualAreaInverse(const PolarCap& k, PointD p) {
  return k.toSphere(p, 2 * clampedAsin(std::sqrt(rect_Dot(p, p)) / (2 * k.radius)));
}

double proj_PolarEquidistantScale(const PolarCap&, PointD) { return 1; }

PointD proj_PolarEquidistantForward(const PolarCap& k, PointD p) {
  return k.toPlane(k.radius * k.angleFromPole(p.y), p.x);
}

PointD proj_PolarEquidistantInverse(const PolarCap& k, PointD p) {
  const PointD q = {clampFar(p.x), clampFar(p.y)};
  return k.toSphere(q, std::sqrt(rect_Dot(q, q)) / k.radius);
}

// ---- Stereographic

struct Stereographic {
  double a, e;
  double lambda0;
  double pole;    // the polar aspects: 1 north, -1 south; else 0
  double factor;  // polar: rho over t; else 2 a k0 m1
  double chi1, sinChi1, cosChi1;
  SineSeries fromConformal;
};

// Unlike conformalT this keeps its precision at the pole, which is the centre of a polar map.
double stereographicT(double phi, double e) {
  const double es = e * std::sin(phi);
  return std::tan(kQuarterPi - phi / 2) / std::pow((1 - es) / (1 + es), e / 2);
}

double conformalLatitude(double phi, double e) { return conformalLatitudeFromT(stereographicT(phi, e)); }

Stereographic proj_StereographicSetup(CoordSys& csys) {
  csys.longitudeSpan = 90;
  const double a = csys.ellipsoid.semiMajorAxis;
  const double e = eccentricity(csys);
  const double phi1 = latitudeParam(csys, 1);
  const double diameter = 2 * a * scaleFactorParam(csys, 2);
  const bool polar = cosLatitude(phi1) == 0;
  const double factor = polar ? diameter / std::sqrt(std::pow(1 + e, 1 + e) * std::pow(1 - e, 1 - e))
                              : diameter * parallelRadius(phi1, e);
  const double chi1 = conformalLatitude(phi1, e);
  return {a,
          e,
          originLongitude(csys),
          polar ? std::copysign(1.0, phi1) : 0,
          factor,
          chi1,
          std::sin(chi1),
          std::cos(chi1),
          conformalSeries(csys.ellipsoid.eccentricitySquared)};
}

// The factor A of the oblique formulas; nothing at the antipode of the centre, where it is infinite.
std::optional<double> obliqueFactor(const Stereographic& k, double chi, double deltaLambda) {
  constexpr double kRoundingNoise = 1e-14;
  const double nearness = 1 + k.sinChi1 * std::sin(chi) + k.cosChi1 * std::cos(chi) * std::cos(deltaLambda);
  if (nearness < kRoundingNoise) return std::nullopt;
  return k.factor / (k.cosChi1 * nearness);
}

double proj_StereographicScale(const Stereographic& k, PointD p) {
  const double phi = shortOfPoles(p.y);
  const double parallel = k.a * parallelRadius(phi, k.e);
  if (k.pole != 0) return k.factor * stereographicT(k.pole * phi, k.e) / parallel;

  const double chi = conformalLatitude(phi, k.e);
  const auto factor = obliqueFactor(k, chi, p.x - k.lambda0);
  return factor ? *factor * std::cos(chi) / parallel : kFar;
}

PointD proj_StereographicForward(const Stereographic& k, PointD p) {
  const double delta = p.x - k.lambda0;
  if (k.pole != 0) {
    const double rho = k.factor * stereographicT(k.pole * p.y, k.e);
    return {rho * std::sin(delta), -k.pole * rho * std::cos(delta)};
  }

  const double chi = conformalLatitude(p.y, k.e);
  const auto factor = obliqueFactor(k, chi, delta);
  if (!factor) return {std::copysign(kFar, delta), 0};
  return {*factor * std::cos(chi) * std::sin(delta),
          *factor * (k.cosChi1 * std::sin(chi) - k.sinChi1 * std::cos(chi) * std::cos(delta))};
}

PointD proj_StereographicInverse(const Stereographic& k, PointD p) {
  const double rho = std::sqrt(rect_Dot(p, p));
  if (rho == 0) return {k.lambda0, k.fromConformal.latitude(k.chi1)};
  if (k.pole != 0) {
    return {k.lambda0 + std::atan2(p.x, -k.pole * p.y),
            k.pole * k.fromConformal.latitude(conformalLatitudeFromT(rho / k.factor))};
  }

  const double angle = 2 * std::atan2(rho * k.cosChi1, k.factor);
  const double sine = std::sin(angle);
  const double cosine = std::cos(angle);
  const double chi = clampedAsin(cosine * k.sinChi1 + p.y * sine * k.cosChi1 / rho);
  return {k.lambda0 + atan2OrZero(p.x * sine, rho * k.cosChi1 * cosine - p.y * k.sinChi1 * sine),
          k.fromConformal.latitude(chi)};
}

}  // namespace

constinit const Projection kPolarEqualArea =
    Formulas<3, FalseOrigin::No, proj_PolarCapSetup, proj_PolarEqualAreaScale, proj_PolarEqualAreaForward,
             proj_PolarEqualAreaInverse>::routines(kConicRects);
constinit const Projection kPolarEquidistant =
    Formulas<3, FalseOrigin::No, proj_PolarCapSetup, proj_PolarEquidistantScale, proj_PolarEquidistantForward,
             proj_PolarEquidistantInverse>::routines(kConicRects);
constinit const Projection kStereographic =
    Formulas<5, FalseOrigin::Yes, proj_StereographicSetup, proj_StereographicScale, proj_StereographicForward,
             proj_StereographicInverse>::routines(kStereographicRects);

}  // namespace zeph
