// Real roots of polynomials up to the third degree.
#pragma once

#include <array>
#include <cstddef>

namespace zeph {

class Roots {
 public:
  void add(double root) { values_[count_++] = root; }

  [[nodiscard]] const double* begin() const { return values_.data(); }
  [[nodiscard]] const double* end() const { return values_.data() + count_; }

 private:
  std::array<double, 3> values_{};
  std::size_t count_ = 0;
};

// Coefficients come highest power first; one that is nearly 0 lowers the degree. A double root is given once.
[[nodiscard]] Roots geom_SolveQuadratic(double a, double b, double c);
[[nodiscard]] Roots geom_SolveCubic(double a, double b, double c, double d);

// The roots within 0..1 of the cubic with these Bernstein coefficients.
[[nodiscard]] Roots geom_BernsteinCubicRoots(std::array<double, 4> coefficients);

}  // namespace zeph
