/*
 * Passes layer settings and label settings between the host's record and a layer, handing the
 * host's masks on unchanged. The plain layer exports call their Ex forms with an extra mask of 0.
 * Calls that read keep the current error store, while those that change labels or settings make
 * the map's store current, apart from CVSetLabelFieldDefault.
 */
#include "zeph/layer_info.h"

#include "api/arguments.h"
#include "api/map_guard.h"
#include "display/labels/label_edits.h"
#include "display/labels/label_record.h"
#include "display/map/layer_info.h"
#include "display/selection/picking.h"
#include "platform/scope_exit.h"

using namespace zeph;

ZephBool CVGetLayerInfo(ZephMap map, ZephLayer layer, uint32_t mask, ZephLayerInfo* info) {
  return CVGetLayerInfoEx(map, layer, mask, 0, info);
}

ZephBool CVGetLayerInfoEx(ZephMap map, ZephLayer layer, uint32_t mask, uint8_t extraMask, ZephLayerInfo* info) {
  return guardedLayer(map, layer, MapSetup::Resolution, [&](const Layer& asked) {
    return given(info, "record") && api_GetLayerInfo(asked, mask, extraMask, *info);
  });
}

ZephBool CVSetLayerInfo(ZephMap map, ZephLayer layer, uint32_t mask, const ZephLayerInfo* info) {
  return CVSetLayerInfoEx(map, layer, mask, 0, info);
}

ZephBool CVSetLayerInfoEx(ZephMap map, ZephLayer layer, uint32_t mask, uint8_t extraMask, const ZephLayerInfo* info) {
  return guardedLayer(map, layer, MapSetup::StoreAndResolution, [&](Layer& changed) {
    if (!given(info, "record")) return false;
    api_SetLayerInfo(changed, mask, extraMask, *info);
    return true;
  });
}

ZephBool CVGetLabelInfo(ZephMap map, ZephLayer layer, uint32_t mask, ZephLayerInfo* info) {
  return guardedLayer(map, layer, MapSetup::Resolution, [&](const Layer& asked) {
    if (!given(info, "record")) return false;
    api_GetLabelInfo(asked, mask, *info);
    return true;
  });
}

ZephBool CVSetLabelInfo(ZephMap map, ZephLayer layer, uint32_t mask, const ZephLayerInfo* info) {
  return guardedLayer(map, layer, MapSetup::StoreAndResolution,
                      [&](Layer& changed) { return given(info, "record") && api_SetLabelInfo(changed, mask, *info); });
}

ZephBool CVSetLabelFieldDefault(ZephMap map, ZephLayer layer) {
  return guardedLayer(map, layer, MapSetup::Resolution, [](Layer& changed) {
    // A layer without a table or labels is left as it is, and the call still gives 1.
    if (const TableRecord* table = layer_GetTable(changed); table && changed.labels) {
      LayerLabelInfo info;
      info.expression = lbl_DefaultExpression(*table);
      std::ignore = lbl_ApplyLabelInfo(changed, info);  // A table may have no column to label with.
    }
    return true;
  });
}

ZephBool CVLabelAtPoint(ZephMap map, int16_t x, int16_t y, ZephRect32* redraw) {
  // Emptied before the guard, so the host gets an empty rectangle even when the map is unknown or
  // nothing is hit.
  if (redraw) *redraw = {};
  return guardedMap(map, MapSetup::StoreAndResolution, [&](MapInstance& instance) {
    // Declared before the pick, so that the drawing objects are released on every way out, a miss
    // or an exception included.
    const ScopeExit release([&] { api_ReleaseDrawingObjects(instance); });
    const auto hit = map_PickAtPoint(instance, {x, y});
    const auto changed = hit ? lbl_LabelAtPoint(*hit->layer, *hit->table, hit->object, {x, y}) : std::nullopt;
    if (changed && redraw) *redraw = *changed;
    return changed.has_value();
  });
}

ZephBool CVClearCustomLabels(ZephMap map, ZephLayer layer) {
  return guardedLayer(map, layer, MapSetup::StoreAndResolution, [](Layer& changed) {
    LayerLabelInfo info;
    // Nothing else is set in the record, so dropping the custom labels is the one change asked
    // for.
    info.customLabels = CustomLabels::Drop;
    return lbl_ApplyLabelInfo(changed, info);
  });
}
