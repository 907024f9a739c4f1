/*
 * Works out how far tables, layers and whole maps reach, and converts points and rectangles
 * between coordinate systems for it. Integer bounds from a store pass through map_RectToDisplay
 * into the view's display system and are united there. Bounds that may be missing stay optional,
 * so that nothing is mixed up with a rectangle at the origin.
 */
#include "display/map/map_bounds.h"

#include "csys/spaces.h"
#include "frame/cancel.h"
#include "tables/cursors/object_cursor.h"
#include "tables/registry/table_record.h"

namespace zeph {
namespace {

constexpr Rect32 kIntegerSpace = {-kCoordinateLimit, -kCoordinateLimit, kCoordinateLimit, kCoordinateLimit};

// A query has some of the objects of its store.
std::optional<Rect32> boundsOfObjects(TableRecord& table) {
  ObjectCursor cursor;
  if (!cur_BeginObjectScan(cursor, table)) return std::nullopt;

  std::optional<Rect32> bounds;
  MapObject object;
  // A cancelled scan still returns the bounds of the objects read so far.
  while (!map_PollCancel() && cur_NextObject(cursor, WithCoords::No, object)) {
    bounds = rect_Union32(bounds.value_or(object.mbr), object.mbr);
  }
  return bounds;
}

// The first rectangle is united with itself. Starting from a zero rectangle would stretch 5 to 8
// into 0 to 8.
void unite(std::optional<RectD>& bounds, const RectD& rect) { bounds = rect_UnionD(bounds.value_or(rect), rect); }

// Gives flat bounds an area: 100 by 0 gets a margin of 100 / 10 = 10 on each side and becomes 120
// by 20, while a single point gets a margin of 1.
RectD withExtent(const RectD& rect) {
  if (!rect_IsEmptyD(rect)) return rect;
  const double side = std::max(rect_SizeD(rect).x, rect_SizeD(rect).y);
  constexpr double kMarginsPerSide = 10;
  const double margin = side > 0 ? side / kMarginsPerSide : 1;
  return rect_InflateD(rect, margin, margin);
}

enum class Reach : std::uint8_t { Objects, Systems };

RectD boundsOfLayers(const MapInstance& map, Reach reach) {
  std::optional<RectD> bounds;
  for (const auto& layer : map.view.layers) {
    const MapStore* store = layer_GetMapStore(*layer);
    if (!store) continue;
    // With Systems only rasters use their own bounds. A store that reports none counts as the
    // whole integer space, with Objects too.
    const auto own = reach == Reach::Objects || layer_IsRaster(*layer) ? mapf_GetBounds(*store) : std::nullopt;
    unite(bounds, map_RectToDisplay(map.view, own.value_or(kIntegerSpace), mapf_GetCoordSys(*store)));
  }
  return withExtent(bounds.value_or(RectD{}));
}

}  // namespace

std::optional<Rect32> map_TableBounds(TableRecord& table) {
  if (table.closed || table.objectTable == 0) return std::nullopt;
  if (table.tableType == TableType::Query) return boundsOfObjects(table);

  const MapStore& store = tab_GetMainDescriptor(table)->mapStore;
  // A raster has bounds even when its object count is 0.
  if (mapf_GetObjectCount(store) == 0 && table.layerKind != TableKind::Raster) return std::nullopt;
  // A store reports no bounds for a lone point at the origin.
  return mapf_GetBounds(store).value_or(Rect32{});
}

PointD map_ConvertNative(PointD point, const CoordSys& from, const CoordSys& to) {
  // Equal projection parameters allow a direct way through projected coordinates; otherwise the
  // way leads through longitude and latitude.
  if (csys_SameProjectionParams(from, to)) return xform_ProjectedToNative(xform_NativeToProjected(point, from), to);
  return xform_LonLatDatumToNative(xform_NativeToLonLatDatum(point, from), to);
}

RectD map_ConvertNative(const RectD& rect, const CoordSys& from, const CoordSys& to) {
  if (csys_SameProjection(from, to)) return rect;
  if (csys_SameProjectionParams(from, to)) {
    return xform_ProjectedRectToNative(xform_NativeRectToProjected(rect, from), to);
  }
  return xform_LonLatDatumRectToNative(xform_NativeRectToLonLatDatum(rect, from), to);
}

RectD map_RectToDisplay(const MapView& view, const Rect32& rect, const CoordSys& system) {
  return map_ConvertNative(xform_SysIntRectToNative(rect, system), system, view.display);
}

RectD map_ComputeBounds(const MapInstance& map) { return boundsOfLayers(map, Reach::Objects); }

// Unlike map_ComputeBounds, this skips hidden layers and tables without objects, and measures a
// query by its own objects. The zoom range is not considered, and the cosmetic layer counts only
// when no single layer is asked for.
std::optional<RectD> map_ShownBounds(const MapInstance& map, const Layer* only) {
  std::optional<RectD> bounds;
  const auto add = [&](const Layer& layer) {
    const auto rect = layer.table ? map_TableBounds(*layer.table) : std::nullopt;
    if (rect) unite(bounds, map_RectToDisplay(map.view, *rect, layer_GetCoordSys(layer)));
  };
  for (const auto& layer : map.view.layers) {
    if (layer->displayMode != DisplayMode::Hidden && (!only || layer.get() == only)) add(*layer);
  }
  if (!only && map.view.cosmetic) add(*map.view.cosmetic);
  return bounds;
}

CSysParms csys_Describe(const CoordSys& system) {
  CSysParms parms{};
  parms.projection = system.projection;
  parms.params = system.params;
  parms.bounds = csys_GetBoundsInUnits(system, csys_GetUnits(system));
  parms.hasBounds = 1;
  return parms;
}

// Only the projection and its parameters are taken from `system`. The layers' bounds come in the
// view's display system, hence the conversion from that one.
CoordSys map_GetDisplayCoordSys(const MapInstance& map, const CoordSys& system) {
  // A plane has no bounds of its own: it gets all that the layers could hold.
  const RectD bounds = csys_IsPlane(system)
                           ? xform_NativeRectToProjected(boundsOfLayers(map, Reach::Systems), map.view.display)
                           : csys_DefaultBounds(system.projection, system.params);
  return csys_InitWithBounds(system.projection, system.params, bounds);
}

}  // namespace zeph
