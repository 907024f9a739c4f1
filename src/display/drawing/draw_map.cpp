#include "display/drawing/draw_map.h"

#include <algorithm>

#include "display/drawing/draw_layer.h"
#include "display/map/layer_list.h"
#include "display/map/layer_members.h"
#include "frame/cancel.h"
#include "platform/scope_exit.h"
#include "tables/raster/raster_table.h"
#include "tables/registry/table_record.h"

namespace zeph {
namespace {

// For its life the map is being drawn, within the rectangle. Then the host's context is as it was.
class [[nodiscard]] ClippedDrawing {
 public:
  ClippedDrawing(MapInstance& map, const Rect16& rect) : state_(map.draw), beingDrawn_(map.beingDrawn, true) {
    gdi_SetClipRect(state_, rect);
  }
  ClippedDrawing(const ClippedDrawing&) = delete;
  ClippedDrawing& operator=(const ClippedDrawing&) = delete;
  ~ClippedDrawing() { gdi_SetClipRect(state_, std::nullopt); }

 private:
  DrawState& state_;
  ScopedValue<bool> beingDrawn_;
};

// Gives a paletted context the colours of the images that are about to be drawn.
void realizeRasterPalettes(MapInstance& map, const Rect16& rect) {
  const auto collect = [&](const TableRef& table) {
    if (table && table->layerKind == TableKind::Raster) ras_AddImagePalette(*table, &map);
  };
  for (int position = map_CountLayers(map) - 1; position >= 0; --position) {
    Layer& layer = *map.view.layers[position];
    collect(layer.table);
    if (layer_IsSeamless(layer) && layer_VisibleAtZoom(layer))
      std::ranges::for_each(layer_BuildMembers(layer, rect), collect);
  }
  ras_RealizePalette(&map, map.draw.output());
}

bool drawLayers(MapInstance& map, const Rect16& rect) {
  for (int position = map_CountLayers(map) - 1; position >= 0; --position) {
    Layer& layer = *map.view.layers[position];
    if (layer_GetKind(layer) == DrawKind::ValueTheme) continue;  // Its base layer has been drawn in its styles.
    if (!has(layer.flags, LayerFlags::NotDrawn) && !layer_Draw(layer, rect)) return false;
  }
  return true;
}

bool drawAnnotations(MapInstance& map, const Rect16& rect) {
  return !map.view.cosmetic || layer_Draw(*map.view.cosmetic, rect);
}

}  // namespace

void map_DrawMap(MapInstance& map, const Rect16& rect, bool /*last*/) {
  const ClippedDrawing drawing(map, rect);
  realizeRasterPalettes(map, rect);
  gdi_SetRasterOp(map.draw, MixMode::Copy);
  if (map_PollCancel()) return;
  if (!drawLayers(map, rect)) return;
  drawAnnotations(map, rect);
}

void map_DrawLayer(MapInstance& map, Layer& layer, const Rect16& rect, bool /*withLabels*/) {
  const ClippedDrawing drawing(map, rect);
  realizeRasterPalettes(map, rect);
  std::ignore = layer_Draw(layer, rect);
}

void map_DrawLayerNow(MapInstance& map, Layer& layer, const std::optional<Rect32>& rect) {
  const ScopedValue beingDrawn(map.beingDrawn, true);
  const ScopedValue shown(layer.displayMode, DisplayMode::OwnStyles);
  std::ignore = layer_Draw(layer, map_DrawRect(map, rect ? &*rect : nullptr));
}

Rect16 map_DrawRect(const MapInstance& map, const Rect32* rect) {
  return rect ? rect_Normalize16(rect_Rect32To16(*rect, DeviceRange::Full)) : map.draw.window;
}

}  // namespace zeph
