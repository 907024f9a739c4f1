// Themes compute with doubles, in which a date is its day number. Here they meet typed values and texts.
#pragma once

#include <optional>
#include <string>

#include "frame/text/number_format.h"
#include "frame/values/value.h"

namespace zeph {

struct Theme;
struct ThemePart;

// As val_ToFloat, but a date gives its day number.
[[nodiscard]] std::optional<double> num_ValueToDouble(const Value& value);

// The nearest value of a numeric kind or Date; a Decimal for any other kind. 0 is the empty date, and so is a number
// off the calendar.
[[nodiscard]] Value num_DoubleToValue(double number, ValueKind kind);

enum class Rounding : bool { Down, Up };

// To so many significant digits.
[[nodiscard]] double thm_RoundToDigits(double number, int digits, Rounding direction);

inline constexpr int kMinLegendDigits = 9;
inline constexpr int kMaxLegendDigits = 15;

// The significant digits that show every bound of the entries in full, within the two limits; 0 unless the bounds are
// numbers.
[[nodiscard]] int num_RangeBoundDigits(const ThemePart& part);

// Whether the theme's numbers are so large or so small that they read better with an exponent.
[[nodiscard]] bool num_UseExponent(const Theme& theme);

// A value as the user would write it, by the current number formats.
[[nodiscard]] std::string num_FormatValue(const Value& value, NumberDisplay display);

}  // namespace zeph
