// How the rows of one map table are found by key.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "frame/text/strings.h"
#include "frame/values/value.h"
#include "tables/registry/table_ref.h"
#include "zeph/geodict.h"

namespace zeph {

using GeoKeySet = ZephGeoKeySet;
using GeoTableInfo = ZephGeoTableInfo;

inline constexpr std::size_t kMaxGeoText = ZEPH_GEO_TEXT_SIZE - 1;

struct GeoTable {
  std::string_view path() const { return str_FieldText(info.tablePath); }

  GeoTableInfo info{};  // Its `refine` handle is not used here.
  std::shared_ptr<GeoTable> refine;
  std::vector<std::string> geosetNames;
  std::string directory;  // Of the file it was loaded from, to which those names are relative.
};

// With a copy of its refine geotable.
std::shared_ptr<GeoTable> geotable_Copy(const GeoTable& geotable);

// Fails when `refine` is the geotable, or is refined by it at any remove.
[[nodiscard]] bool geotable_SetRefine(GeoTable& geotable, std::shared_ptr<GeoTable> refine);

// These fail, without a message, for a name that is too long or, when adding, empty.
bool geotable_AddGeosetName(GeoTable& geotable, std::string_view name);
bool geotable_RemoveGeosetName(GeoTable& geotable, std::string_view name);

// The open table that has the geotable's table name. These push no message but for a stale handle.
TableRef geotable_FindTable(const GeoTable& geotable);
TableRef geotable_FindTable(ZephGeoTable handle);

// Does nothing to a full set.
void geotable_AddKey(GeoKeySet& keys, int indexNumber, int width, ValueKind type);

// How many entries, from the first, are in use.
std::size_t geotable_KeyCount(const GeoKeySet& keys);

}  // namespace zeph
