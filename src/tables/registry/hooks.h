// How the kinds of table that are served elsewhere plug in. Their rows and objects come through dat_RegisterStorage and
// mapf_RegisterRemoteStorage. Any hook may be null.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace zeph {

class MapObject;
struct TableDescriptor;
struct TableRecord;

struct TableHooks {
  // Sets `drilldown` of a registered table, whose `drillRecord` is filled in. The table stays open after a failure.
  bool (*loadComponentMaps)(TableRecord& table) = nullptr;
  // Fills a drilldown table with the level that its metadata names to be shown first, when a layer is made for it.
  bool (*loadInitialLevel)(TableRecord& table) = nullptr;

  // Puts a storage, prepared from `serverOptions` and `metadata`, into `dataFile.storage`, which is opened next.
  bool (*loadConnectInfo)(TableDescriptor& descriptor) = nullptr;
  // Brings `serverOptions` and `metadata` into the form in which they are about to be written, without passwords.
  void (*storeConnectInfo)(TableDescriptor& descriptor) = nullptr;

  // A server takes a row's values, which are those of the columns, and its object in one statement. These also keep the
  // object cache in step. `unchanged` has a flag for each column.
  std::optional<std::int32_t> (*addServerRow)(TableDescriptor& descriptor, const MapObject& object) = nullptr;
  bool (*modifyServerRow)(TableDescriptor& descriptor, std::int32_t row, const std::vector<bool>& unchanged,
                          const MapObject& object) = nullptr;
  bool (*deleteServerRow)(TableDescriptor& descriptor, std::int32_t row) = nullptr;
};

TableHooks& tab_Hooks();

}  // namespace zeph
