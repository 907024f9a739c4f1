/*
 * Gives host columns a place in a table, reads them, and takes the place away again. An added
 * column lives in the table's main descriptor, and the bound column's expression refers to it;
 * that reference is how the other functions recognise it later. Dropping one shifts the numbers of
 * those behind it, so names and the expressions of the maps are then brought in line. Reading goes
 * through the expression or, for a column with a dynamic source, asks the host by row.
 */
#include "geodata/binding/table_columns.h"

#include <utility>

#include "display/labels/label_manager.h"
#include "display/labels/label_settings.h"
#include "display/map/map_instance.h"
#include "display/map/map_list.h"
#include "frame/text/strings.h"
#include "geodata/binding/dynamic_columns.h"
#include "language/evaluation/evaluator.h"
#include "tables/columns/temporary_columns.h"
#include "tables/cursors/row_cursor.h"
#include "tables/registry/locks.h"
#include "tables/registry/registry.h"
#include "themes/theme.h"

namespace zeph {
namespace {

struct TemporaryColumn {
  DatumKind kind;
  ColumnRef place;
};

// The side or dynamic column that binding gave to a host column, if that was in this table.
std::optional<TemporaryColumn> temporaryColumnOf(const BoundColumn& column, const TableRecord& table) {
  const TableDescriptor* base = tab_GetMainDescriptor(table);
  if (!base || column.kind != BoundKind::Host) return std::nullopt;
  for (const DatumKind kind : {DatumKind::SideColumn, DatumKind::BoundColumn}) {
    const std::optional<ColumnRef> place = expr_FindReference(column.expr, kind, true);
    if (place && place->table == base->id) return TemporaryColumn{kind, *place};
  }
  return std::nullopt;
}

std::size_t countOf(const TableDescriptor& base, DatumKind kind) {
  return kind == DatumKind::SideColumn ? base.sideColumns.size() : base.boundColumns.size();
}

// The number counts from 0 and the name from 1: number 0 of the side columns is CCOL_1, number 2
// of the dynamic ones DCOL_3.
std::string columnName(DatumKind kind, std::size_t number) {
  return (kind == DatumKind::SideColumn ? "CCOL_" : "DCOL_") + std::to_string(number + 1);
}

// Names the columns that have moved down after their new places.
void renameAfterDrop(TableDescriptor& base, const TemporaryColumn& dropped) {
  const DatumKind kind = dropped.kind;
  // Runs after the drop, when the next column already sits at the dropped number. With CCOL_2 of
  // three gone, the former CCOL_3 is at number 1 and becomes CCOL_2.
  for (std::size_t number = dropped.place.number; number < countOf(base, kind); ++number) {
    ColumnDef& def = kind == DatumKind::SideColumn ? base.sideColumns[number]->def() : base.boundColumns[number]->def;
    const std::string oldName = std::exchange(def.name, columnName(kind, number));
    const ColumnRef place = {base.id, static_cast<std::uint8_t>(number)};
    for (const auto& table : tab_OpenTables()) {
      for (TableColumn& column : table->columns) {
        // Name and reference must both agree, so a table column that merely shows this one under
        // another name keeps it. The reference is compared with the new place, which counts on the
        // drop having renumbered the expressions of the open tables.
        if (column.name == oldName && expr_FindReference(column.expr, kind, true) == place) column.name = def.name;
      }
    }
  }
}

void renumberMap(MapInstance& map, const TemporaryColumn& dropped) {
  bind_RenumberFields(map.boundColumns, dropped.kind, dropped.place);
  const auto renumber = [&](CompiledExpr& expr) { expr_RenumberAfterDrop(expr, dropped.kind, dropped.place); };
  for (const auto& layer : map.view.layers) {
    if (Theme* theme = thm_OfLayer(*layer)) {
      for (ThemeChartItem& item : theme->part.items) renumber(item.expr);
    }
    CompiledExpr* label = layer->labels ? layer->labels->bound.get() : nullptr;
    if (!label) continue;
    // Has to come before the renumbering, after which a label on the next column would carry the
    // dropped number and be taken for one on the dropped column.
    if (expr_FindReference(*label, dropped.kind, true) == dropped.place) map.view.labels->discardAutomaticLabels();
    renumber(*label);
  }
}

}  // namespace

void bind_AddKeyColumns(BoundColumnTable& columns, DataSource source) {
  bind_AddColumn(columns, {.id = source.key});
  if (source.refine != kNoBoundColumn) bind_AddColumn(columns, {.id = source.refine});
}

bool bind_NeedsTableColumn(const BoundColumn& column, const TableRecord& table) {
  return column.kind == BoundKind::Host && !temporaryColumnOf(column, table);
}

bool bind_AddTableColumn(BoundColumn& column, TableRecord& table, ColumnSupplier fetch) {
  // Decided before fetch is moved from further down.
  const bool stored = !fetch;
  const DatumKind kind = stored ? DatumKind::SideColumn : DatumKind::BoundColumn;
  const std::string name = columnName(kind, countOf(*tab_GetMainDescriptor(table), kind));
  // A Float keeps every digit, and kNoNumber.
  const ColumnDef def =
      column.code == Combine::Text ? ColumnDef(name, ValueKind::Text, kMaxHostText) : ColumnDef(name, ValueKind::Float);
  const auto place = stored ? dat_AddSideColumn(table, def) : dat_AddBoundColumn(table, def, std::move(fetch));
  // Nothing in the bound column has changed up to here, so after a failure it still counts as
  // needing a table column.
  if (!place) return false;

  column.field = place->number;
  column.sourceTable = table.id;
  column.expr = expr_MakeReference(kind, *place);
  // A side column starts without the host's values and has to be filled; a dynamic one gets them
  // through its supplier.
  column.needsFill = stored;
  return true;
}

SideColumn* bind_GetSideColumn(const BoundColumn& column, const TableRecord& table) {
  const std::optional<TemporaryColumn> own = temporaryColumnOf(column, table);
  if (!own || own->kind != DatumKind::SideColumn) return nullptr;
  return tab_GetMainDescriptor(table)->sideColumns.at(own->place.number).get();
}

bool bind_AddOwnColumn(BoundColumnTable& columns, BoundColumnId id, const TableRecord& table, int field,
                       std::string_view name) {
  // The field counts from 1 and the expression's column from 0: field 3 copies the expression of
  // column 2. As the kind is Table, temporaryColumnOf finds nothing for it, and deleting it drops
  // no column from the table.
  if (field < 1 || field > std::ssize(table.columns)) return false;
  bind_AddColumn(columns, {.id = id,
                           .kind = BoundKind::Table,
                           .name = std::string(name),
                           .field = field,
                           .sourceTable = table.id,
                           .expr = expr_DupColumnExpr(table, field - 1),
                           .needsFill = true});
  return true;
}

bool bind_InvalidateColumn(BoundColumnTable& columns, BoundColumnId id) {
  if (!bind_FindColumn(columns, id)) return false;
  for (BoundColumn& column : columns) {
    // Goes one step: a column keyed on this one is marked, but not one keyed on that column in
    // turn.
    if (column.id == id || column.source.key == id || column.source.refine == id) column.needsFill = true;
  }
  return true;
}

void bind_DeleteTableColumn(MapInstance& map, TableRecord& table, BoundColumnId id) {
  const BoundColumn* column = bind_FindColumn(map.boundColumns, id);
  if (!column || column->field < 0) return;
  // Worked out now, because the column pointer is not to be used once bind_RemoveColumn has taken
  // the entry out.
  const std::optional<TemporaryColumn> dropped = temporaryColumnOf(*column, table);
  const TableHold hold(table);  // The column may have been all that kept it open.
  bind_RemoveColumn(map.boundColumns, id);
  if (!dropped) return;

  dat_DropTemporaryColumn(dropped->kind, dropped->place);
  renameAfterDrop(*tab_GetMainDescriptor(table), *dropped);
  // Every map is visited, not just the one given, since layers of others may show the same table
  // and refer to columns behind the dropped one.
  for (MapInstance* each : map_All()) renumberMap(*each, *dropped);
}

std::optional<Value> bind_ReadValue(const BoundColumn& column, TableRecord& table, RowId row) {
  const bool byKey = column.hostFetch && column.dynamicSource;
  if (!byKey && column.expr.missing()) return std::nullopt;
  const TableLock lock(table);
  if (!lock) return std::nullopt;

  // The count of pushed errors tells a row that is not there, which gives an empty value, from a
  // read that failed, which gives nullopt.
  const std::uint64_t errors = err_PushCount();
  if (!cur_GotoRow(table, row)) return err_PushCount() == errors ? std::optional(Value()) : std::nullopt;
  // Copies, since the host may change the map's columns while it is asked.
  if (const auto source = column.dynamicSource; byKey) return bind_FetchBoundValue(*source, row);
  return eval_Evaluate(CompiledExpr(column.expr));
}

}  // namespace zeph
