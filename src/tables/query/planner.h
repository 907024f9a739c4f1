// Deciding how the rows of a view are produced.
#pragma once

namespace zeph {

struct TableRecord;

// Takes a record with its sources, base tables and bound condition. Sets its type, and builds the indexes or stores
// the rows that the type needs.
[[nodiscard]] bool qry_Plan(TableRecord& view);

// Removes the columns that read RowID or a side column.
void qry_DropUnsupportedColumns(TableRecord& view);

}  // namespace zeph
