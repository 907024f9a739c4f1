// A host's own rows, served to a map through the data-source callbacks.
//
//   HostData data(map, {{"Ayr", "12"}, {"Wick", std::nullopt}});  // Columns have the ids 1, 2...
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "zeph/binding.h"

namespace zeph::test {

// A value that is not there is skipped. Numbers are given as texts.
using HostRecord = std::vector<std::optional<std::string>>;

// One exists at a time. By key it finds the first row whose first column is the key and, if a refine key is given,
// whose second is that.
struct HostData {
  HostData(ZephMap map, std::vector<HostRecord> records);
  HostData(const HostData&) = delete;
  HostData& operator=(const HostData&) = delete;

  std::vector<HostRecord> rows;
  std::optional<std::int32_t> failingRow;
  std::function<std::int32_t(ZephGeoMatcher matcher, char* key, char* refineKey)> unmatched;
};

struct FreeGeoTable {
  void operator()(ZephGeoTable geotable) const { CVgeotable_Free(geotable); }
};
using OwnedGeoTable = std::unique_ptr<ZephGeoTableOpaque, FreeGeoTable>;

// Indexes columns of a closed table, counting from 0, in the order given. Returns the path.
std::string indexColumns(const std::string& path, const std::vector<std::size_t>& columns);

// The geotable that the library makes of a table, which stays open as the host's.
OwnedGeoTable openGeoTable(const std::string& path);

void changeInfo(ZephGeoTable geotable, const std::function<void(ZephGeoTableInfo&)>& change);

}  // namespace zeph::test
