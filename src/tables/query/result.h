// The rows that a query found, in temporary files.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "tables/index/index_file.h"

namespace zeph {

struct TableRecord;

struct QueryResult {
  File rows;  // For each result row, the 32-bit little-endian row of each base table.
  std::unique_ptr<IndexFile> index;
  std::vector<IndexEntry> entries;  // For each base table, from its row to the result row.
  RowId rowCount = 0;
};

// Scans a table and stores its rows. When the host cancels, those found so far are the result. Null on failure.
std::shared_ptr<QueryResult> qry_Materialise(TableRecord& source);

// The rest need a table that has the result to be locked. Base tables count from 0, and a row of 0 stands for none.

RowId qry_StoredRowId(const QueryResult& result, RowId row, std::size_t base);

// The first result row that was made from the row of a base table.
RowId qry_FindResultRow(QueryResult& result, std::size_t base, RowId baseRow);

// Puts every base table of the table on its row.
[[nodiscard]] bool qry_ReadResultRow(const QueryResult& result, TableRecord& table, RowId row);

}  // namespace zeph
