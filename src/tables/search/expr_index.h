// Temporary indexes over the values of an expression, which a table keeps for as long as its rows do not change.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "tables/columns/table_column.h"
#include "tables/index/index_file.h"

namespace zeph {

struct ExprIndex {
  CompiledExpr expr;
  ValueKind kind = ValueKind::None;
  std::size_t length = 0;
  int decimals = kGeneralDecimals;

  std::shared_ptr<IndexFile> file;
  IndexEntry entry;
  RowId rowCount = 0;
  std::vector<std::uint64_t> stamp;  // Of the rows it was built from; empty when they can change unnoticed.
};

// The one that is kept for the column if it is still current, else a new one. Null on failure.
std::shared_ptr<ExprIndex> idx_GetOrBuildExprIndex(TableRecord& table, const TableColumn& column);

// A search that uses a dropped index keeps it to its end.
void idx_DropExprIndex(TableRecord& table, const CompiledExpr& expr);

// For a table that is closing: the files go at once.
void idx_FreeExprIndexes(TableRecord& table);

}  // namespace zeph
