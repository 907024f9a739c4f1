#include "frame/text/number_format.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "frame/text/strings.h"

namespace zeph {
namespace {

NumberFormatSettings currentSettings;

char firstOf(std::string_view text) { return text.empty() ? '\0' : text.front(); }

void replaceLast(std::string& text, char from, char to) {
  if (from == '\0' || to == '\0') return;
  const size_t at = str_FindLastChar(text, from);
  if (at != kNotFound) text[at] = to;
}

std::string numberText(double number, std::chars_format format, int precision) {
  constexpr int kMaxPrecision = 255;
  constexpr size_t kMaxWholePart = 311;  // the largest double with its sign and point
  std::array<char, kMaxWholePart + kMaxPrecision> text;
  const auto written =
      std::to_chars(text.data(), text.data() + text.size(), number, format, std::min(precision, kMaxPrecision));
  return {text.data(), written.ptr};
}

}  // namespace

const NumberFormatSettings& num_GetFormatSettings() { return currentSettings; }

void num_SetFormatSettings(const NumberFormatSettings& settings) { currentSettings = settings; }

char loc_DecimalChar() { return firstOf(currentSettings.number.decimalSeparator); }

char loc_ThousandsChar() { return firstOf(currentSettings.number.thousandsSeparator); }

int loc_Grouping() { return 0; }

std::string val_LocaliseNumber(std::string_view plain) {
  std::string text = val_InsertGroupSeparators(plain, loc_ThousandsChar(), loc_Grouping());
  replaceLast(text, '.', loc_DecimalChar());
  return text;
}

std::string val_DelocaliseNumber(std::string_view localised) {
  std::string text(localised);
  str_RemoveChar(text, loc_ThousandsChar());
  replaceLast(text, loc_DecimalChar(), '.');
  return text;
}

std::string val_InsertGroupSeparators(std::string_view plain, char separator, int group, size_t size) {
  std::string text(plain);
  if (group <= 0 || separator == '\0') return text;
  const auto digits = static_cast<size_t>(group);
  size_t anchor = text.find(separator);
  if (anchor == kNotFound) anchor = std::min(text.find('.'), text.size());
  while (text.size() + 2 <= size && anchor > digits &&
         std::ranges::all_of(text.substr(anchor - digits - 1, digits + 1), str_IsDigit)) {
    anchor -= digits;
    text.insert(anchor, 1, separator);
  }
  return text;
}

std::string num_GeneralText(double number, int precision) {
  return numberText(number, std::chars_format::general, precision);
}

std::string num_FixedText(double number, int decimals) {
  return numberText(number, std::chars_format::fixed, decimals);
}

std::string num_ExactText(double number) {
  if (number == 0) return "0";  // also for -0
  const double size = std::abs(number);
  const auto form = size >= 1e-4 && size < 1e15 ? std::chars_format::fixed : std::chars_format::general;
  std::array<char, 32> text;
  return {text.data(), std::to_chars(text.data(), text.data() + text.size(), number, form).ptr};
}

std::string val_FormatGeneral(double number, TextStyle style) {
  constexpr int kUsualPrecision = 6;
  constexpr int kMaxPrecision = 14;
  constexpr int kDecimalsOfLargeNumbers = 2;
  const double integerDigits = std::trunc(std::log10(std::abs(number))) + 1;
  const double wanted = integerDigits + kDecimalsOfLargeNumbers;
  const bool inRange = wanted >= kUsualPrecision && wanted <= kMaxPrecision;
  std::string text = num_GeneralText(number, inRange ? static_cast<int>(wanted) : kUsualPrecision);
  return style == TextStyle::Plain ? text : val_LocaliseNumber(text);
}

std::string val_FormatFixed12(double number) {
  constexpr int kDecimals = 12;
  std::string text = num_FixedText(number, kDecimals);
  text.erase(text.find_last_not_of('0') + 1);
  if (text.ends_with('.')) text.pop_back();
  return text;
}

std::string num_FormatDouble(double number, NumberDisplay display) {
  const std::string plain = display.exponent ? numberText(number, std::chars_format::scientific, 2)
                                             : num_GeneralText(number, display.precision);
  return num_Localise(plain, display.currency, num_DecimalsOfText(plain)).value_or(plain);
}

std::optional<std::string> num_Localise(std::string_view plain, bool currency, int digits) {
  if (currentSettings.locale == 0) return std::nullopt;
  if (currency) {
    CurrencyFormat format = currentSettings.currency;
    format.number.digits = static_cast<uint32_t>(digits);
    return sys_FormatCurrency(plain, format);
  }
  NumberFormat format = currentSettings.number;
  format.digits = static_cast<uint32_t>(digits);
  return sys_FormatNumber(plain, format);
}

int num_DecimalsOfText(std::string_view plain) {
  const size_t point = plain.find('.');
  if (point == kNotFound) return 0;
  return static_cast<int>(std::min(plain.find('e', point), plain.size() - 1) - point);
}

int num_CountSignificant(double number) {
  std::string text = num_GeneralText(number, kDoubleDigits);
  text.resize(str_SpanIn(text, "0123456789."));
  const size_t first = text.find_first_not_of("0.");
  return first == kNotFound ? 0 : static_cast<int>(text.find_last_not_of("0.") - first + 1);
}

}  // namespace zeph
