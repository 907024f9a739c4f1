// Columns added to an open table for as long as it is open. They belong to its main base table, whose `sideColumns` or
// `boundColumns` the number in the returned reference indexes. A read-only table can have them too.
#pragma once

#include <optional>

#include "language/expressions/byte_code.h"
#include "tables/data/side_column.h"

namespace zeph {

struct TableRecord;

// With an expression, already bound, the values are computed from it instead of being stored.
[[nodiscard]] std::optional<ColumnRef> dat_AddSideColumn(TableRecord& table, const ColumnDef& def,
                                                         const CompiledExpr& computed = {});

// `fetch` is asked whenever the column is evaluated, with the base table's current row.
[[nodiscard]] std::optional<ColumnRef> dat_AddBoundColumn(TableRecord& table, const ColumnDef& def,
                                                          ColumnSupplier fetch);

// Removes a SideColumn or a BoundColumn from every table that shows it. The later ones of its kind move down by one:
// the tables' columns follow, and any other expression needs expr_RenumberAfterDrop.
void dat_DropTemporaryColumn(DatumKind kind, ColumnRef column);

// References to the dropped column itself go stale, and no longer evaluate.
void expr_RenumberAfterDrop(CompiledExpr& expr, DatumKind kind, ColumnRef dropped);

}  // namespace zeph
