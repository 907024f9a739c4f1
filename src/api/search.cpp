/*
 * Finds the rows of a layer's table by point, distance, rectangle or feature, or takes them all,
 * and gives them to the host as a row list. Control runs through `searching`, which looks up the
 * layer and packs the result. Searches by shape go through `searchShape` first, which has the
 * shape made in the table's own coordinate system. A null list means that no result could be made.
 */
#include "display/selection/search.h"

#include "api/arguments.h"
#include "api/map_guard.h"
#include "csys/spaces.h"
#include "display/features/combine.h"
#include "display/features/feature_record.h"
#include "geometry/outline.h"
#include "tables/registry/table_record.h"
#include "zeph/selection.h"

using namespace zeph;

namespace {

// Hands the host the rows that `search` finds for a layer.
template <class Search>
ZephRowList searching(ZephMap map, ZephLayer layer, Search search) {
  return guardedLayer(map, layer, MapSetup::StoreAndResolution, [&](const Layer& found) -> ZephRowList {
    FoundRows rows = search(found);
    MemBlock list = rows ? rows_New() : MemBlock();
    // `release` gives the list up to the host once it is filled. If the rows cannot be added, it
    // stays with `list` and the host gets null.
    return rows && list && rows_AddAll(list.handle(), std::move(*rows)) ? list.release() : nullptr;
  });
}

// `makeShape` gets the map and the system of the table that is searched.
template <class MakeShape>
ZephRowList searchShape(ZephMap map, ZephLayer layer, int16_t type, MakeShape makeShape) {
  return searching(map, layer, [&](const Layer& found) -> FoundRows {
    TableRecord* table = layer_GetTable(found);
    const CoordSys* system = table ? tab_GetCoordSys(*table) : nullptr;
    if (!system) return std::nullopt;
    const std::optional<MapObject> shape = makeShape(found.map, *system);
    return shape ? api_SearchShape(*table, *shape, SearchType{type}) : std::nullopt;
  });
}

// Host coordinates are in the map's numeric system. They pass through longitude and latitude
// because that system and `system` need not share a projection.
Point32 fromNumeric(const MapInstance& map, PointD point, const CoordSys& system) {
  return xform_LonLatDatumToSysInt(xform_ProjectedToLonLatDatum(point, map.numeric), system);
}

}  // namespace

ZephRowList CVLayerSearchAtPoint(ZephMap map, ZephLayer layer, double x, double y, double x1, double y1, double x2,
                                 double y2, ZephBool nearest) {
  return searching(map, layer, [&](const Layer& found) {
    return api_SearchAtPoint(found, {x, y}, {x1, y1, x2, y2}, nearest ? Nearest::Only : Nearest::No);
  });
}

ZephRowList CVLayerSearchWithinDistance(ZephMap map, ZephLayer layer, double x, double y, double distance, int16_t unit,
                                        int16_t type) {
  return searchShape(map, layer, type, [&](const MapInstance& instance, const CoordSys& system) {
    const Point32 centre = fromNumeric(instance, {x, y}, system);
    // The radii for x and y are worked out separately, as one distance can span different numbers
    // of units along the two axes. Hence an ellipse.
    const Point32 radii = api_DistanceToOffsets(centre, {distance, DistanceUnit{unit}}, system);
    return obj_NewFramed(ObjType::Ellipse, rect_AroundPoint32(centre, radii.x, radii.y));
  });
}

ZephRowList CVLayerSearchWithinRect(ZephMap map, ZephLayer layer, double x1, double y1, double x2, double y2,
                                    int16_t type) {
  return searchShape(map, layer, type, [&](const MapInstance& instance, const CoordSys& system) {
    std::vector<Point32> ring;
    // Corners are converted one by one because a rectangle in the map's numeric system need not
    // stay one in the table's.
    for (const PointD corner : rect_CornersD({x1, y1, x2, y2})) ring.push_back(fromNumeric(instance, corner, system));
    return obj_PolyFromPoints(ring, ObjType::Region);
  });
}

ZephRowList CVLayerSearchWithinFeature(ZephMap map, ZephLayer layer, ZephFeature* feature, int16_t type) {
  return searchShape(map, layer, type, [&](MapInstance& instance, const CoordSys& system) {
    return given(feature, "feature") ? api_FeatureToObject(instance, *feature, system) : std::nullopt;
  });
}

// Needs no coordinate system, so unlike the shape searches it also works on a table without one.
ZephRowList CVLayerSearchAll(ZephMap map, ZephLayer layer) {
  return searching(map, layer, [](const Layer& found) {
    TableRecord* table = layer_GetTable(found);
    return table ? api_SearchAll(*table) : std::nullopt;
  });
}
