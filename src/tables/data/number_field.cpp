// Numbers as the text of a field.

#include <algorithm>
#include <cmath>

#include "frame/numeric.h"
#include "frame/text/strings.h"
#include "tables/data/field_codec.h"

namespace zeph {
namespace {

// The text of a number, without the zero before its point when only that makes it fit.
std::string fixedText(double number, int width, int decimals) {
  std::string text = str_Format("%*.*f", width, decimals, number);
  if (std::ssize(text) > width && (text.starts_with("0.") || text.starts_with("-0."))) text.erase(text.find('0'), 1);
  return text;
}

}  // namespace

std::optional<std::string> dat_FormatNumber(double number, std::size_t width, int decimals) {
  if (std::isnan(number)) return std::string(width, ' ');

  // The field holds what lies strictly between -limit / 10 and limit, in steps no finer than a double resolves.
  const int size = static_cast<int>(width);
  const int wholeDigits = decimals > 0 ? size - decimals - 1 : size;
  const double limit = std::pow(10.0, wholeDigits);
  const double step = std::pow(10.0, std::max(wholeDigits - kSignificantDigits, -decimals));
  const double nearestThatFits = number > 0 ? limit - step : step - limit / 10;

  if (number >= limit || number <= -limit / 10) number = nearestThatFits;
  const double rounded = decimals > 0 ? util_RoundToDecimals(number, decimals) : number;
  // Rounding can carry into a digit for which there is no room, and the narrowest fields have none for a sign.
  for (const double candidate : {rounded, nearestThatFits, 0.0}) {
    if (!std::isfinite(candidate)) continue;
    if (std::string text = fixedText(candidate, size, decimals); text.size() == width) return text;
  }
  return std::nullopt;
}

void dat_DecodeNumberText(ByteSpan bytes, ColumnDef& column) {
  const double number = str_ToDouble(asText(bytes)).value_or(0);
  column.value = column.type == ValueKind::Decimal ? Value::ofDecimal(number) : Value::ofFloat(number);
}

bool dat_EncodeNumberText(const ColumnDef& column, int decimals, MutableByteSpan bytes) {
  const std::optional<double> number = val_ToFloat(column.value);
  const std::optional<std::string> text = number ? dat_FormatNumber(*number, bytes.size(), decimals) : std::nullopt;
  if (text) ByteWriter(bytes).bytes(asBytes(*text));
  return text.has_value();
}

}  // namespace zeph
