/*
 * Runs a redraw from clip to labels. Layers are listed from the top down, so the loops start at
 * the highest position to paint from the bottom. Drawing the map or one listed layer sets the
 * clip, then either writes an armed export instead of drawing, or realizes the palettes, enters a
 * label pass and draws. The immediate drawing of a layer does none of this and places no labels.
 */
#include "display/drawing/draw_map.h"

#include <algorithm>
#include <array>
#include <utility>

#include "display/drawing/draw_layer.h"
#include "display/export_file/map_export.h"
#include "display/labels/label_passes.h"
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
  // The body runs before the members are destroyed, so the clip is lifted while the map still
  // counts as being drawn.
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
    // Looking up members is left to seamless layers that show at this zoom. The layer's own table
    // is collected above whatever its visibility.
    if (layer_IsSeamless(layer) && layer_VisibleAtZoom(layer))
      std::ranges::for_each(layer_BuildMembers(layer, rect), collect);
  }
  ras_RealizePalette(&map, map.draw.output());
}

std::vector<Layer*> layersFromBottom(const MapInstance& map) {
  std::vector<Layer*> layers;
  for (int position = map_CountLayers(map) - 1; position >= 0; --position) layers.push_back(map_LayerAt(map, position));
  return layers;
}

// Then the annotations, and the labels over everything. False when the drawing was stopped.
bool drawLayers(MapInstance& map, const Rect16& rect) {
  // Layers that are drawn but whose labels are still to be placed.
  std::vector<Layer*> unlabelled;
  for (Layer* layer : layersFromBottom(map)) {
    if (layer_GetKind(*layer) == DrawKind::ValueTheme) continue;  // Its base layer has been drawn in its styles.
    if (!has(layer->flags, LayerFlags::NotDrawn)) {
      if (!layer_Draw(*layer, rect)) return false;
      unlabelled.push_back(layer);
    }
    // Labels everything gathered so far and empties the list, so no layer is labelled twice. With
    // layers A, B and C from the bottom and the flag on B, A and B are labelled before C is drawn,
    // and C at the end. The flag works on a layer that is not drawn too.
    if (has(layer->flags, LayerFlags::LabelsAfterLayer) && !lbl_LabelLayers(std::exchange(unlabelled, {})))
      return false;
  }
  // The cosmetic layer is in no list of layers to label; it only has to be drawn before the last
  // labels, which lie over it.
  return (!map.view.cosmetic || layer_Draw(*map.view.cosmetic, rect)) && lbl_LabelLayers(unlabelled);
}

}  // namespace

void map_DrawMap(MapInstance& map, const Rect16& rect, bool last) {
  const ClippedDrawing drawing(map, rect);
  if (qtf_IsArmed(map)) return qtf_WriteExport(map, layersFromBottom(map), rect);

  realizeRasterPalettes(map, rect);
  gdi_SetRasterOp(map.draw, MixMode::Copy);
  if (map_PollCancel()) return;
  lbl_BeginLabelPass(map, rect, /*fromBottom=*/true);
  // A stopped drawing ends the pass even if more parts were to follow. A complete part that is not
  // the last leaves it open. The return above comes before the pass has begun, so there is nothing
  // to end there.
  if (!drawLayers(map, rect) || last) lbl_EndLabelPass(map);
}

void map_DrawLayer(MapInstance& map, Layer& layer, const Rect16& rect, bool ownLabelPass) {
  const ClippedDrawing drawing(map, rect);
  const std::array alone = {&layer};
  if (qtf_IsArmed(map)) return qtf_WriteExport(map, alone, rect);

  realizeRasterPalettes(map, rect);
  if (ownLabelPass) {
    // True only when this layer is the last in the list, which is the bottom one.
    lbl_BeginLabelPass(map, rect, /*fromBottom=*/&layer == map.view.layers.back().get());
  } else {
    lbl_JoinLabelPass(map, rect);
  }
  // Labels are placed only if the layer was drawn to its end, but the pass is closed either way.
  std::ignore = layer_Draw(layer, rect) && lbl_LabelLayers(alone);
  lbl_EndLabelPass(map);
}

void map_DrawLayerNow(MapInstance& map, Layer& layer, const std::optional<Rect32>& rect) {
  const ScopedValue beingDrawn(map.beingDrawn, true);
  // Overrides a hidden or differently styled layer for this call; the old mode returns when the
  // scope ends.
  const ScopedValue shown(layer.displayMode, DisplayMode::OwnStyles);
  std::ignore = layer_Draw(layer, map_DrawRect(map, rect ? &*rect : nullptr));
}

Rect16 map_DrawRect(const MapInstance& map, const Rect32* rect) {
  // The host's corners may come in any order, so they are put in order after narrowing.
  return rect ? rect_Normalize16(rect_Rect32To16(*rect, DeviceRange::Full)) : map.draw.window;
}

}  // namespace zeph
