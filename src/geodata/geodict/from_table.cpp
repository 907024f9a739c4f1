// Making the geotable of a table that the geodictionary does not know yet.
#include "frame/errors.h"
#include "geodata/geodict/geodict.h"
#include "geodata/table_hold.h"
#include "messages/features.h"
#include "tables/host/host_tables.h"
#include "tables/host/table_info.h"
#include "tables/lifecycle/open.h"

namespace zeph {
namespace {

// Fills the record from the open table, but keeps the path as the caller wrote it.
GeoTableInfo describe(const TableRecord& table, std::string_view path) {
  TableInfo facts{};
  api_FillTableInfo(table, ZEPH_TABLE_INFO_DESCRIPTION | ZEPH_TABLE_INFO_OBJECT_CLASS, facts);
  const std::string_view description = str_FieldText(facts.description);

  GeoTableInfo info{};
  str_CopyN(info.tablePath, path);
  str_CopyN(info.description, description.empty() ? table.name : description);
  str_CopyN(info.tableName, table.name);
  info.objectKind = facts.objectClass;
  info.drilldown = tab_GetMainDescriptor(table)->writeMode;

  for (const TableColumnInfo& column : api_FillStoredColumnInfo(table)) {
    if (!column.searched) continue;
    // Each searched column goes into one of the two key sets. There is a single refining file and
    // a single search format for all of them, so the last column that sets one decides.
    GeoKeySet& keys = column.unrefined ? info.keys : info.refinedKeys;
    geotable_AddKey(keys, column.index, column.width, static_cast<ValueKind>(column.type));
    if (!column.unrefined) str_CopyN(info.refiningFile, str_FieldText(column.refiningFile));
    str_CopyN(info.searchFormat, str_FieldText(column.searchFormat));
  }
  return info;
}

// Opens the table and closes it again when it has no object table. A failed open returns the empty
// reference without a further message.
TableRef openMappable(std::string_view path) {
  TableRef table = api_OpenTable(path);
  if (!table || table->objectTable != 0) return table;
  // Copied because the name is still needed for the message after the table is closed.
  const std::string alias = table->name;
  api_CloseTable(alias);
  err_Push(Severity::Error, msg::TableNotUsable, alias);
  return {};
}

}  // namespace

const GeoTable* geodict_FindOrAddGeoTable(GeoDict& geodict, std::string_view table, std::string& openedAlias) {
  if (table.empty() || table.size() > kMaxGeoText) return nullptr;
  if (const GeoTable* known = geodict_FindGeoTable(geodict, table)) return known;

  const std::string path = geo_LocateTable(table);
  // A table that is already open is used as it is, and `openedAlias` stays untouched.
  TableRef record = tab_FindOpenDefinition(path);
  if (!record) {
    record = openMappable(path);
    if (!record) return nullptr;
    openedAlias = record->name;
  }
  const auto geotable = std::make_shared<GeoTable>();
  // Stored under the caller's text rather than the located path, so the next lookup with the same
  // text finds this entry.
  geotable->info = describe(*record, table);
  geodict_AddGeoTable(geodict, geotable, true);
  // The geodictionary now shares ownership, so the pointer stays good after this function returns,
  // until the entry is removed.
  return geotable.get();
}

}  // namespace zeph
