/*
 * Draws maps and layers on contexts that the host supplies, and passes on requests for incremental
 * drawing and export. Both drawing calls go through `drawOn`, which prepares the map for the
 * host's contexts, runs the drawing and has the map's drawing objects released afterwards.
 * Selections are drawn after the map or layer so that they lie on top.
 */
#include "zeph/drawing.h"

#include "api/arguments.h"
#include "api/contexts.h"
#include "api/map_guard.h"
#include "display/drawing/draw_map.h"
#include "display/drawing/image_export.h"
#include "display/drawing/incremental_draw.h"
#include "display/export_file/map_export.h"
#include "display/selection/highlight.h"
#include "messages/runtime.h"
#include "platform/device/handles.h"
#include "tables/raster/raster_table.h"

using namespace zeph;

namespace {

// Runs `draw` with the map set up on the host's contexts.
template <class Draw>
void drawOn(MapInstance& map, ZephContext output, ZephContext attribute, Point16 origin, const Draw& draw) {
  // `withContexts` releases the drawing objects when this lambda ends, also when it ends by an
  // exception. If either context is unknown, the lambda doesn't run, so the map's origin stays
  // unchanged.
  withContexts(map, output, attribute, [&] {
    map.drawOrigin = origin;
    map_ActivateCancelCallback(map);
    draw();
  });
}

}  // namespace

void CVDrawMap(ZephMap map, ZephContext output, ZephContext attribute, int16_t x, int16_t y, const ZephRect32* rect,
               uint16_t mode, ZephBool last) {
  guardedMap(map, MapSetup::Store, [&](MapInstance& instance) {
    drawOn(instance, output, attribute, {x, y}, [&] {
      // The area is worked out in here, once the contexts and the origin are set on the map.
      const Rect16 area = map_DrawRect(instance, rect);
      // ZEPH_DRAW_ALL passes both tests, map first and selection second. A mode that matches
      // neither draws nothing, although the contexts are still set and released.
      if (mode == ZEPH_DRAW_ALL || mode == ZEPH_DRAW_MAP_ONLY) map_DrawMap(instance, area, last != 0);
      if (mode == ZEPH_DRAW_ALL || mode == ZEPH_DRAW_SELECTION_ONLY)
        sel_DrawAll(instance, HighlightLayers::OfMap, area);
    });
  });
}

void CVDrawLayer(ZephMap map, ZephLayer layer, ZephContext output, ZephContext attribute, int16_t x, int16_t y,
                 const ZephRect32* rect, ZephBool labels) {
  guardedLayer(map, layer, MapSetup::Store, [&](Layer& drawn) {
    // The map comes from the layer that was found, so the contexts are set on the map that owns
    // it.
    MapInstance& instance = drawn.map;
    drawOn(instance, output, attribute, {x, y}, [&] {
      const Rect16 area = map_DrawRect(instance, rect);
      map_DrawLayer(instance, drawn, area, labels != 0);
      sel_DrawAll(instance, HighlightLayers::OfHost, area);
    });
  });
}

void CVSetIncrementalDraw(const ZephContext* target, const ZephContext* source, const ZephRect32* rect,
                          uint32_t interval) {
  guarded([&] {
    // All three are dereferenced below, so none may be null.
    if (!given(target && source && rect, "context or rectangle")) return;
    win_SetIncrementalDraw(*target, *source, *rect, interval);
  });
}

void CVFlushIncrementalDraw() { guarded(win_FlushIncrementalDraw); }

void CVTrelmNoIncDraw() {
  // Uses the same call that sets incremental drawing, with null contexts, an empty rectangle and
  // an interval of 0.
  guarded([] { win_SetIncrementalDraw(nullptr, nullptr, {}, 0); });
}

ZephPalette CVQueryRasterLibrary(ZephMap map) {
  return guardedMap(map, MapSetup::None,
                    [](MapInstance& instance) { return reinterpret_cast<ZephPalette>(ras_GetPalette(&instance)); });
}

ZephBool CVInitExportMapToQTF(ZephMap map, const char* path, uint16_t version, uint32_t option1, uint16_t option2) {
  return guardedMap(map, MapSetup::Store, [&](MapInstance& instance) {
    return qtf_InitExport(instance, {std::string(textOrEmpty(path)), version, option1, option2});
  });
}

ZephBool CVExportMapLeadTools(ZephMap /*map*/, ZephBitmap bitmap, ZephContext /*context*/, const char* path,
                              int16_t format, ZephBool /*version*/) {
  // No bitmap means nothing to export, and that counts as success; the path isn't even checked.
  if (!bitmap) return 1;
  // The return type is spelled out so that the result of `fail` converts to bool and agrees with
  // the other return.
  return guarded([&]() -> bool {
    const auto picture = dev_FindBitmap(bitmap);
    if (!picture) return fail(msg::InvalidHandle, "bitmap");
    return given(path, "path") && map_ExportImage(*picture, path, format);
  });
}

void CVFreeLeadTools() {}
