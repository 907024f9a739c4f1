#pragma once

#include <span>

#include "language/expressions/byte_code.h"

namespace zeph {

// Replaces each name by the column it means in the first of the table records that has it; a derived column is
// inlined. With no tables, "table.column" is looked up among all open tables and the name of an open table stays a
// name. After UnknownColumnName the expression keeps the names bound so far.
[[nodiscard]] bool expr_BindColumns(std::span<const TableId> tables, CompiledExpr& expr);

}  // namespace zeph
