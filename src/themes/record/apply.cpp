// From the record to the theme.
#include "display/map/null_values.h"
#include "frame/errors.h"
#include "messages/themes.h"
#include "themes/entries/spreads.h"
#include "themes/record/fields.h"
#include "themes/record/theme_record.h"
#include "themes/theme_layer.h"

namespace zeph {
namespace {

// The cast is reached only for the two modes checked above it; any other number from the host
// counts as no spread.
SpreadMode spreadModeOf(const ZephRangeTheme& ranges) {
  const bool known = ranges.spreadMode == ZEPH_SPREAD_COLOURS || ranges.spreadMode == ZEPH_SPREAD_SIZES;
  return ranges.spread != 0 && known ? static_cast<SpreadMode>(ranges.spreadMode) : SpreadMode::None;
}

// The entries must have their final number before bounds and styles are copied into them by index.
void takeRanges(ZephRangeTheme& ranges, ThemePart& part) {
  part.ranges.method = static_cast<RangeMethod>(ranges.method);
  part.spread.mode = spreadModeOf(ranges);
  thm_SetLastEntry(part, ranges.lastEntry);
  api_TakeBounds(ranges, part);
  for (int i = 0; i <= part.lastEntry(); ++i) api_TakeEntryStyles(ranges.entries[i], part.entries[i].styles);

  // Entry 1 is the first range, so at least one range is required here. Its styles become the
  // theme's defaults, with the line pen standing in for the border pen where lines dominate.
  const StyleBlock& first = part.entries[1].styles;
  part.defaultPen = part.dominantClass == ObjectClass::Lines ? first.linePen : first.borderPen;
  part.defaultBrush = first.brush;
  part.defaultSymbol = first.symbol;

  // A single range has nothing to spread towards. The styles then go back to the record, so that
  // the host sees those the theme really uses.
  if (part.lastEntry() > 1) thm_SpreadStyles(part);
  for (int i = 0; i <= part.lastEntry(); ++i) api_PutEntryStyles(ranges.entries[i], part.entries[i].styles);
}

void takeValues(const ZephValueTheme& values, ThemePart& part) {
  const ValueKind kind = thm_GetValueKind(part);
  thm_SetLastEntry(part, values.lastEntry);
  for (int i = 0; i <= part.lastEntry(); ++i) {
    ThemeRange& entry = part.entries[i];
    entry.rowCount = values.entries[i].rowCount;
    // An entry stands for one value here, not for a span, so only its low bound is set.
    entry.low = api_TakeValue(values.entries[i], values.numeric != 0, kind);
    api_TakeEntryStyles(values.entries[i], entry.styles);
  }
}

// Without the table, the host's extremes decide.
void takeLargestValue(const ThemeRecord& record, double& field, Theme& theme) {
  // The field belongs to the record, so a newly rounded value reaches the host as well as the
  // theme. With the table as source, the record's own value is taken as it is.
  const double given = thm_GetLargestValue(theme.type, api_GetHostExtremes(record));
  if (record.fromTable == 0 && given != field) field = thm_RoundLargestValue(given);
  theme.part.charts.largestValue = field;
}

// Bars and pies have separate record types with fields of the same names, hence a template.
template <class Chart>
void takeChart(const ThemeRecord& record, Chart& chart, Theme& theme) {
  ChartSettings& charts = theme.part.charts;
  takeLargestValue(record, chart.largestValue, theme);
  charts.horizontal = static_cast<ChartSide>(chart.horizontal);
  charts.vertical = static_cast<ChartSide>(chart.vertical);
  charts.sizeMode = static_cast<SizeMode>(chart.sizeMode);
  charts.scaling = static_cast<SizeScaling>(chart.scaling);
  charts.outline = api_PenFromRecord(chart.outline);
  charts.size = chart.size;
  charts.sizeUnit = static_cast<DistanceUnit>(chart.sizeUnit);
  // Writes into items that must exist already; takeRecord has api_TakeItems run before any chart
  // is taken.
  for (int i = 0; i < chart.itemCount; ++i) theme.part.items[i].brush = api_BrushFromRecord(chart.brushes[i]);
}

void takeBars(ThemeRecord& record, Theme& theme) {
  ZephBarTheme& bars = record.as.bars;
  takeChart(record, bars, theme);
  theme.part.charts.stacked = api_IsFlagSet(bars.stacked);
  theme.part.charts.frameBrush = api_BrushFromRecord(bars.frameBrush);
  theme.part.charts.barWidth = bars.width;
}

void takePies(ThemeRecord& record, Theme& theme) {
  ZephPieTheme& pies = record.as.pies;
  takeChart(record, pies, theme);
  theme.part.charts.clockwise = api_IsFlagSet(pies.clockwise);
  theme.part.charts.half = api_IsFlagSet(pies.half);
  theme.part.charts.startAngle = pies.startAngle;
}

void takeSymbols(ThemeRecord& record, Theme& theme) {
  ZephSymbolTheme& symbols = record.as.symbols;
  ChartSettings& charts = theme.part.charts;
  takeLargestValue(record, symbols.largestValue, theme);
  charts.positiveSymbol = api_SymbolFromRecord(symbols.positive);
  charts.negativeSymbol = api_SymbolFromRecord(symbols.negative);
  charts.showNegative = api_IsFlagSet(symbols.showNegative);
  charts.scaling = static_cast<SizeScaling>(symbols.scaling);
  // Any value but 0 means a fixed size.
  charts.sizeMode = symbols.fixedSize != 0 ? SizeMode::Fixed : SizeMode::ByValue;
}

void takeDots(ThemeRecord& record, ThemePart& part) {
  ZephDotTheme& dots = record.as.dots;
  // A new theme has a largest value of 0, so a maximum of 0 tells nothing new, yet must not leave it without a value.
  const bool isNews = record.dataMaximum != part.charts.largestValue || dots.dotValue == 0;
  if (record.fromTable == 0 && isNews) dots.dotValue = thm_ChooseDotValue(part, record.dataMaximum);
  // Read back from the record after a possible new choice, so theme and record agree on the dot
  // value.
  part.dots.value = dots.dotValue;
  part.dots.small = dots.smallDots != 0;
}

// Can return false after the theme has been partly filled. Both callers pass a theme of their own,
// new or copied, so a failure does not reach the layer. The record may be written to as well, with
// spread styles, largest values or a dot value.
bool takeRecord(const MapInstance& map, ThemeRecord& record, Theme& theme) {
  if (!api_CheckRecordToApply(record) || !api_TakeItems(map, record, theme)) return false;

  ThemePart& part = theme.part;
  part.valuesFromTable = record.fromTable != 0 || record.dataMaximum >= record.dataMinimum;
  // Only individual values can be texts; every other type gets the numeric null value.
  part.exclusion = api_NullValue(theme.type != ThemeType::IndividualValues || record.as.values.numeric != 0);
  // Must be set before the switch, since takeRanges picks the default pen by it.
  part.dominantClass = layer_GetDominantKind(*part.table);
  part.styleKind = StyleKind::Whole;
  part.spread = {};
  // Back to entry 0 alone, so nothing of a copied theme's former entries survives. Ranges and
  // individual values then set their own number; the other types stay with this one.
  part.entries.assign(1, {});

  switch (theme.type) {
    case ThemeType::Ranges: takeRanges(record.as.ranges, part); break;
    case ThemeType::BarCharts: takeBars(record, theme); break;
    case ThemeType::PieCharts: takePies(record, theme); break;
    case ThemeType::GraduatedSymbols: takeSymbols(record, theme); break;
    case ThemeType::DotDensity: takeDots(record, part); break;
    case ThemeType::IndividualValues: takeValues(record.as.values, part); break;
  }
  return true;
}

}  // namespace

// The table is dereferenced only after the base layer has passed its check. The theme is handed
// over only once the whole record has been taken; otherwise the result is null.
Layer* api_CreateTheme(Layer& base, ThemeRecord& record) {
  if (!thm_CheckBaseLayer(base)) return nullptr;
  Theme theme(*base.table);
  return takeRecord(base.map, record, theme) ? thm_CreateThemeLayer(base, std::move(theme)) : nullptr;
}

// The copy is moved from only after the record was taken, as && runs from left to right. Until
// then the layer keeps its present theme.
bool api_ChangeTheme(Layer& layer, Theme copy, ThemeRecord& record) {
  return takeRecord(layer.map, record, copy) && thm_ReplaceTheme(layer, std::move(copy));
}

// A last entry of 0 is accepted. The upper limit depends on the type, and types that do not
// classify rows are refused before the entries are resized.
bool api_SetLastEntry(Theme& theme, int lastEntry) {
  const int most = theme.type == ThemeType::Ranges ? int{ZEPH_MAX_RANGES} : int{ZEPH_MAX_THEME_VALUES};
  if (!theme.classifiesRows() || lastEntry < 0 || lastEntry > most) return fail(msg::BadThemeRecord);
  thm_ResizeEntries(theme.part, lastEntry);
  return true;
}

}  // namespace zeph
