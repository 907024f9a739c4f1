/*
 * Reads the host's rows by number until it reports the end, places each on a table row, and writes
 * what the columns come to into the side columns. bind_BindLayer first sees to the table columns,
 * then a BindingPass gathers totals in memory, and store writes them afterwards. Matching and
 * adding points differ only in how a row is placed; both go through readRows.
 */
#include "geodata/binding/binding_pass.h"

#include <algorithm>
#include <functional>

#include "display/map/map_instance.h"
#include "geodata/binding/column_totals.h"
#include "geodata/binding/table_columns.h"
#include "geodata/lookup/lookup_table.h"
#include "geodata/lookup/point_table.h"
#include "tables/registry/table_record.h"
#include "tables/search/expr_index.h"

namespace zeph {
namespace {

// The host may add and delete columns from its callbacks, so the pass gathers its results apart from them.
class BindingPass {
 public:
  BindingPass(MapInstance& map, TableRecord& table, DataSource source) : map_(map), table_(table), source_(source) {
    for (const BoundColumn& column : map.boundColumns) {
      if (!column.needsFill || !bind_ColumnRefersTo(column, source)) continue;
      // Only a column with a side column in this table gets totals, so table columns must be added
      // before the pass is built.
      if (bind_GetSideColumn(column, table)) totals_.emplace_back(column, source, tab_GetRowCount(table));
    }
  }

  bool matchRows(const MatchedSource& source) {
    RowMatcher rows(map_, source);
    return rows && readRows([&](std::int32_t hostRow) { return rows.match(hostRow, MatchMode::Row); });
  }

  bool addPoints(const PointSource& source) {
    PointTableEdit edit(table_);
    const auto place = [&](std::int32_t hostRow) -> HostValue<Placement> {
      const HostValue<HostPoint> point = bind_FetchPoint(map_, hostRow, source, edit.coordSys());
      if (!point) return {point.answer};
      // The point becomes a new row, so the table can outgrow the row count that the totals were
      // made for; they grow as needed.
      const std::optional<RowId> row = edit.add(point.value.key, point.value.position);
      return {row ? HostAnswer::Value : HostAnswer::Failed, {row.value_or(0), point.value.key}};
    };
    // The edit is ended only after a complete read; a cancel or a failed row leaves by the false
    // result.
    return edit && readRows(place) && edit.end();
  }

  bool store() {
    // Even a partial map replaces the key column's old one, to go with the totals that are written
    // below.
    if (BoundColumn* key = bind_FindColumn(map_.boundColumns, source_.key)) key->rowMap = std::move(rowMap_);
    return std::ranges::all_of(totals_, [&](const ColumnTotals& totals) {
      // Looked up again by id, because a callback may have moved or deleted the column. A deleted
      // one counts as done, so the others are still written.
      const BoundColumn* column = bind_FindColumn(map_.boundColumns, totals.id());
      SideColumn* side = column ? bind_GetSideColumn(*column, table_) : nullptr;
      if (!side) return true;
      // An index on the column's expression would still hold the old values once the new ones are
      // written.
      idx_DropExprIndex(table_, column->expr);
      return totals.store(*side, tab_GetRowCount(table_));
    });
  }

 private:
  bool readRows(const std::function<HostValue<Placement>(std::int32_t)>& place) {
    for (std::int32_t hostRow = 0; hostRow < INT32_MAX; ++hostRow) {
      if (map_PollBindCancel(map_)) return false;
      const HostValue<Placement> feature = place(hostRow);
      if (feature.answer == HostAnswer::End) break;
      if (feature.answer == HostAnswer::Failed) return false;

      // Skipped rows are entered too, so that the position in the map is the host's row number.
      rowMap_.push_back(feature.value.row);
      const auto add = [&](ColumnTotals& totals) { return totals.add(map_, hostRow, feature.value); };
      // A skipped row adds nothing to the totals. The first column that fails stops the pass, and
      // the columns after it don't get this row.
      if (feature && !std::ranges::all_of(totals_, add)) return false;
    }
    return true;
  }

  MapInstance& map_;
  TableRecord& table_;
  DataSource source_;
  std::vector<ColumnTotals> totals_;
  std::vector<RowId> rowMap_;
};

bool run(BindingPass& pass, const BindRequest& request) {
  const BoundColumnId key = request.matched.source.key;
  if (request.kind == BindKind::Match) return pass.matchRows(request.matched);
  if (request.kind == BindKind::Coordinates) return pass.addPoints({.key = key, .x = request.x, .y = request.y});
  // The point source keeps a plain pointer to the lookup table, so this owner must live until
  // addPoints returns.
  const auto lookup = lookup_Open(request.lookupFile);
  return lookup && pass.addPoints({.key = key, .lookup = lookup.get(), .name = request.x});
}

}  // namespace

bool bind_BindLayer(MapInstance& map, TableRecord& table, const BindRequest& request) {
  const DataSource source = request.matched.source;
  bind_AddKeyColumns(map.boundColumns, source);
  bool anyToFill = false;
  for (BoundColumn& column : map.boundColumns) {
    if (!bind_ColumnRefersTo(column, source)) continue;
    if (bind_NeedsTableColumn(column, table) && !bind_AddTableColumn(column, table)) return false;
    anyToFill = anyToFill || column.needsFill;
  }
  if (!anyToFill) return true;

  const TableHold hold(table);
  BindingPass pass(map, table, source);
  const bool ranToEnd = run(pass, request);
  // The order matters: store runs even when the pass was cut short, so that the values read up to
  // then reach the table. With the tests swapped they would be lost.
  if (!pass.store() || !ranToEnd) return false;

  for (BoundColumn& column : map.boundColumns) {
    if (bind_ColumnRefersTo(column, source)) column.needsFill = false;
  }
  return true;
}

}  // namespace zeph
