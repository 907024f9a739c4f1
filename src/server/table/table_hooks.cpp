#include "server/table/table_hooks.h"

#include "messages/server.h"
#include "server/driver/connect_string.h"
#include "server/table/edits.h"
#include "server/table/remote_objects.h"
#include "tables/memory/mem_table.h"
#include "tables/registry/hooks.h"
#include "tables/registry/table_descriptor.h"

namespace zeph {
namespace {

constexpr std::string_view kCacheKey = "\\CACHE";
constexpr std::string_view kCacheOff = "OFF";

class RemoteRows final : public RowStorage {
 public:
  bool open(DataFile& data, std::vector<ColumnDef>& columns) override {
    auto described = rtab_OpenTable(*state);
    if (!described) return false;
    columns = std::move(*described);
    data.recordCount = 0;  // Not known.
    return true;
  }

  bool read(DataFile& /*data*/, ColumnSpan columns, RowId row) override {
    return rtab_FetchByKey(*state, row, columns, nullptr);
  }
  std::optional<RowId> append(DataFile& /*data*/, ConstColumnSpan columns) override {
    return rtab_AddRecord(*state, columns, nullptr);
  }
  bool write(DataFile& /*data*/, ConstColumnSpan columns, RowId row) override {
    return rtab_ModifyRecord(*state, row, columns, nullptr);
  }
  bool erase(DataFile& /*data*/, RowId row) override { return rtab_DeleteRecord(*state, row); }

  bool rewind(DataFile& /*data*/) override { return rtab_RestartCursor(*state); }
  std::optional<RowId> next(DataFile& /*data*/) override { return rtab_FetchNextRecord(*state); }

  bool hasObjects() const override { return state->table && state->table->hasGeometry(); }

  // Shared with the map store and its walks, which may end later.
  const std::shared_ptr<RemoteDataState> state = std::make_shared<RemoteDataState>();
};

const std::shared_ptr<RemoteDataState>& stateOf(const TableDescriptor& table) {
  return static_cast<const RemoteRows&>(*table.dataFile.storage).state;
}

// ---- The definition. Its metadata holds over its type clause.

bool rtab_LoadConnectInfo(TableDescriptor& table) {
  auto rows = std::make_unique<RemoteRows>();
  RemoteDataState& state = *rows->state;
  const ServerTableOptions& options = table.serverOptions;
  state.query = meta_GetValue(table.metadata, res_GetString(msg::ServerQueryKey)).value_or(options.table);
  state.connectString =
      meta_GetValue(table.metadata, res_GetString(msg::ServerConnectKey)).value_or(options.connection);
  state.cacheOn = options.cache && !str_EqualNoCase(meta_GetValue(table.metadata, kCacheKey).value_or(""), kCacheOff);
  table.dataFile.storage = std::move(rows);
  return true;
}

// Gives what is left for the type clause: a text that metadata cannot hold.
std::string storeText(KeyTree& metadata, Message key, const std::string& text) {
  const bool oneLine = text.find_first_of("\r\n") == kNotFound;
  if (oneLine && meta_SetLongValue(metadata, res_GetString(key), text)) return {};
  meta_DeleteKey(metadata, res_GetString(key));
  return text;
}

void rtab_WriteDefinition(TableDescriptor& table) {
  if (!table.dataFile.storage) rtab_LoadConnectInfo(table);
  RemoteDataState& state = *stateOf(table);
  state.connectString = rtab_StripConnectOptions(state.connectString);
  table.serverOptions = {.table = storeText(table.metadata, msg::ServerQueryKey, state.query),
                         .connection = storeText(table.metadata, msg::ServerConnectKey, state.connectString)};
  state.cacheOn ? meta_DeleteKey(table.metadata, kCacheKey) : meta_SetValue(table.metadata, kCacheKey, kCacheOff);

  // Without this key, having metadata would make the table read-only the next time it is opened.
  if (!table.clauses.readOnly && !meta_FindKey(table.metadata, kIsReadOnlyKey)) {
    meta_SetValue(table.metadata, kIsReadOnlyKey, "FALSE");
  }
}

// ---- Edits of rows along with their objects

// Ends the running walks, and gives the cache if there is one to keep in step.
MemTable* noteEdit(TableDescriptor& table) {
  ++table.dataFile.changeCount;
  ++table.mapStore.changeCounter;
  table.mapStore.header.changed = true;
  MemTable* const cache = mapf_GetCachedRows(table.mapStore);
  if (!cache) mapf_InvalidateCache(table.mapStore);  // It may be half loaded.
  return cache;
}

// The row is read back: the server has the last word on its values, and the catalogue on its style.
void api_CacheStoreRow(TableDescriptor& table, RowId row) {
  MemTable* const cache = noteEdit(table);
  if (!cache) return;
  MapObject object;
  const auto store = cache->findRow(row) ? mtab_WriteRow : mtab_AppendRow;
  if (rtab_FetchByKey(*stateOf(table), row, table.columnDefs, &object) && object.kind() != ObjType::None &&
      store(*cache, row, table.columnDefs)) {
    mtab_ModifyObject(*cache, object, row);
  } else {
    mapf_InvalidateCache(table.mapStore);
  }
}

std::optional<RowId> addRow(TableDescriptor& table, const MapObject& object) {
  const auto row = rtab_AddRecord(*stateOf(table), table.columnDefs, &object);
  if (row) api_CacheStoreRow(table, *row);
  return row;
}

bool modifyRow(TableDescriptor& table, RowId row, const std::vector<bool>& unchanged, const MapObject& object) {
  if (!rtab_ModifyRecord(*stateOf(table), row, table.columnDefs, &object, unchanged)) return false;
  api_CacheStoreRow(table, row);
  return true;
}

bool deleteRow(TableDescriptor& table, RowId row) {
  if (!rtab_DeleteRecord(*stateOf(table), row)) return false;
  MemTable* const cache = noteEdit(table);
  if (const auto cached = cache ? cache->findRow(row) : std::nullopt) cache->eraseRow(*cached);
  return true;
}

}  // namespace

void rtab_RegisterWithTables() {
  TableHooks& hooks = tab_Hooks();
  hooks.loadConnectInfo = rtab_LoadConnectInfo;
  hooks.storeConnectInfo = rtab_WriteDefinition;
  hooks.addServerRow = addRow;
  hooks.modifyServerRow = modifyRow;
  hooks.deleteServerRow = deleteRow;
  mapf_RegisterRemoteStorage([](TableDescriptor& table, MapStoreHeader& header) {
    return rtab_InitMapStore(stateOf(table), table.columnDefs, header);
  });
}

}  // namespace zeph
