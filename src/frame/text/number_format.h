// Numbers as texts: the plain forms, and the user's conventions for showing them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "frame/text/number_parse.h"
#include "platform/system/number_text.h"

namespace zeph {

// The library-wide display settings. A legend replaces them with its map's before it formats.
struct NumberFormatSettings {
  NumberFormat number;
  CurrencyFormat currency;
  uint32_t locale = 0;  // 0: num_Localise and num_FormatDouble leave numbers plain
};

const NumberFormatSettings& num_GetFormatSettings();
void num_SetFormatSettings(const NumberFormatSettings& settings);

// The first character of each number separator of the settings; 0 when it is empty.
char loc_DecimalChar();
char loc_ThousandsChar();
// The digits per group in val_LocaliseNumber. It is 0, so labels and keys are never grouped.
int loc_Grouping();

// A plain number text with the user's separators, and the reverse.
[[nodiscard]] std::string val_LocaliseNumber(std::string_view plain);
[[nodiscard]] std::string val_DelocaliseNumber(std::string_view localised);
// Groups the digits before the decimal point, for as long as the text and a terminator fit in `size`.
[[nodiscard]] std::string val_InsertGroupSeparators(std::string_view plain, char separator, int group,
                                                    size_t size = std::string::npos);

// "%.*g" and "%.*f", whatever the host's locale.
std::string num_GeneralText(double number, int precision);

// The shortest text that reads back as the same number, with an exponent only where zeros would pile up.
std::string num_ExactText(double number);
std::string num_FixedText(double number, int decimals);
// The usual text of a number: six significant digits, or two decimals between 1e4 and 1e12.
std::string val_FormatGeneral(double number, TextStyle style = TextStyle::Plain);
// Up to twelve decimals, without trailing zeros.
std::string val_FormatFixed12(double number);

// The significant digits that a double holds in every case.
inline constexpr int kDoubleDigits = 15;

// How a number is shown in a legend.
struct NumberDisplay {
  int precision = kDoubleDigits;  // significant digits
  bool currency = false;          // as an amount of money
  bool exponent = false;          // "%.2e", whatever the precision
};

// The number's text, laid out by the settings when they have a locale and the layout succeeds.
std::string num_FormatDouble(double number, NumberDisplay display);
// Lays a plain number text out by the settings with `digits` decimals. Nothing when the settings have
// no locale or the text is no plain number.
std::optional<std::string> num_Localise(std::string_view plain, bool currency, int digits);
// The characters after the decimal point; with an exponent, the distance from the point to the 'e'.
int num_DecimalsOfText(std::string_view plain);
// The characters from the first to the last non-zero digit of the number at kDoubleDigits digits, a decimal
// point between them included; 0 for a negative number.
int num_CountSignificant(double number);

}  // namespace zeph
