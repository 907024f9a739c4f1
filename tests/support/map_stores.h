// Map stores on disk for tests, benchmarks and fuzz targets.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "frame/files/file_handle.h"
#include "support/temp_folder.h"
#include "tables/map_store/object_iterator.h"

namespace zeph::test {

// A store over "table.MAP" and "table.ID" in a folder of its own.
struct StoreOnDisk {
  static constexpr const char* kMap = "table.MAP";
  static constexpr const char* kId = "table.ID";

  StoreOnDisk();

  [[nodiscard]] bool create(const CoordSys& coordSys = csys_InitDefaultLonLat());
  [[nodiscard]] bool reopen();
  [[nodiscard]] bool openBytes(std::string_view map, std::string_view id);

  TempFolder folder;
  File definition;
  MapStoreSetup setup;
  MapStore store;
};

// Every field that a map file keeps, as text, so that objects can be compared and their difference read.
std::string describe(const MapObject& object);

// The descriptions of the objects in an area, by row. Nothing when the walk fails or meets a row twice.
using ObjectsByRow = std::map<std::int32_t, std::string>;
std::optional<ObjectsByRow> walkStore(MapStore& store, const std::optional<Rect32>& area = std::nullopt);

// The same by fetching the rows from 1 to `rows`.
ObjectsByRow fetchRows(MapStore& store, std::int32_t rows);

}  // namespace zeph::test
