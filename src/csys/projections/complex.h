// Complex arithmetic for the grids that are defined by polynomials. Unlike std::complex, a product
// is four multiplications with no library call, and division by zero is defined.
#pragma once

#include <cmath>
#include <span>

namespace zeph {

struct Complex {
  double re, im;
};

constexpr Complex cplx_Scale(Complex z, double s) { return {s * z.re, s * z.im}; }
constexpr Complex cplx_Add(Complex a, Complex b) { return {a.re + b.re, a.im + b.im}; }
constexpr Complex cplx_Mul(Complex a, Complex b) { return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re}; }
inline double cplx_Abs(Complex z) { return std::sqrt(z.re * z.re + z.im * z.im); }

// Scaled so that it cannot overflow on the way. 0 when `b` is 0.
inline Complex cplx_Div(Complex a, Complex b) {
  if (b.re == 0 && b.im == 0) return {0, 0};
  if (std::abs(b.re) >= std::abs(b.im)) {
    const double r = b.im / b.re;
    const double d = b.re + r * b.im;
    return {(a.re + r * a.im) / d, (a.im - r * a.re) / d};
  }
  const double r = b.re / b.im;
  const double d = b.im + r * b.re;
  return {(r * a.re + a.im) / d, (r * a.im - a.re) / d};
}

// c[0] + c[1] z + c[2] z^2 + ...
constexpr Complex cplx_Polynomial(std::span<const Complex> c, Complex z) {
  Complex sum = {0, 0};
  for (auto term = c.rbegin(); term != c.rend(); ++term) sum = cplx_Add(cplx_Mul(sum, z), *term);
  return sum;
}

}  // namespace zeph
