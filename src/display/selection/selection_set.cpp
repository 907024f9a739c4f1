/*
 * Stores one entry per table with its selected rows and finds entries by a linear search on the
 * table's address. An entry is made with the first row and goes with the last. For a member of a
 * seamless table it also owns the view that holds the member open, so dropping the entry releases
 * that hold.
 */
#include "display/selection/selection_set.h"

#include <memory>

#include "tables/seamless/seamless.h"

namespace zeph {

struct SelectionSet::Entry {
  TableRef table;
  // remove() keeps this rule by dropping the entry along with its last row.
  MemBlock rows;  // never empty

  // Of a member.
  TableRef seamless;
  std::unique_ptr<SeamlessView> hold;
};

// Defined here because Entry is incomplete in the header, and the vector needs the whole type to
// destroy its elements.
SelectionSet::SelectionSet() = default;
SelectionSet::~SelectionSet() = default;

std::size_t SelectionSet::indexOf(const TableRecord& table) const {
  std::size_t index = 0;
  while (index < entries_.size() && entries_[index].table.get() != &table) ++index;
  return index;
}

RowIdList SelectionSet::rowsOf(const TableRecord& table) const {
  const std::size_t index = indexOf(table);
  return index < entries_.size() ? entries_[index].rows.handle() : nullptr;
}

std::vector<TableRef> SelectionSet::tables() const {
  std::vector<TableRef> open;
  for (const Entry& entry : entries_) {
    // An entry whose table has closed stays until add() makes a new entry, and is passed over
    // until then.
    if (entry.table) open.push_back(entry.table);
  }
  return open;
}

TableRecord& SelectionSet::layerTableOf(TableRecord& table) const {
  const std::size_t index = indexOf(table);
  return index < entries_.size() && entries_[index].seamless ? *entries_[index].seamless : table;
}

// Hosts add and remove one row after the other, which must not cost a pass over the list each.

bool SelectionSet::add(TableRecord& table, std::vector<RowId> rows, TableRecord* seamless) {
  if (rows.empty()) return true;
  if (const std::size_t index = indexOf(table); index < entries_.size()) {
    // Taken by reference, so that a list moved by growing is stored back in the entry.
    RowIdList& list = entries_[index].rows.handle();
    return rows.size() == 1 ? rows_Add(list, rows.front()) : rows_AddAll(list, std::move(rows));
  }

  // The entry is completed before `entries_` is touched, so a failure to fill the list leaves the
  // set unchanged.
  Entry entry{table, rows_New(), seamless, nullptr};
  if (!entry.rows || !rows_AddAll(entry.rows.handle(), std::move(rows))) return false;
  if (seamless) {
    entry.hold = std::make_unique<SeamlessView>(*seamless);
    entry.hold->holdMember(table, true);
  }
  std::erase_if(entries_, [](const Entry& other) { return !other.table; });
  entries_.push_back(std::move(entry));
  return true;
}

bool SelectionSet::remove(const TableRecord& table, std::vector<RowId> rows) {
  const std::size_t index = indexOf(table);
  if (index == entries_.size()) return true;
  RowIdList& list = entries_[index].rows.handle();
  if (!(rows.size() == 1 ? rows_Remove(list, rows.front()) : rows_RemoveAll(list, std::move(rows)))) return false;
  // No bounds means that the list has become empty.
  if (!rows_GetBounds(list)) removeTable(table);
  return true;
}

void SelectionSet::removeTable(const TableRecord& table) {
  std::erase_if(entries_, [&](const Entry& entry) { return entry.table.get() == &table; });
}

void SelectionSet::removeMembersOf(const TableRecord& seamless) {
  std::erase_if(entries_, [&](const Entry& entry) { return entry.seamless.get() == &seamless; });
}

}  // namespace zeph
