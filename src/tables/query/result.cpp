/*
 * Stores the rows of a scan so that they can be read again by number without running the query.
 * For each result row, the file holds the row numbers of the base tables side by side, and one
 * index per base table leads back from such a number to the result row. qry_Materialise writes
 * both, and the other public functions read them.
 */
#include "tables/query/result.h"

#include <array>

#include "frame/errors.h"
#include "messages/tables.h"
#include "tables/cursors/row_cursor.h"
#include "tables/query/query_state.h"
#include "tables/query/scan.h"

namespace zeph {
namespace {

using RowIdBytes = std::array<std::uint8_t, sizeof(RowId)>;

bool createFiles(QueryResult& result, std::size_t baseCount) {
  result.rows = file_RegisterTemp();
  result.index = result.rows ? idx_CreateTemporary() : nullptr;
  while (result.index && result.entries.size() < baseCount) {
    auto entry = idx_DefineIndex(*result.index, ValueKind::Integer, sizeof(RowId), false);
    if (!entry) return false;
    result.entries.push_back(std::move(*entry));
  }
  return result.index != nullptr;
}

KeyValue keyOf(const IndexEntry& entry, RowId baseRow) {
  // A copy, since the entry's own key is the pattern for later ones.
  KeyValue key = entry.key;
  key_SetFromColumn(key, Value::ofInteger(baseRow));
  return key;
}

bool appendRow(QueryResult& result, const TableRecord& source) {
  // Counted first, so that result rows number from 1 and 0 can stand for none.
  ++result.rowCount;
  for (std::size_t base = 0; base < source.bases.size(); ++base) {
    const RowId baseRow = source.bases[base]->dataFile.currentRecord;
    RowIdBytes bytes{};
    ByteWriter(bytes).i32(baseRow);
    KeyValue key = keyOf(result.entries[base], baseRow);
    key.row = result.rowCount;
    if (!file_Write(result.rows, bytes) || !idx_InsertKey(*result.index, result.entries[base], key)) return false;
  }
  return true;
}

bool storeRows(QueryResult& result, TableRecord& source) {
  OpenFile rows(result.rows, FileMode::ReadWrite);
  IndexUse index = idx_Use(*result.index, FileMode::ReadWrite);
  if (!rows || !index) return false;
  for (qry_StartScan(source); qry_FetchNext(source, msg::RunningQuery);) {
    if (!appendRow(result, source)) return false;
  }
  // A cancelled scan passes with the rows found so far; a closed source or a failed read does not.
  // The result counts as stored only if both closes succeed.
  return !source.closed && !source.query->failed && rows.close() && index.close();
}

}  // namespace

std::shared_ptr<QueryResult> qry_Materialise(TableRecord& source) {
  // Held to the end, since qry_FetchNext gives no row of an unlocked table.
  const TableLock lock(source);
  if (!lock) return nullptr;
  auto result = std::make_shared<QueryResult>();
  if (!createFiles(*result, source.bases.size()) || !storeRows(*result, source)) return fail(msg::QueryResultNotStored);
  return result;
}

RowId qry_StoredRowId(const QueryResult& result, RowId row, std::size_t base) {
  if (row < 1 || row > result.rowCount) return 0;
  // Rows count from 1 and tables from 0. With two base tables, result row 3 and table 1 give slot
  // (3 - 1) * 2 + 1 = 5, at byte 20.
  const std::size_t slot = static_cast<std::size_t>(row - 1) * result.entries.size() + base;
  RowIdBytes bytes{};
  return file_ReadAt(result.rows, static_cast<std::int64_t>(slot * bytes.size()), bytes) ? ByteReader(bytes).i32() : 0;
}

RowId qry_FindResultRow(QueryResult& result, std::size_t base, RowId baseRow) {
  KeyValue key = keyOf(result.entries[base], baseRow);
  return idx_FindKey(*result.index, result.entries[base], key) ? key.row : 0;
}

bool qry_ReadResultRow(const QueryResult& result, TableRecord& table, RowId row) {
  for (std::size_t base = 0; base < table.bases.size(); ++base) {
    const RowId baseRow = qry_StoredRowId(result, row, base);
    // On failure, the tables before this one have already moved to their new rows.
    if (baseRow == 0 || !cur_ReadRow(*table.bases[base], baseRow)) return false;
  }
  return true;
}

}  // namespace zeph
