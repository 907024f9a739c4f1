/*
 * Solves polynomials in closed form. The Bernstein solver converts its coefficients to powers and
 * calls the cubic one, which passes an equation with a tiny leading coefficient to the quadratic
 * one, and that falls back to a linear equation. Roots come out unsorted, at most three, which is
 * all that Roots can hold.
 */
#include "geometry/measures/roots.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>

namespace zeph {
namespace {

constexpr double kTiny = 1e-12;
constexpr double kRangeSlack = 1e-5;
constexpr double kNoCubeRoot = 1e-14;  // below this a value's cube root is taken to be 0

bool isTiny(double value) { return std::abs(value) <= kTiny; }

Roots rootsOf(std::initializer_list<double> values) {
  Roots roots;
  for (const double value : values) roots.add(value);
  return roots;
}

double cubeRoot(double value) { return std::abs(value) < kNoCubeRoot ? 0 : std::cbrt(value); }

}  // namespace

Roots geom_SolveQuadratic(double a, double b, double c) {
  const double scale = std::abs(a) + std::abs(b) + std::abs(c);
  if (isTiny(scale)) return {};
  a /= scale;
  b /= scale;
  c /= scale;
  if (isTiny(a)) return isTiny(b) ? Roots() : rootsOf({-c / b});

  const double half = isTiny(b) ? 0 : b / 2;
  const double discriminant = half * half - a * c;
  if (std::abs(discriminant) < kTiny * std::abs(a)) return rootsOf({-half / a});
  if (discriminant < 0) return {};
  return rootsOf({(-half - std::sqrt(discriminant)) / a, (-half + std::sqrt(discriminant)) / a});
}

Roots geom_SolveCubic(double a, double b, double c, double d) {
  if (isTiny(a)) return geom_SolveQuadratic(b, c, d);

  // With y = x + shift the equation is y³ + 3qy + 2r = 0.
  const double shift = b / (3 * a);
  const double q = c / a / 3 - shift * shift;
  const double r = (shift * shift - c / a / 2) * shift + d / a / 2;
  const double discriminant = r * r + q * q * q;
  if (std::abs(discriminant) <= kTiny * kTiny) {
    // The simple root comes first, then the double one: x³ - 3x + 2 has q = -1 and r = 1, which
    // gives -2 and 1.
    return isTiny(q) ? rootsOf({-shift}) : rootsOf({-2 * cubeRoot(r) - shift, cubeRoot(r) - shift});
  }
  if (discriminant > 0) {
    return rootsOf({cubeRoot(std::sqrt(discriminant) - r) - cubeRoot(std::sqrt(discriminant) + r) - shift});
  }
  // Three real roots: x³ - 6x² + 11x - 6 has shift -2, q = -1/3 and r = 0, so the angle is pi/2
  // and the turns give 3, 1 and 2. Without the clamp, rounding could take acos out of its domain
  // and make the roots NaN.
  const double angle = std::acos(std::clamp(-r / std::sqrt(-q * q * q), -1.0, 1.0));
  Roots roots;
  for (int turn = 0; turn < 3; ++turn) {
    roots.add(2 * std::sqrt(-q) * std::cos((angle + 2 * std::numbers::pi * turn) / 3) - shift);
  }
  return roots;
}

Roots geom_BernsteinCubicRoots(std::array<double, 4> coefficients) {
  const auto [lowest, highest] = std::minmax_element(coefficients.begin(), coefficients.end());
  // Over 0..1 the curve stays between its lowest and highest coefficient, so coefficients all of
  // one sign rule out a root.
  if (*lowest > kTiny || *highest < -kTiny) return {};
  const double scale = std::max({1.0, -*lowest, *highest});
  for (double& coefficient : coefficients) coefficient /= scale;

  const auto [c0, c1, c2, c3] = coefficients;
  Roots inRange;
  for (const double root : geom_SolveCubic(c3 - 3 * (c2 - c1) - c0, 3 * (c2 - 2 * c1 + c0), 3 * (c1 - c0), c0)) {
    // A root up to 1e-5 outside the range is kept as it is, not clamped to 0 or 1.
    if (root >= -kRangeSlack && root <= 1 + kRangeSlack) inRange.add(root);
  }
  return inRange;
}

}  // namespace zeph
