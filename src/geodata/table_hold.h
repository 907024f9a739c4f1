#pragma once

#include <string>
#include <string_view>

#include "tables/registry/table_ref.h"

namespace zeph {

// Keeps a table open, whoever else lets go of it. The last holder closes it.
class TableHold {
 public:
  enum class Listing { Visible, Hidden };

  TableHold() = default;
  explicit TableHold(TableRecord& table);
  TableHold(TableHold&& other) noexcept;
  TableHold& operator=(TableHold other) noexcept;
  ~TableHold();

  // The table of a definition file, which is opened if need be. Empty on failure.
  static TableHold open(std::string_view path, Listing listing);

  // False also once the table has been closed by force.
  explicit operator bool() const { return static_cast<bool>(table_); }
  TableRecord* get() const { return table_.get(); }
  TableRecord& operator*() const { return *table_; }
  TableRecord* operator->() const { return &*table_; }

 private:
  TableRef table_;
};

// The file along the search path or, so that opening it can say what is missing, the name itself.
std::string geo_LocateTable(std::string_view name);

}  // namespace zeph
