/*
 * Formats decimal text without going through floating point, so no digit is lost. layOut() checks
 * the format, splits the text at the point, rounds it as a string of digits, groups the whole part
 * and fills the pattern picked by sign and order. The number and currency functions differ only in
 * the patterns and symbol they hand it.
 */
#include "platform/system/number_text.h"

#include <algorithm>
#include <array>
#include <span>

namespace zeph {
namespace {

constexpr uint32_t kMaxDecimals = 99;
constexpr uint32_t kMaxGroup = 9;
constexpr uint32_t kThreeThenTwos = 32;

// In a layout, 'n' stands for the digits and '$' for the currency symbol.
using Layouts = std::span<const std::string_view>;
// The position of a pattern in these arrays is its order number in the format.
constexpr std::array<std::string_view, 5> kNegativeNumbers{"(n)", "-n", "- n", "n-", "n -"};
constexpr std::array<std::string_view, 4> kPositiveAmounts{"$n", "n$", "$ n", "n $"};
constexpr std::array<std::string_view, 16> kNegativeAmounts{"($n)", "-$n",  "$-n",   "$n-",  "(n$)", "-n$",
                                                            "n-$",  "n$-",  "-n $",  "-$ n", "n $-", "$ n-",
                                                            "$ -n", "n- $", "($ n)", "(n $)"};

bool allDigits(std::string_view text) { return text.find_first_not_of("0123456789") == std::string_view::npos; }

// The digits of the number times 10^decimals, rounded.
std::string scaledDigits(std::string_view whole, std::string_view fraction, size_t decimals) {
  std::string digits = "0";  // takes the carry
  digits.append(whole).append(fraction);
  // Cuts or pads the fraction: "1" and "5" with 3 decimals give "01500".
  digits.resize(1 + whole.size() + decimals, '0');
  // The first dropped digit alone decides. For 9.996 with 2 decimals, "0999" turns into "1000";
  // the leading 0 stops the carry.
  if (fraction.size() > decimals && fraction[decimals] >= '5') {
    auto digit = digits.rbegin();
    while (*digit == '9') *digit++ = '0';
    ++*digit;
  }
  return digits;
}

std::string grouped(std::string_view whole, const NumberFormat& format) {
  const bool threeThenTwos = format.grouping == kThreeThenTwos;
  std::string text(whole);
  size_t group = threeThenTwos ? 3 : format.grouping;
  // Works from the right, so positions still to come do not shift. 1234567 becomes 1,234,567; with
  // 32, 123456789 becomes 12,34,56,789. The strict comparison prevents a leading separator.
  for (size_t at = text.size(); group > 0 && at > group;) {
    at -= group;
    text.insert(at, format.thousandsSeparator);
    if (threeThenTwos) group = 2;
  }
  return text;
}

std::optional<std::string> layOut(std::string_view plain, const NumberFormat& format, std::string_view positiveLayout,
                                  Layouts negativeLayouts, std::string_view symbol) {
  if (format.digits > kMaxDecimals || format.negativeOrder >= negativeLayouts.size() ||
      (format.grouping > kMaxGroup && format.grouping != kThreeThenTwos)) {
    return std::nullopt;
  }
  const bool minus = plain.starts_with('-');
  if (minus) plain.remove_prefix(1);
  std::string_view whole = plain.substr(0, plain.find('.'));
  // Without a point the start is clamped to the end, giving an empty fraction where substr would
  // throw. A second point stays in the fraction and is rejected below.
  const std::string_view fraction = plain.substr(std::min(whole.size() + 1, plain.size()));
  if (!allDigits(whole) || !allDigits(fraction) || (whole.empty() && fraction.empty())) {
    return std::nullopt;
  }

  const std::string digits = scaledDigits(whole, fraction, format.digits);
  const size_t point = digits.size() - format.digits;
  const size_t firstSignificant = digits.find_first_not_of('0');
  // Drops leading zeros, but none past the point: 0.05 gives "0005", whose whole part becomes
  // empty.
  whole = std::string_view(digits).substr(0, point).substr(std::min(firstSignificant, point));

  std::string number = grouped(whole, format);
  // With no decimals shown, a zero is needed even without leadingZero, or the number would have no
  // digits.
  if (number.empty() && (format.leadingZero || format.digits == 0)) number = "0";
  if (format.digits > 0) number.append(format.decimalSeparator).append(digits, point);

  // What rounds to zero loses its minus: -0.001 with 2 decimals is laid out as positive.
  const bool negative = minus && firstSignificant != std::string::npos;
  std::string text;
  for (const char item : negative ? negativeLayouts[format.negativeOrder] : positiveLayout) {
    if (item == 'n') {
      text += number;
    } else if (item == '$') {
      text += symbol;
    } else {
      text += item;
    }
  }
  return text;
}

}  // namespace

std::optional<std::string> sys_FormatNumber(std::string_view plain, const NumberFormat& format) {
  return layOut(plain, format, "n", kNegativeNumbers, {});
}

std::optional<std::string> sys_FormatCurrency(std::string_view plain, const CurrencyFormat& format) {
  // Checked before indexing, as layOut() sees only the chosen pattern.
  if (format.positiveOrder >= kPositiveAmounts.size()) return std::nullopt;
  return layOut(plain, format.number, kPositiveAmounts[format.positiveOrder], kNegativeAmounts, format.symbol);
}

}  // namespace zeph
