// Reads a number from the front of a text, whatever the host's locale. Leading white space and a sign
// are accepted, and reading stops at the first character that is not part of the number. The result
// is nothing when there are no digits or the number does not fit; no error is recorded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace zeph {

// Plain is the form of files and statements; Localised has the user's separators.
enum class TextStyle : uint8_t { Plain, Localised };

template <typename Number>
struct Parsed {
  Number value;
  size_t end;  // the position after the number
};

std::optional<Parsed<int16_t>> str_ParseInt16(std::string_view text);
std::optional<Parsed<int32_t>> str_ParseInt32(std::string_view text);
// For the unsigned forms a minus sign negates modulo 2^32.
std::optional<Parsed<uint32_t>> str_ParseUInt32(std::string_view text);
// With or without "0x".
std::optional<Parsed<uint32_t>> str_ParseHex32(std::string_view text);
// Decimal notation only: no "inf", "nan" or hexadecimal. The text "." counts as 0.
std::optional<Parsed<double>> str_ParseDouble(std::string_view text);

// The same, for callers that only want the number.
std::optional<int16_t> str_ToInt16(std::string_view text, TextStyle style = TextStyle::Plain);
std::optional<int32_t> str_ToInt32(std::string_view text, TextStyle style = TextStyle::Plain);
std::optional<uint32_t> str_ToUInt32(std::string_view text, TextStyle style = TextStyle::Plain);
std::optional<double> str_ToDouble(std::string_view text, TextStyle style = TextStyle::Plain);

}  // namespace zeph
