// Temporary columns that the engine adds to a stored table.
#pragma once

#include <functional>
#include <memory>

#include "language/expressions/byte_code.h"
#include "tables/data/data_file.h"

namespace zeph {

// Sets `value` to what a column holds in a row.
using ColumnSupplier = std::function<bool(RowId row, Value& value)>;

// A column whose values are kept in a temporary native file of their own, which goes with the object.
struct SideColumn {
  ColumnDef& def() { return columns.front(); }
  const ColumnDef& def() const { return columns.front(); }

  std::vector<ColumnDef> columns;  // Just the one.
  DataFile data{DataFileKind::Native};
  ColumnSupplier compute;  // When set, each value is computed as it is read, in place of the stored one.
  CompiledExpr expr;       // What `compute` evaluates, if it is an expression.
};

// A column whose values are not kept at all: data binding supplies each when it is asked for.
struct DynamicColumn {
  ColumnDef def;
  ColumnSupplier fetch;
};

// Null on failure.
std::unique_ptr<SideColumn> dat_CreateSideColumn(ColumnDef def);

// These keep the file open across many reads and writes, which work without them too. An end without a begin, as for a
// column that was added in between, does nothing.
[[nodiscard]] inline bool dat_SideBegin(SideColumn& side) { return dat_BeginAccess(side.data, FileMode::ReadWrite); }
inline bool dat_SideEnd(SideColumn& side) { return dat_EndAccess(side.data); }

// Reads a row's value into the column's. A row that was never written is empty, and so is the value after a failure.
[[nodiscard]] bool dat_SideRead(SideColumn& side, RowId row);

// Stores the column's value for a row.
[[nodiscard]] bool dat_SideWrite(SideColumn& side, RowId row);

}  // namespace zeph
