/*
 * Carries single pieces between a host's record and a theme: range bounds, entry values, chart
 * items and the data's extremes. The Take functions fill a ThemePart or a Value, the Put functions
 * fill the record, and the pair for values is meant to give back what was stored. The thm_
 * functions at the end turn extremes into the value that full size or a dot stands for. Taking
 * assumes a record that has already passed validation.
 */
#include "themes/record/fields.h"

#include <cmath>

#include "display/binding/bound_columns.h"
#include "frame/errors.h"
#include "frame/text/strings.h"
#include "frame/values/convert.h"
#include "messages/themes.h"
#include "themes/numbers.h"

namespace zeph {
namespace {

constexpr std::size_t kMaxValueText = 64;
constexpr int kRoundTripDigits = 17;
constexpr double kDotsForLargestValue = 50;

// Starts from the short text and adds digits only while it reads back as another number. A text
// that cannot be read also counts as different. 17 significant digits tell any two doubles apart,
// so the loop need go no further; 0.1 + 0.2, for one, differs from 0.3 only in the 17th.
std::string exactText(const Value& value) {
  std::string text = val_ToText(value);
  if (!val_IsRealKind(value.kind()) || text.empty()) return text;
  for (int digits = kMaxLegendDigits; digits <= kRoundTripDigits && str_ToDouble(text) != value.number(); ++digits)
    text = num_GeneralText(value.number(), digits);
  return text;
}

// Only bars and pies carry a count of their own; every other type is built on a single expression,
// and so on columns[0].
int itemCountOf(const ThemeRecord& record) {
  if (record.type == ZEPH_THEME_BARS) return record.as.bars.itemCount;
  return record.type == ZEPH_THEME_PIES ? record.as.pies.itemCount : 1;
}

}  // namespace

void api_TakeBounds(const ZephRangeTheme& ranges, ThemePart& part) {
  // The part's entry count drives the loop, not the record's, so the part must be resized to the
  // record's count beforehand.
  for (int i = 0; i <= part.lastEntry(); ++i) {
    part.entries[i].low = Value::ofDecimal(ranges.entries[i].low);
    part.entries[i].high = Value::ofDecimal(ranges.entries[i].high);
  }
}

void api_PutRanges(ZephRangeTheme& ranges, const ThemePart& part, WithBounds bounds) {
  ranges.lastEntry = static_cast<std::int16_t>(part.lastEntry());
  for (int i = 0; i <= part.lastEntry(); ++i) {
    const ThemeRange& entry = part.entries[i];
    ranges.entries[i].rowCount = entry.rowCount;
    api_PutEntryStyles(ranges.entries[i], entry.styles);
    // Without bounds, whatever low and high the record held stays in it.
    if (bounds == WithBounds::No) continue;
    // A bound that has no number, such as one of kind None, goes out as 0.
    ranges.entries[i].low = num_ValueToDouble(entry.low).value_or(0);
    ranges.entries[i].high = num_ValueToDouble(entry.high).value_or(0);
  }
}

void api_PutValue(ZephThemeValue& entry, const Value& value) {
  // A text longer than kMaxValueText is cut here, and then no longer reads back as the same value.
  str_CopyN(entry.value, str_Truncate(exactText(value), kMaxValueText));
}

Value api_TakeValue(const ZephThemeValue& entry, bool numeric, ValueKind kind) {
  const std::string_view text = str_FieldText(entry.value);
  if (!numeric) return Value::ofText(text);
  // Dates and logicals count as numeric, but their texts are not numbers that they would equal.
  if (kind == ValueKind::Date) return Value::ofDate(date_ParsePacked8(text).value_or(Date{}));
  if (kind == ValueKind::Logical) return Value::ofLogical(val_TextToLogical(Value::ofText(text)));
  // A text that is no number becomes 0 and not a failure.
  return Value::ofDecimal(str_ToDouble(text).value_or(0));
}

bool api_TakeItems(const MapInstance& map, const ThemeRecord& record, Theme& theme) {
  theme.type = static_cast<ThemeType>(record.type);
  std::vector<ThemeChartItem>& items = theme.part.items;
  // Resizing keeps the expressions and brushes of items already there. If a theme of 2 bars grows
  // to 4, only columns[2] and columns[3] are looked up.
  items.resize(itemCountOf(record));
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (!items[i].expr.missing()) continue;
    const CompiledExpr* expr = bind_GetColumnExpr(map.boundColumns, record.columns[i]);
    // Type, item count and earlier items have been changed by now, so after a failure the theme
    // must be thrown away.
    if (!expr) return fail(msg::ThemeColumnUnknown, std::to_string(record.columns[i]));
    items[i].expr = *expr;
  }
  return true;
}

ValueExtremes api_GetHostExtremes(const ThemeRecord& record) {
  const ValueExtremes given = {record.dataMinimum, record.dataMaximum};
  // Infinities and NaN are refused, and so are extremes in the wrong order: 10 and 3 give 0 and 1.
  // Equal ones, such as 5 and 5, are kept.
  const bool sound = std::isfinite(given.smallest) && std::isfinite(given.largest) && given.largest >= given.smallest;
  return sound ? given : ValueExtremes{0, 1};
}

double thm_GetLargestValue(ThemeType type, const ValueExtremes& extremes) {
  // A graduated symbol is sized by magnitude, so -80 to 50 gives 80 here and 50 for the other
  // types.
  return type == ThemeType::GraduatedSymbols ? std::max(std::abs(extremes.smallest), extremes.largest)
                                             : extremes.largest;
}

double thm_RoundLargestValue(double largest) { return thm_RoundToDigits(largest, 2, Rounding::Up); }

// Rounding up at both steps keeps the largest value to about kDotsForLargestValue dots. If it
// rounds to 1000, each dot stands for 1000 / 50 = 20. Data whose largest value is 0 gets a dot
// value of 1, since 0 / 50 would give dots that stand for nothing.
double thm_ChooseDotValue(ThemePart& part, double largest) {
  part.charts.largestValue = thm_RoundLargestValue(largest);
  return largest == 0 ? 1 : thm_RoundToDigits(part.charts.largestValue / kDotsForLargestValue, 1, Rounding::Up);
}

}  // namespace zeph
