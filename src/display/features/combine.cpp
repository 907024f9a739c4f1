/*
 * Turns distances on the ground into integer offsets, buffers objects by them, and hands host
 * operation codes to the overlay and relation routines. api_CombineRows brings these together: it
 * starts a scan of the table and lets RowCombiner read the rows, buffer them if a request is
 * given, and join them through api_OverlayObjects. An empty result at one step ends the whole
 * combination.
 */
#include "display/features/combine.h"

#include <cstdlib>
#include <vector>

#include "csys/distance.h"
#include "csys/spaces.h"
#include "frame/errors.h"
#include "geometry/overlay/buffer.h"
#include "geometry/overlay/overlay.h"
#include "geometry/relations/containment.h"
#include "geometry/relations/relations.h"
#include "messages/features.h"
#include "messages/runtime.h"
#include "tables/cursors/object_cursor.h"
#include "tables/registry/table_record.h"
#include "zeph/features.h"

namespace zeph {
namespace {

std::optional<MapObject> overlay(int operation, const MapObject& a, const MapObject& b) {
  switch (operation) {
    case ZEPH_OVERLAY_UNION: return ovl_Union(a, b);
    case ZEPH_OVERLAY_INTERSECTION: return ovl_Intersect(a, b);
    case ZEPH_OVERLAY_ERASE: return ovl_Erase(a, b);
    case ZEPH_OVERLAY_CROSSINGS: return ovl_LinearWithArea(a, b, LinearOverlay::Crossings);
    case ZEPH_OVERLAY_SHARED_RUNS: return ovl_LinearWithArea(a, b, LinearOverlay::SharedRuns);
    case ZEPH_OVERLAY_ALL_COMMON: return ovl_LinearWithArea(a, b, LinearOverlay::AllCommon);
    default: return fail(msg::InvalidArgument, "operation");
  }
}

// Holds references, so it must not outlive the cursor and the request that api_CombineRows passes
// in.
struct RowCombiner {
  // By halves, so that a point takes part in a logarithmic number of overlays and not in one for every row.
  std::optional<MapObject> combine(std::span<const RowId> rows) {
    // Ends the recursion. An empty span would halve into empty ones for ever, so the caller has to
    // refuse it. Five rows split into 2 and 3, and the 3 into 1 and 2: a row meets at most three
    // overlays, not four.
    if (rows.size() == 1) return read(rows.front());
    const std::size_t half = rows.size() / 2;
    const auto first = combine(rows.first(half));
    const auto second = first ? combine(rows.subspan(half)) : std::nullopt;
    return first && second ? api_OverlayObjects(operation, *first, *second) : std::nullopt;
  }

  std::optional<MapObject> read(RowId row) {
    MapObject object;
    if (!cur_ReadRowObject(cursor, row, WithCoords::Yes, object)) return std::nullopt;
    if (!buffer) return object;
    return api_BufferObject(object, mapf_GetCoordSys(cursor.descriptor->mapStore), *buffer);
  }

  ObjectCursor& cursor;
  int operation;
  const std::optional<BufferRequest>& buffer;
};

}  // namespace

Point32 api_PointAtDistance(Point32 from, GroundDistance distance, const CoordSys& system, Axis axis) {
  // Gives back the very same point, without the rounding of a trip through projected coordinates.
  if (distance.length == 0) return from;
  PointD start = xform_SysIntToProjected(from, system);
  PointD end = start;
  dist_OffsetPoints(start, end, system,
                    {.distance = distance.length,
                     .distanceUnit = distance.unit,
                     .pointUnit = csys_GetUnits(system),
                     .moveBoth = false,
                     .alongX = axis == Axis::X});
  return xform_ProjectedToSysInt(end, system);
}

Point32 api_DistanceToOffsets(Point32 at, GroundDistance distance, const CoordSys& system) {
  const Point32 alongX = api_PointAtDistance(at, distance, system, Axis::X);
  const Point32 alongY = api_PointAtDistance(at, distance, system, Axis::Y);
  // The x of one point and the y of the other make the far corner. From (100, 100), with alongX.x
  // at 130 and alongY.y at 80, the offsets are 30 and 20.
  return rect_Size32(rect_FromPoints32(at, {alongX.x, alongY.y}));
}

std::optional<MapObject> api_BufferObject(const MapObject& object, const CoordSys& system,
                                          const BufferRequest& request) {
  // Measured once, at the reference point, and used for the whole object. The offsets carry no
  // sign, so `way` has to keep that of the length.
  const Point32 offsets = api_DistanceToOffsets(obj_GetRefPoint(object), request.distance, system);
  const BufferWay way = request.distance.length < 0 ? BufferWay::Inward : BufferWay::Outward;
  return buf_BufferObject(object, offsets.x, offsets.y, request.segments, way);
}

std::optional<MapObject> api_OverlayObjects(int operation, const MapObject& a, const MapObject& b) {
  // If the count has not moved, the failure was silent and gets a general message; a more exact
  // one, such as that for an unknown operation, stands by itself.
  const std::uint64_t errors = err_PushCount();
  std::optional<MapObject> result = overlay(operation, a, b);
  // The overlays say nothing of kinds that they do not take.
  if (!result && err_PushCount() == errors) return fail(msg::FeaturesNotCombinable);
  return result;
}

std::optional<bool> api_TestObjects(int operation, const MapObject& a, const MapObject& b) {
  switch (operation) {
    case ZEPH_TEST_INTERSECTS: return spat_ObjectsIntersect(a, b);
    case ZEPH_TEST_WITHIN: return spat_ObjectWithin(a, b);
    case ZEPH_TEST_CENTRE_WITHIN: return obj_ObjectInObject(a, b);
    default: return std::nullopt;
  }
}

std::optional<MapObject> api_CombineRows(TableRecord& table, std::span<const RowId> rows, int operation,
                                         const std::optional<BufferRequest>& buffer) {
  // Halving regroups the operands, which union and intersection allow. Erasing does not: a - (b -
  // c) is not (a - b) - c.
  const bool combinable = operation == ZEPH_OVERLAY_UNION || operation == ZEPH_OVERLAY_INTERSECTION;
  if (rows.empty()) return fail(msg::InvalidArgument, "row list");
  // With one row no overlay takes place, so the code does not matter.
  if (rows.size() > 1 && !combinable) return fail(msg::InvalidArgument, "operation");

  ObjectCursor cursor;
  if (!cur_BeginObjectScan(cursor, table)) return std::nullopt;
  return RowCombiner{cursor, operation, buffer}.combine(rows);
}

}  // namespace zeph
