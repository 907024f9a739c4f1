// Values that hold a map object.
#pragma once

#include <cstdint>

#include "frame/values/value.h"
#include "geometry/map_object.h"

namespace zeph {

struct PlacedObject {
  MapObject object;
  std::uint8_t coordSys = 0;  // An index into the pool of coordinate systems.
};

Value val_FromObject(MapObject object, std::uint8_t coordSys);

// Null for a value of another kind, and for one that holds no object. Valid until the value changes.
const PlacedObject* val_GetObject(const Value& value);

}  // namespace zeph
