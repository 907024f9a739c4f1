#include "frame/text/number_parse.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <type_traits>
#include <utility>

#include "frame/text/number_format.h"
#include "frame/text/strings.h"
#include "platform/system/classic_locale.h"

namespace zeph {
namespace {

// A text without the white space and the sign before its number.
struct Unsigned {
  std::string_view digits;
  bool negative = false;
};

Unsigned skipSign(std::string_view text) {
  const auto isSpace = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  const bool negative = text.starts_with('-');
  if (negative || text.starts_with('+')) text.remove_prefix(1);
  return {text, negative};
}

bool hasHexPrefix(std::string_view text) {
  return (text.starts_with("0x") || text.starts_with("0X")) &&
         str_SpanIn(text.substr(2, 1), "0123456789abcdefABCDEF") == 1;
}

template <typename Integer>
std::optional<Parsed<Integer>> parseInteger(std::string_view text, int base) {
  auto [digits, negative] = skipSign(text);
  if (base == 16 && hasHexPrefix(digits)) digits.remove_prefix(2);
  uint32_t magnitude = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude, base);
  if (error != std::errc{}) return std::nullopt;
  const int64_t value = negative ? -int64_t{magnitude} : int64_t{magnitude};
  if (std::is_signed_v<Integer> && !std::in_range<Integer>(value)) return std::nullopt;
  return Parsed<Integer>{static_cast<Integer>(value), static_cast<size_t>(end - text.data())};
}

template <typename Number>
std::optional<Number> numberOf(std::optional<Parsed<Number>> (*parse)(std::string_view), std::string_view text,
                               TextStyle style) {
  const auto parsed = style == TextStyle::Plain ? parse(text) : parse(val_DelocaliseNumber(text));
  return parsed ? std::optional(parsed->value) : std::nullopt;
}

}  // namespace

std::optional<Parsed<int16_t>> str_ParseInt16(std::string_view text) { return parseInteger<int16_t>(text, 10); }

std::optional<Parsed<int32_t>> str_ParseInt32(std::string_view text) { return parseInteger<int32_t>(text, 10); }

std::optional<Parsed<uint32_t>> str_ParseUInt32(std::string_view text) { return parseInteger<uint32_t>(text, 10); }

std::optional<Parsed<uint32_t>> str_ParseHex32(std::string_view text) { return parseInteger<uint32_t>(text, 16); }

std::optional<Parsed<double>> str_ParseDouble(std::string_view text) {
  if (text == ".") return Parsed<double>{0, 1};
  const auto [digits, negative] = skipSign(text);
  if (digits.empty() || !(str_IsDigit(digits.front()) || digits.front() == '.')) return std::nullopt;

  double value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (error == std::errc::invalid_argument) return std::nullopt;
  if (error == std::errc::result_out_of_range) {
    // from_chars does not say whether the number was too small, which is fine, or too large.
    const ScopedClassicLocale classic;
    value = std::strtod(std::string(digits.data(), end).c_str(), nullptr);
    if (std::isinf(value)) return std::nullopt;
  }
  return Parsed<double>{negative ? -value : value, static_cast<size_t>(end - text.data())};
}

std::optional<int16_t> str_ToInt16(std::string_view text, TextStyle style) {
  return numberOf(str_ParseInt16, text, style);
}

std::optional<int32_t> str_ToInt32(std::string_view text, TextStyle style) {
  return numberOf(str_ParseInt32, text, style);
}

std::optional<uint32_t> str_ToUInt32(std::string_view text, TextStyle style) {
  return numberOf(str_ParseUInt32, text, style);
}

std::optional<double> str_ToDouble(std::string_view text, TextStyle style) {
  return numberOf(str_ParseDouble, text, style);
}

}  // namespace zeph
