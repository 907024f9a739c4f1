// Moving a table's current row, for which its columns and the expressions bound to it then evaluate. A move locks the
// table if it must, but that opens its files each time: hold a TableLock around a walk.
//
//   for (cur_Rewind(table); const auto row = cur_NextRow(table);) use(*row, tab_EvalColumn(column));
//
// The rows of a join view are those of its last base table, each with its first partner in the others. Only the scan
// of tables/query/scan.h applies a view's condition and yields every combination.
#pragma once

#include <cstdint>
#include <optional>

#include "frame/row_id_list.h"

namespace zeph {

struct TableDescriptor;
struct TableRecord;

enum class RowMove : std::uint8_t { Next = 1, Previous = 2, Rewind = 3, AfterLast = 4, To = 5 };

// Neither flag is set on a row that is deleted, which pushes no message, or cannot be read.
struct Fetched {
  bool read = false;
  bool atEnd = false;  // The move left the table.
  RowId row = 0;       // For a query the row of its main base table, else the table's current row.

  explicit operator bool() const { return read; }
};

// After a move that reads no row the values are empty, except after Rewind and AfterLast.
Fetched cur_Fetch(TableRecord& table, RowMove move, RowId row = 0);

inline void cur_Rewind(TableRecord& table) { cur_Fetch(table, RowMove::Rewind); }

// Moves on to the next row that can be read, and gives the table's current row. Nothing at the end.
std::optional<RowId> cur_NextRow(TableRecord& table);

// Makes current the row that an object belongs to, given as the row of the main base table.
[[nodiscard]] bool cur_GotoRow(TableRecord& table, RowId row);

// The table's row for a row of one of its base tables, by default the main one. 0 when it has none.
RowId cur_MapRowId(TableRecord& table, RowId row, const TableDescriptor* component = nullptr);

// The other way: the row of a base table that a row of a query was made from. Other tables give `row` itself, and so
// do -1 and -2. 0 when it cannot be read.
RowId cur_QueryRowId(TableRecord& table, RowId row, const TableDescriptor& component);

// The row last read of the main base table.
RowId cur_GetCurrentRecord(const TableRecord& table);

// Reads one stored row, with its side columns, into the values of the columns. Its data file must be in access.
[[nodiscard]] bool cur_ReadRow(TableDescriptor& descriptor, RowId row);

void cur_ClearValues(TableRecord& table);

// False for rows in memory or on a server, whose ids do not run from 1 to the count.
bool cur_RowsNumbered(const TableRecord& table);
bool cur_IsServerTable(const TableRecord& table);

}  // namespace zeph
