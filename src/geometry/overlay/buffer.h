#pragma once

#include <cstdint>
#include <optional>

#include "geometry/map_object.h"

namespace zeph {

// Only areas and texts can shrink; points and linear objects grow either way.
enum class BufferWay { Outward, Inward };

// The region of the points that an ellipse with the half axes `dx` and `dy` covers as it moves over the object, or
// inwards, what it leaves of the object as it moves along its boundary. Curves get `pointsPerTurn` points to the full
// turn. The region is tidied, may have no sections, and takes the object's style where it can. A polyline or region
// buffered by nothing is copied. Fails for charts, and when `pointsPerTurn` is not positive.
[[nodiscard]] std::optional<MapObject> buf_BufferObject(const MapObject& object, std::int32_t dx, std::int32_t dy,
                                                        int pointsPerTurn, BufferWay way);

}  // namespace zeph
