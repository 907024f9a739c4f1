// The list of a map's layers: searching, adding, removing and ordering. Position 0 is the top.
#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "display/map/map_instance.h"

namespace zeph {

// ---- Searching

[[nodiscard]] inline int map_CountLayers(const MapInstance& map) { return static_cast<int>(map.view.layers.size()); }

// Null outside the list.
[[nodiscard]] inline Layer* map_LayerAt(const MapInstance& map, int position) {
  return position >= 0 && position < map_CountLayers(map) ? map.view.layers[position].get() : nullptr;
}

// -1 for a layer that is not in the list.
[[nodiscard]] int map_GetLayerIndex(const MapInstance& map, const Layer& layer);

[[nodiscard]] inline TableRecord* map_GetCosmeticTable(const MapInstance& map) {
  return map.view.cosmetic ? map.view.cosmetic->table : nullptr;
}

// The bottom-most raster layer that is visible at the current zoom, or null.
[[nodiscard]] Layer* map_FindVisibleRaster(const MapInstance& map);

// The topmost theme that is built on a layer, or null.
[[nodiscard]] Layer* map_FindThemeOn(const MapInstance& map, const Layer& base);

enum class LayerFilter : std::uint8_t {
  Any = 0,
  Visible = 0x1,
  NoTheme = 0x2,
  ThemeOnly = 0x4,
  NoMembers = 0x8,  // a seamless layer matches its own table only
};
ZEPH_FLAGS(LayerFilter)

// A theme layer shows the table that it classifies, and a seamless layer its members too.
[[nodiscard]] bool layer_ShowsTable(const Layer& layer, const TableRecord& table, LayerFilter filter);

// The cosmetic layer for its table, else the first such layer from the top; null when there is none.
[[nodiscard]] Layer* map_FindLayerOfTable(const MapInstance& map, const TableRecord& table, LayerFilter filter);

// The next one below `after`, or the first in the list for null.
[[nodiscard]] Layer* map_NextLayerOfTable(const MapInstance& map, const TableRecord& table, const Layer* after,
                                          LayerFilter filter);

// ---- Changing

enum class Placement : std::uint8_t { Bottom, Automatic };

// Adds a layer for a table with map objects, or a user-draw layer for null, and brings the view up to date. Null on
// failure.
[[nodiscard]] Layer* map_AddLayer(MapInstance& map, TableRecord* table, Placement placement);

// Where a layer that is not in the list yet would hide least.
[[nodiscard]] int map_AutomaticPosition(const MapInstance& map, const Layer& layer);

// Only puts the layer in the list: call map_Recompute afterwards.
Layer& map_InsertLayer(MapInstance& map, std::unique_ptr<Layer> layer, int position);

// Frees a layer of the list and the themes built on it, and brings the view up to date.
void map_RemoveLayer(MapInstance& map, Layer& layer);

// Puts a layer directly under `target`, or at the top for null. The value themes directly above it follow.
void map_MoveLayer(MapInstance& map, Layer& layer, const Layer* target);

// Brings the view up to date after layers were added or removed.
void map_Recompute(MapInstance& map);

// False, with an error, while the map is being drawn: its list of layers must then stay as it is.
[[nodiscard]] bool map_CheckNotBeingDrawn(const MapInstance& map);

}  // namespace zeph
