/*
 * Takes one layer through its contents and hands each object to the painter, which skips it, draws
 * it or leaves it to the deferred lines. A seamless layer comes back into the same function once
 * for each member, while raster tables and host-drawn layers have branches of their own. One set
 * of deferred lines serves all members and is drawn last, over everything else of the layer. A
 * false result travels straight up and leaves the deferred lines undrawn.
 */
#include "display/drawing/draw_layer.h"

#include "display/drawing/deferred_lines.h"
#include "display/drawing/incremental_draw.h"
#include "display/drawing/layer_painter.h"
#include "display/labels/label_passes.h"
#include "display/map/layer_members.h"
#include "frame/cancel.h"
#include "platform/device/handles.h"
#include "tables/cursors/object_cursor.h"
#include "tables/raster/raster_table.h"
#include "tables/registry/table_record.h"

namespace zeph {
namespace {

// The host may do anything with the contexts, and draw other maps, or features of this one.
void callUserDraw(const Layer& layer, const Rect16& rect) {
  MapInstance& map = layer.map;
  const ZephContext output = map.outputHandle;
  const ZephContext attribute = map.attributeHandle;
  const Rect16 clip = map.draw.clip;
  const int clipDepth = map.draw.clipDepth;
  {
    // Declared before the saved states, so it is destroyed after them: the contexts are still held
    // when their states are put back, whatever the host did with its handles.
    const std::array keptAlive = {dev_FindContext(output), dev_FindContext(attribute)};
    const SavedDeviceState savedOutput(map.draw.output());
    const SavedDeviceState savedAttribute(map.draw.attribute());
    const Rect32 area = rect_Rect16To32(rect);
    map.view.userDraw(layer.handle, output, attribute, &area);
  }
  // The block above has to end first, so that the device states are back before the map takes up
  // its contexts, clip and cancel callback again.
  api_SetDrawingContexts(map, output, attribute);
  map.draw.clip = clip;
  map.draw.clipDepth = clipDepth;
  map_ActivateCancelCallback(map);
}

bool drawOrDefer(Layer& layer, LayerPainter& painter, const MapObject& object, DeferredLines& deferred) {
  const LayerPainter::Choice choice = painter.chooseStyle(object);
  // True means go on with the next object, so a skipped one gives true and only a failed read
  // gives false.
  if (choice != LayerPainter::Choice::Draw) return choice == LayerPainter::Choice::Skip;
  // Offered for labelling before the choice between drawing and deferring, so deferred lines get
  // their labels too.
  lbl_LayerCandidate(layer, object);
  if (!painter.canDefer(object)) return painter.draw(object);

  // The pen has to go along now, since the painter's style changes with the next object.
  deferred.add(*layer.table, layer.converter, static_cast<RowId>(object.user), painter.style().linePen);
  return true;
}

bool drawObjects(Layer& layer, LayerPainter& painter, const Rect16& rect, DeferredLines& deferred) {
  ObjectCursor cursor;
  const Rect32 area = xform_DeviceRect16ToSysInt(rect, layer.converter);
  // A search that cannot begin counts as done, so the layers above are still drawn.
  if (!cur_BeginObjectSearch(cursor, *layer.table, area, &layer.converter)) return true;

  MapObject object;
  while (cur_NextObject(cursor, WithCoords::Yes, object)) {
    if (map_PollCancel() || !drawOrDefer(layer, painter, object, deferred)) return false;
    win_IncDrawTick();
  }
  return true;
}

// Themes read the rows of their table along with its objects, and a seamless table names its members in them.
bool readsRows(const Layer& layer) {
  return layer.themeCounter != 0 || layer.themeNumber != 0 || layer_IsSeamless(layer);
}

bool drawContents(Layer& layer, const Rect16& rect, DeferredLines& deferred);

bool drawMembers(Layer& layer, const Rect16& rect, DeferredLines& deferred) {
  for (const TableRef& member : layer_BuildMembers(layer, rect)) {
    if (!member) continue;
    // drawContents sees nothing but the layer, so it is this scope that makes the layer stand for
    // the member during the call.
    const MemberScope scope(layer, *member);
    if (!drawContents(layer, rect, deferred)) return false;
  }
  return true;
}

bool drawContents(Layer& layer, const Rect16& rect, DeferredLines& deferred) {
  LayerPainter painter(layer);
  if (!painter.isShown() || (layer.table && layer.table->closed)) return true;

  // Declared outside the condition so that the lock lasts until the members or objects have been
  // drawn.
  TableLock lock;
  if (layer.table && readsRows(layer)) {
    lock = TableLock(*layer.table);
    if (!lock) return false;
  }
  if (map_PollCancel()) return false;

  if (layer_IsSeamless(layer)) return drawMembers(layer, rect, deferred);
  if (layer_IsRaster(layer)) {
    // A raster that could not be drawn does not stop the map; it only causes no copy to the
    // screen.
    if (ras_DrawTable(layer.map.draw.output(), rect, layer.converter, *layer.descriptor)) win_IncDrawTick();
    return true;
  }
  if (layer.table) return drawObjects(layer, painter, rect, deferred);
  if (!layer.theme && layer.map.view.userDraw) callUserDraw(layer, rect);
  return true;
}

}  // namespace

bool layer_Draw(Layer& layer, const Rect16& rect) {
  lbl_LayerBegin(layer);
  DeferredLines deferred;
  return drawContents(layer, rect, deferred) && deferred.draw(layer.map.draw);
}

}  // namespace zeph
