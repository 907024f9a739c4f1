/*
 * Paints selection marks in a mode where a second identical drawing restores the pixels, so one
 * path serves both to show and to hide them. The entry points choose the layer of a table with
 * findMarkedLayer, which may refuse it, and sel_DrawLayerRows then reads the objects and passes
 * them to sel_DrawHighlight. Since drawing is a toggle, a row must be drawn once per change, with
 * the same styles and view as before. sel_RedrawRows and sel_EnableHighlight renew the drawing
 * contexts first, while sel_DrawAll uses the map's contexts as they stand.
 */
#include "display/selection/highlight.h"

#include <array>

#include "display/drawing/draw_object.h"
#include "display/drawing/incremental_draw.h"
#include "display/drawing/object_marks.h"
#include "display/map/layer_list.h"
#include "display/styles/lines/styled_shapes.h"
#include "frame/cancel.h"
#include "platform/scope_exit.h"
#include "tables/cursors/object_cursor.h"
#include "tables/cursors/row_cursor.h"
#include "tables/registry/table_record.h"

namespace zeph {
namespace {

// Points and texts are marked by a box, since glyphs are not drawn in not-xor mode.
void drawBox(DrawState& state, const MapObject& object, const CSysConverter& converter, const StyleBlock& style) {
  // A text uses the ring: four corners, with the first repeated as the fifth to close it. A point
  // uses the upright box.
  std::array<Point16, 5> ring{};
  Rect16 box{};
  if (object.kind() == ObjType::Text) {
    rect_PointsDTo16(draw_DisplayedTextCorners(state, object, converter), ring, DeviceRange::Drawing);
    ring.back() = ring.front();
  } else {
    box = rect_Rect32To16(draw_ObjectWindowRect(state, object, converter), DeviceRange::Drawing);
  }

  // Only now: measuring selects a font, which changes the brush's back colour.
  BrushStyle brush = style.brush;
  if (brush.pattern != kBrushNone) brush.pattern = kBrushSolid;
  gdi_SetBrush(state, brush);
  gdi_SetPen(state, style.borderPen);
  if (object.kind() == ObjType::Text) {
    lsty_DrawRegion(state, ring);
  } else {
    lsty_Rectangle(state, box);
  }
}

void sel_DrawHighlight(DrawState& state, const MapObject& object, const CSysConverter& converter,
                       const StyleBlock& style) {
  gdi_SetRasterOp(state, MixMode::NotXor);
  // Each exit sets Copy, not the mode found on entry, so a caller that works in another mode must
  // set it again.
  const ScopeExit restore([&] { gdi_SetRasterOp(state, MixMode::Copy); });
  if (object.kind() == ObjType::Point || object.kind() == ObjType::Text) {
    drawBox(state, object, converter, style);
  } else {
    draw_Object(state, object, converter, style);
  }
}

// Null when the rows of the table get no marks.
const Layer* findMarkedLayer(const MapInstance& map, TableRecord& table, HighlightLayers which) {
  if (!map.highlight || !map.draw.outputContext.get()) return nullptr;
  const Layer* layer = map_FindLayerOfTable(map, map.selection.layerTableOf(table), LayerFilter::NoTheme);
  if (!layer || !layer_VisibleAtZoom(*layer) || !api_IsSelectionShown(map, *layer)) return nullptr;
  // A layer flagged NotDrawn passes only for OfHost, and one without the flag only for OfMap, so
  // the two kinds of call never toggle the same layer.
  return has(layer->flags, LayerFlags::NotDrawn) == (which == HighlightLayers::OfHost) ? layer : nullptr;
}

void sel_DrawLayerRows(MapInstance& map, const Layer& layer, TableRecord& table, std::span<const RowId> rows,
                       const Rect16& rect) {
  const CoordSys* system = tab_GetCoordSys(table);
  if (!system || !gdi_IntersectRect(rect, map.draw.window)) return;
  const CSysConverter converter = xform_BuildConverter(map.view.display, *system);

  // Which objects are marked goes by the whole window, so that marks drawn in parts can be taken away at once.
  ObjectCursor cursor;
  const Rect32 area = xform_DeviceRect16ToSysInt(map.draw.window, converter);
  if (!cur_BeginObjectRect(cursor, table, area, &converter)) return;
  // The cursor may hold an area of its own, which then replaces the converted window in the
  // overlap test below.
  const Rect32 reach = cursor.iterator.area.value_or(area);

  const ScopedValue<bool> busy(map.beingDrawn, true);
  gdi_SetClipRect(map.draw, rect);
  // Runs on every return below, also after a cancel, so that no clip rectangle is left to cut off
  // later drawing.
  const ScopeExit finish([&] {
    api_ReleaseDrawingObjects(map);
    gdi_SetClipRect(map.draw, std::nullopt);
  });

  const bool skipPoints = has(layer.flags, LayerFlags::Editable);
  MapObject object;
  for (const RowId row : rows) {
    if (map_PollCancel()) return;
    // A row that maps to 0 or whose object cannot be read is passed over, and the loop goes on
    // with the next.
    if (cur_MapRowId(table, row) == 0 || !cur_ReadRowObject(cursor, row, WithCoords::Yes, object)) continue;
    if (!rect_Overlap32(object.mbr, reach) || (skipPoints && object.kind() == ObjType::Point)) continue;
    sel_DrawHighlight(map.draw, object, converter, map.selectionStyles);
    win_IncDrawTick();
  }
}

// Another map may have been drawn since this one was given its contexts.
void resumeDrawing(MapInstance& map) {
  if (!map.beingDrawn) api_SetDrawingContexts(map, map.outputHandle, map.attributeHandle);
  map_ActivateCancelCallback(map);
}

}  // namespace

void sel_DrawAll(MapInstance& map, HighlightLayers which, const Rect16& rect) {
  for (const TableRef& table : map.selection.tables()) {
    if (const Layer* layer = findMarkedLayer(map, *table, which)) {
      sel_DrawLayerRows(map, *layer, *table, rows_Ids(map.selection.rowsOf(*table)), rect);
    }
  }
}

void sel_RedrawRows(MapInstance& map, TableRecord& table, std::span<const RowId> rows) {
  const Layer* layer = findMarkedLayer(map, table, HighlightLayers::OfMap);
  if (!layer) return;
  resumeDrawing(map);
  sel_DrawLayerRows(map, *layer, table, rows, map.draw.window);
}

void sel_EnableHighlight(MapInstance& map, bool enabled) {
  // Drawing without a change of state would toggle the marks the wrong way.
  if (enabled == map.highlight) return;
  // findMarkedLayer refuses every table while this flag is false, so it must be true during the
  // drawing even when highlighting is being turned off. Then the marks are drawn a second time and
  // vanish, and only afterwards does the guard store false.
  map.highlight = true;
  const ScopeExit set([&] { map.highlight = enabled; });
  resumeDrawing(map);
  sel_DrawAll(map, HighlightLayers::OfMap, map.draw.window);
}

}  // namespace zeph
