/*
 * Opens, creates, saves and describes tables for the host, which names an open table by its alias.
 * The table info calls find the table through `findTable` and then fill or read a host record,
 * where a mask says which fields count. `CVGetTableInfo` may hang a column list on that record,
 * and the host gives it back with `CVFreeTableInfo`.
 */
#include "zeph/tables.h"

#include <cstring>

#include "api/arguments.h"
#include "api/guard.h"
#include "display/map/map_bounds.h"
#include "frame/files/path.h"
#include "frame/files/table_search.h"
#include "frame/memory.h"
#include "messages/features.h"
#include "tables/host/host_tables.h"
#include "tables/host/table_info.h"
#include "tables/registry/registry.h"

using namespace zeph;

// Keeps the host's alias size in step with the longest table name plus its terminator. Changing
// one constant alone stops the build.
static_assert(ZEPH_ALIAS_SIZE == kMaxTableName + 1);

namespace {

ZephBool openTable(const char* path, TableVisibility visibility, char* alias, int16_t aliasSize) {
  return guarded(DefaultErrorStore, [&] {
    if (!given(path, "path")) return false;
    const TableRef table = api_OpenTable(path, visibility);
    // The host needs this name for its later calls. When the open fails, `alias` is not written.
    if (table) copyToHost(table->name, alias, aliasSize);
    return static_cast<bool>(table);
  });
}

bool setColumnList(TableInfo& info, const std::vector<TableColumnInfo>& columns) {
  info.list = static_cast<TableColumnInfo*>(mem_New(columns.size() * sizeof(TableColumnInfo)));
  // A failed allocation sets the count to 0, so `copy_n` below copies nothing and does not write
  // through the null pointer.
  info.listCount = info.list ? static_cast<uint16_t>(columns.size()) : 0;
  std::copy_n(columns.begin(), info.listCount, info.list);
  return info.list != nullptr;
}

TableRef findTable(const char* alias) { return given(alias, "alias") ? tab_FindByName(alias) : TableRef(); }

}  // namespace

ZephBool CVOpenTable(const char* path, char* alias, int16_t aliasSize) {
  return openTable(path, TableVisibility::Visible, alias, aliasSize);
}

ZephBool CVOpenTableHidden(const char* path, char* alias, int16_t aliasSize) {
  return openTable(path, TableVisibility::Hidden, alias, aliasSize);
}

ZephBool CVCreateTable(const char* path, uint8_t nameWidth, const char* description, const ZephCoordSys* coordSys) {
  return guarded(
      [&] { return given(path, "path") && api_CreateTable(path, nameWidth, textOrEmpty(description), coordSys); });
}

ZephBool CVCloseTable(const char* alias) {
  return guarded(DefaultErrorStore, [&] { return given(alias, "alias") && api_CloseTable(alias); });
}

ZephBool CVDeleteTable(const char* alias) {
  return guarded(DefaultErrorStore, [&] { return given(alias, "alias") && api_DeleteTable(alias); });
}

ZephBool CVSaveTableAs(const char* alias, const char* path) {
  return guarded(DefaultErrorStore,
                 [&] { return given(alias, "alias") && given(path, "path") && api_SaveTableAs(alias, path); });
}

ZephBool CVSetSearchPaths(const char* directories) {
  return guarded([&] {
    path_SetSearchPath(textOrEmpty(directories));
    return true;
  });
}

int16_t CVMakePathAbsolute(char* path) {
  return guarded([&]() -> int16_t {
    if (!given(path, "path")) return 0;
    const std::string absolute = path_MakeAbsolute(path);
    // The result goes back into the host's own buffer, which must hold kMaxHostPath characters and
    // a terminator, however short the path passed in.
    if (!given(absolute.size() <= kMaxHostPath, "path")) return 0;
    std::memcpy(path, absolute.c_str(), absolute.size() + 1);
    // The terminator is counted, so a path of 20 characters gives 21, and 0 is left to mean
    // failure.
    return static_cast<int16_t>(absolute.size() + 1);
  });
}

ZephBool CVGetTableInfo(const char* alias, uint32_t mask, ZephTableInfo* info) {
  return guarded(DefaultErrorStore, [&]() -> bool {
    if (!given(info, "record")) return false;
    // Emptied before the table is looked up, so that a failure there leaves no stray pointer for
    // `CVFreeTableInfo`.
    info->list = nullptr;
    const TableRef table = findTable(alias);
    if (!table) return fail(msg::TableNotUsable, textOrEmpty(alias));

    api_FillTableInfo(*table, mask, *info);
    if (mask & (ZEPH_TABLE_INFO_COLUMNS | ZEPH_TABLE_INFO_STORED_COLUMNS)) {
      // The record has room for one list. When both bits are set, it gets the result of
      // `api_FillTableColumnInfo`.
      const bool own = (mask & ZEPH_TABLE_INFO_COLUMNS) != 0;
      const bool listed =
          setColumnList(*info, own ? api_FillTableColumnInfo(*table) : api_FillStoredColumnInfo(*table));
      if (mask & ZEPH_TABLE_INFO_STORED_COLUMNS) info->storedColumnsListed = listed;
    }
    // A column list that could not be allocated does not fail the call. The host sees it as a null
    // `list` with a count of 0.
    return true;
  });
}

ZephBool CVSetTableInfo(const char* alias, uint32_t mask, const ZephTableInfo* info) {
  return guarded(DefaultErrorStore, [&] {
    const TableRef table = findTable(alias);
    if (!table || !given(info, "record")) return false;

    if (mask & ZEPH_TABLE_INFO_READ_ONLY) table->readOnly = info->readOnly ? ReadOnly::Marked : ReadOnly::No;
    TableDescriptor* base = tab_GetMainDescriptor(*table);
    // A table without a main descriptor has nowhere to put a description, and the call still
    // succeeds.
    if (base && (mask & ZEPH_TABLE_INFO_DESCRIPTION)) {
      base->description = str_Truncate(str_FieldText(info->description), sizeof info->description - 1);
    }
    return true;
  });
}

void CVFreeTableInfo(ZephTableInfo* info) {
  guarded([&] {
    if (!info) return;
    // The field is emptied before the free, so the record keeps no pointer to freed memory and a
    // second call cannot free the same list again.
    MemHandle list = std::exchange(info->list, nullptr);
    mem_Free(list);
  });
}

ZephBool CVSaveTableMetadata(const char* alias, const ZephTableInfo* info) {
  return guarded(DefaultErrorStore, [&] {
    const TableRef table = findTable(alias);
    // A null list stands for no columns, whatever `listCount` says.
    return table && given(info, "record") &&
           api_SaveTableMetadata(*table, {info->list, info->list ? std::size_t{info->listCount} : 0});
  });
}

ZephBool CVGetTableProjectionInfo(const char* alias, ZephCSysParms* parms) {
  return guarded(DefaultErrorStore, [&] {
    const TableRef table = findTable(alias);
    const CoordSys* system = table ? tab_GetCoordSys(*table) : nullptr;
    if (!system || !given(parms, "record")) return false;
    *parms = csys_Describe(*system);
    return true;
  });
}
