/*
 * Moves a table's current row and loads that row's values into the column definitions of its base
 * tables. A move goes through cur_Fetch, which makes sure of a lock, works out the target
 * position, and reads it from a query result, a join or a single base table. Two positions are
 * kept apart: the table's own `currentRow`, and `currentRecord` in each data file, which is the
 * stored row last read there. cur_MapRowId and cur_QueryRowId translate between the two kinds of
 * row.
 */
#include "tables/cursors/row_cursor.h"

#include "tables/memory/memory_storages.h"
#include "tables/query/query_state.h"
#include "tables/registry/locks.h"
#include "tables/registry/table_record.h"

namespace zeph {
namespace {

// A lock for the caller that holds none.
class EnsureLocked {
 public:
  explicit EnsureLocked(TableRecord& table) : table_(table) {
    if (table.lockCount == 0 && table.tableType != TableType::None) lock_ = TableLock(table);
  }
  // Looks at the table, not at `lock_`, so it holds equally for a lock that the caller already
  // had.
  explicit operator bool() const { return table_.lockCount > 0 && table_.tableType != TableType::None; }

 private:
  const TableRecord& table_;
  TableLock lock_;
};

// Where a move leads: 0 is before the first row, and nothing is after the last.
using Position = std::optional<RowId>;

Position stepUnnumbered(DataFile& data, RowMove move, RowId row) {
  if (move == RowMove::To) return row;
  if (move == RowMove::Rewind) {
    dat_RewindRows(data);
    return 0;
  }
  if (move == RowMove::Next) {
    // An id of 0 means there is no further row. It must become the empty position, because a plain
    // 0 would say that the move ended before the first row.
    const RowId next = dat_NextServerRow(data).value_or(0);
    return next == 0 ? Position() : next;
  }
  // Only rows in memory come this far, as cur_Fetch turns Previous and AfterLast away for a server
  // table.
  const auto rows = mtab_GetRows(data);
  return move == RowMove::Previous ? rows->stepBack().value_or(0) : rows->goToLast();
}

Position stepNumbered(const TableRecord& table, RowMove move, RowId row) {
  const RowId count = tab_GetRowCount(table);
  switch (move) {
    case RowMove::Next: row = table.currentRow + 1; break;
    case RowMove::Previous: row = table.currentRow - 1; break;
    case RowMove::Rewind: return 0;
    case RowMove::AfterLast: return std::nullopt;
    case RowMove::To: break;
  }
  // With 5 rows, Next from 5 gives 6 and so the empty position, as does To with 7. Previous from 1
  // gives 0, which is before the first row.
  return row > count ? Position() : row;
}

bool isJoin(const TableRecord& table) { return table.query && !table.query->joins.empty(); }

bool readOwnRow(TableRecord& table, RowId row) {
  // The result comes first, since a table that has one is read from it even if its query also has
  // joins.
  if (QueryResult* result = qry_ResultOf(table)) return qry_ReadResultRow(*result, table, row);
  if (isJoin(table)) return qry_ReadJoinedRow(table, table.bases.size() - 1, row);
  return cur_ReadRow(*table.bases.front(), row);
}

// Whose kind of storage decides how the table's rows are walked; null for the rows of a query.
DataFile* numberingFile(const TableRecord& table) {
  // The last base table, because the rows of a join are numbered by it; with a single base it is
  // the same as the first.
  return table.bases.empty() || qry_ResultOf(table) ? nullptr : &table.bases.back()->dataFile;
}

}  // namespace

Fetched cur_Fetch(TableRecord& table, RowMove move, RowId row) {
  const EnsureLocked locked(table);
  if (!locked) return {.atEnd = true};
  const bool onServer = cur_IsServerTable(table);
  if (onServer && (move == RowMove::Previous || move == RowMove::AfterLast)) return {};

  const Position position =
      cur_RowsNumbered(table) ? stepNumbered(table, move, row) : stepUnnumbered(*numberingFile(table), move, row);
  if (!position || *position < 1) {
    // Parks the table just outside its rows, so that a move back re-enters them. With 5 rows,
    // running off the end leaves 6, from where Previous reaches 5; before the start it is 0, from
    // where Next reaches 1.
    table.currentRow = position ? 0 : tab_GetRowCount(table) + 1;
    if (move != RowMove::Rewind && move != RowMove::AfterLast) cur_ClearValues(table);
    return {.atEnd = true};
  }

  table.currentRow = *position;
  if (!readOwnRow(table, *position)) {
    cur_ClearValues(table);
    // A failed read ends the walk on a plain server table. Elsewhere neither flag is set, which
    // tells cur_NextRow to pass over the row and go on.
    return {.atEnd = onServer && !isJoin(table)};
  }
  return {.read = true, .row = qry_ResultOf(table) ? cur_GetCurrentRecord(table) : *position};
}

std::optional<RowId> cur_NextRow(TableRecord& table) {
  for (;;) {
    const Fetched fetched = cur_Fetch(table, RowMove::Next);
    // Not `fetched.row`, which for a query is the row of the main base table.
    if (fetched) return table.currentRow;
    if (fetched.atEnd) return std::nullopt;
  }
}

bool cur_GotoRow(TableRecord& table, RowId row) {
  const EnsureLocked locked(table);
  if (!locked) return false;
  // A row without a counterpart maps to 0, and moving there reads nothing, empties the values and
  // leaves the table before its first row.
  if (!isJoin(table)) return cur_Fetch(table, RowMove::To, cur_MapRowId(table, row)).read;

  // Going by way of the last table's row could lead back to another row that has the same partner.
  const bool read = qry_ReadJoinedRow(table, *tab_FindBase(table, tab_GetMainDescriptor(table)->id), row);
  // The join was entered from the main base table's row, but the table's position counts in rows
  // of the last one, so it is taken from what was read there.
  table.currentRow = read ? table.bases.back()->dataFile.currentRecord : 0;
  if (!read) cur_ClearValues(table);
  return read;
}

RowId cur_MapRowId(TableRecord& table, RowId row, const TableDescriptor* component) {
  if (table.tableType == TableType::None) return 0;
  QueryResult* const result = qry_ResultOf(table);
  // Without a result or a join both numberings are the same, and the row is passed on without
  // checking that it exists.
  if (!result && !isJoin(table)) return row;

  const auto base = tab_FindBase(table, (component ? component : tab_GetMainDescriptor(table))->id);
  const EnsureLocked locked(table);
  if (!base || !locked) return 0;
  return result ? qry_FindResultRow(*result, *base, row) : qry_FollowJoins(table, *base, row);
}

RowId cur_QueryRowId(TableRecord& table, RowId row, const TableDescriptor& component) {
  if (row == -1 || row == -2) return row;
  if (table.tableType == TableType::None) return 0;
  const QueryResult* const result = qry_ResultOf(table);
  if (!result) return row;

  const auto base = tab_FindBase(table, component.id);
  const EnsureLocked locked(table);
  // Also 0 for a component that is not among the query's base tables, or when the table cannot be
  // locked.
  return base && locked ? qry_StoredRowId(*result, row, *base) : 0;
}

RowId cur_GetCurrentRecord(const TableRecord& table) {
  const TableDescriptor* base = tab_GetMainDescriptor(table);
  return base ? base->dataFile.currentRecord : 0;
}

bool cur_ReadRow(TableDescriptor& descriptor, RowId row) {
  const MemTable* cached = mapf_GetCachedRows(descriptor.mapStore);
  if (cached && mtab_ReadRow(*cached, row, descriptor.columnDefs)) {
    // A row found among the cached ones bypasses the data file, so its position has to be set by
    // hand; cur_GetCurrentRecord and cur_GotoRow rely on it.
    descriptor.dataFile.currentRecord = row;
  } else if (!dat_ReadRecord(descriptor.dataFile, descriptor.columnDefs, row)) {
    return false;
  }
  // After the fields, from which they may be computed. One that fails is empty, and does not take the row with it.
  for (const auto& side : descriptor.sideColumns) static_cast<void>(dat_SideRead(*side, row));
  return true;
}

void cur_ClearValues(TableRecord& table) {
  // The values live in the base descriptors, so other open tables over the same base see them
  // emptied too.
  for (const auto& base : table.bases) {
    for (ColumnDef& def : base->columnDefs) def.clearValue();
    for (const auto& side : base->sideColumns) side->def().clearValue();
  }
}

bool cur_RowsNumbered(const TableRecord& table) {
  const DataFile* data = numberingFile(table);
  // No file means a query result, whose rows do run from 1 to the count.
  return !data || (data->kind != DataFileKind::Server && data->kind != DataFileKind::Memory);
}

bool cur_IsServerTable(const TableRecord& table) {
  const DataFile* data = numberingFile(table);
  return data && data->kind == DataFileKind::Server;
}

}  // namespace zeph
