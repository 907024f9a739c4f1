/*
 * Finds what lies under a window point by walking the pickable tables from bottom to top and
 * testing the objects near the point. map_ForEachPickTarget supplies each table with a converter
 * for its own coordinate system, and a visitor returns true to go on or false to stop the whole
 * walk. map_PickAtPoint is one such visitor: it never stops early, because a later hit lies above
 * an earlier one and replaces it. Window points and points of a table's system are both plain
 * Point32 values, so each call must be given the right one.
 */
#include "display/selection/picking.h"

#include <algorithm>

#include "display/drawing/object_marks.h"
#include "display/labels/label_manager.h"
#include "display/map/layer_list.h"
#include "display/styles/symbols/point_symbols.h"
#include "geometry/measures/distance.h"
#include "geometry/relations/containment.h"
#include "platform/scope_exit.h"
#include "tables/cursors/object_cursor.h"
#include "tables/registry/table_record.h"
#include "tables/seamless/seamless.h"

namespace zeph {
namespace {

// Multiplied by the scale of the drawing state: 3 pixels at a scale of 1, 6 at a scale of 2.
constexpr double kPickPixels = 3;

using TargetVisitor = std::function<bool(const PickTarget&)>;

bool visitTable(Layer& layer, TableRecord& table, const std::shared_ptr<SeamlessView>& members,
                const TargetVisitor& visit) {
  const CoordSys* system = tab_GetCoordSys(table);
  if (!system) return true;
  const CoordSys kept = *system;  // A callback of the host may close the table.
  // The target refers to the local system and to a temporary converter, so a visitor must copy
  // what it wants to keep after it returns.
  return visit({layer, table, kept, xform_BuildConverter(layer.map.view.display, kept), members});
}

bool visitLayer(Layer& layer, const Rect32& window, const TargetVisitor& visit) {
  const Layer* only = layer.map.selectionLayer;
  // A layer that is skipped returns true, since false would end the walk for the layers above it
  // too. With a selection layer set, only layers that share its table remain.
  if (!layer.table || (only && !layer_SharesTable(layer, only->table))) return true;
  if (!layer_IsPickable(layer)) return true;
  if (!layer_IsSeamless(layer)) return visitTable(layer, *layer.table, nullptr, visit);
  if (!has(layer.flags, LayerFlags::PickMembers)) return true;

  // A view of its own, which leaves open the members that the layer has drawn.
  const auto members = std::make_shared<SeamlessView>(*layer.table);
  members->build(xform_DeviceRectToSysInt(window, layer.converter));
  for (TableRecord* member : members->members()) {
    if (!visitTable(layer, *member, members, visit)) return false;
  }
  return true;
}

// Turns a pixel tolerance into the table's units by converting a rectangle around the point and
// taking half its longer side. The rectangle grows with the object's mark: a mark of 10 by 4
// pixels and a tolerance of 3 give half sizes of 5 and 3.
bool hitsOutline(DrawState& state, Point32 point, const MapObject& object, const CSysConverter& converter,
                 int tolerance) {
  const auto [width, height] = draw_ObjectMarkSize(state, object);
  const Rect32 reach = rect_AroundPoint32(point, std::max(width / 2, tolerance), std::max(height / 2, tolerance));
  const Point32 size = rect_Size32(xform_DeviceRectToSysInt(reach, converter));
  return geom_PointObjectDistance(object, xform_DeviceToSysInt(point, converter)).distance <=
         std::max(size.x, size.y) / 2;
}

bool hitsObject(const PickTarget& target, Point32 point, const MapObject& object, int tolerance) {
  // Stored corners are in window pixels, so the point is compared as it came, with no conversion.
  if (obj_HasStoredCorners(object)) return obj_PointInStoredCorners(point, object);

  DrawState& state = target.layer.map.draw;
  const CSysConverter& converter = target.converter;
  if (map_HitClosedObject(state, xform_DeviceToSysInt(point, converter), object, converter)) return true;
  if (map_HitSymbol(target.layer, point, object, converter, {tolerance, tolerance})) return true;
  // A closed object counts only by its inside, so a near miss of its edge is no hit. Labelled
  // texts are the exception and get the distance test as well.
  return (!obj_IsClosedType(object) || obj_IsLabelledText(object)) &&
         hitsOutline(state, point, object, converter, tolerance);
}

}  // namespace

void map_ForEachPickTarget(MapInstance& map, const Rect32& window, PickScope scope, const TargetVisitor& visit) {
  const ScopedValue<bool> busy(map.beingDrawn, true);
  // Position 0 is the topmost layer, hence the count downwards. The cosmetic layer follows the
  // loop because it lies above them all.
  for (int position = map_CountLayers(map) - 1; position >= 0; --position) {
    if (!visitLayer(*map_LayerAt(map, position), window, visit)) return;
  }
  if (scope == PickScope::Everything && map.view.cosmetic) visitLayer(*map.view.cosmetic, window, visit);
}

std::optional<PickHit> map_PickAtPoint(MapInstance& map, Point32 point, PickScope scope) {
  const int tolerance = static_cast<int>(kPickPixels * map.draw.scale);
  const Rect32 window = rect_AroundPoint32(point, tolerance, tolerance);

  std::optional<PickHit> topmost;
  map_ForEachPickTarget(map, window, scope, [&](const PickTarget& target) {
    ObjectCursor cursor;
    const Rect32 area = xform_DeviceRectToSysInt(window, target.converter);
    if (!cur_BeginObjectRect(cursor, target.table, area, &target.converter)) return true;
    for (MapObject object; cur_NextObject(cursor, WithCoords::Yes, object);) {
      if (hitsObject(target, point, object, tolerance))
        topmost = PickHit{&target.layer, target.table, target.system, object, target.members};
    }
    return true;
  });
  if (scope != PickScope::Everything) return topmost;

  // Labels are tested last and so win over any object, and among labels that overlap the last one
  // in the list wins.
  for (const PlacedLabel* label : map.view.labels->labelsInRect(window)) {
    const CoordSys* system = tab_GetCoordSys(*label->table);
    if (system && obj_PointInStoredCorners(point, label->object)) {
      topmost = PickHit{&label->settings->layer, label->table, *system, label->object, nullptr, /*isLabel=*/true};
    }
  }
  return topmost;
}

bool map_HitClosedObject(DrawState& state, Point32 point, const MapObject& object, const CSysConverter& converter) {
  if (object.kind() == ObjType::Frame) return rect_PointIn32(point, object.mbr);
  if (object.kind() != ObjType::Text) return obj_PointInObject(point, object);

  Quad32 corners{};
  rect_PointsDTo32(draw_DisplayedTextCorners(state, object, converter), corners);
  // The corners of a text are measured in window pixels, so the point goes back through the
  // converter to be compared with them.
  return spat_PointInPolygonInt(xform_SysToDeviceInt(point, converter), corners);
}

bool map_HitSymbol(const Layer& layer, Point32 point, const MapObject& object, const CSysConverter& converter,
                   Point32 slack) {
  const SymbolStyle* own = obj_GetSymbol(object);
  if (!own) return false;
  // When the layer imposes its styles, the symbol on the screen is not the object's own, and the
  // size must come from the one that is shown.
  const SymbolStyle& symbol = layer.displayMode == DisplayMode::LayerStyles ? layer.styles.symbol : *own;
  const auto [width, height] = font_GetSymbolHalfSize(layer.map.draw, symbol);
  // Per axis the larger of the two margins counts. With a slack of 3, a width of 10 gives 7, and a
  // width of 2 gives 1, which the slack raises to 3.
  const Rect32 reach = rect_Inflate32(xform_SysRectToDeviceInt(object.mbr, converter), std::max(width * 3 / 4, slack.x),
                                      std::max(height * 3 / 4, slack.y));
  return rect_PointIn32(point, reach);
}

}  // namespace zeph
