/*
 * Exports that add, remove, order, find and query the layers of a map. They go through guardedMap
 * or guardedLayer, which turn handles into objects and return a zero value without running the
 * body when a handle is bad; CVIsServerLayer takes no map and looks its layer up itself. Adding,
 * removing and moving first ask map_CheckNotBeingDrawn, so the list does not change in the middle
 * of a draw. Answers such as a new handle are cleared before the guard runs, so a failure leaves
 * them defined.
 */
#include "zeph/layers.h"

#include "api/arguments.h"
#include "api/map_guard.h"
#include "display/map/layer_list.h"
#include "display/map/map_bounds.h"
#include "display/map/view.h"
#include "frame/text/strings.h"
#include "messages/runtime.h"
#include "tables/registry/registry.h"

using namespace zeph;

namespace {

// Stores an answer that the host may not have asked for.
template <class T>
void answer(T* place, std::type_identity_t<T> value) {
  // T is deduced from place alone, so nullptr or 0 can be passed as the value and converts to the
  // type that the host's pointer asks for.
  if (place) *place = value;
}

// A null table is how CVAddUserDrawLayer asks for a layer without one. The handle is written only
// on success; both callers have set it to null before.
bool addLayer(MapInstance& map, TableRecord* table, Placement placement, ZephLayer* handle) {
  const Layer* layer = map_CheckNotBeingDrawn(map) ? map_AddLayer(map, table, placement) : nullptr;
  if (layer) answer(handle, layer->handle);
  return layer != nullptr;
}

}  // namespace

// ---- Adding, removing and ordering

ZephBool CVAddLayer(ZephMap map, const char* table, ZephLayer* layer, ZephBool place) {
  answer(layer, nullptr);
  return guardedMap(map, MapSetup::StoreAndResolution, [&](MapInstance& instance) {
    // record stays in scope across the call, as addLayer gets just its bare pointer.
    const TableRef record = tab_RequireOpen(textOrEmpty(table));
    return record && addLayer(instance, record.get(), place ? Placement::Automatic : Placement::Bottom, layer);
  });
}

ZephBool CVAddUserDrawLayer(ZephMap map, const void* /*unused*/, ZephLayer* layer) {
  answer(layer, nullptr);
  return guardedMap(map, MapSetup::StoreAndResolution, [&](MapInstance& instance) {
    if (!addLayer(instance, nullptr, Placement::Automatic, layer)) return false;
    // Comes after the add, so a refused layer leaves the view's setting as it was.
    instance.view.userDraw = instance.userDraw;
    return true;
  });
}

void CVRemoveLayer(ZephMap map, ZephLayer layer, ZephBool* hadTheme, ZephBool* nowEmpty) {
  answer(hadTheme, 0);
  answer(nowEmpty, 0);
  guardedLayer(map, layer, MapSetup::StoreAndResolution, [&](Layer& removed) {
    // The map is taken from the layer first: removed must not be used after map_RemoveLayer, yet
    // the last answer still needs the map. For the same reason hadTheme is worked out before the
    // removal.
    MapInstance& instance = removed.map;
    if (!map_CheckNotBeingDrawn(instance)) return;
    answer(hadTheme, removed.theme || map_FindThemeOn(instance, removed));
    map_RemoveLayer(instance, removed);
    answer(nowEmpty, instance.view.layers.empty());
  });
}

ZephBool CVMoveLayer(ZephMap map, ZephLayer layer, ZephLayer target) {
  return guardedLayer(map, layer, MapSetup::Resolution, [&](Layer& moved) {
    // A null target is allowed and reaches map_MoveLayer as null. A target that is given but not
    // in this map stops the move.
    const Layer* above = target ? map_RequireLayer(moved.map, target) : nullptr;
    if ((target && !above) || !map_CheckNotBeingDrawn(moved.map)) return false;
    map_MoveLayer(moved.map, moved, above);
    return true;
  });
}

// ---- Finding

ZephBool CVIsLayerKind(ZephMap map, ZephLayer layer, int16_t kind) {
  return guardedMap(map, MapSetup::None, [&](MapInstance& instance) {
    const Layer* found = map_FindLayer(instance, layer);
    // ZEPH_LAYER_ANY asks just whether the layer is in the map. ZEPH_LAYER_UNKNOWN is answered
    // with no, without a look at the layer's exported kind.
    return found && (kind == ZEPH_LAYER_ANY || (kind != ZEPH_LAYER_UNKNOWN && kind == layer_GetExportedKind(*found)));
  });
}

ZephBool CVGetLayerList(ZephMap map, ZephLayer* layers, int16_t capacity) {
  return guardedMap(map, MapSetup::None, [&](MapInstance& instance) {
    // With room for 3 handles and 5 layers in the map, the first 3 in list order are written. A
    // null array or a capacity of 0 or less writes nothing and gives false.
    const int count = layers ? std::min<int>(capacity, map_CountLayers(instance)) : 0;
    for (int position = 0; position < count; ++position) layers[position] = instance.view.layers[position]->handle;
    return count > 0;
  });
}

ZephBool CVFindLayerByName(ZephMap map, const char* name, ZephLayer* layer) {
  answer(layer, nullptr);
  return guardedMap(map, MapSetup::None, [&](MapInstance& instance) {
    for (const auto& candidate : instance.view.layers) {
      // The first match in list order wins, so a second layer of the same name is not reached. A
      // null name matches nothing.
      if (name && str_EqualNoCase(layer_GetDisplayName(*candidate), name)) {
        answer(layer, candidate->handle);
        return true;
      }
    }
    return false;
  });
}

ZephLayer CVFindAboveLayer(ZephMap map, ZephLayer layer) {
  return guardedLayer(map, layer, MapSetup::None, [](Layer& below) -> ZephLayer {
    if (below.theme || !below.table) return nullptr;
    int position = map_GetLayerIndex(below.map, below);
    // Lower positions lie higher in the map. From position 3 with a theme at 2, the walk passes
    // over 2 and returns the layer at 1. From position 0 it asks for -1, and map_LayerAt has to
    // answer null there, since that ends the loop.
    while (const Layer* above = map_LayerAt(below.map, --position)) {
      if (!layer_IsThematic(*above)) return above->handle;
    }
    return nullptr;
  });
}

// ---- Asking and setting

ZephBool CVThemeLayerVisible(ZephMap map, ZephLayer layer) {
  return guardedLayer(map, layer, MapSetup::None, layer_VisibleAtZoom);
}

ZephBool CVIsServerLayer(ZephLayer layer) {
  return guarded([&]() -> bool {
    const Layer* found = layer_Find(layer);
    if (!found) return fail(msg::InvalidHandle, "layer");
    // The store is tested first, so the descriptor is read only for a layer that has one.
    return layer_GetMapStore(*found) && found->descriptor->dataFile.kind == DataFileKind::Server;
  });
}

ZephBool CVRefreshLayer(ZephMap map, ZephLayer layer) {
  return guardedLayer(map, layer, MapSetup::None, [](Layer& refreshed) {
    MapStore* store = layer_GetMapStore(refreshed);
    if (store) mapf_InvalidateCache(*store);
    return store != nullptr;
  });
}

ZephBool CVSetSelectionLayer(ZephMap map, ZephLayer layer, ZephBool pickMembers) {
  return guardedMap(map, MapSetup::None, [&](MapInstance& instance) {
    // A null layer clears the choice and succeeds; one that is not in the map fails and leaves the
    // old choice in place.
    Layer* chosen = layer ? map_RequireLayer(instance, layer) : nullptr;
    if (layer && !chosen) return false;
    instance.selectionLayer = chosen;
    // Just the lowest bit of pickMembers counts: 1 and 3 set the flag, 2 clears it.
    if (chosen) chosen->setFlags(LayerFlags::PickMembers, (pickMembers & 1) != 0);
    return true;
  });
}

ZephBool CVSetSelectionDisplay(ZephMap map, uint8_t shown) {
  return guardedMap(map, MapSetup::None, [&](MapInstance& instance) {
    instance.selectionLayerShown = shown != 0;
    return true;
  });
}

ZephBool CVGetLayerProjectionInfo(ZephMap map, ZephLayer layer, ZephCSysParms* system) {
  return guardedLayer(map, layer, MapSetup::None, [&](Layer& asked) {
    if (!given(system, "system")) return false;
    *system = csys_Describe(layer_GetCoordSys(asked));
    return true;
  });
}

ZephBool CVGetRasterAdjustedProjection(ZephMap map, ZephCSysParms* system, ZephBool adjust) {
  return guardedMap(map, MapSetup::None, [&](MapInstance& instance) {
    // Without adjust this is a plain question: the view stays as it is and system is not filled.
    if (!adjust) return map_FindVisibleRaster(instance) != nullptr;
    const auto raster = map_FindRasterSystem(instance);
    if (!raster) return false;

    if (system) *system = csys_Describe(*raster);
    // The guard ran with MapSetup::None, so the resolution is made current here, before the view
    // changes; the paths that return earlier do without it.
    api_MakeResolutionCurrent(instance);
    map_SetDisplayCoordSys(instance, *raster);
    instance.view.rotation = 0;
    return true;
  });
}
