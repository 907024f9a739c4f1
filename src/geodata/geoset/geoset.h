// A map document. See docs/formats/geoset.md.
#pragma once

#include <string_view>
#include <vector>

#include "zeph/geosets.h"

namespace zeph {

using GeosetInfo = ZephGeosetInfo;
using GeosetLayer = ZephGeosetLayer;

struct Geoset {
  GeosetInfo info = {.projection = {.projection = ZEPH_GEOSET_NO_PROJECTION}};
  std::vector<GeosetLayer> layers;  // From the top.
};

// An entry for the same file is removed first with `replace`, and otherwise keeps the new one out.
void geoset_AddLayer(Geoset& geoset, const GeosetLayer& layer, bool replace);
void geoset_RemoveLayer(Geoset& geoset, std::string_view file);

// Appends the file's entries and takes the settings that it has. A failure changes nothing.
[[nodiscard]] bool geoset_Load(Geoset& geoset, std::string_view path);

// Keeps the old file's foreign keys. A failure leaves it as it was.
[[nodiscard]] bool geoset_Save(const Geoset& geoset, std::string_view path);

}  // namespace zeph
