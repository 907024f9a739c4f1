// The transverse Mercator in series form, which is good to some six degrees from its meridian, and
// the regional grids that are built on it.
#include "csys/projections/complex.h"
#include "csys/projections/latitudes.h"

namespace zeph {
namespace {

// Constants worked out once by the setup and read by the scale, forward and inverse routines.
// Angles are in radians, and lengths are in the unit of the semi-major axis.
struct TransverseMercator {
  double a, e2;
  double lambda0;
  double k0;
  // The length of the meridian from the equator to the origin latitude. Forward subtracts it and
  // the inverse adds it back, so that y is zero at the origin.
  double originArc;
  double withSimilarity;  // 1 or 0
  MeridianArc arc;
  SineSeries footpoint;

  // The second eccentricity squared: 0.0067 gives 0.0067 / 0.9933, about 0.006745.
  double secondE2() const { return e2 / (1 - e2); }
};

// A scale, rotation and shift about a point west of the central meridian, in metres.
struct Similarity {
  static constexpr double kWest = 500000;
  static constexpr double kS = 1.0000007515;
  static constexpr double kR = 4.3933e-06;
  static constexpr PointD kShift = {95.6691, -61.5805};

  // x is moved to the western point for the rotation and moved back afterwards, so that input and
  // output are both measured from the central meridian. The point (0, 0) goes to about (96.05,
  // -63.78).
  static PointD forward(PointD p) {
    const double x = p.x + kWest;
    return {kS * x + kR * p.y + kShift.x - kWest, kS * p.y - kR * x + kShift.y};
  }

  static PointD inverse(PointD p) {
    // The determinant of the scaled rotation. Dividing the transposed matrix by it, once the shift
    // is removed, undoes forward() exactly apart from rounding.
    constexpr double kNorm = kS * kS + kR * kR;
    const double x = p.x - (kShift.x - kWest);
    const double y = p.y - kShift.y;
    return {(kS * x - kR * y) / kNorm - kWest, (kR * x + kS * y) / kNorm};
  }
};

TransverseMercator proj_TransverseMercatorSetup(CoordSys& csys) {
  const double e2 = csys.ellipsoid.eccentricitySquared;
  const MeridianArc arc = MeridianArc::of(csys.ellipsoid);
  return {.a = csys.ellipsoid.semiMajorAxis,
          .e2 = e2,
          .lambda0 = originLongitude(csys),
          .k0 = scaleFactorParam(csys, 2),
          .originArc = arc.at(latitudeParam(csys, 1)),
          .withSimilarity = csys.projection == ZEPH_PROJ_TRANSVERSE_SIMILARITY ? 1.0 : 0.0,
          .arc = arc,
          .footpoint = footpointSeries(e2)};
}

// What the series are written in, at a latitude other than a pole.
struct Terms {
  double tangent;
  double t;  // tan^2
  double c;  // e'^2 cos^2
  double w;  // 1 - e^2 sin^2
};

// The cosine must not be zero, so callers deal with the poles first.
Terms termsAt(const TransverseMercator& k, double sine, double cosine) {
  const double tangent = sine / cosine;
  return {tangent, tangent * tangent, k.secondE2() * cosine * cosine, 1 - k.e2 * sine * sine};
}

double proj_TransverseMercatorScale(const TransverseMercator& k, PointD p) {
  const double cosine = cosLatitude(p.y);
  // At a pole the tangent has no value, while the distance from the central meridian shrinks to
  // nothing, which leaves the central scale.
  if (cosine == 0) return k.k0;
  const auto [tangent, t, c, w] = termsAt(k, std::sin(p.y), cosine);
  // The square of the longitude difference times the cosine; it is zero on the central meridian,
  // where the scale is k0. On the equator, 3 degrees away, it is 0.00274, so k0 = 0.9996 grows to
  // about 1.00098.
  const double a2 = std::pow((p.x - k.lambda0) * cosine, 2);
  return k.k0 * (1 + a2 * ((1 + c) / 2 + a2 * ((5 - 4 * t + 42 * c + 13 * c * c - 28 * k.secondE2()) / 24 +
                                               a2 * (61 - 148 * t + 16 * t * t) / 720)));
}

PointD proj_TransverseMercatorForward(const TransverseMercator& k, PointD p) {
  const double sine = std::sin(p.y);
  const double cosine = std::cos(p.y);
  // On the central meridian this is already the full answer: no x, and y as the arc from the
  // origin latitude.
  PointD q = {0, k.arc.at(p.y, sine, cosine) - k.originArc};
  // The latitude is tested rather than the cosine, because the cosine of the nearest double to pi
  // / 2 is tiny but not zero and the tangent would be enormous.
  if (std::abs(p.y) != kHalfPi) {
    const auto [tangent, t, c, w] = termsAt(k, sine, cosine);
    const double ep2 = k.secondE2();
    // The radius of curvature across the meridian, which turns the angle a into a length.
    const double n = k.a / std::sqrt(w);
    const double a = (p.x - k.lambda0) * cosine;
    const double a2 = a * a;
    // x has odd powers of a and y has even ones, so points equally far east and west of the
    // central meridian mirror each other. The nested form avoids computing the powers separately.
    q.x = n * a * (1 + a2 * ((1 - t + c) / 6 + a2 * (5 - 18 * t + t * t + 72 * c - 58 * ep2) / 120));
    q.y += n * tangent * a2 *
           (0.5 + a2 * ((5 - t + 9 * c + 4 * c * c) / 24 + a2 * (61 - 58 * t + t * t + 600 * c - 330 * ep2) / 720));
  }
  // The central scale is applied before the similarity, so the inverse has to remove the
  // similarity first and divide by k0 after it.
  q = {k.k0 * q.x, k.k0 * q.y};
  return k.withSimilarity != 0 ? Similarity::forward(q) : q;
}

PointD proj_TransverseMercatorInverse(const TransverseMercator& k, PointD p) {
  p.y = clampFar(p.y);
  if (k.withSimilarity != 0) p = Similarity::inverse(p);
  // Finds the latitude on the central meridian that has the same y. The division by perRadian
  // turns the arc into an angle, from which the series gives the latitude.
  const double phi1 = k.footpoint.latitude((p.y / k.k0 + k.originArc) / k.arc.perRadian);
  const double cosine = cosLatitude(phi1);
  // At a pole longitude has no meaning and the terms below would divide by zero, so the central
  // meridian is returned.
  if (cosine == 0) return {k.lambda0, phi1};

  const auto [tangent, t, c, w] = termsAt(k, std::sin(phi1), cosine);
  const double ep2 = k.secondE2();
  // x divided by the scaled radius of curvature at the footpoint, which makes it an angle.
  const double d = p.x * std::sqrt(w) / (k.a * k.k0);
  const double d2 = d * d;
  const double south = d2 * (0.5 - d2 * ((5 + 3 * t + 10 * c - 4 * c * c - 9 * ep2) / 24 -
                                         d2 * (61 + 90 * t + 298 * c + 45 * t * t - 252 * ep2 - 3 * c * c) / 720));
  const double east =
      d * (1 - d2 * ((1 + 2 * t + c) / 6 - d2 * (5 - 2 * c + 28 * t - 3 * c * c + 8 * ep2 + 24 * t * t) / 120));
  // w / (1 - e2) is the ratio of the two radii of curvature, across and along the meridian. The
  // tangent carries the sign of the latitude, so the correction moves the point towards the
  // equator in both hemispheres.
  return {k.lambda0 + east / cosine, phi1 - tangent * w / (1 - k.e2) * south};
}

using Series = Formulas<5, FalseOrigin::Yes, proj_TransverseMercatorSetup, proj_TransverseMercatorScale,
                        proj_TransverseMercatorForward, proj_TransverseMercatorInverse>;

// ---- Regional grids: a complex polynomial of the finished coordinates, northing being the real part

struct GridPolynomial {
  PointD origin;
  std::span<const Complex> terms;

  // Northing is the real part, so x and y swap on the way in and again on the way out. At the
  // origin the argument is zero and the constant term remains: Jutland forward takes (530000,
  // 6231000) to (-265381.72775, 199371.14647).
  PointD operator()(PointD p) const {
    const Complex w = cplx_Polynomial(terms, {p.y - origin.y, p.x - origin.x});
    return {w.im, w.re};
  }
};

constexpr Complex kJutlandForward[] = {
    {199371.14647, -265381.72775},
    {1.0001365021, 0.019995520454},
    {-1.648605326e-11, 3.4452862838e-10},
    {-1.8877421278e-17, -9.6740792784e-17},
};
constexpr Complex kJutlandInverse[] = {
    {6232935.0512, 595335.58288},
    {0.99950870832, -0.019984265541},
    {-2.27324697e-11, -3.3921905837e-10},
    {2.6264691305e-17, 9.4810550416e-17},
};
constexpr Complex kZealandForward[] = {
    {96432.190004, -119353.22229},
    {0.99980074884, 0.019555849611},
    {-7.207782018e-12, 2.1675209626e-09},
    {6.2510854612e-17, -2.521500272e-16},
};
constexpr Complex kZealandInverse[] = {
    {6232935.6122, 595335.3482},
    {0.9994550822, -0.019979251874},
    {-7.3897597436e-11, -2.0717946709e-09},
    {-5.2080308192e-17, 2.5703781294e-16},
};
// With eight terms the highest power is the seventh. 100 km from the origin the last term amounts
// to some 8 km, and at 1000 km it is ten million times larger, so this polynomial needs the limits
// given with it.
constexpr Complex kBornholmForward[] = {
    {42579.934018, -42993.547686},          {1.0004053319, -0.0014643915438},
    {-7.7039294168e-11, -4.7898338026e-10}, {4.7460391692e-15, 3.7432077762e-14},
    {1.8259975589e-18, -4.8899686702e-18},  {-2.072795996e-22, 2.0540300545e-22},
    {7.0257273976e-27, -2.9421011013e-27},  {-8.0529957628e-32, 1.5387577766e-33},
};
constexpr Complex kBornholmInverse[] = {
    {6107427.3382, 493007.25696},           {0.99959968336, 0.0014686762273},      {1.2072957024e-10, 5.4905973626e-10},
    {-9.459344988e-15, 2.151083324e-15},    {6.5994864072e-19, -1.0163477904e-18}, {2.4410466467e-23, 4.4726583308e-23},
    {-2.8946629725e-27, -1.1066966998e-27}, {8.0282195772e-32, -5.8658108998e-34},
};

struct RegionalGrid {
  GridPolynomial forward;
  GridPolynomial inverse;
  // Left empty where the polynomial may be used without clamping, as for Jutland and Zealand.
  std::optional<RectD> limits;  // in degrees, for a polynomial that runs wild beyond them

  // The scale grows with the square of the distance from a line of least scale.
  double leastScale;
  // An x in finished grid coordinates, after the polynomial, not in those of the transverse
  // Mercator.
  double leastScaleX;
  // For Jutland, 100 km from the line the scale is 0.99995 + 0.00012259 = 1.00007259.
  double growth;  // per square of 100 km
};

// The grids are static, so the returned reference stays valid. A projection code other than
// Jutland's or Zealand's gets the Bornholm grid.
const RegionalGrid& regionalGrid(const CoordSys& csys) {
  static constexpr RegionalGrid kJutland = {.forward = {{530000, 6231000}, kJutlandForward},
                                            .inverse = {{-200000, 200000}, kJutlandInverse},
                                            .leastScale = 0.99995,
                                            .leastScaleX = -265000,
                                            .growth = 0.00012259};
  static constexpr RegionalGrid kZealand = {.forward = {{678000, 6131000}, kZealandForward},
                                            .inverse = {{-200000, 200000}, kZealandInverse},
                                            .leastScale = 0.999978,
                                            .leastScaleX = -119000,
                                            .growth = 0.00012261};
  // leastScaleX and growth are not set and so are zero, which makes the scale 1 throughout.
  static constexpr RegionalGrid kBornholm = {.forward = {{500000, 6100000}, kBornholmForward},
                                             .inverse = {{-50000, 50000}, kBornholmInverse},
                                             .limits = RectD{14.3, 54.8, 15.6, 55.6},
                                             .leastScale = 1};
  switch (csys.projection) {
    case ZEPH_PROJ_TRANSVERSE_JUTLAND: return kJutland;
    case ZEPH_PROJ_TRANSVERSE_ZEALAND: return kZealand;
    default: return kBornholm;
  }
}

void proj_RegionalForward(std::span<PointD> points, const CoordSys& csys) {
  const RegionalGrid& grid = regionalGrid(csys);
  // The limits are in degrees, so the clamp has to come before the series turns the points into
  // lengths.
  if (grid.limits) clampPoints(points, *grid.limits);
  Series::forward(points, csys);
  for (PointD& p : points) p = grid.forward(p);
}

void proj_RegionalInverse(std::span<PointD> points, const CoordSys& csys) {
  const RegionalGrid& grid = regionalGrid(csys);
  // The points are still grid coordinates here, so the limits in degrees are projected first and
  // the bounds of their image do the clamping.
  if (grid.limits) clampPoints(points, kTransverseRects.forward(*grid.limits, csys));
  // The steps of the forward routine in reverse: the polynomial gives back transverse Mercator
  // coordinates, which the series then turns into degrees.
  for (PointD& p : points) p = grid.inverse(p);
  Series::inverse(points, csys);
}

double proj_RegionalScale(const CoordSys& csys, PointD p) {
  // p is in degrees here. At the poles the scale comes from the series, without going through the
  // grid polynomial.
  if (std::abs(p.y) >= 90) return Series::scale(csys, p);
  const RegionalGrid& grid = regionalGrid(csys);
  // p is a copy, so converting it in place leaves the caller's point alone. Only the resulting x
  // is used.
  proj_RegionalForward({&p, 1}, csys);
  const double distance = (p.x - grid.leastScaleX) / 100000;
  return grid.leastScale + grid.growth * distance * distance;
}

}  // namespace

constinit const Projection kTransverseMercator = Series::routines(kTransverseRects);
// Shares the setup and the five parameters of the series, whose routines the regional ones call
// with the same constants. The setup leaves the similarity off for these grids, as it is tied to
// another projection code.
constinit const Projection kRegionalTransverseMercator = {
    5, Series::setup, proj_RegionalScale, proj_RegionalForward, proj_RegionalInverse, kTransverseRects};

}  // namespace zeph
