#pragma once

#include <cstdint>

namespace zeph {

// Walks floor((numerator + i * step) / denominator) for i = 0, 1, 2... exactly and without
// dividing again. A line can therefore be entered at any pixel, and is the same under every clip.
class Stepper {
 public:
  // The denominator must be positive.
  Stepper(std::int64_t numerator, std::int64_t step, std::int64_t denominator)
      : position_(divide(numerator, denominator)), step_(divide(step, denominator)), denominator_(denominator) {}

  int value() const { return static_cast<int>(position_.whole); }

  void advance() {
    position_.remainder += step_.remainder;
    const bool carry = position_.remainder >= denominator_;
    position_.whole += step_.whole + (carry ? 1 : 0);
    position_.remainder -= carry ? denominator_ : 0;
  }

 private:
  struct Quotient {
    std::int64_t whole;
    std::int64_t remainder;  // never negative
  };

  static Quotient divide(std::int64_t numerator, std::int64_t denominator) {
    const Quotient toZero = {numerator / denominator, numerator % denominator};
    if (toZero.remainder >= 0) return toZero;
    return {toZero.whole - 1, toZero.remainder + denominator};
  }

  Quotient position_;
  Quotient step_;
  std::int64_t denominator_;
};

}  // namespace zeph
