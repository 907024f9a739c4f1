/*
 * Rewrites a select list in place, in steps that run one after the other: a lone star becomes
 * column names, missing key columns are appended, and the item for the object gives way to the
 * dialect's items at the end. The last step also records in the RemoteTable how many geometry
 * columns the result ends with. The table must have been looked up before, since the steps read
 * its name, catalogue row, dialect and key columns.
 */
#include "server/query/select_items.h"

#include <algorithm>

#include "messages/server.h"
#include "server/query/remote_table.h"
#include "server/sql/tokens.h"

namespace zeph {
namespace {

// In capitals, because a function's name is put in capitals before it is compared.
constexpr std::string_view kAggregates[] = {"AVG", "COUNT", "GUB", "LUB", "MAX", "MIN", "SUM", "STDEV", "VARIANCE"};
// The dot goes inside the quotes: a column G gives the one identifier "G.georesult".
constexpr std::string_view kGeocodeFields[] = {".georesult", ".match.address", ".match.city", ".match.st",
                                               ".match.zip"};

// Each part quoted, and followed by a dot.
std::string quotedPrefix(const SrvConnection& connection, std::string_view prefix) {
  std::string text;
  for (const std::string_view part : sql_Tokens(prefix, ".", Parentheses::Ignored)) {
    // Folded before it is quoted, since a server does not fold a quoted name: where bare names
    // become capitals, the prefix s.t turns into "S"."T" and a dot.
    text += sql_Quote(connection, sql_NameOf(connection, part)) + ".";
  }
  return text;
}

// Reads the catalogue row without a test, so the caller must have made sure of one.
bool namesObject(const RemoteTable& table, std::string_view item) {
  const std::string_view column = sql_ParseItem(item).column;
  const std::string& spatialColumn = table.catalogRow()->spatialColumn;
  return sql_IsObjectKeyword(table, column) ||
         (!spatialColumn.empty() && sql_IdentEqual(table.connection, column, spatialColumn));
}

}  // namespace

bool rtab_ExpandStar(const RemoteTable& table, SelectItems& items) {
  // A star beside other items, as in "a, *", is left to the server.
  if (items.size() != 1 || sql_ParseItem(items[0]).column != "*") return true;
  const auto columns = rtab_ListColumns(table);
  if (!columns) return false;

  // Copied before the list is cleared, because sql_ParseItem gives views into its first item.
  const std::string prefix = quotedPrefix(table.connection, sql_ParseItem(items[0]).prefix);
  items.clear();
  for (const ZephSrvColumnInfo& column : *columns) {
    const auto add = [&](std::string_view field) {
      items.push_back(prefix + sql_Quote(table.connection, std::string(str_FieldText(column.name)).append(field)));
    };
    switch (column.userType) {
      case 0: add({}); break;
      case ZEPH_SRV_USER_GEOCODED:
      case ZEPH_SRV_USER_GEOCODED_2: std::for_each(std::begin(kGeocodeFields), std::end(kGeocodeFields), add); break;
      case ZEPH_SRV_USER_HIDDEN: break;
      // The list is then half filled, so the caller has to give up the query.
      default: return false;
    }
  }
  return true;
}

// What stands before an item's first parenthesis must be one of the names: "Sum (x)" counts, "1 +
// SUM(x)" does not.
bool rtab_DetectAggregates(const SelectItems& items) {
  return std::any_of(items.begin(), items.end(), [](const std::string& item) {
    const std::string name = str_Upper(sql_CalledFunction(item));
    return std::find(std::begin(kAggregates), std::end(kAggregates), name) != std::end(kAggregates);
  });
}

void rtab_AddKeyItems(const RemoteTable& table, SelectItems& items) {
  const std::string geometryId = table.catalogRow() ? table.catalogRow()->spatialColumn : "SDO_GID";
  // `keyColumns` and `name` must be set, which a true result of rtab_LoadTableInfo stands for.
  for (const std::string& key : *table.keyColumns) {
    const bool selected = std::any_of(items.begin(), items.end(), [&](const std::string& item) {
      const std::string_view column = sql_ParseItem(item).column;
      return column == "*" || sql_IdentEqual(table.connection, column, key);
    });
    // The geometry's id comes with the geometry items.
    if (selected || str_EqualNoCase(key, geometryId)) continue;
    // Qualified, since another table in the FROM clause may have a column of the same name.
    items.push_back(table.name->reference() + "." + sql_Quote(table.connection, key));
  }
}

bool sql_AddGeometryItems(RemoteTable& table, SelectItems& items) {
  table.geometryColumns = 0;
  if (!table.catalogRow()) return true;
  const Dialect* const dialect = table.dialect.get();
  const auto match = std::find_if(items.begin(), items.end(), [&](const std::string& item) {
    return namesObject(table, item) || (dialect && dialect->isGeometryItem(item));
  });
  if (match == items.end()) return true;
  // Without this item the list would have no ordinary column left.
  if (items.size() == 1) return fail(msg::OnlyObjectSelected);

  const std::string item = std::move(*match);
  items.erase(match);
  // With no dialect the object's item is dropped and nothing replaces it; the count stays 0.
  if (!dialect) return true;
  const std::string prefix(sql_ParseItem(item).prefix);
  // A name of the object is replaced by the dialect's items, under the query's own prefix if it
  // has one. An item that the dialect knows as geometry is kept as written and just moves to the
  // end.
  const SelectItems added = namesObject(table, item)
                                ? dialect->selectItems(prefix.empty() ? table.name->reference() : prefix)
                                : SelectItems{item};
  items.insert(items.end(), added.begin(), added.end());
  table.geometryColumns = dialect->geometryColumnCount();
  return true;
}

bool sql_IsObjectKeyword(const RemoteTable& table, std::string_view identifier) {
  const std::string name = sql_Unquote(table.connection, identifier);
  return sql_IsWord(name, msg::SqlObject) || sql_IsWord(name, msg::SqlObj);
}

}  // namespace zeph
