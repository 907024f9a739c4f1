// From the theme to the record.
#include <algorithm>

#include "display/binding/bound_columns.h"
#include "frame/errors.h"
#include "messages/themes.h"
#include "themes/record/fields.h"
#include "themes/record/theme_record.h"

namespace zeph {
namespace {

void putRanges(ZephRangeTheme& ranges, const ThemePart& part) {
  ranges.method = toCode(part.ranges.method);
  // The flag and the mode both come from the spread rule, so they cannot disagree in a record
  // written here.
  ranges.spread = part.spread.mode != SpreadMode::None;
  ranges.spreadMode = toCode(part.spread.mode);
  api_PutRanges(ranges, part, WithBounds::Yes);
}

void putValues(ZephValueTheme& values, const ThemePart& part) {
  // Dates and logicals are flagged numeric too. api_TakeValue expects this: it tests the flag
  // first and would otherwise return their texts as plain text values.
  values.numeric = !val_IsTextKind(thm_GetValueKind(part));
  values.lastEntry = static_cast<std::int16_t>(part.lastEntry());
  // Entry 0, which takes the rows that match no other, is written as well, so lastEntry is one
  // less than the number of entries: 5 entries give 4.
  for (int i = 0; i <= part.lastEntry(); ++i) {
    values.entries[i].rowCount = part.entries[i].rowCount;
    // An individual value lives in `low` alone; its `high` is of kind None.
    api_PutValue(values.entries[i], part.entries[i].low);
    api_PutEntryStyles(values.entries[i], part.entries[i].styles);
  }
}

// Writes the fields that bar and pie records share. The size goes out in whatever unit the
// settings hold, so putSettings must have converted the units before this runs.
template <class Chart>
void putChart(Chart& chart, const ThemePart& part) {
  const ChartSettings& charts = part.charts;
  chart.itemCount = static_cast<std::int16_t>(part.items.size());
  chart.largestValue = charts.largestValue;
  chart.horizontal = toCode(charts.horizontal);
  chart.vertical = toCode(charts.vertical);
  chart.sizeMode = toCode(charts.sizeMode);
  chart.scaling = toCode(charts.scaling);
  chart.size = charts.size;
  chart.sizeUnit = toCode(charts.sizeUnit);
  api_PenToRecord(chart.outline, charts.outline);
  // Brushes past itemCount are not touched and keep what the record held, so a reader must go by
  // the count.
  for (int i = 0; i < chart.itemCount; ++i) api_BrushToRecord(chart.brushes[i], part.items[i].brush);
}

void putBars(ZephBarTheme& bars, const ThemePart& part) {
  putChart(bars, part);
  bars.stacked = part.charts.stacked;
  bars.width = part.charts.barWidth;
  api_BrushToRecord(bars.frameBrush, part.charts.frameBrush);
}

void putPies(ZephPieTheme& pies, const ThemePart& part) {
  putChart(pies, part);
  pies.clockwise = part.charts.clockwise;
  pies.half = part.charts.half;
  pies.startAngle = static_cast<std::int16_t>(part.charts.startAngle);
}

void putSymbols(ZephSymbolTheme& symbols, const ChartSettings& charts) {
  api_SymbolToRecord(symbols.positive, charts.positiveSymbol);
  api_SymbolToRecord(symbols.negative, charts.negativeSymbol);
  symbols.largestValue = charts.largestValue;
  symbols.scaling = toCode(charts.scaling);
  symbols.showNegative = charts.showNegative;
  // The record has only a flag for this, so ByValue and PerItem both come out as not fixed.
  symbols.fixedSize = charts.sizeMode == SizeMode::Fixed;
}

// Reading a chart theme also alters it: its reference becomes the current view, and its sizes may
// change to the map's paper unit. That is why the theme is not const. The reference has to be set
// first, as the conversion works on the settings it leaves.
void putSettings(const MapInstance& map, Theme& theme, ThemeRecord& record) {
  ThemePart& part = theme.part;
  if (theme.isChart()) {
    thm_SetSizeReference(part.charts, thm_GetViewReference(map));
    // In any other unit the record could not be applied again.
    if (api_IsChartSizeUnit(toCode(map.paperUnit))) thm_ConvertSizeUnits(part.charts, map.paperUnit);
  }

  // The theme's own type picks the member to fill, not record.type. A host that asks for settings
  // without the type bit must therefore know the type already.
  switch (theme.type) {
    case ThemeType::Ranges: putRanges(record.as.ranges, part); break;
    case ThemeType::BarCharts: putBars(record.as.bars, part); break;
    case ThemeType::PieCharts: putPies(record.as.pies, part); break;
    case ThemeType::GraduatedSymbols: putSymbols(record.as.symbols, part.charts); break;
    case ThemeType::DotDensity:
      record.as.dots.dotValue = part.dots.value;
      record.as.dots.smallDots = part.dots.small;
      break;
    case ThemeType::IndividualValues: putValues(record.as.values, part); break;
  }
}

bool putColumns(const MapInstance& map, const ThemePart& part, ThemeRecord& record) {
  // Clearing all columns first keeps ids from the host's earlier use of the record out of the
  // unused places.
  std::fill(std::begin(record.columns), std::end(record.columns), kNoBoundColumn);
  for (std::size_t i = 0; i < part.items.size(); ++i) {
    // Items keep an expression and no column id, so the id is found by searching the bound columns
    // for that expression. The search comes up empty when no bound column has it.
    const BoundColumn* column = bind_FindColumnByExpr(map.boundColumns, part.items[i].expr);
    // Columns found before this one are already in the record, so after a failure its columns are
    // only partly filled.
    if (!column) return fail(msg::ThemeColumnGone);
    record.columns[i] = column->id;
  }
  return true;
}

}  // namespace

// Each mask bit fills its own section and leaves the rest of the record alone; a mask with none of
// the three bits succeeds without writing. Only the columns can fail, and they come last, so a
// failed call may already have written type and settings.
bool api_ReadTheme(const MapInstance& map, Theme& theme, unsigned mask, ThemeRecord& record) {
  if ((mask & ZEPH_THEME_INFO_TYPE) != 0) record.type = toCode(theme.type);
  if ((mask & ZEPH_THEME_INFO_SETTINGS) != 0) putSettings(map, theme, record);
  return (mask & ZEPH_THEME_INFO_COLUMNS) == 0 || putColumns(map, theme.part, record);
}

}  // namespace zeph
