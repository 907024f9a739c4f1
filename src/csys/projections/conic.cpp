// Conic projections, on the ellipsoid. Each gives a parallel its distance rho from the apex; rho
// has the sign of the cone constant n, which is negative for a southern cone.
#include "csys/projections/latitudes.h"

namespace zeph {
namespace {

// Angles are in radians: phi0 is the latitude of the origin, phi1 and phi2 are the standard
// parallels. m1 and m2 are the radii of those parallels in units of a.
struct ConeParams {
  double a, e;
  double phi0, phi1, phi2;
  double m1, m2;
};

ConeParams coneParams(const CoordSys& csys) {
  const double e = eccentricity(csys);
  const double phi1 = latitudeParam(csys, 2);
  const double phi2 = latitudeParam(csys, 3);
  return {csys.ellipsoid.semiMajorAxis, e, latitudeParam(csys, 1), phi1, phi2, parallelRadius(phi1, e),
          parallelRadius(phi2, e)};
}

struct Polar {
  double rho;
  double theta;
};

// rho0 is the distance of the origin's parallel from the apex. Subtracting from it in toPlane puts
// the origin at (0, 0) and makes y grow northwards.
struct Cone {
  double n;
  double lambda0;
  double rho0;

  double angle(double lambda) const { return n * (lambda - lambda0); }
  double longitude(double theta) const { return theta / n + lambda0; }

  PointD toPlane(Polar p) const { return {p.rho * std::sin(p.theta), rho0 - p.rho * std::cos(p.theta)}; }

  Polar toPolar(PointD p) const {
    // Undoes the sign that rho shares with n before the angle is taken. For n = -0.5, rho = -2 and
    // theta = 0.1, toPlane gives x = -0.2 and dy = -1.99; both are negated, so theta is 0.1 again
    // and not half a turn off.
    const double sign = n < 0 ? -1 : 1;
    const double dy = rho0 - p.y;
    return {sign * std::sqrt(p.x * p.x + dy * dy), atan2OrZero(sign * p.x, sign * dy)};
  }
};

// The caller fills in rho0. Meridians one span apart are a quarter turn apart on the map.
Cone setupCone(CoordSys& csys, double n) {
  // With n = 0 the span below and longitude() would divide by zero. Since the value may be
  // replaced here, callers must go on with cone.n and not with the number they passed in.
  if (n == 0) n = 1;
  // Negative for a southern cone: n = 0.5 gives 180 degrees, n = -0.5 gives -180.
  csys.longitudeSpan = 90 / n;
  return {n, originLongitude(csys), 0};
}

// ---- Lambert conformal conic

constexpr double kBelgianRotation = 0.0001420431363598774;  // 29.2985 seconds of arc

struct ConformalConic {
  Cone cone;
  double a, e;
  double aF;
  double rotation;
  SineSeries fromConformal;

  // At the north pole t is 0, and a negative power of it would be infinite.
  double power(double t) const { return cone.n < 0 && t == 0 ? kFar : std::pow(t, cone.n); }
  double rho(double phi) const { return aF * power(conformalT(phi, e)); }
};

ConformalConic proj_ConformalConicSetup(CoordSys& csys) {
  const ConeParams p = coneParams(csys);
  const double t1 = conformalT(p.phi1, p.e);
  const double t2 = conformalT(p.phi2, p.e);
  // A parallel at a pole would put the logarithm of 0 into the quotient, and two equal parallels
  // would make it 0/0. In those cases the cone touches along phi1 alone, and n is the sine of that
  // latitude.
  const bool secant = p.m1 != 0 && p.m2 != 0 && t1 != 0 && t2 != 0 && std::log(t1) != std::log(t2);
  const double n = secant ? (std::log(p.m1) - std::log(p.m2)) / (std::log(t1) - std::log(t2)) : std::sin(p.phi1);

  ConformalConic k = {.cone = setupCone(csys, n),
                      .a = p.a,
                      .e = p.e,
                      .rotation = csys.projection == ZEPH_PROJ_CONFORMAL_CONIC_BELGIUM ? kBelgianRotation : 0,
                      .fromConformal = conformalSeries(csys.ellipsoid.eccentricitySquared)};
  // The divisor is 0 when phi1 is the north pole, where t1 is 0 and n is positive; aF is then
  // simply a.
  const double divisor = k.cone.n * k.power(t1);
  k.aF = p.a * (divisor == 0 ? 1 : p.m1 / divisor);
  // Has to follow the line above, because rho() reads aF.
  k.cone.rho0 = k.rho(p.phi0);
  return k;
}

double proj_ConformalConicScale(const ConformalConic& k, PointD p) {
  // At a pole both rho and the radius of the parallel can be 0.
  const double phi = shortOfPoles(p.y);
  return k.cone.n * k.rho(phi) / (k.a * parallelRadius(phi, k.e));
}

PointD proj_ConformalConicForward(const ConformalConic& k, PointD p) {
  return k.cone.toPlane({k.rho(p.y), k.cone.angle(p.x) - k.rotation});
}

PointD proj_ConformalConicInverse(const ConformalConic& k, PointD p) {
  const Polar polar = k.cone.toPolar(p);
  const double u = polar.rho / k.aF;
  // Here u is t to the power n, and the sign of n cancels between rho and aF. For a southern cone
  // u = 0 is the apex, the south pole, where the power 1 / n would be taken of 0.
  const double chi = k.cone.n < 0 && u == 0 ? -kHalfPi : conformalLatitudeFromT(std::pow(u, 1 / k.cone.n));
  return {k.cone.longitude(polar.theta + k.rotation), k.fromConformal.latitude(chi)};
}

// ---- Equidistant conic

struct EquidistantConic {
  Cone cone;
  double a, e;
  double aG;
  MeridianArc arc;
  SineSeries footpoint;
};

EquidistantConic proj_EquidistantConicSetup(CoordSys& csys) {
  const ConeParams p = coneParams(csys);
  const MeridianArc arc = MeridianArc::of(csys.ellipsoid);
  const double between = arc.at(p.phi2) - arc.at(p.phi1);
  // n is the difference of the two parallels' radii over the meridian arc between them. If the arc
  // is 0 there is one parallel, and its sine serves.
  Cone cone = setupCone(csys, between == 0 ? std::sin(p.phi1) : p.a * (p.m1 - p.m2) / between);
  // Chosen so that rho at phi1 is a * m1 / n. A full turn of longitude there spans n * rho = a *
  // m1 per radian, the parallel's true length.
  const double aG = arc.at(p.phi1) + p.a * p.m1 / cone.n;
  cone.rho0 = aG - arc.at(p.phi0);
  return {cone, p.a, p.e, aG, arc, footpointSeries(csys.ellipsoid.eccentricitySquared)};
}

double proj_EquidistantConicScale(const EquidistantConic& k, PointD p) {
  const double phi = shortOfPoles(p.y);
  return k.cone.n * (k.aG - k.arc.at(phi)) / (k.a * parallelRadius(phi, k.e));
}

PointD proj_EquidistantConicForward(const EquidistantConic& k, PointD p) {
  return k.cone.toPlane({k.aG - k.arc.at(p.y), k.cone.angle(p.x)});
}

PointD proj_EquidistantConicInverse(const EquidistantConic& k, PointD p) {
  // Bounds the squares that toPolar adds up.
  const Polar polar = k.cone.toPolar({clampFar(p.x), clampFar(p.y)});
  // aG - rho is the arc from the equator; over perRadian it is the rectifying latitude, which the
  // series turns into the geodetic one.
  return {k.cone.longitude(polar.theta), k.footpoint.latitude((k.aG - polar.rho) / k.arc.perRadian)};
}

// ---- Albers equal-area conic

struct Albers {
  Cone cone;
  double a, e;
  double c;
  double polarQ;
  SineSeries fromAuthalic;

  // The difference can fall below 0 near the pole that the cone opens away from or by rounding,
  // hence the floor under the root.
  double root(double phi) const { return std::sqrt(std::max(0.0, c - cone.n * authalicQ(phi, e))); }
  double rho(double phi) const { return a / cone.n * root(phi); }
};

Albers proj_AlbersSetup(CoordSys& csys) {
  const ConeParams p = coneParams(csys);
  const double q1 = authalicQ(p.phi1, p.e);
  const double q2 = authalicQ(p.phi2, p.e);
  const Cone cone = setupCone(csys, q1 == q2 ? std::sin(p.phi1) : (p.m1 * p.m1 - p.m2 * p.m2) / (q2 - q1));
  // The fourth member, c, makes root(phi1) equal to m1, so the scale is 1 on that parallel.
  Albers k = {cone,
              p.a,
              p.e,
              p.m1 * p.m1 + cone.n * q1,
              authalicQ(kHalfPi, p.e),
              authalicSeries(csys.ellipsoid.eccentricitySquared)};
  // Needs c and n in place, as rho() uses both.
  k.cone.rho0 = k.rho(p.phi0);
  return k;
}

double proj_AlbersScale(const Albers& k, PointD p) {
  const double phi = shortOfPoles(p.y);
  return k.root(phi) / parallelRadius(phi, k.e);
}

PointD proj_AlbersForward(const Albers& k, PointD p) { return k.cone.toPlane({k.rho(p.y), k.cone.angle(p.x)}); }

PointD proj_AlbersInverse(const Albers& k, PointD p) {
  const Polar polar = k.cone.toPolar(p);
  const double root = polar.rho * k.cone.n / k.a;
  // Solves root^2 = c - n q for q. Over its value at the pole, q is the sine of the authalic
  // latitude; points outside the map give more than 1, which clampedAsin cuts off.
  const double q = (k.c - root * root) / k.cone.n;
  return {k.cone.longitude(polar.theta), k.fromAuthalic.latitude(clampedAsin(q / k.polarQ))};
}

}  // namespace

constinit const Projection kConformalConic =
    Formulas<6, FalseOrigin::Yes, proj_ConformalConicSetup, proj_ConformalConicScale, proj_ConformalConicForward,
             proj_ConformalConicInverse>::routines(kConicRects);
constinit const Projection kEquidistantConic =
    Formulas<6, FalseOrigin::Yes, proj_EquidistantConicSetup, proj_EquidistantConicScale, proj_EquidistantConicForward,
             proj_EquidistantConicInverse>::routines(kConicRects);
constinit const Projection kAlbers =
    Formulas<6, FalseOrigin::Yes, proj_AlbersSetup, proj_AlbersScale, proj_AlbersForward, proj_AlbersInverse>::routines(
        kConicRects);

}  // namespace zeph
