/*
 * Opens a search over a stored or a temporary index and steps through it, turning index entries
 * into row numbers of the table. The start takes the table's lock, prefers a stored index where
 * one fits, and falls back to an expression index. The search carries its own copy of the index
 * entry, which holds its position, while the file is shared with the table. Each step moves that
 * position, and for a query goes on until it meets a row that belongs to the result. An emptied
 * file ends the search quietly.
 */
#include "tables/search/index_search.h"

#include <algorithm>

#include "frame/error_store.h"
#include "tables/cursors/row_cursor.h"
#include "tables/index/index_header.h"
#include "tables/query/query_state.h"
#include "tables/registry/table_record.h"
#include "tables/search/column_index.h"
#include "tables/search/expr_index.h"

namespace zeph {
namespace {

// A query uses a base table's index while that has fewer records than this for each of its own rows.
constexpr RowId kRecordsPerQueryRow = 10;

SearchMode chooseMode(const TableRecord& table, std::size_t base) {
  // Without a query result, just the last base can use its stored index: of two bases, number 1
  // gives Column and number 0 gives Expression.
  if (!qry_ResultOf(table)) return base + 1 == table.bases.size() ? SearchMode::Column : SearchMode::Expression;
  // A row of one of several base tables can stand for many rows of the query, and its index would find only one.
  const bool pays = table.bases[base]->dataFile.recordCount / std::max(tab_GetRowCount(table), 1) < kRecordsPerQueryRow;
  return pays && table.bases.size() == 1 ? SearchMode::Component : SearchMode::Expression;
}

bool useStoredIndex(SearchState& search, const TableColumn& column) {
  const TableRecord& table = *search.table;
  const auto field = expr_IsSingleColumn(column.expr);
  const auto position = field && !table.closed ? tab_FindBase(table, field->table) : std::nullopt;
  if (!position) return false;
  const SearchMode mode = chooseMode(table, *position);
  TableDescriptor& base = *table.bases[*position];
  const ColumnDef& def = base.columnDefs[field->number];
  if (mode == SearchMode::Expression || (!def.index && !idx_CanBuildColumnIndex(base))) return false;

  if (!def.index) {
    // Failing to build a stored index is no error for the caller, who goes on with a temporary
    // one.
    const DiscardErrors quiet;
    if (!idx_GetOrBuildColumnIndex(base, field->number)) return false;
  }
  search.mode = mode;
  search.index = base.indexFile;
  // A copy, so that stepping this search does not move the position in the column's own entry.
  search.entry = *def.index;
  search.component = &base;
  search.decimals = def.decimals;
  return true;
}

// Compares at most kMaxKeyLength bytes, so longer keys that agree up to there count as equal. A
// key that cannot be assigned to the index's kind matches nothing.
bool hasKey(const IndexEntry& entry, const KeyValue& key) {
  KeyValue wanted = entry.key;
  if (!key_Assign(wanted, key)) return false;
  const std::size_t kept = std::min(wanted.bytes.size(), IndexSlot::kMaxKeyLength);
  return std::ranges::equal(ByteSpan(wanted.bytes).first(kept), ByteSpan(entry.key.bytes).first(kept));
}

bool stepIndex(IndexFile& index, IndexEntry& entry, SearchStep step, const KeyValue* key) {
  switch (step) {
    case SearchStep::Find:
    case SearchStep::FindAfter: {
      if (!key) return false;
      KeyValue sought = *key;
      return step == SearchStep::Find ? idx_FindKey(index, entry, sought) : idx_FindAfterKey(index, entry, sought);
    }
    case SearchStep::Next: return idx_NextKey(index, entry);
    case SearchStep::NextDistinct: return idx_NextDistinctKey(index, entry);
    // The position has moved even when the key turns out to differ, so a further Next starts from
    // that other entry.
    case SearchStep::NextEqual: return key && idx_NextKey(index, entry) && hasKey(entry, *key);
    case SearchStep::Previous: return idx_PrevKey(index, entry);
    case SearchStep::PreviousDistinct: return idx_PrevDistinctKey(index, entry);
    case SearchStep::PreviousEqual: return key && idx_PrevKey(index, entry) && hasKey(entry, *key);
    case SearchStep::First: return idx_FirstKey(index, entry);
    case SearchStep::Last: return idx_LastKey(index, entry);
    // Winding changes the position but yields no entry, hence the false below.
    case SearchStep::Rewind: idx_Rewind(entry); break;
    case SearchStep::WindToEnd: idx_WindToEnd(entry); break;
  }
  return false;
}

// How to go on when a step has reached a row outside the query.
SearchStep continuation(SearchStep step) {
  switch (step) {
    case SearchStep::Find:
    case SearchStep::NextEqual: return SearchStep::NextEqual;
    case SearchStep::PreviousEqual: return SearchStep::PreviousEqual;
    case SearchStep::Previous:
    case SearchStep::PreviousDistinct:
    case SearchStep::Last: return SearchStep::Previous;
    // The distinct steps go on by single entries. With keys A, B, B, a NextDistinct from A reaches
    // the first B; if its row is outside the query, the second B may still be inside, and another
    // NextDistinct would pass over it.
    default: return SearchStep::Next;
  }
}

}  // namespace

std::optional<SearchState> idx_SearchStart(TableRecord& table, const TableColumn& column, IndexChoice choice) {
  SearchState search{.table = table, .rowCount = tab_GetRowCount(table)};
  // The first lock of an Access table may replace its index file, and so must come before the choice.
  const TableLock lock(table);
  if (!lock) return std::nullopt;

  if (choice == IndexChoice::Temporary || !useStoredIndex(search, column)) {
    const auto index = idx_GetOrBuildExprIndex(table, column);
    if (!index) return std::nullopt;
    search.index = index->file;
    search.entry = index->entry;
    search.decimals = index->decimals;
    if (cur_IsServerTable(table)) search.rowCount = index->rowCount;
  }
  idx_Rewind(search.entry);
  return search;
}

KeyValue key_InitForSearch(const SearchState& search) {
  return {.value = Value(search.entry.key.value.kind()), .bytes = Bytes(search.entry.key.bytes.size())};
}

SearchLock::SearchLock(const SearchState& search) {
  if (search.table && idx_BeginUse(*search.index, FileMode::Read)) index_ = search.index;
}

SearchLock& SearchLock::operator=(SearchLock&& other) noexcept {
  // Takes over the other's use and swaps; the use held before ends when `taken` is destroyed.
  SearchLock taken(std::move(other));
  std::swap(index_, taken.index_);
  return *this;
}

SearchLock::~SearchLock() {
  // Once the file object has been emptied there is no use left to end. A lock that was moved from
  // holds null and ends nothing.
  if (index_ && index_->file != FileHandle::None) idx_EndUse(*index_);
}

std::optional<RowId> idx_SearchNext(SearchState& search, SearchStep step, const KeyValue* key) {
  if (!search.table || search.index->file == FileHandle::None) return std::nullopt;
  SearchLock lock;
  // Without a lock of the caller's, the file is opened for this one step and released on return.
  if (!file_IsOpen(search.index->file) && !(lock = SearchLock(search))) return std::nullopt;

  for (; stepIndex(*search.index, search.entry, step, key); step = continuation(step)) {
    const RowId row = search.entry.key.row;
    if (search.mode != SearchMode::Component) return row;
    // A mapped row of 0 means that the record is not in the query's result.
    if (const RowId mapped = cur_MapRowId(*search.table, row, search.component); mapped != 0) return mapped;
  }
  return std::nullopt;
}

}  // namespace zeph
