// All that expressions know of tables. The table engine implements it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "frame/values/value.h"
#include "language/expressions/byte_code.h"

namespace zeph {

struct ColumnDescription {
  std::string name;
  ValueKind kind = ValueKind::None;
  std::size_t width = 0;  // Matters for texts only.
};

// An expression may outlive its tables and columns, so any reference may be stale. The answer is then nothing, with no
// message: the caller reports it.
class ColumnSource {
 public:
  virtual bool isOpenTable(std::string_view name) = 0;

  // The expression of the column that "column" or "table.column" names among the table records, or with none given
  // among all open tables. For the pseudo-columns it is an Object or a RowId reference (expr_MakeReference).
  virtual std::optional<CompiledExpr> findColumn(std::span<const TableId> tables, std::string_view name) = 0;

  // Of a StoredField, a SideColumn or a BoundColumn.
  virtual std::optional<ColumnDescription> describe(DatumKind kind, ColumnRef column) = 0;

  // "table.column", which finds that column among the table records where its name alone would not, or would find
  // another column there too; nothing where the name alone serves, or where no qualified name finds it either.
  virtual std::optional<std::string> qualifiedName(std::span<const TableId> /*tables*/, DatumKind /*kind*/,
                                                   ColumnRef /*column*/) {
    return std::nullopt;
  }

  // What a StoredField or a SideColumn holds for the current row. Called for every row: it should not allocate.
  virtual const Value* currentValue(DatumKind kind, ColumnRef column) = 0;

  virtual std::optional<std::int32_t> currentRow(TableId record) = 0;

  // Asks the host for the value of the current row, and reports its own failures. It may evaluate expressions.
  virtual std::optional<Value> fetchBoundValue(ColumnRef column) = 0;

 protected:
  ~ColumnSource() = default;
};

// Without a source there are no tables.
void expr_SetColumnSource(ColumnSource* source);
ColumnSource* expr_ColumnSource();

}  // namespace zeph
