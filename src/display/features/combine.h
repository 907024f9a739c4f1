// Buffers by distances on the ground, and the combinations of objects that hosts ask for by code.
#pragma once

#include <optional>
#include <span>

#include "csys/coord_sys.h"
#include "frame/row_id_list.h"
#include "geometry/map_object.h"

namespace zeph {

struct TableRecord;

struct GroundDistance {
  double length = 0;
  DistanceUnit unit = DistanceUnit::Mile;
};

enum class Axis : bool { Y, X };

// The point that lies the distance away along one axis of the system's projected coordinates.
[[nodiscard]] Point32 api_PointAtDistance(Point32 from, GroundDistance distance, const CoordSys& system, Axis axis);

// The units of the system's integer space, in x and in y, that the distance covers at a point. Never negative.
[[nodiscard]] Point32 api_DistanceToOffsets(Point32 at, GroundDistance distance, const CoordSys& system);

struct BufferRequest {
  GroundDistance distance;  // inwards when it is negative
  int segments = 0;         // to a full circle
};

[[nodiscard]] std::optional<MapObject> api_BufferObject(const MapObject& object, const CoordSys& system,
                                                        const BufferRequest& request);

// Nothing, with an error, for a code that is no ZEPH_OVERLAY_ value and for objects that it does not apply to.
[[nodiscard]] std::optional<MapObject> api_OverlayObjects(int operation, const MapObject& a, const MapObject& b);

// Nothing for a code that is no ZEPH_TEST_ value.
[[nodiscard]] std::optional<bool> api_TestObjects(int operation, const MapObject& a, const MapObject& b);

// The union or the intersection of the objects of the rows, or of their buffers, in the table's system and the first
// one's style. Nothing when there are no rows, or one has no object.
[[nodiscard]] std::optional<MapObject> api_CombineRows(TableRecord& table, std::span<const RowId> rows, int operation,
                                                       const std::optional<BufferRequest>& buffer);

}  // namespace zeph
