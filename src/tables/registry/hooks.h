// How the kinds of table that are served elsewhere plug in. Their rows and objects come through dat_RegisterStorage and
// mapf_RegisterRemoteStorage. Any hook may be null.
#pragma once

namespace zeph {

struct TableDescriptor;
struct TableRecord;

struct TableHooks {
  // Sets `drilldown` of a registered table, whose `drillRecord` is filled in. The table stays open after a failure.
  bool (*loadComponentMaps)(TableRecord& table) = nullptr;

  // Puts a storage, prepared from `serverOptions` and `metadata`, into `dataFile.storage`, which is opened next.
  bool (*loadConnectInfo)(TableDescriptor& descriptor) = nullptr;
  // Brings `serverOptions` and `metadata` into the form in which they are about to be written, without passwords.
  void (*storeConnectInfo)(TableDescriptor& descriptor) = nullptr;
};

TableHooks& tab_Hooks();

}  // namespace zeph
