// Finding the rows in which a column or an expression has a value, and walking them in the order of the values.
//
//   auto search = idx_SearchStart(table, column);
//   if (!search) return false;
//   const SearchLock lock(*search);
//   KeyValue key = key_InitForSearch(*search);
//   key_SetFromColumn(key, value, search->decimals);
//   for (auto row = idx_SearchNext(*search, SearchStep::Find, &key); row;
//        row = idx_SearchNext(*search, SearchStep::NextEqual, &key)) ...
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "tables/columns/table_column.h"
#include "tables/index/index_file.h"
#include "tables/registry/locks.h"
#include "tables/registry/table_ref.h"

namespace zeph {

struct TableDescriptor;

enum class SearchMode : std::uint8_t {
  Expression = 1,  // A temporary index over the table's own rows, as they were when the search started.
  Column = 2,      // The stored index of a column.
  Component = 3,   // The same, of a base table of a query: rows outside the query are passed over.
};

// It may outlive the table, and then finds nothing.
struct SearchState {
  TableRef table;
  SearchMode mode = SearchMode::Expression;
  std::shared_ptr<IndexFile> index;
  IndexEntry entry;  // Its key is the one last found.
  const TableDescriptor* component = nullptr;
  int decimals = kGeneralDecimals;  // To which the keys were rounded.
  RowId rowCount = 0;               // The table's; for a server table, the rows that were indexed.
};

enum class IndexChoice : std::uint8_t {
  Best,       // A stored column gets a stored index if it has none, unless that would change a read-only table.
  Temporary,  // Always an expression index.
};

// The column must be bound to the table, as its own `columns` and those from tab_BindResultColumn are. Building an
// index moves the table's current row.
[[nodiscard]] std::optional<SearchState> idx_SearchStart(TableRecord& table, const TableColumn& column,
                                                         IndexChoice choice = IndexChoice::Best);

// An empty key of the kind and length of the search's index.
KeyValue key_InitForSearch(const SearchState& search);

// Holds the index file open across many steps, which work without it too. To insert or delete keys, take
// idx_Use(*search.index, FileMode::ReadWrite) instead.
class [[nodiscard]] SearchLock {
 public:
  SearchLock() = default;
  explicit SearchLock(const SearchState& search);
  SearchLock(SearchLock&&) noexcept = default;
  SearchLock& operator=(SearchLock&& other) noexcept;
  ~SearchLock();

  explicit operator bool() const { return index_ != nullptr; }

 private:
  std::shared_ptr<IndexFile> index_;
};

enum class SearchStep : std::uint8_t {
  Find = 1,  // The first entry with the key.
  Next = 2,
  NextDistinct = 3,
  NextEqual = 4,  // The next entry, if it has the key.
  Previous = 5,
  PreviousDistinct = 6,
  PreviousEqual = 7,
  First = 8,
  Last = 9,
  Rewind = 10,     // Before the first entry; finds nothing.
  WindToEnd = 11,  // After the last; finds nothing.
  FindAfter = 12,  // The first entry after those with the key.
};

// One step, giving the row in the table's own numbering (for RowMove::To). Only the steps that mention it need the key.
std::optional<RowId> idx_SearchNext(SearchState& search, SearchStep step, const KeyValue* key = nullptr);

}  // namespace zeph
