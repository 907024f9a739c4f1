/*
 * Collects row numbers by running an object cursor over a rectangle, or over the whole table, and
 * putting each object to an exact test. The searches by shape and the full scan share collectRows,
 * while api_SearchAtPoint has its own loop because it may discard rows when a nearer object turns
 * up. An empty list means that nothing matched, and nullopt that the search could not be done.
 */
#include "display/selection/search.h"

#include <algorithm>
#include <cmath>

#include "display/map/map_instance.h"
#include "display/selection/picking.h"
#include "geometry/measures/distance.h"
#include "geometry/relations/containment.h"
#include "geometry/relations/relations.h"
#include "tables/cursors/object_cursor.h"
#include "tables/registry/table_record.h"

namespace zeph {
namespace {

template <class Test>
FoundRows collectRows(ObjectCursor& cursor, WithCoords coords, Test accepts) {
  std::vector<RowId> rows;
  for (MapObject object; cur_NextObject(cursor, coords, object);) {
    if (object.kind() != ObjType::None && accepts(object)) rows.push_back(cursor.row);
  }
  // The cursor loop ends in the same way at the last object and at an error, so this check keeps a
  // partial list from passing as complete.
  if (cur_Failed(cursor)) return std::nullopt;
  return rows;
}

// Drops the fraction towards zero: 10.7 becomes 10 and -10.7 becomes -10.
Point32 truncated(PointD point) { return rect_PointDTo32({std::trunc(point.x), std::trunc(point.y)}); }

// Holds the query in window pixels and in the table's units, since symbols are tested in the first
// and shapes in the second. The fields are filled by designated initializers, which must follow
// the order of declaration.
struct PointSearch {
  // Nothing for an object that is not found.
  std::optional<std::int32_t> distanceOf(const MapObject& object) const {
    if (obj_IsClosedType(object)) {
      // A hit inside gives distance 0, so under Nearest::Only an area that holds the point is
      // never beaten by a line close by.
      if (map_HitClosedObject(layer.map.draw, point, object, converter)) return 0;
      if (nearest == Nearest::Only || !obj_IsLabelledText(object)) return std::nullopt;
    }
    const std::int32_t distance = geom_PointObjectDistance(object, point).distance;
    // A point object is accepted by its symbol on the screen, so the distance returned for it may
    // be greater than `tolerance`.
    const bool found = object.kind() == ObjType::Point
                           ? map_HitSymbol(layer, windowPoint, object, converter, windowSize)
                           : distance <= tolerance;
    return found ? std::optional(distance) : std::nullopt;
  }

  const Layer& layer;
  const CSysConverter& converter;
  Nearest nearest;
  Point32 windowPoint;
  Point32 windowSize;
  Point32 point;  // These two are in the table's system.
  std::int32_t tolerance;
};

}  // namespace

FoundRows api_SearchShape(TableRecord& table, const MapObject& shape, SearchType type) {
  ObjectCursor cursor;
  // The cursor narrows the search to the shape's bounding rectangle, and the tests below decide.
  if (!cur_BeginObjectRect(cursor, table, shape.mbr)) return std::nullopt;
  switch (type) {
    case SearchType::Intersects:
      return collectRows(cursor, WithCoords::Yes, [&](const MapObject& o) { return spat_ObjectsIntersect(o, shape); });
    case SearchType::Within:
      return collectRows(cursor, WithCoords::Yes, [&](const MapObject& o) { return spat_ObjectWithin(o, shape); });
    default:
      return collectRows(cursor, WithCoords::No, [&](const MapObject& o) { return obj_ObjectInObject(o, shape); });
  }
}

FoundRows api_SearchAll(TableRecord& table) {
  ObjectCursor cursor;
  if (!cur_BeginObjectScan(cursor, table)) return std::nullopt;
  return collectRows(cursor, WithCoords::No, [](const MapObject&) { return true; });
}

FoundRows api_SearchAtPoint(const Layer& layer, PointD point, const RectD& rect, Nearest nearest) {
  TableRecord* table = layer_GetTable(layer);
  const CoordSys* system = table ? tab_GetCoordSys(*table) : nullptr;
  if (!system) return std::nullopt;

  const CSysConverter converter = xform_BuildConverter(layer.map.view.display, *system);
  const RectD window = rect_NormalizeD(rect);
  const Rect32 area = xform_DeviceRectDToSysInt(window, converter);
  const Point32 size = rect_Size32(area);
  const PointSearch search{.layer = layer,
                           .converter = converter,
                           .nearest = nearest,
                           .windowPoint = truncated(point),
                           .windowSize = truncated(rect_SizeD(window)),
                           .point = xform_DeviceDToSysInt(point, converter),
                           .tolerance = std::max(size.x, size.y) / 2};

  ObjectCursor cursor;
  const bool hasExtent = size.x > 0 || size.y > 0;
  if (!cur_BeginObjectRect(cursor, *table, area, hasExtent ? &converter : nullptr)) return std::nullopt;

  std::vector<RowId> rows;
  std::int32_t best = kNoDistance;
  for (MapObject object; cur_NextObject(cursor, WithCoords::Yes, object);) {
    const auto distance = search.distanceOf(object);
    if (!distance) continue;
    // Ties are kept. Distances of 8, 5, 5 and 9 store the first row, clear it for the second, add
    // the third and skip the fourth.
    if (nearest == Nearest::Only) {
      if (*distance > best) continue;
      if (*distance < best) rows.clear();
      best = *distance;
    }
    rows.push_back(cursor.row);
  }
  if (cur_Failed(cursor)) return std::nullopt;
  return rows;
}

}  // namespace zeph
