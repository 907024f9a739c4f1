/*
 * Edits single geotables: their refining geotable, geoset names and keys, and the way from a
 * geotable to its open table. Refining geotables form a chain through shared pointers. Copying
 * follows that chain to its end, so setting a link must keep it free of loops.
 */
#include "geodata/geodict/geotable.h"

#include <algorithm>
#include <utility>

#include "geodata/handles.h"
#include "tables/registry/registry.h"

namespace zeph {

std::shared_ptr<GeoTable> geotable_Copy(const GeoTable& geotable) {
  auto copy = std::make_shared<GeoTable>(geotable);
  // The plain copy shares the refining geotable with the original, so each link is copied in turn
  // to make the two independent.
  if (geotable.refine) copy->refine = geotable_Copy(*geotable.refine);
  return copy;
}

bool geotable_SetRefine(GeoTable& geotable, std::shared_ptr<GeoTable> refine) {
  // The walk starts at the new link itself, so a geotable cannot refine itself either. A null one
  // passes and clears the link.
  for (const GeoTable* link = refine.get(); link; link = link->refine.get()) {
    if (link == &geotable) return fail(msg::InvalidArgument, "refine geotable");
  }
  geotable.refine = std::move(refine);
  return true;
}

bool geotable_AddGeosetName(GeoTable& geotable, std::string_view name) {
  if (name.empty() || name.size() > kMaxGeoText) return false;
  geotable.geosetNames.emplace_back(name);
  return true;
}

bool geotable_RemoveGeosetName(GeoTable& geotable, std::string_view name) {
  if (name.size() > kMaxGeoText) return false;
  std::vector<std::string>& names = geotable.geosetNames;
  const auto found = std::ranges::find_if(names, [&](const std::string& own) { return str_EqualNoCase(own, name); });
  if (found != names.end()) names.erase(found);
  // A name that is not in the list counts as removed. Only one that is too long fails.
  return true;
}

TableRef geotable_FindTable(const GeoTable& geotable) { return tab_FindByName(str_FieldText(geotable.info.tableName)); }

// An unknown handle gives an empty reference, the same as a table that is not open.
TableRef geotable_FindTable(ZephGeoTable handle) {
  const auto geotable = geo_Handles().geotables.find(handle);
  return geotable ? geotable_FindTable(*geotable) : TableRef();
}

void geotable_AddKey(GeoKeySet& keys, int indexNumber, int width, ValueKind type) {
  // A key beyond the fixed arrays is dropped without notice.
  if (keys.count >= ZEPH_GEO_MAX_KEYS) return;
  keys.indexNumber[keys.count] = static_cast<std::uint16_t>(indexNumber);
  keys.width[keys.count] = static_cast<std::uint8_t>(width);
  keys.type[keys.count] = static_cast<std::uint16_t>(type);
  ++keys.count;
}

// Counts the keys whose type is not 0: types 1, 0, 4 give 2. The stored count is clamped first,
// since the span over the array must not exceed it.
std::size_t geotable_KeyCount(const GeoKeySet& keys) {
  const auto types = std::span(keys.type).first(std::clamp<int>(keys.count, 0, ZEPH_GEO_MAX_KEYS));
  return types.size() - std::ranges::count(types, 0);
}

}  // namespace zeph
