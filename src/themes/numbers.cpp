/*
 * Converts between typed values and the doubles that themes compute with, and chooses how many
 * digits and which notation a legend's numbers get. The digits come from the bounds of the
 * entries, the notation from one typical value of the theme, so that all numbers of a legend look
 * alike.
 */
#include "themes/numbers.h"

#include <algorithm>
#include <cmath>

#include "frame/numeric.h"
#include "frame/values/convert.h"
#include "themes/theme.h"

namespace zeph {
namespace {

constexpr double kExponentFromDigits = 9;
constexpr Date kLastDate = {9999, 12, 31};

int digitsNeeded(double number) {
  const auto shownAt = [&](int digits) { return str_ToDouble(num_GeneralText(number, digits)); };
  int digits = kMinLegendDigits;
  while (digits < kMaxLegendDigits && shownAt(digits) != shownAt(kMaxLegendDigits)) ++digits;
  return digits;
}

double typicalValue(const Theme& theme) {
  if (theme.hasChartTable()) return theme.part.charts.largestValue;
  if (theme.type == ThemeType::DotDensity) return theme.part.dots.value;
  // The upper bound of the last range speaks for all; 0 means that no exponent is used.
  return theme.type == ThemeType::Ranges ? theme.part.entries.back().high.number() : 0;
}

}  // namespace

std::optional<double> num_ValueToDouble(const Value& value) {
  if (value.kind() == ValueKind::Date) return date_ToDayNumber(value.date());
  return val_ToFloat(value);
}

Value num_DoubleToValue(double number, ValueKind kind) {
  switch (kind) {
    case ValueKind::Integer: return Value::ofInteger(util_Round32(number));
    case ValueKind::SmallInt: return Value::ofSmallInt(util_RoundClamp16(number));
    case ValueKind::Float: return Value::ofFloat(number);
    case ValueKind::Date: {
      const std::int32_t day = util_Round32(number);
      const bool onCalendar = day >= 1 && day <= date_ToDayNumber(kLastDate);
      return Value::ofDate(onCalendar ? date_FromDayNumber(day).value_or(Date{}) : Date{});
    }
    default: return Value::ofDecimal(number);
  }
}

double thm_RoundToDigits(double number, int digits, Rounding direction) {
  if (number == 0) return 0;
  // The unit is the place of the last digit kept. For 1234 and two digits it is 100, giving 1300
  // up and 1200 down. Down means towards minus infinity, so -1234 becomes -1300.
  const double unit = std::pow(10.0, std::floor(std::log10(std::abs(number))) - (digits - 1));
  const double rounded = (direction == Rounding::Up ? std::ceil(number / unit) : std::floor(number / unit)) * unit;
  // For extreme numbers the unit can run to 0 or the product overflow; the number is then returned
  // as it was.
  return std::isfinite(rounded) ? rounded : number;
}

int num_RangeBoundDigits(const ThemePart& part) {
  if (part.lastEntry() < 1 || !part.entries[1].low.isNumeric()) return 0;
  int digits = kMinLegendDigits;
  for (const ThemeRange& entry : std::span(part.entries).subspan(1))
    digits = std::max({digits, digitsNeeded(entry.low.number()), digitsNeeded(entry.high.number())});
  return digits;
}

bool num_UseExponent(const Theme& theme) {
  const double value = typicalValue(theme);
  // True from 1e9 upwards and from 1e-9 downwards, whatever the sign. Zero is tested first because
  // it has no logarithm.
  return value != 0 && std::abs(std::log10(std::abs(value))) >= kExponentFromDigits;
}

std::string num_FormatValue(const Value& value, NumberDisplay display) {
  if (val_IsRealKind(value.kind())) return num_FormatDouble(value.number(), display);
  // A postcode or a date only looks like a number, and must not be grouped as one.
  if (!value.isNumeric()) return val_ToTextEx(value, kGeneralDecimals, TextStyle::Localised);
  const std::string plain = val_ToText(value);
  return num_Localise(plain, display.currency, 0).value_or(plain);
}

}  // namespace zeph
