/*
 * Counts one reference to a table for each hold that has one: opening takes it, moving hands it on
 * and the destructor gives it back.
 */
#include "geodata/table_hold.h"

#include <utility>

#include "frame/files/table_search.h"
#include "tables/lifecycle/open.h"

namespace zeph {

TableHold::TableHold(TableRecord& table) : table_(table) { ++table.refCount; }

TableHold::TableHold(TableHold&& other) noexcept : table_(std::exchange(other.table_, {})) {}

TableHold& TableHold::operator=(TableHold other) noexcept {
  // The previous table ends up in the parameter and is released when that goes out of scope.
  std::swap(table_, other.table_);
  return *this;
}

TableHold::~TableHold() {
  if (table_) tab_Release(*table_, Release::Reference);
}

TableHold TableHold::open(std::string_view path, Listing listing) {
  // A table already open is shared as it is, and `listing` has no effect on it.
  if (const TableRef table = tab_FindOpenDefinition(path)) return TableHold(*table);
  TableHold hold;
  hold.table_ = tab_OpenTable(path, {.hidden = listing == Listing::Hidden, .reference = true});
  return hold;
}

std::string geo_LocateTable(std::string_view name) { return path_FindTable(name).value_or(std::string(name)); }

}  // namespace zeph
