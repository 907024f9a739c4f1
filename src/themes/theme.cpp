/*
 * Ties a theme to its layer: gives the value a row is classified by, the styles of the entry that
 * value falls in, and the chart drawn for an object. The rest keeps the entries and their styles
 * in step when their number changes.
 */
#include "themes/theme.h"

#include "display/map/map_instance.h"
#include "language/expressions/writer.h"
#include "themes/charts/drawing.h"
#include "themes/entries/lookup.h"
#include "themes/entries/rows.h"
#include "themes/entries/styles.h"

namespace zeph {

Theme::Theme(TableRecord& table, int lastEntry) {
  part.table = table;
  // Leaves lastEntry() at -1, so thm_ResizeEntries counts from 0 and entry 0 gets default styles
  // too.
  part.entries.clear();
  thm_ResizeEntries(part, lastEntry);
}

std::optional<Value> Theme::valueForRow(RowId row) {
  if (!thm_HoldsRow(part, row)) return std::nullopt;
  Value value = thm_Evaluate(part.expr());
  if (thm_LeavesOut(part, value)) return std::nullopt;
  return value;
}

void Theme::applyEntryStyles(const MapObject& object, const Value& value, StyleBlock& style) const {
  // Binary search needs sorted entries. Individual values that did not come from the table keep
  // their given order and are searched one by one.
  const bool sorted = type == ThemeType::Ranges || part.valuesFromTable;
  const int entry = rng_FindEntry(part.entries, value, sorted ? Search::Binary : Search::Linear);
  thm_ApplyEntryStyles(part, entry, object, style);
}

void Theme::drawChart(MapInstance& map, const MapObject& chart, const CSysConverter& converter) const {
  thm_DrawChartObject(map.draw, part, chart, converter);
}

void thm_SetLastEntry(ThemePart& part, int lastEntry) {
  part.entries.resize(lastEntry + 1);
  thm_RepairStyles(part);
}

void thm_ResizeEntries(ThemePart& part, int lastEntry) {
  const int firstNew = part.lastEntry() + 1;
  part.entries.resize(lastEntry + 1);
  // Entries already there keep their styles.
  for (int i = firstNew; i <= lastEntry; ++i) part.entries[i].styles = thm_DefaultItemStyles(i, part.palette);
}

ValueKind thm_GetValueKind(const ThemePart& part) {
  if (part.expr().missing()) return ValueKind::None;
  const auto written = expr_ToText(part.expr());
  return written ? written->kind : ValueKind::None;
}

}  // namespace zeph
