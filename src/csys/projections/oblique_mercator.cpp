// The two conformal projections whose central line is oblique.
#include "csys/projections/latitudes.h"

namespace zeph {
namespace {

// ---- Hotine: u runs along the central line from the natural origin and v across it.

struct Hotine {
  double a, e;
  double lambda0;  // of the natural origin
  // bigA / bigB is the radius by which angles along and across the line become metres. bigB also
  // multiplies longitude differences, and bigE ties the conformal latitude to the chosen centre.
  double bigA, bigB, bigE;
  double sinAzimuth, cosAzimuth;
  double sinGamma, cosGamma;
  SineSeries fromConformal;
};

// Parameter 1 is the latitude of the centre, 2 the azimuth of the line there in degrees and 3 the
// scale factor, where 0 counts as 1.
Hotine proj_HotineObliqueSetup(CoordSys& csys) {
  const double a = csys.ellipsoid.semiMajorAxis;
  const double e2 = csys.ellipsoid.eccentricitySquared;
  const double e = eccentricity(csys);
  const double phi = latitudeParam(csys, 1);
  const double azimuth = clampNumber(csys.params.values[2], -360, 360) * kRadiansPerDegree;
  const double cosine = cosLatitude(phi);
  const double w = 1 - e2 * std::pow(std::sin(phi), 2);

  const double b = std::sqrt(1 + e2 * std::pow(cosine, 4) / (1 - e2));
  const double d = quotientOrFar(b * std::sqrt(1 - e2), cosine * std::sqrt(w));
  // d is 1 for a centre on the equator, and rounding may leave it just below; the floor keeps the
  // root real.
  const double root = std::sqrt(std::max(d * d, 1.0) - 1);
  // The two choices are reciprocals, as (d + root)(d - root) = 1; the hemisphere of the centre
  // decides.
  const double f = phi > 0 ? d + root : d - root;
  // At the south pole d is kFar and root rounds to the same number, so f is 0 and 1 / f has no
  // value.
  const double g = f == 0 ? -kFar : (f - 1 / f) / 2;
  const double gamma = clampedAsin(std::sin(azimuth) / d);
  // lambda0 moves from the centre's longitude to where the central line starts. With an azimuth of
  // 0, gamma is 0 and the two are the same.
  return {.a = a,
          .e = e,
          .lambda0 = originLongitude(csys) - clampedAsin(g * std::tan(gamma)) / b,
          .bigA = a * b * scaleFactorParam(csys, 3) * std::sqrt(1 - e2) / w,
          .bigB = b,
          .bigE = f * std::pow(conformalT(phi, e), b),
          .sinAzimuth = std::sin(azimuth),
          .cosAzimuth = std::cos(azimuth),
          .sinGamma = std::sin(gamma),
          .cosGamma = std::cos(gamma),
          .fromConformal = conformalSeries(e2)};
}

struct LineCoordinates {
  double u, v;
};

LineCoordinates alongCentralLine(const Hotine& k, PointD p) {
  const double radius = k.bigA / k.bigB;
  // The poles have closed forms, and conformalT is 0 or kFar there, which the general formulas
  // cannot use. atan2 recovers gamma, of which only sine and cosine are stored.
  if (const double pole = std::sin(p.y); std::abs(pole) == 1) {
    const double tangent = std::tan(kQuarterPi - pole * std::atan2(k.sinGamma, k.cosGamma) / 2);
    return {radius * p.y, tangent > 0 ? radius * std::log(tangent) : -kFar};
  }

  const double delta = k.bigB * (p.x - k.lambda0);
  const double q = k.bigE / std::pow(conformalT(p.y, k.e), k.bigB);
  // s and t are the hyperbolic sine and cosine of the logarithm of q.
  const double s = q == 0 ? -kFar : (q - 1 / q) / 2;
  const double t = q == 0 ? kFar : (q + 1 / q) / 2;
  const double sine = std::sin(delta);
  const double across = clampUnit((s * k.sinGamma - sine * k.cosGamma) / t);
  // across is the sine of the angular distance from the central line. At 1 or -1 its isometric
  // value is infinite, so v becomes kFar with the opposite sign.
  return {radius * std::atan2(s * k.cosGamma + sine * k.sinGamma, std::cos(delta)),
          std::abs(across) == 1 ? -across * kFar : -radius * isometric(across)};
}

double proj_HotineObliqueScale(const Hotine& k, PointD p) {
  return quotientOrFar(k.bigA * std::cos(k.bigB * alongCentralLine(k, p).u / k.bigA),
                       k.a * parallelRadius(p.y, k.e) * std::cos(k.bigB * (p.x - k.lambda0)));
}

PointD proj_HotineObliqueForward(const Hotine& k, PointD p) {
  const auto [u, v] = alongCentralLine(k, p);
  // Turns the line's axes to the map's: an azimuth of 0 gives (v, u), one of 90 degrees gives (u,
  // -v).
  return {v * k.cosAzimuth + u * k.sinAzimuth, u * k.cosAzimuth - v * k.sinAzimuth};
}

PointD proj_HotineObliqueInverse(const Hotine& k, PointD p) {
  const double x = clampFar(p.x);
  const double y = clampFar(p.y);
  // The first bracket is v and the one below is u, the rotation of the forward formula undone.
  const double exponent = -k.bigB * (x * k.cosAzimuth - y * k.sinAzimuth) / k.bigA;
  const double along = k.bigB * (y * k.cosAzimuth + x * k.sinAzimuth) / k.bigA;

  // Kept away from 0 and infinity, because 1 / q is taken next.
  const double q = exponent < kMinExponent ? 1 / kFar : exponent > kMaxExponent ? kFar : std::exp(exponent);
  const double s = (q - 1 / q) / 2;
  const double sine = std::sin(along);
  const double up = (sine * k.cosGamma + s * k.sinGamma) / ((q + 1 / q) / 2);
  // up is the sine of a latitude. At a pole longitude has no meaning, so lambda0 is returned, and
  // the division by 1 - up below is avoided.
  if (std::abs(up) >= 1) return {k.lambda0, std::copysign(kHalfPi, up)};

  const double t = std::pow(k.bigE / std::sqrt((1 + up) / (1 - up)), 1 / k.bigB);
  return {k.lambda0 - atan2OrZero(s * k.cosGamma - sine * k.sinGamma, std::cos(along)) / k.bigB,
          k.fromConformal.latitude(conformalLatitudeFromT(t))};
}

// ---- Swiss: conformally onto a sphere, which is turned to bring the origin onto its equator.

struct Swiss {
  double e;
  double lambda0, phi0;
  double alpha;         // longitude on the sphere over longitude on the ellipsoid
  double sinB0, cosB0;  // of the origin's latitude on the sphere
  double radius;
  double offset;  // of isometric latitudes
};

Swiss proj_SwissObliqueSetup(CoordSys& csys) {
  // Fixed here, and read by proj_Setup once this returns.
  csys.longitudeSpan = 90;
  const double e2 = csys.ellipsoid.eccentricitySquared;
  const double e = eccentricity(csys);
  const double phi0 = latitudeParam(csys, 1);
  const double sine = std::sin(phi0);
  const double alpha = std::sqrt(1 + e2 / (1 - e2) * std::pow(std::cos(phi0), 4));
  const double sinB0 = clampUnit(sine / alpha);
  // isometric() is infinite for a sine of 1 or -1, so an origin at a pole gets no offset.
  const bool polar = std::abs(sine) == 1 || std::abs(sinB0) == 1;
  return {.e = e,
          .lambda0 = originLongitude(csys),
          .phi0 = phi0,
          .alpha = alpha,
          .sinB0 = sinB0,
          .cosB0 = std::cos(std::asin(sinB0)),
          .radius = csys.ellipsoid.semiMajorAxis * std::sqrt(1 - e2) / (1 - e2 * sine * sine),
          .offset = polar ? 0 : isometric(sinB0) - alpha * (isometric(sine) - e * isometric(e * sine))};
}

struct Turned {
  double longitude;
  double sinLatitude;
};

// Turns a point of the sphere southwards about the east-west axis, by the angle with this sine and cosine.
Turned turn(PointD p, double sine, double cosine) {
  const double up = std::sin(p.y);
  const double out = std::cos(p.y) * std::cos(p.x);
  // Turning the origin itself, with up = sinB0 and out = cosB0, gives longitude 0 and latitude 0.
  return {atan2OrZero(std::sin(p.x) * std::cos(p.y), sine * up + cosine * out), clampUnit(cosine * up - sine * out)};
}

Turned toTurnedSphere(const Swiss& k, PointD p) {
  const double s = std::sin(p.y);
  // Isometric latitude on the sphere is alpha times that of the ellipsoid plus the offset. A pole
  // stays a pole.
  const double b =
      std::abs(s) == 1 ? p.y : latitudeFromIsometric(k.alpha * (isometric(s) - k.e * isometric(k.e * s)) + k.offset);
  return turn({k.alpha * (p.x - k.lambda0), b}, k.sinB0, k.cosB0);
}

// Inverts that relation. The latitude occurs on both sides, so it is found by repeated
// substitution from phi0 until a round changes it by no more than 1e-9 radians, about 6 mm on the
// ground, or the rounds run out.
double latitudeFromSphere(const Swiss& k, double sinB) {
  constexpr int kMaxRounds = 30;
  constexpr double kTolerance = 1e-9;
  if (std::abs(sinB) == 1) return sinB * kHalfPi;

  const double psi = (isometric(sinB) - k.offset) / k.alpha;
  double phi = k.phi0;
  for (int round = 0; round < kMaxRounds; ++round) {
    const double previous = phi;
    phi = latitudeFromIsometric(psi + k.e * isometric(k.e * std::sin(phi)));
    if (std::abs(phi - previous) <= kTolerance) break;
  }
  return phi;
}

double proj_SwissObliqueScale(const Swiss& k, PointD p) {
  return quotientOrFar(1, cosLatitude(std::asin(toTurnedSphere(k, p).sinLatitude)));
}

PointD proj_SwissObliqueForward(const Swiss& k, PointD p) {
  const auto [longitude, sine] = toTurnedSphere(k, p);
  // Mercator on the turned sphere, whose equator passes through the origin.
  return {k.radius * longitude, std::abs(sine) == 1 ? sine * kFar : k.radius * isometric(sine)};
}

PointD proj_SwissObliqueInverse(const Swiss& k, PointD p) {
  // The negated sine turns the sphere back by the same angle.
  const auto [longitude, sine] = turn({p.x / k.radius, latitudeFromIsometric(p.y / k.radius)}, -k.sinB0, k.cosB0);
  return {longitude / k.alpha + k.lambda0, latitudeFromSphere(k, sine)};
}

}  // namespace

constinit const Projection kHotineOblique =
    Formulas<6, FalseOrigin::Yes, proj_HotineObliqueSetup, proj_HotineObliqueScale, proj_HotineObliqueForward,
             proj_HotineObliqueInverse>::routines(kFourCornerRects);
constinit const Projection kSwissOblique =
    Formulas<4, FalseOrigin::Yes, proj_SwissObliqueSetup, proj_SwissObliqueScale, proj_SwissObliqueForward,
             proj_SwissObliqueInverse>::routines(kSwissRects);

}  // namespace zeph
