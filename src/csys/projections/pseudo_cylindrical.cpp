// World maps with straight parallels, on a sphere.
#include "csys/projections/formulas.h"

namespace zeph {
namespace {

// Newton's method, given the step to subtract. The poles take some 30 rounds.
template <class Step>
double solve(double theta, Step step) {
  // At a pole the slope of the equation can vanish together with its residual. For theta + sin
  // theta = pi each step then removes only about a third of the remaining error, which is why the
  // limit sits far above the few rounds needed elsewhere.
  constexpr int kMaxRounds = 100;
  constexpr double kTolerance = 1e-7;
  for (int round = 0; round < kMaxRounds; ++round) {
    const double delta = step(theta);
    // A zero slope makes the step infinite or NaN. Leaving before the subtraction keeps the last
    // finite theta.
    if (std::abs(delta) < kTolerance || !std::isfinite(delta)) break;
    theta -= delta;
  }
  return theta;
}

// Solves theta + sin theta = multiple * sin phi.
double solveThetaPlusSine(double multiple, double phi) {
  const double target = multiple * std::sin(phi);
  // The divisor is the derivative, 1 + cos theta. With multiple = pi and phi = 30 degrees the
  // target is 1.5708; the first step from 0.5236 leads to 0.8168, and the rounds settle near
  // 0.8317.
  return solve(phi, [target](double theta) { return (std::sin(theta) + theta - target) / (std::cos(theta) + 1); });
}

// Where x is proportional to longitude along each parallel, the scale follows from the forward formula.
template <auto Forward>
double parallelScale(const Sphere&, PointD p) {
  // On a unit sphere, x at one radian of longitude is the drawn length of the parallel per radian,
  // and the cosine is its true length. Robinson at 60 degrees gives 0.7986 * 0.8487 / 0.5, about
  // 1.356.
  return quotientOrFar(Forward(Sphere{.radius = 1, .lambda0 = 0}, PointD{1, p.y}).x, cosLatitude(p.y));
}

// ---- Robinson, interpolated linearly

constexpr double kRobinsonX = 0.8487;
constexpr double kRobinsonY = 1.3523;
constexpr double kRobinsonStep = 5 * kRadiansPerDegree;
constexpr int kRobinsonSteps = 18;

// The length of every fifth parallel and its distance from the equator.
constexpr PointD kRobinsonTable[kRobinsonSteps + 1] = {
    {1.0000, 0.0000}, {0.9986, 0.0620}, {0.9954, 0.1240}, {0.9900, 0.1860}, {0.9822, 0.2480},
    {0.9730, 0.3100}, {0.9600, 0.3720}, {0.9427, 0.4340}, {0.9216, 0.4958}, {0.8962, 0.5571},
    {0.8679, 0.6176}, {0.8350, 0.6769}, {0.7986, 0.7346}, {0.7597, 0.7903}, {0.7186, 0.8435},
    {0.6732, 0.8936}, {0.6213, 0.9394}, {0.5722, 0.9761}, {0.5322, 1.0000}};

// `position` counts rows from 0 to kRobinsonSteps.
PointD robinsonRow(double position) {
  // The cap keeps row + 1 inside the table: at a pole the position is 18, so row is 17 and
  // fraction 1. At 52.5 degrees the position is 10.5, halfway between rows 10 and 11, which gives
  // x 0.85145 and y 0.64725. Callers must pass a position that is not negative.
  const int row = std::min(static_cast<int>(position), kRobinsonSteps - 1);
  const double fraction = position - row;
  const PointD low = kRobinsonTable[row];
  const PointD high = kRobinsonTable[row + 1];
  return {low.x + fraction * (high.x - low.x), low.y + fraction * (high.y - low.y)};
}

PointD proj_RobinsonForward(const Sphere& k, PointD p) {
  // The table covers one hemisphere, so the row is found from the absolute latitude and copysign
  // restores the sign of y.
  const PointD row = robinsonRow(std::abs(p.y) / kRobinsonStep);
  return {(p.x - k.lambda0) * row.x * kRobinsonX * k.radius, std::copysign(row.y * kRobinsonY * k.radius, p.y)};
}

PointD proj_RobinsonInverse(const Sphere& k, PointD p) {
  // Points above or below the map are held at the pole line, so the row search can't leave the
  // table.
  const double v = clampNumber(std::abs(p.y) / (kRobinsonY * k.radius), 0, 1);
  // The guess treats the rows as evenly spaced in y. Since row r of the table lies at r / 18 or
  // higher, the guess is never too low and the loop needs to step down only; row 0 holds 0 and
  // ends it. For v = 0.6 the guess is 10, but 0.6176 is too high, so row 9 is taken.
  int row = std::min(static_cast<int>(kRobinsonSteps * v), kRobinsonSteps - 1);
  while (kRobinsonTable[row].y > v) --row;
  // This undoes the linear interpolation between the same two rows, so it needs y to rise strictly
  // down the table. For v = 0.6 it gives 9 + 0.0429 / 0.0605 = 9.709, or 48.5 degrees.
  const double position = row + (v - kRobinsonTable[row].y) / (kRobinsonTable[row + 1].y - kRobinsonTable[row].y);
  return {p.x / (robinsonRow(position).x * kRobinsonX * k.radius) + k.lambda0,
          std::copysign(position * kRobinsonStep, p.y)};
}

// ---- Mollweide

constexpr double kMollweideX = 2 * std::numbers::sqrt2 / kPi;
constexpr double kMollweideY = std::numbers::sqrt2;

PointD proj_MollweideForward(const Sphere& k, PointD p) {
  // The equation is solved for twice the angle that the formulas use, hence the halving.
  const double theta = solveThetaPlusSine(kPi, p.y) / 2;
  return {(p.x - k.lambda0) * std::cos(theta) * kMollweideX * k.radius, std::sin(theta) * kMollweideY * k.radius};
}

// Beyond a pole the longitude runs to its limit, so a rectangle that reaches there spans the world.
PointD proj_MollweideInverse(const Sphere& k, PointD p) {
  const double sine = p.y / (kMollweideY * k.radius);
  const double theta = clampedAsin(sine);
  // At exactly the pole the cosine is next to zero and x says nothing about longitude, so the
  // central meridian is returned.
  const double delta = std::abs(sine) == 1 ? 0 : p.x / (std::cos(theta) * kMollweideX * k.radius);
  return {delta + k.lambda0, clampedAsin((2 * theta + std::sin(2 * theta)) / kPi)};
}

// ---- Eckert IV

constexpr double kEckertIVX = 0.4222382003157712;  // 2 / sqrt(pi (4 + pi))
constexpr double kEckertIVY = kPi * kEckertIVX;

// Forward solves for the theta at which this equals (2 + pi / 2) sin phi, while the inverse
// evaluates it directly. At theta = pi / 2 it is pi / 2 + 2, so the poles match.
double eckertIVArea(double theta) { return theta + std::sin(theta) * (std::cos(theta) + 2); }

PointD proj_EckertIVForward(const Sphere& k, PointD p) {
  const double target = (2 + kHalfPi) * std::sin(p.y);
  const double theta =
      solve(p.y / 2, [target](double t) { return (eckertIVArea(t) - target) / (2 * std::cos(t) * (std::cos(t) + 1)); });
  return {(1 + std::cos(theta)) * (p.x - k.lambda0) * kEckertIVX * k.radius, kEckertIVY * k.radius * std::sin(theta)};
}

PointD proj_EckertIVInverse(const Sphere& k, PointD p) {
  const double theta = clampedAsin(p.y / (kEckertIVY * k.radius));
  // Theta stays within a quarter turn, so 1 + cos theta doesn't fall below 1 and the division
  // needs no special case at the poles.
  return {p.x / ((1 + std::cos(theta)) * kEckertIVX * k.radius) + k.lambda0,
          clampedAsin(eckertIVArea(theta) / (2 + kHalfPi))};
}

// ---- Eckert VI

constexpr double kEckertVIX = 0.4410127717245515;  // 1 / sqrt(2 + pi)
constexpr double kEckertVIY = 2 * kEckertVIX;

PointD proj_EckertVIForward(const Sphere& k, PointD p) {
  // Here theta is used whole, unlike in Mollweide. It reaches pi / 2 at the pole, where the slope
  // is still 1, so the solver converges quickly there too.
  const double theta = solveThetaPlusSine(1 + kHalfPi, p.y);
  return {(1 + std::cos(theta)) * (p.x - k.lambda0) * kEckertVIX * k.radius, kEckertVIY * k.radius * theta};
}

PointD proj_EckertVIInverse(const Sphere& k, PointD p) {
  // y is proportional to theta itself, not to its sine, so the limit is put on the angle.
  const double theta = clampNumber(p.y / (kEckertVIY * k.radius), -kHalfPi, kHalfPi);
  return {p.x / ((1 + std::cos(theta)) * kEckertVIX * k.radius) + k.lambda0,
          clampedAsin((theta + std::sin(theta)) / (1 + kHalfPi))};
}

// ---- Sinusoidal

double proj_SinusoidalScale(const Sphere&, PointD) { return 1; }

PointD proj_SinusoidalForward(const Sphere& k, PointD p) {
  return {(p.x - k.lambda0) * cosLatitude(p.y) * k.radius, k.radius * p.y};
}

PointD proj_SinusoidalInverse(const Sphere& k, PointD p) {
  const double phi = clampFar(p.y) / k.radius;
  const double parallel = k.radius * cosLatitude(phi);
  // The parallel shrinks to a point at a pole, where the central meridian stands for all
  // longitudes.
  return {parallel == 0 ? k.lambda0 : p.x / parallel + k.lambda0, phi};
}

template <auto Forward, auto Inverse>
constexpr Projection kWorldMap = SphereFormulas<parallelScale<Forward>, Forward, Inverse>::routines(kPseudoCylRects);

}  // namespace

constinit const Projection kRobinson = kWorldMap<proj_RobinsonForward, proj_RobinsonInverse>;
constinit const Projection kMollweide = kWorldMap<proj_MollweideForward, proj_MollweideInverse>;
constinit const Projection kEckertIV = kWorldMap<proj_EckertIVForward, proj_EckertIVInverse>;
constinit const Projection kEckertVI = kWorldMap<proj_EckertVIForward, proj_EckertVIInverse>;
// The scale is given outright: parallelScale would divide the cosine of the latitude by itself,
// which is 0 / 0 at a pole.
constinit const Projection kSinusoidal =
    SphereFormulas<proj_SinusoidalScale, proj_SinusoidalForward, proj_SinusoidalInverse>::routines(kPseudoCylRects);

}  // namespace zeph
