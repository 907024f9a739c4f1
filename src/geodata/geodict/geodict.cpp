/*
 * Keeps the list of geotables and looks them up by path without regard to case. Adding and
 * removing compare the whole path, while the general lookup also accepts a bare file name.
 */
#include "geodata/geodict/geodict.h"

#include <algorithm>
#include <utility>

#include "frame/files/path.h"

namespace zeph {
namespace {

auto findByPath(GeoDict& geodict, std::string_view path) {
  return std::ranges::find_if(geodict.tables, [&](const auto& entry) { return str_EqualNoCase(entry->path(), path); });
}

}  // namespace

bool geodict_AddGeoTable(GeoDict& geodict, std::shared_ptr<GeoTable> geotable, bool replace) {
  if (const auto old = findByPath(geodict, geotable->path()); old != geodict.tables.end()) {
    if (!replace) return false;
    // The replacement is appended below, so it does not keep the old one's place in the order,
    // which decides between several matches.
    geodict.tables.erase(old);
  }
  geodict.tables.push_back(std::move(geotable));
  return true;
}

void geodict_RemoveGeoTable(GeoDict& geodict, std::string_view path) {
  if (const auto entry = findByPath(geodict, path); entry != geodict.tables.end()) geodict.tables.erase(entry);
}

const GeoTable* geodict_FindGeoTable(const GeoDict& geodict, std::string_view table) {
  if (table.empty() || table.size() > kMaxGeoText) return nullptr;
  // Directory and extension are dropped and the table extension is put on, so a name typed without
  // either still matches. An earlier entry matching by file name wins over a later one matching
  // the full text.
  const std::string fileName = path_ApplyTypeExtension(path_SplitName(table).name, FileType::Table);
  const auto entry = std::ranges::find_if(geodict.tables, [&](const auto& geotable) {
    return str_EqualNoCase(geotable->path(), table) || str_EqualNoCase(geotable->path(), fileName);
  });
  return entry == geodict.tables.end() ? nullptr : entry->get();
}

}  // namespace zeph
