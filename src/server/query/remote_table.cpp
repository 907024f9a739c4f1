/*
 * Finds out what the server knows of a remote table, namely its catalogue row, columns and key,
 * and derives from these what may be edited. rtab_SetTableName comes first, since the others work
 * with the name and the row that it stores. It also drops the dialect and key columns of the
 * previous name. The key is asked for on first need and then kept in the table.
 */
#include "server/query/remote_table.h"

#include <algorithm>

#include "messages/server.h"
#include "server/driver/results.h"

namespace zeph {
namespace {

// Needs a table whose name has been parsed. The alias goes in without its quotes.
ZephSrvTableName nameBlock(const RemoteTable& table) {
  ZephSrvTableName block{};
  str_CopyN(block.qualifier, table.name->qualifier);
  str_CopyN(block.owner, table.name->owner);
  str_CopyN(block.table, table.name->table);
  str_CopyN(block.alias, sql_Unquote(table.connection, table.name->alias));
  str_CopyN(block.text, rtab_QualifiedTableName(table.connection, *table.name));
  return block;
}

bool isGeometryColumn(const MapCatalogRow& row, std::string_view name) {
  return str_EqualNoCase(name, row.spatialColumn) || str_EqualNoCase(name, row.xColumn) ||
         str_EqualNoCase(name, row.yColumn);
}

ZephSrvColumnInfo objectColumn() {
  ZephSrvColumnInfo column{.type = static_cast<std::uint8_t>(ValueKind::Object)};
  str_CopyN(column.name, str_Upper(res_GetString(msg::SqlObject)));
  return column;
}

// An empty list is an answer too, and unlike nullopt it is not asked for again by
// rtab_LoadTableInfo.
std::optional<std::vector<std::string>> askKeyColumns(SrvConnection& connection, const TableName& name) {
  std::array<ZephSrvColumnInfo, ZEPH_SRV_MAX_KEY_COLUMNS> columns{};
  ZephSrvTableInfo info{.columns = columns.data()};
  const bool answered = connection.entries->SrvTableInfo(&connection, name.qualifier.c_str(), name.owner.c_str(),
                                                         name.table.c_str(), columns.data(), &info);
  // The count comes from the driver, so it is checked before it is used to index the fixed array.
  if (!answered || info.count < 0 || info.count > ZEPH_SRV_MAX_KEY_COLUMNS) return std::nullopt;
  std::vector<std::string> names;
  for (int i = 0; i < info.count; ++i) names.emplace_back(str_FieldText(columns[i].name));
  return names;
}

// Needs a table with a catalogue row, which is dereferenced unchecked. `firstColumn` is the first
// of the geometry columns, and a single one that cannot be edited rules out the whole geometry.
bool rtab_GeometryEditable(const RemoteTable& table, SrvStatement& statement, int firstColumn) {
  const MapCatalogRow& row = *table.catalogRow();
  if (row.type == SpatialType::Sqs && !table.connection.sqsVersion3) return false;
  for (int i = 0; i < table.geometryColumns; ++i) {
    if (!srv_ColumnEditable(statement, firstColumn + i, row.spatialColumn)) return false;
  }
  return true;
}

}  // namespace

bool rtab_SetTableName(RemoteTable& table, std::string_view item) {
  table.dialect.reset();
  table.keyColumns.reset();
  table.name = rtab_ParseTableName(table.connection, item);
  if (!table.name) return false;

  CatalogueEntry& catalogue = *table.catalogue;
  // Marked as asked before the answer is known, so a lookup that finds no row is not repeated for
  // this entry. Having no row is no failure; the table just gets no dialect.
  if (!std::exchange(catalogue.asked, true)) catalogue.row = sql_ReadCatalogRow(table.connection, *table.name);
  if (catalogue.row) table.dialect = sql_MakeDialect(table.connection, *catalogue.row, *table.name);
  return true;
}

void rtab_LoadServerCoordSys(const RemoteTable& table) {
  if (const MapCatalogRow* row = table.catalogRow()) sql_SetServerCoordSys(table.connection, *row);
}

std::optional<std::vector<ZephSrvColumnInfo>> rtab_ListColumns(const RemoteTable& table) {
  SrvConnection& connection = table.connection;
  const MapCatalogRow* const row = table.catalogRow();
  ZephSrvTableName block = nameBlock(table);
  ZephSrvColumnIterator iterator{.spatial = row != nullptr};
  ZephSrvColumnInfo column{};
  const auto step = [&](std::int16_t which) {
    // The error number is cleared before each call, since a step returns zero both at the end and
    // on failure, and only this number tells them apart.
    connection.error.number = 0;
    column = {};
    return connection.entries->SrvIterateColumns(&connection, which, &block, &iterator, &column) != 0;
  };

  // An iteration that failed to begin is not ended, as the guard below does not exist yet.
  if (!step(ZEPH_SRV_ITERATE_BEGIN) && connection.error.number != 0) return srv_Fail(connection);
  // Ends the iteration on every way out from here. It runs after the return value is made, so
  // srv_Fail still sees the error that this last step clears.
  const ScopeExit end([&] { step(ZEPH_SRV_ITERATE_END); });
  std::vector<ZephSrvColumnInfo> columns;
  while (step(ZEPH_SRV_ITERATE_NEXT)) {
    if (!row || !isGeometryColumn(*row, str_FieldText(column.name))) columns.push_back(column);
  }
  if (connection.error.number != 0) return srv_Fail(connection);
  // Stands in for the geometry columns that the loop left out.
  if (row) columns.push_back(objectColumn());
  return columns;
}

// A failed answer leaves `keyColumns` unset, so the next call asks again. A table with aggregates
// loads its key but still gives false.
bool rtab_LoadTableInfo(RemoteTable& table) {
  if (table.name && !table.keyColumns) table.keyColumns = askKeyColumns(table.connection, *table.name);
  return table.keyColumns && !table.aggregates;
}

std::optional<int> rtab_FindKeyColumn(RemoteTable& table, SrvStatement& statement) {
  // The result is dropped because it is also false for aggregates; only the key columns matter
  // here.
  rtab_LoadTableInfo(table);
  if (!table.keyColumns || table.keyColumns->size() != 1) return std::nullopt;
  const int count = srv_NumColumns(statement).value_or(0);
  for (int column = 1; column <= count; ++column) {
    const auto name = srv_ColumnName(statement, column);
    if (!name || !sql_IdentEqual(table.connection, *name, table.keyColumns->front())) continue;
    const auto type = srv_ColumnType(statement, column);
    // The key column has been found but is no integer, so looking further would be pointless.
    if (type != ZEPH_SRV_INTEGER && type != ZEPH_SRV_SMALL_INTEGER) break;
    return column;
  }
  return std::nullopt;
}

std::optional<RemoteColumns> rtab_DescribeColumns(RemoteTable& table, SrvStatement& statement) {
  const auto total = srv_NumColumns(statement);
  if (!total) return std::nullopt;
  // The geometry columns come last in the result. Of 7 columns with 3 for geometry, the first 4
  // are described, and the geometry starts at column 5, which is `count + 1` below.
  const int count = *total - table.geometryColumns;
  auto columns = srv_DescribeResult(statement, count, 0);
  if (!columns) return std::nullopt;

  bool anyEditable = false;
  for (int i = 0; i < count; ++i) {
    (*columns)[i].readOnly = !srv_ColumnEditable(statement, i + 1);
    anyEditable |= !(*columns)[i].readOnly;
  }
  const bool keyed = rtab_LoadTableInfo(table);
  // The order matters: rtab_GeometryEditable needs the catalogue row, so it is reached only for a
  // table with geometry.
  const bool geometryEditable = keyed && table.hasGeometry() && rtab_GeometryEditable(table, statement, count + 1);
  return RemoteColumns{std::move(*columns), keyed && (anyEditable || geometryEditable), geometryEditable};
}

}  // namespace zeph
