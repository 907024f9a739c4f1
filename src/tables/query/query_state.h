// What a view or a query keeps besides its record. Only the table engine looks inside.
#pragma once

#include <memory>
#include <vector>

#include "tables/query/join.h"
#include "tables/query/result.h"
#include "tables/registry/table_record.h"

namespace zeph {

struct QueryState {
  enum class Scan : std::uint8_t { Inactive, Starting, Running };

  std::vector<Join> joins;  // Between each base table and the next.

  // A view that filters a query shares its result, and so does not depend on the query staying open.
  std::shared_ptr<QueryResult> result;
  OpenFile resultRowsUse;
  IndexUse resultIndexUse;

  Scan scan = Scan::Inactive;
  RowId rowCounter = 0;  // The row last taken from the first table.
  bool failed = false;   // The last scan ended on a row that could not be read.
};

// The stored rows by which the table's own are numbered, if they are.
inline QueryResult* qry_ResultOf(const TableRecord& table) { return table.query ? table.query->result.get() : nullptr; }

// With the first lock and the last unlock.
[[nodiscard]] bool qry_BeginUse(TableRecord& table);
void qry_EndUse(TableRecord& table);

}  // namespace zeph
