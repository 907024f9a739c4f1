// The New Zealand Map Grid: a real series from latitude to isometric latitude, then a complex one
// to the grid. The series diverge far from the origin, so points are confined to a box around it.
#include "csys/projections/complex.h"
#include "csys/projections/formulas.h"

namespace zeph {
namespace {

// It applies to longitude and latitude alike, and every routine below that takes points from
// outside clamps them with a box of this reach.
constexpr double kReach = 15;  // degrees

// The series count latitude in units of 100000 seconds of arc.
constexpr double kUnitsPerRadian = 0.036 * kDegreesPerRadian;

// Coefficients, from the constant term up.
constexpr double kToIsometric[] = {0,          0.6399175073, -0.1358797613, 0.063294409, -0.02526853, 0.0117879,
                                   -0.0055161, 0.0026906,    -0.001333,     0.00067,     -0.00034};
constexpr double kFromIsometric[] = {0,          1.5627014243, 0.5185406398, -0.03333098, -0.1052906,
                                     -0.0368594, 0.007317,     0.0122,       0.00394,     -0.0013};
// Evaluated at the real part of zeta and multiplied by the length of the grid derivative, this
// gives the map scale. At the origin that is 1.3230946238 * 0.7557853228, about 0.99998.
constexpr double kParallelScale[] = {1.3230946238, -0.8680281742, 0.6629999306, -0.14371346,
                                     0.05551665,   -0.00729966,   0.001708,     -0.00021};
constexpr Complex kToGrid[] = {{0, 0},
                               {0.7557853228, 0},
                               {0.249204646, 0.003371507},
                               {-0.001541739, 0.04105856},
                               {-0.10162907, 0.01727609},
                               {-0.26623489, -0.36249218},
                               {-0.6870983, -1.1651967}};
// Approximate inverse of kToGrid: the linear terms 0.7557853228 and 1.3231270439 are reciprocals.
// It only supplies the first guess in seriesInverse, but has to change together with kToGrid.
constexpr Complex kFromGrid[] = {{0, 0},
                                 {1.3231270439, 0},
                                 {-0.577245789, -0.007809598},
                                 {0.508307513, -0.112208952},
                                 {-0.15094762, 0.18200602},
                                 {1.01418179, 1.64497696},
                                 {1.9660549, 2.5127645}};

double polynomial(std::span<const double> c, double x) {
  double sum = 0;
  for (auto term = c.rbegin(); term != c.rend(); ++term) sum = sum * x + *term;
  return sum;
}

// Horner's rule on the derivative of kToGrid: each coefficient is multiplied by its power, and the
// loop ends at power 1 because the constant term drops out. For c1 z + c2 z^2 it gives c1 + 2 c2
// z.
Complex gridDerivative(Complex zeta) {
  Complex sum = {0, 0};
  for (int power = std::ssize(kToGrid) - 1; power > 0; --power)
    sum = cplx_Add(cplx_Mul(sum, zeta), cplx_Scale(kToGrid[power], power));
  return sum;
}

struct ComplexSeries {
  double a;
  double lambda0, phi0;

  // Takes radians. The real part is the isometric latitude counted from phi0, the imaginary part
  // the longitude from lambda0. One degree north of phi0 enters the series as 0.036.
  Complex zeta(PointD p) const { return {polynomial(kToIsometric, (p.y - phi0) * kUnitsPerRadian), p.x - lambda0}; }
};

ComplexSeries proj_ComplexSeriesSetup(CoordSys& csys) {
  return {csys.ellipsoid.semiMajorAxis, originLongitude(csys), latitudeParam(csys, 1)};
}

double seriesScale(const ComplexSeries& k, PointD p) {
  const Complex zeta = k.zeta(p);
  return cplx_Abs(gridDerivative(zeta)) * polynomial(kParallelScale, zeta.re);
}

PointD seriesForward(const ComplexSeries& k, PointD p) {
  const Complex z = cplx_Polynomial(kToGrid, k.zeta(p));
  // The real axis of the grid points north and the imaginary one east, so the parts swap places
  // here and swap back in seriesInverse.
  return {k.a * z.im, k.a * z.re};
}

// A first guess by series, then one step of Newton's method.
PointD seriesInverse(const ComplexSeries& k, PointD p) {
  const Complex z = {p.y / k.a, p.x / k.a};
  const Complex guess = cplx_Polynomial(kFromGrid, z);
  const Complex miss = cplx_Add(z, cplx_Scale(cplx_Polynomial(kToGrid, guess), -1));
  // If the derivative is 0, cplx_Div returns 0 and the guess stands uncorrected.
  const Complex zeta = cplx_Add(guess, cplx_Div(miss, gridDerivative(guess)));
  return {k.lambda0 + zeta.im, k.phi0 + polynomial(kFromIsometric, zeta.re) / kUnitsPerRadian};
}

using Series = Formulas<4, FalseOrigin::Yes, proj_ComplexSeriesSetup, seriesScale, seriesForward, seriesInverse>;

// In degrees. The corners are clamped again because a box around an origin near a pole would reach
// past it.
RectD lonLatBox(const CoordSys& csys) {
  const PointD origin = csys_ClampLonLat({csys.centralLongitude, csys.params.values[1]});
  return rect_MapCorners(rect_AroundPointD(origin, kReach, kReach), csys_ClampLonLat);
}

double proj_ComplexSeriesScale(const CoordSys& csys, PointD lonLat) {
  // The clamp comes first and works in degrees; Series::scale does the conversion to radians.
  return Series::scale(csys, rect_ClampPointD(lonLat, lonLatBox(csys)));
}

void proj_ComplexSeriesForward(std::span<PointD> points, const CoordSys& csys) {
  clampPoints(points, lonLatBox(csys));
  Series::forward(points, csys);
}

void proj_ComplexSeriesInverse(std::span<PointD> points, const CoordSys& csys) {
  // These points are in the system's projected units, so the limits are the image of the box, not
  // the box itself.
  clampPoints(points, kComplexSeriesRects.forward(lonLatBox(csys), csys));
  Series::inverse(points, csys);
}

}  // namespace

// Filled in by hand instead of through Series::routines, so that the clamping wrappers replace the
// plain routines. The parameter count must equal the one given to Formulas in Series.
constinit const Projection kComplexSeries = {4,
                                             Series::setup,
                                             proj_ComplexSeriesScale,
                                             proj_ComplexSeriesForward,
                                             proj_ComplexSeriesInverse,
                                             kComplexSeriesRects};

}  // namespace zeph
