/*
 * Looks up the host's columns by id or by expression, with a linear search through a plain vector,
 * and keeps them right when a column beneath them is dropped. The small getters all go through the
 * same search and turn a missing column into a neutral value. Pointers and references into the
 * vector do not outlast an addition or removal.
 */
#include "display/binding/bound_columns.h"

#include <algorithm>
#include <utility>

#include "tables/columns/temporary_columns.h"

namespace zeph {

const BoundColumn* bind_FindColumn(const BoundColumnTable& columns, BoundColumnId id) {
  const auto found = std::ranges::find(columns, id, &BoundColumn::id);
  return found == columns.end() ? nullptr : &*found;
}

BoundColumn* bind_FindColumn(BoundColumnTable& columns, BoundColumnId id) {
  // The cast is sound because the table passed in is not const; only the shared search sees it as
  // such.
  return const_cast<BoundColumn*>(bind_FindColumn(std::as_const(columns), id));
}

const BoundColumn* bind_FindColumnByExpr(const BoundColumnTable& columns, const CompiledExpr& expr) {
  if (expr.missing()) return nullptr;
  const auto found = std::ranges::find_if(
      columns, [&](const BoundColumn& column) { return !column.expr.missing() && expr_Equal(column.expr, expr); });
  return found == columns.end() ? nullptr : &*found;
}

BoundColumn& bind_AddColumn(BoundColumnTable& columns, BoundColumn column) {
  BoundColumn* existing = bind_FindColumn(columns, column.id);
  // If the id is taken, the existing column is returned unchanged and the new one is discarded.
  return existing ? *existing : columns.emplace_back(std::move(column));
}

void bind_RemoveColumn(BoundColumnTable& columns, BoundColumnId id) {
  std::erase_if(columns, [id](const BoundColumn& column) { return column.id == id; });
}

const CompiledExpr* bind_GetColumnExpr(const BoundColumnTable& columns, BoundColumnId id) {
  const BoundColumn* column = bind_FindColumn(columns, id);
  return column && !column->expr.missing() ? &column->expr : nullptr;
}

BoundKind bind_GetColumnKind(const BoundColumnTable& columns, BoundColumnId id) {
  const BoundColumn* column = bind_FindColumn(columns, id);
  return column ? column->kind : BoundKind::None;
}

int bind_GetColumnField(const BoundColumnTable& columns, BoundColumnId id) {
  const BoundColumn* column = bind_FindColumn(columns, id);
  return column ? column->field : -1;
}

std::string bind_GetColumnNameByExpr(const BoundColumnTable& columns, const CompiledExpr& expr) {
  const BoundColumn* column = bind_FindColumnByExpr(columns, expr);
  return column ? column->name : std::string();
}

bool bind_ColumnRefersTo(const BoundColumn& column, DataSource source) {
  // A source without a refining key holds kNoBoundColumn there, which must not count as a match
  // for a column with that id.
  const bool isRefineKey = source.refine != kNoBoundColumn && column.id == source.refine;
  return column.id == source.key || isRefineKey || column.source == source;
}

RowId bind_GetRowMapEntry(const BoundColumnTable& columns, BoundColumnId id, std::int32_t hostRow) {
  const BoundColumn* column = bind_FindColumn(columns, id);
  // Host rows count from 0. The map is empty until a binding fills it, and until then each row
  // gives 0.
  if (!column || hostRow < 0 || hostRow >= std::ssize(column->rowMap)) return 0;
  return column->rowMap[hostRow];
}

void bind_RenumberFields(BoundColumnTable& columns, DatumKind kind, ColumnRef dropped) {
  for (BoundColumn& column : columns) {
    // Read before the expression is renumbered, since the comparisons below need the old number.
    // When column 2 is dropped, a column that reads 2 loses its field and expression, one that
    // reads 3 in the same table moves down by one, and one that reads 1 keeps its field.
    const std::optional<ColumnRef> own = expr_FindReference(column.expr, kind, true);
    if (own == dropped) {
      // The declaration itself, with its id, name and source, stays in the table.
      column.field = -1;
      column.expr = {};
      column.dynamicSource.reset();
      continue;
    }
    if (own && own->table == dropped.table && own->number > dropped.number) --column.field;
    expr_RenumberAfterDrop(column.expr, kind, dropped);
  }
}

}  // namespace zeph
