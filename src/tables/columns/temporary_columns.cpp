/*
 * Adds side columns and bound columns to an open table and drops them again. Both adders check the
 * table, append an entry to a list of its main base table, and give the table a column whose
 * expression refers to that entry by descriptor id and position. Because the position is the
 * identity, a drop shifts every later entry of the kind. It therefore erases the entry first and
 * then rewrites the references held by the base's side columns and by the open tables over that
 * base.
 */
#include "tables/columns/temporary_columns.h"

#include "frame/errors.h"
#include "language/evaluation/evaluator.h"
#include "messages/data_files.h"
#include "messages/tables.h"
#include "tables/registry/registry.h"

namespace zeph {
namespace {

bool canTake(const TableRecord& table, const ColumnDef& def, DatumKind kind) {
  const bool kindFits = table.layerKind == TableKind::Table ||
                        (table.layerKind == TableKind::Drilldown && kind == DatumKind::BoundColumn);
  if (table.closed || !kindFits || table.tableType == TableType::JoinView)
    return fail(msg::WrongKindOfTable, table.name);
  if (tab_FindColumn(table, def.name)) return fail(msg::ColumnNameInUse, def.name);

  // Both kinds count towards one limit on the base, which several tables may have added to. It
  // also keeps a position within the eight bits that append() casts it to: with 253 entries one
  // more fits, with 254 none does.
  const TableDescriptor& base = *tab_GetMainDescriptor(table);
  return table.columns.size() < kMaxTableColumns &&
         base.sideColumns.size() + base.boundColumns.size() < kMaxTableColumns;
}

template <class Columns>
ColumnRef append(TableRecord& table, const ColumnDef& def, DatumKind kind, Columns& columns,
                 typename Columns::value_type added) {
  // Taken before the push, while the size is still the position the new entry will get: with two
  // entries present the reference says 2.
  const ColumnRef reference{tab_GetMainDescriptor(table)->id, static_cast<std::uint8_t>(columns.size())};
  columns.push_back(std::move(added));
  table.columns.push_back(tab_InitColumn(def, kind, reference, false));
  return reference;
}

void dropFromTable(TableRecord& table, DatumKind kind, ColumnRef dropped) {
  // Must come before the renumbering. With entry 2 dropped, a column reading entry 3 is about to
  // become a reader of 2, and would then be erased as well.
  std::erase_if(table.columns,
                [&](const TableColumn& column) { return expr_FindReference(column.expr, kind, true) == dropped; });
  for (TableColumn& column : table.columns) {
    expr_RenumberAfterDrop(column.expr, kind, dropped);
    expr_RenumberAfterDrop(column.weightExpr, kind, dropped);
  }
  expr_RenumberAfterDrop(table.where, kind, dropped);
  table.exprIndexes.clear();
}

}  // namespace

std::optional<ColumnRef> dat_AddSideColumn(TableRecord& table, const ColumnDef& def, const CompiledExpr& computed) {
  auto side = canTake(table, def, DatumKind::SideColumn) ? dat_CreateSideColumn(def) : nullptr;
  if (!side) return fail(msg::ColumnNotAdded, def.name);
  side->expr = computed;
  if (!computed.missing()) {
    // Holds the stored expression by reference. Appending moves only the pointer to the side
    // column, so the reference stays good, and a later renumbering of side->expr takes effect here
    // without a new closure.
    side->compute = [&expr = side->expr](RowId, Value& value) {
      const auto result = eval_Evaluate(expr);
      return result && val_Assign(value, *result);
    };
  }
  return append(table, def, DatumKind::SideColumn, tab_GetMainDescriptor(table)->sideColumns, std::move(side));
}

std::optional<ColumnRef> dat_AddBoundColumn(TableRecord& table, const ColumnDef& def, ColumnSupplier fetch) {
  if (!canTake(table, def, DatumKind::BoundColumn)) return fail(msg::ColumnNotAdded, def.name);
  auto bound = std::make_shared<DynamicColumn>(DynamicColumn{def, std::move(fetch)});
  return append(table, def, DatumKind::BoundColumn, tab_GetMainDescriptor(table)->boundColumns, std::move(bound));
}

void dat_DropTemporaryColumn(DatumKind kind, ColumnRef column) {
  if (kind == DatumKind::StoredField || !tab_FindColumnDef(kind, column)) return;
  TableDescriptor& base = *tab_FindDescriptor(column.table);
  if (kind == DatumKind::SideColumn) {
    // The list holds plain pointers, so the entry has to go while the column still exists and can
    // be found at its old position.
    std::erase(base.lockedSides, base.sideColumns[column.number].get());
    base.sideColumns.erase(base.sideColumns.begin() + column.number);
  } else {
    base.boundColumns.erase(base.boundColumns.begin() + column.number);
  }

  for (const auto& side : base.sideColumns) expr_RenumberAfterDrop(side->expr, kind, column);
  for (const auto& table : tab_OpenTables()) {
    if (tab_HasBaseDescriptor(*table, base)) dropFromTable(*table, kind, column);
  }
}

void expr_RenumberAfterDrop(CompiledExpr& expr, DatumKind kind, ColumnRef dropped) {
  expr_ForEachToken(expr, [&](const Instruction& token) {
    if (!token.isDatum(kind)) return;
    ColumnRef reference = expr.reference(token);
    if (reference.table != dropped.table || reference.number < dropped.number) return;
    // Compares the old number and lowers it in one step. With 2 dropped, 1 has already returned
    // unchanged, 3 becomes 2, and 2 itself is replaced by a blank reference.
    if (reference.number-- == dropped.number) reference = {};
    expr.setReference(token, kind, reference);
  });
}

}  // namespace zeph
