#include "tables/host/host_tables.h"

#include <algorithm>
#include <string>
#include <vector>

#include "frame/errors.h"
#include "frame/files/table_search.h"
#include "frame/text/strings.h"
#include "tables/lifecycle/create.h"
#include "tables/lifecycle/open.h"
#include "tables/lifecycle/save.h"

namespace zeph {
namespace {

struct TableUses {
  std::string alias;
  int count = 0;
};

struct ApiTableRegistry {
  auto find(std::string_view alias) {
    return std::find_if(entries.begin(), entries.end(),
                        [&](const TableUses& entry) { return str_EqualNoCase(entry.alias, alias); });
  }

  std::vector<TableUses> entries;
};

ApiTableRegistry registry;

}  // namespace

void api_TableUseAdd(std::string_view alias) {
  const auto entry = registry.find(alias);
  if (entry == registry.entries.end()) {
    registry.entries.push_back({std::string(alias), 1});
  } else {
    ++entry->count;
  }
}

std::optional<int> api_TableUseRelease(std::string_view alias) {
  const auto entry = registry.find(alias);
  if (entry == registry.entries.end()) return std::nullopt;
  const int remaining = --entry->count;
  if (remaining == 0) registry.entries.erase(entry);
  return remaining;
}

TableRef api_OpenTable(std::string_view path, TableVisibility visibility) {
  const std::string found = path_FindTable(path).value_or(std::string(path));
  const auto alias = tab_MakeAlias(found);
  if (!alias) return {};

  // A table that only layers or other tables hold must be taken again, or it would close with the last of them.
  TableRef table = alias->open;
  if (!table || !table->userOpen) {
    OpenOptions options;
    options.hidden = visibility == TableVisibility::Hidden;
    table = tab_OpenTable(found, options);
    if (!table) return {};
  }
  api_TableUseAdd(table->name);
  err_Clear();
  // What opening warns of stays with the library, but not that the table has lost objects.
  for (const auto& base : table->bases) tab_CheckObjectEntries(*base);
  return table;
}

TableRef api_CreateTable(std::string_view path, int nameWidth, std::string_view description, const CoordSys* coordSys) {
  const CoordSys system = coordSys ? *coordSys : csys_InitDefaultLonLat(ZEPH_DATUM_DEFAULT);
  TableRef table = tab_CreateNativeTable(path, {{kNameColumn, ValueKind::Text, nameWidth}}, &system, description);
  if (table) api_TableUseAdd(table->name);
  return table;
}

bool api_CloseTable(std::string_view alias) { return api_TableUseRelease(alias) != 0 || tab_CloseByName(alias); }

bool api_DeleteTable(std::string_view alias) {
  const std::string name(alias);  // It may be the table's own.
  if (api_TableUseRelease(name) != 0) return false;
  if (tab_DeleteTable(name)) return true;
  if (tab_FindByName(name)) api_TableUseAdd(name);
  return false;
}

bool api_SaveTableAs(std::string_view alias, std::string_view path) {
  const std::string oldName(alias);
  const TableRef table = tab_FindByName(oldName);
  if (!tab_SaveAs(oldName, path)) return false;
  if (str_EqualNoCase(oldName, table->name)) return true;

  // Uses under the new name are those of a table that was closed by other means.
  if (const auto stale = registry.find(table->name); stale != registry.entries.end()) registry.entries.erase(stale);
  if (const auto entry = registry.find(oldName); entry != registry.entries.end()) entry->alias = table->name;
  return true;
}

}  // namespace zeph
