/*
 * Keeps the ordered list of a map's layers, which the map owns through unique pointers, so
 * references to a layer stay valid while the list shifts. Adding makes a layer, finds its place,
 * inserts it and then updates the view; removing first clears whatever refers to the layer and
 * frees its themes before it. The cosmetic layer lives beside the list, so index searches don't
 * find it. Other pointers to layers are compared by identity and reset in freeLayer.
 */
#include "display/map/layer_list.h"

#include <algorithm>

#include "display/annotations/label_objects.h"
#include "display/labels/label_settings.h"
#include "display/map/layer_members.h"
#include "display/map/layer_theme.h"
#include "display/map/map_bounds.h"
#include "display/map/view.h"
#include "messages/maps.h"
#include "platform/scope_exit.h"
#include "tables/raster/raster_table.h"
#include "tables/registry/registry.h"
#include "tables/seamless/seamless.h"

namespace zeph {
namespace {

// ---- Automatic placement

// From the top of a map down.
enum class Stratum : std::uint8_t { LabelObjects, Charts, Points, Lines, Regions, Rasters };

// The order of the tests matters: a chart layer is known by its theme before its own table is
// looked at, and the table must be known to exist before it is classified. Value themes are placed
// by their table like ordinary layers.
Stratum stratumOf(const Layer& layer) {
  if (layer.theme && !api_IsValueThemeLayer(layer)) return Stratum::Charts;
  if (!layer.table) return Stratum::Points;
  if (layer_IsRaster(layer)) return Stratum::Rasters;
  if (lbl_IsLabelObjectLayer(layer)) return Stratum::LabelObjects;
  switch (layer_GetDominantKind(*layer.table)) {
    case ObjectClass::Lines: return Stratum::Lines;
    case ObjectClass::Regions: return Stratum::Regions;
    default: return Stratum::Points;
  }
}

std::optional<RectD> displayBoundsOf(const Layer& layer) {
  const MapStore* store = layer_GetMapStore(layer);
  const auto bounds = store ? mapf_GetBounds(*store) : std::nullopt;
  if (!bounds) return std::nullopt;
  return map_RectToDisplay(layer.map.view, *bounds, mapf_GetCoordSys(*store));
}

double areaOf(const RectD& rect) { return rect_SizeD(rect).x * rect_SizeD(rect).y; }

// Between strata the enumerator order decides. Within one, a layer goes above unless it overlaps
// the other and is at least as large, so that large areas end up under smaller ones.
bool belongsAbove(const Layer& layer, const Layer& other) {
  if (stratumOf(layer) != stratumOf(other)) return stratumOf(layer) < stratumOf(other);
  const auto bounds = displayBoundsOf(layer);
  const auto otherBounds = displayBoundsOf(other);
  return !bounds || !otherBounds || !rect_OverlapD(*bounds, *otherBounds) || areaOf(*otherBounds) > areaOf(*bounds);
}

// ---- Adding and removing

bool canBeLayer(const TableRecord& table) {
  return table.objectTable != 0 && table.layerKind != TableKind::Layout && table.layerKind != TableKind::Thematic;
}

// Shown in the objects' own styles, so that the map is drawn with its annotations.
bool makeCosmeticLayer(MapInstance& map) {
  // This reference keeps the new table open until the layer has taken its own hold on it.
  const TableRef table = tab_CreateTableOfKind(TableKind::Cosmetic, map_GetDisplayCoordSys(map, map.view.display));
  if (!table) return fail(msg::CosmeticLayerNotMade);
  map.view.cosmetic = layer_NewFromTable(map, table.get());
  // Replaces the default flags altogether, so the layer starts neither editable nor selectable.
  map.view.cosmetic->flags = LayerFlags::Cosmetic;
  map.view.cosmetic->displayMode = DisplayMode::OwnStyles;
  return true;
}

// Another layer of the same image brings it back when the map is next drawn.
void releaseImages(const MapInstance& map, const Layer& layer) {
  // A layer without a table yields one null reference, which the loop skips.
  for (const TableRef& table : layer_IsSeamless(layer) ? layer_GetMembers(layer) : std::vector<TableRef>{layer.table}) {
    if (table && table->layerKind == TableKind::Raster) ras_ReleaseLayerImage(*table, &map);
  }
}

// Takes a layer out of the list and of everything that points to it, and frees it.
void freeLayer(MapInstance& map, const Layer& layer) {
  // The layer must be in the list, because its index is used below without a test for -1.
  for (Layer** pointer : {&map.view.rasterLayer, &map.selectionLayer, &map.labelLayer}) {
    if (*pointer == &layer) *pointer = nullptr;
  }
  const auto place = map.view.layers.begin() + map_GetLayerIndex(map, layer);
  // Holds the layer until the function returns, so it is destroyed only after the list has closed
  // up.
  const std::unique_ptr<Layer> removed = std::move(*place);
  map.view.layers.erase(place);
}

}  // namespace

int map_GetLayerIndex(const MapInstance& map, const Layer& layer) {
  for (int position = 0; position < map_CountLayers(map); ++position) {
    if (map_LayerAt(map, position) == &layer) return position;
  }
  return -1;
}

Layer* map_FindVisibleRaster(const MapInstance& map) {
  for (int position = map_CountLayers(map) - 1; position >= 0; --position) {
    Layer& layer = *map.view.layers[position];
    if (layer_IsRaster(layer) && layer_VisibleAtZoom(layer)) return &layer;
  }
  return nullptr;
}

Layer* map_FindThemeOn(const MapInstance& map, const Layer& base) {
  for (const auto& layer : map.view.layers) {
    if (layer->base == &base) return layer.get();
  }
  return nullptr;
}

bool layer_ShowsTable(const Layer& layer, const TableRecord& table, LayerFilter filter) {
  if (has(filter, LayerFilter::Visible) && !layer_VisibleAtZoom(layer)) return false;
  // A theme layer fails on NoTheme and any other layer on ThemeOnly, so both flags together match
  // nothing.
  if (has(filter, layer.theme ? LayerFilter::NoTheme : LayerFilter::ThemeOnly)) return false;
  if (&table == (layer.theme ? layer.theme->themeTable() : layer.table)) return true;
  // Members count whether the last build opened them or the seamless table merely lists their id.
  return layer_IsSeamless(layer) && !has(filter, LayerFilter::NoMembers) &&
         (layer.members->hasTable(table) || tab_HasMemberId(*layer.table, table.id));
}

Layer* map_FindLayerOfTable(const MapInstance& map, const TableRecord& table, LayerFilter filter) {
  // The cosmetic layer is not in the list, so it is matched here, and the filter is not applied to
  // it.
  if (&table == map_GetCosmeticTable(map)) return map.view.cosmetic.get();
  return map_NextLayerOfTable(map, table, nullptr, filter);
}

Layer* map_NextLayerOfTable(const MapInstance& map, const TableRecord& table, const Layer* after, LayerFilter filter) {
  // Starting from -1 makes the first step land on position 0; running past the end gives null and
  // stops the loop.
  int position = after ? map_GetLayerIndex(map, *after) : -1;
  while (Layer* layer = map_LayerAt(map, ++position)) {
    if (layer_ShowsTable(*layer, table, filter)) return layer;
  }
  return nullptr;
}

Layer* map_AddLayer(MapInstance& map, TableRecord* table, Placement placement) {
  if (table && !canBeLayer(*table)) return fail(msg::TableNotMappable, table->name);

  std::unique_ptr<Layer> made = layer_NewFromTable(map, table);
  lbl_InitLayerLabels(*made);
  // Found before the insertion, since the layer would otherwise be compared with itself.
  const int position = placement == Placement::Automatic ? map_AutomaticPosition(map, *made) : map_CountLayers(map);
  Layer& layer = map_InsertLayer(map, std::move(made), position);
  // A layer that fails, even for want of memory, is not left in the map.
  ScopeExit undo([&] { freeLayer(map, layer); });
  // The first layer sets up the view, which has to precede the cosmetic layer: its table is made
  // from the view's display system.
  if (map_CountLayers(map) == 1) map_InitView(map);
  if (!map.view.cosmetic && !makeCosmeticLayer(map)) return nullptr;
  map_Recompute(map);
  if (table && table->layerKind == TableKind::Raster) ras_AddImagePalette(*table, &map);
  undo.dismiss();
  return &layer;
}

// Walks down to the first layer that the new one belongs above. With points, regions of area 40
// and regions of area 100 in the list, overlapping regions of area 70 pass the first two and get
// position 2.
int map_AutomaticPosition(const MapInstance& map, const Layer& layer) {
  int position = 0;
  while (position < map_CountLayers(map) && !belongsAbove(layer, *map.view.layers[position])) ++position;
  return position;
}

Layer& map_InsertLayer(MapInstance& map, std::unique_ptr<Layer> layer, int position) {
  auto& layers = map.view.layers;
  return **layers.insert(layers.begin() + std::clamp(position, 0, map_CountLayers(map)), std::move(layer));
}

void map_RemoveLayer(MapInstance& map, Layer& layer) {
  // The selection and the images are dealt with while the layer still has its table.
  if (layer.table) {
    map.selection.removeTable(*layer.table);
    map.selection.removeMembersOf(*layer.table);
  }
  releaseImages(map, layer);
  while (const Layer* theme = map_FindThemeOn(map, layer)) freeLayer(map, *theme);
  // Its themes are gone by now; they point to it through `base` and must not outlive it.
  freeLayer(map, layer);
  if (!map.view.layers.empty()) map_Recompute(map);
}

void map_MoveLayer(MapInstance& map, Layer& layer, const Layer* target) {
  auto& layers = map.view.layers;
  const auto follows = [&](const Layer& above) { return above.base == &layer && api_IsValueThemeLayer(above); };

  // The block to move is [begin, end): the layer and the unbroken run of its value themes just
  // above it.
  const auto end = layers.begin() + map_GetLayerIndex(map, layer) + 1;
  auto begin = end - 1;
  while (begin != layers.begin() && follows(*begin[-1])) --begin;

  // For A, T, L, B, C with T a value theme on L, moving L under C rotates positions 1 to 3 to the
  // end: A, B, C, T, L. A destination within the block or at its edges changes nothing.
  const auto destination = layers.begin() + (target ? map_GetLayerIndex(map, *target) + 1 : 0);
  if (destination < begin) std::rotate(destination, begin, end);
  if (destination > end) std::rotate(begin, end, destination);
}

// Keep the order of the steps: the bounds are measured in the display system as it stands at that
// call.
void map_Recompute(MapInstance& map) {
  map_AdoptDatum(map);
  map.view.bounds = map_ComputeBounds(map);
  map_RebuildConverters(map);
  map_AdoptRasterSystem(map);
}

// The functions above don't ask this themselves; a caller that changes the list has to.
bool map_CheckNotBeingDrawn(const MapInstance& map) {
  if (map.beingDrawn) return fail(msg::MapBeingDrawn);
  return true;
}

}  // namespace zeph
