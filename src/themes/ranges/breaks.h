// Dividing sorted numbers into ranges.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "themes/numbers.h"
#include "themes/theme.h"

namespace zeph {

struct RangeBounds {
  double low = 0;
  double high = 0;

  bool operator==(const RangeBounds&) const = default;
};

// What ranges are computed from.
struct RangeData {
  std::vector<double> values;  // one for each row, finite and ascending; equal ranges need none
  double minimum = 0;
  double maximum = 0;
  ValueKind kind = ValueKind::Decimal;  // of the rows' values

  // For equal sums: the weight of each value, and that of all rows, with a value or without.
  std::vector<double> weights = {};
  double totalWeight = 0;
};

// To a multiple of the step, and never to -0. A step of 0 changes nothing.
[[nodiscard]] double rng_RoundToStep(double number, double step, Rounding direction);

// A power of ten that leaves the span of the data three digits; for dates, a day.
[[nodiscard]] double rng_DefaultStep(const RangeData& data);

// `count` ascending ranges that reach from the minimum to the maximum, both rounded outwards. Nothing when the method
// needs values and there are none, when it is Custom, and when no range is left above the split value.
[[nodiscard]] std::optional<std::vector<RangeBounds>> rng_ComputeBreaks(const RangeData& data, const RangeRule& rule,
                                                                        int count);

// Moves values between neighbouring ranges for as long as that makes the two more uniform.
void rng_NaturalBreaks(std::span<const double> values, double step, std::span<RangeBounds> ranges);

}  // namespace zeph
