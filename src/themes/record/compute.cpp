// Filling a record with what follows from the data, for a theme that is yet to be made or for one that exists.
#include "display/map/null_values.h"
#include "frame/errors.h"
#include "messages/themes.h"
#include "themes/entries/rows.h"
#include "themes/ranges/theme_ranges.h"
#include "themes/record/fields.h"
#include "themes/record/theme_record.h"
#include "themes/theme_layer.h"

namespace zeph {
namespace {

// The theme's entries decide the number of ranges, and the custom bounds.
bool computeRanges(ThemePart& part, ThemeRecord& record) {
  ZephRangeTheme& ranges = record.as.ranges;
  const bool custom = ranges.method == ZEPH_RANGES_CUSTOM;
  // Two extremes allow for nothing else.
  if (!custom && !part.valuesFromTable) ranges.method = ZEPH_RANGES_EQUAL_WIDTH;
  // Taken from the record after the change above, so the host reads back the method that was
  // really used.
  part.ranges.method = static_cast<RangeMethod>(ranges.method);

  const ValueExtremes given = api_GetHostExtremes(record);
  // The host's extremes come without values, which equal widths can do without. They are replaced
  // as a whole when the theme reads the table.
  std::optional<RangeData> data = RangeData{.values = {}, .minimum = given.smallest, .maximum = given.largest};
  if (part.valuesFromTable) data = thm_ReadRangeData(part);

  EmptyRanges empty = ranges.keepEmpty != 0 ? EmptyRanges::Avoid : EmptyRanges::Drop;
  // Without values every range would look empty, and dropping would go on until one was left.
  if (record.fromTable == 0) empty = EmptyRanges::Ignore;
  if (!data || !thm_ComputeRanges(part, *data, empty)) return false;
  // Custom bounds came from the host and are not written over.
  api_PutRanges(ranges, part, custom ? WithBounds::No : WithBounds::Yes);
  return true;
}

// Of the first `styledEntries` entries the record keeps its own line pens and brushes.
bool computeValues(ThemePart& part, ThemeRecord& record, int styledEntries) {
  ZephValueTheme& values = record.as.values;
  // Has to be known first, because the null value to exclude differs between numbers and texts.
  values.numeric = !val_IsTextKind(thm_GetValueKind(part));
  part.exclusion = api_NullValue(values.numeric != 0);
  const bool fromTable = record.fromTable != 0;
  if (fromTable && !(thm_BuildValueList(part) && thm_CountValueRows(part))) return false;

  // Read only now, since building the list above can change the number of entries.
  values.lastEntry = static_cast<std::int16_t>(part.lastEntry());
  for (int i = 0; i <= part.lastEntry(); ++i) {
    const ThemeRange& entry = part.entries[i];
    ZephThemeValue& field = values.entries[i];
    field.rowCount = entry.rowCount;
    if (fromTable) api_PutValue(field, entry.low);
    // If entries 0 to 4 were styled and the list now reaches 6, entries 5 and 6 get all their
    // styles from the theme, while 0 to 4 receive only the border pen and the symbol.
    if (i >= styledEntries) {
      api_PutEntryStyles(field, entry.styles);
    } else {
      api_PenToRecord(field.borderPen, entry.styles.borderPen);
      api_SymbolToRecord(field.symbol, entry.styles.symbol);
    }
  }
  return true;
}

// For charts, graduated symbols and dots.
bool computeScale(Theme& theme, ThemeRecord& record, bool fromTable) {
  // Set before the extremes are computed, so that they are worked out for the theme with the
  // record's choice of stacking.
  if (theme.type == ThemeType::BarCharts) theme.part.charts.stacked = api_IsFlagSet(record.as.bars.stacked);
  const auto extremes = fromTable ? thm_ComputeChartExtremes(theme) : api_GetHostExtremes(record);
  if (!extremes) return false;

  const double largest = thm_GetLargestValue(theme.type, *extremes);
  switch (theme.type) {
    case ThemeType::BarCharts: record.as.bars.largestValue = thm_RoundLargestValue(largest); break;
    case ThemeType::PieCharts: record.as.pies.largestValue = thm_RoundLargestValue(largest); break;
    case ThemeType::DotDensity: record.as.dots.dotValue = thm_ChooseDotValue(theme.part, largest); break;
    // Only graduated symbols end up here: both callers deal with ranges and individual values
    // before they call.
    default: record.as.symbols.largestValue = thm_RoundLargestValue(largest); break;
  }
  return true;
}

bool recalculate(Theme& theme, ThemeRecord& record) {
  // The type decides which member of the record is read from here on, so a mismatch must stop
  // everything.
  if (record.type != toCode(theme.type)) return fail(msg::BadThemeRecord);
  // The number of entries is taken before the list is built anew, so it covers just those that
  // already have styles.
  if (theme.type == ThemeType::IndividualValues) return computeValues(theme.part, record, theme.part.lastEntry() + 1);
  if (theme.type != ThemeType::Ranges) return computeScale(theme, record, true);

  if (!api_IsValidRangeTheme(record, ZEPH_CHECK_RANGE_METHOD)) return fail(msg::BadThemeRecord);
  // Can only switch the table on: a theme that already takes its values from it goes on doing so.
  theme.part.valuesFromTable |= record.fromTable != 0;
  return computeRanges(theme.part, record);
}

}  // namespace

bool api_ComputeTheme(const Layer& base, ThemeRecord& record) {
  if (!api_CheckRecordToCompute(record) || !thm_CheckBaseLayer(base)) return false;
  Theme theme(*base.table, 0);
  if (!api_TakeItems(base.map, record, theme)) return false;

  ThemePart& part = theme.part;
  part.valuesFromTable = record.fromTable != 0;
  // Numeric to begin with; computeValues sets it again when the values turn out to be texts.
  part.exclusion = api_NullValue(true);
  if (theme.type == ThemeType::Ranges) {
    // Comes before the computation, which makes as many ranges as there are entries. Custom bounds
    // need the entries in place too.
    thm_ResizeEntries(part, record.as.ranges.lastEntry);
    if (record.as.ranges.method == ZEPH_RANGES_CUSTOM) api_TakeBounds(record.as.ranges, part);
    return computeRanges(part, record);
  }
  if (theme.type == ThemeType::IndividualValues) {
    // A last entry below 1 asks for as many values as a theme can hold.
    thm_ResizeEntries(part, record.as.values.lastEntry < 1 ? int{ZEPH_MAX_THEME_VALUES} : record.as.values.lastEntry);
    return computeValues(part, record, 0);
  }
  if (theme.type == ThemeType::GraduatedSymbols) record.as.symbols.showNegative = record.as.symbols.fixedSize = 0;
  return computeScale(theme, record, part.valuesFromTable);
}

// The computed figures travel through the record: the recalculation writes them there, and
// api_ChangeTheme fills the copy from it again. A failed recalculation leaves the layer alone.
bool api_RecalculateTheme(Layer& layer, Theme copy, ThemeRecord& record) {
  return recalculate(copy, record) && api_ChangeTheme(layer, std::move(copy), record);
}

}  // namespace zeph
