// Between map objects and the records in which hosts exchange them. The map's resolution must be current.
#pragma once

#include <optional>

#include "csys/coord_sys.h"
#include "geometry/map_object.h"
#include "zeph/features.h"

namespace zeph {

struct MapInstance;

using FeatureRecord = ZephFeature;

[[nodiscard]] inline ObjType api_GetFeatureType(const FeatureRecord& record) {
  return static_cast<ObjType>(record.type & 0xFF);
}

// The entry of the map's table that the record names; null, with an error, when there is none.
[[nodiscard]] const CoordSys* api_GetFeatureSystem(const MapInstance& map, const FeatureRecord& record);

// Fills the record, in the target system, with a new block for the host to free. A failure leaves it alone.
[[nodiscard]] bool api_FeatureFromObject(MapInstance& map, MapObject object, FeatureRecord& record,
                                         const CoordSys& source, const CoordSys& target);

// The tidied object in the target system, with the record's row as its `user` word. Writes the record's window
// rectangle. Fails with InvalidFeature for a record that is not valid.
[[nodiscard]] std::optional<MapObject> api_FeatureToObject(MapInstance& map, FeatureRecord& record,
                                                           const CoordSys& target);

// The same for coordinates in another system than the one that the record names.
[[nodiscard]] std::optional<MapObject> api_FeatureToObject(MapInstance& map, FeatureRecord& record,
                                                           const CoordSys& source, const CoordSys& target);

}  // namespace zeph
