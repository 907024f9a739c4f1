// The geodictionary: a catalogue of geotables, each known by its table path.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "geodata/geodict/geotable.h"

namespace zeph {

struct GeoDict {
  std::vector<std::shared_ptr<GeoTable>> tables;
};

// One with the same path is removed first with `replace`, and otherwise keeps the new one out. Says whether it went in.
bool geodict_AddGeoTable(GeoDict& geodict, std::shared_ptr<GeoTable> geotable, bool replace);
void geodict_RemoveGeoTable(GeoDict& geodict, std::string_view path);

// The first whose path is the text, or its file name with the table extension. Null when there is none.
const GeoTable* geodict_FindGeoTable(const GeoDict& geodict, std::string_view table);

// The same, but one that is missing is made from the table and added. A table that had to be opened for that stays open
// as the host's, and `openedAlias` names it. Null on failure.
const GeoTable* geodict_FindOrAddGeoTable(GeoDict& geodict, std::string_view table, std::string& openedAlias);

}  // namespace zeph
