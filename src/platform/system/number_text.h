// Lays a plain number text out for display, as a number or as an amount of money.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zeph {

struct NumberFormat {
  uint32_t digits = 2;       // decimals shown
  bool leadingZero = false;  // "0.5" rather than ".5"
  uint32_t grouping = 3;     // 0..9 digits per group, or 32 for 12,34,56,789
  std::string decimalSeparator = ".";
  std::string thousandsSeparator = ",";
  uint32_t negativeOrder = 0;  // 0 (1.1)   1 -1.1   2 - 1.1   3 1.1-   4 1.1 -
};

struct CurrencyFormat {
  NumberFormat number;         // its negative order is 0..15 here: 0 ($1.1)   1 -$1.1   2 $-1.1 ...
  uint32_t positiveOrder = 0;  // 0 $1.1   1 1.1$   2 $ 1.1   3 1.1 $
  std::string symbol = "$";
};

// `plain` is an optional '-' and digits with at most one '.'; it is rounded half away from zero.
// Nothing for any other text (one with an exponent, say) or a format with a field out of range.
std::optional<std::string> sys_FormatNumber(std::string_view plain, const NumberFormat& format);
std::optional<std::string> sys_FormatCurrency(std::string_view plain, const CurrencyFormat& format);

}  // namespace zeph
