#pragma once

#include <optional>
#include <string_view>

#include "csys/coord_sys.h"
#include "tables/registry/table_descriptor.h"
#include "tables/search/index_search.h"

namespace zeph {

// Gives a table the index of its column "GEONAME", if it has none yet, and starts a search in it.
std::optional<SearchState> lookup_BeginGeonameSearch(TableRecord& table);

// Edits a table that has one point for each key in that column.
//
//   PointTableEdit edit(table);
//   return edit && edit.add("Ayr", position) && edit.end();
class PointTableEdit {
 public:
  explicit PointTableEdit(TableRecord& table);

  explicit operator bool() const { return static_cast<bool>(indexUse_); }
  const CoordSys& coordSys() const { return mapf_GetCoordSys(base_->mapStore); }

  // Deletes every row.
  [[nodiscard]] bool clear();

  // The row of the key, which is added unless the table has it. The position is in native coordinates.
  [[nodiscard]] std::optional<RowId> add(std::string_view key, PointD position);

  // Says whether everything was written.
  [[nodiscard]] bool end();

 private:
  std::shared_ptr<TableDescriptor> base_;
  std::size_t nameColumn_ = 0;
  std::optional<SearchState> search_;
  TableLock lock_;
  MapStoreAccess objects_;
  IndexUse indexUse_;
};

}  // namespace zeph
