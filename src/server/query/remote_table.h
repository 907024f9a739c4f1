// What is known about one query on a server: its table, that table's geometry and key, and the SQL to send.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "server/dialects/dialect.h"
#include "tables/data/column_def.h"

namespace zeph {

// The answer of the map catalogue, which is asked once for all the queries of a remote table.
struct CatalogueEntry {
  bool asked = false;
  std::optional<MapCatalogRow> row;
};

struct RemoteTable {
  explicit RemoteTable(SrvConnection& on, std::shared_ptr<CatalogueEntry> entry = std::make_shared<CatalogueEntry>())
      : connection(on), catalogue(std::move(entry)) {}

  // Null when the table is not in the catalogue.
  const MapCatalogRow* catalogRow() const { return catalogue->row ? &*catalogue->row : nullptr; }
  bool hasGeometry() const { return geometryColumns > 0; }

  SrvConnection& connection;
  std::shared_ptr<CatalogueEntry> catalogue;

  std::optional<TableName> name;                       // Nothing for a query that is sent as it stands.
  std::unique_ptr<Dialect> dialect;                    // Null unless the catalogue gives a spatial type that has one.
  std::optional<std::vector<std::string>> keyColumns;  // Those that identify a row, once the driver has named them.

  std::string sql;
  std::vector<std::size_t> markers;  // Where `sql` has a "?" in place of a search condition.
  std::vector<std::string> items;    // The select list of `sql`.
  int geometryColumns = 0;           // At the end of the result.
  bool aggregates = false;
};

// Parses an item of a FROM clause, forgets all about an earlier one, and looks the table up in the catalogue. Fails,
// without a message, when the name is too long.
[[nodiscard]] bool rtab_SetTableName(RemoteTable& table, std::string_view item);

void rtab_LoadServerCoordSys(const RemoteTable& table);

// The columns of the named table. Of one in the catalogue the geometry columns are left out, and the object comes last.
[[nodiscard]] std::optional<std::vector<ZephSrvColumnInfo>> rtab_ListColumns(const RemoteTable& table);

// Sets `keyColumns` unless it is set. True when the query's rows are rows of a table, and their key is known.
bool rtab_LoadTableInfo(RemoteTable& table);

// The column of the result, from 1, that is the table's whole key and an integer.
std::optional<int> rtab_FindKeyColumn(RemoteTable& table, SrvStatement& statement);

struct RemoteColumns {
  std::vector<ColumnDef> columns;
  bool tableEditable = false;
  bool geometryEditable = false;
};

[[nodiscard]] std::optional<RemoteColumns> rtab_DescribeColumns(RemoteTable& table, SrvStatement& statement);

}  // namespace zeph
