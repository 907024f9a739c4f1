// One layer of a map: a table, a theme on another layer, a slot that the host draws, or the map's annotations.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "csys/converter.h"
#include "frame/styles/style_records.h"
#include "platform/flags.h"
#include "tables/registry/table_ref.h"
#include "zeph/layers.h"

namespace zeph {

class LayerTheme;
class SeamlessView;
struct LabelSettings;
struct MapInstance;
struct MapStore;
struct TableDescriptor;

enum class DisplayMode : std::uint8_t { Hidden = 0, OwnStyles = 1, LayerStyles = 2, Theme = 3 };

enum class LayerFlags : std::uint32_t {
  None = 0,
  Editable = 0x1,
  Selectable = 0x2,
  ZoomLayering = 0x4,  // shown only within its zoom range
  Cosmetic = 0x8,
  // Reported to the host; nothing is drawn differently for them.
  DrawOption1 = 0x10,
  DrawOption2 = 0x20,
  DrawOption3 = 0x40,
  NotDrawn = 0x100,          // the drawing of the whole map leaves it to the host
  PickMembers = 0x200,       // the members of a seamless table take part in picking
  LabelsAfterLayer = 0x400,  // the labels so far are drawn before the layers above
};
ZEPH_FLAGS(LayerFlags)

// What the host sets on a layer: a plain value, to change on a copy.
struct LayerSettings {
  DisplayMode displayMode = DisplayMode::OwnStyles;
  bool styleOverride = false;
  LayerFlags flags = LayerFlags::None;
  StyleBlock styles{};
  double zoomMinimum = 0;
  double zoomMaximum = 100000;
  DistanceUnit zoomUnit = DistanceUnit::Mile;

  void setFlags(LayerFlags which, bool on) { flags = on ? flags | which : flags & ~which; }
};

// Stays where it is made. A new one is a user-draw layer, and in no list yet.
struct Layer : LayerSettings {
  explicit Layer(MapInstance& owner);
  Layer(const Layer&) = delete;
  Layer& operator=(const Layer&) = delete;
  ~Layer();

  MapInstance& map;
  const ZephLayer handle;

  // Set by layer_SetTable. While a seamless layer is drawn, these three are those of one member after the other.
  TableRecord* table = nullptr;
  TableDescriptor* descriptor = nullptr;  // the base table that holds the objects
  CSysConverter converter;                // from the display system to the table's

  // Of a seamless table: see layer_members.h. The flag is off while the layer stands for one member.
  std::unique_ptr<SeamlessView> members;
  bool seamless = false;
  bool drilldown = false;

  std::unique_ptr<LabelSettings> labels;  // of the layers that can be labelled

  // A theme layer has a theme, a base layer, and a number among the themes of that base, counting from 1.
  std::unique_ptr<LayerTheme> theme;
  Layer* base = nullptr;
  std::uint16_t themeNumber = 0;
  std::uint16_t themeCounter = 0;  // of a base layer: how many themes were ever built on it

 private:
  friend void layer_SetTable(Layer& layer, TableRecord* table);

  TableRef heldTable_;  // keeps `table` from dangling when the table is closed regardless of its holders
};

// ---- Making

// Gives the layer a table, or none, and lets go of the one it had. The layer keeps a table open for as long as it has
// it; an auxiliary table (cosmetic, layout or thematic) is closed when the last layer lets go of it.
void layer_SetTable(Layer& layer, TableRecord* table);

// A layer with the default settings for the table, or a user-draw layer for null. It has no labels.
[[nodiscard]] std::unique_ptr<Layer> layer_NewFromTable(MapInstance& map, TableRecord* table);

// A layer with the source's table, converter and settings, but no theme, no base and no labels.
[[nodiscard]] std::unique_ptr<Layer> layer_Duplicate(const Layer& source);

// Of the settings, a cosmetic layer takes only whether it is editable and selectable.
void layer_CopyInto(Layer& target, const LayerSettings& source);

// Makes the converter fit the display system and the layer's table.
void layer_RebuildConverter(Layer& layer);

// ---- Kinds

// How a layer is drawn.
enum class DrawKind : std::uint8_t {
  Cosmetic = 0,
  OwnStyles = 1,
  LayerStyles = 2,
  Charts = 3,
  GraduatedSymbols = 4,
  DotDensity = 5,
  ValueTheme = 6,  // ranges and individual values, which restyle the objects of their base layer
  Raster = 10,
  UserDraw = 12,
};

[[nodiscard]] DrawKind layer_GetKind(const Layer& layer);

// The kind that hosts see: ZEPH_LAYER_...
[[nodiscard]] int layer_GetExportedKind(const Layer& layer);

[[nodiscard]] bool layer_IsRaster(const Layer& layer);
[[nodiscard]] inline bool layer_IsSeamless(const Layer& layer) { return layer.seamless; }
[[nodiscard]] inline bool layer_IsCosmetic(const Layer& layer) { return has(layer.flags, LayerFlags::Cosmetic); }
[[nodiscard]] inline bool layer_IsThematic(const Layer& layer) {
  return !layer_IsCosmetic(layer) && layer.themeNumber != 0;
}
[[nodiscard]] inline bool layer_IsDrawableVector(const Layer& layer) {
  return !layer_IsCosmetic(layer) && !layer_IsRaster(layer);
}
[[nodiscard]] inline bool layer_IsPlainVector(const Layer& layer) {
  return layer_IsDrawableVector(layer) && layer.themeNumber == 0;
}

// Ranges, individual values and dot density: the themes that walk the table of their base layer.
[[nodiscard]] bool api_IsValueThemeLayer(const Layer& layer);

// ---- Visibility

// Not hidden and, with zoom layering, within its range at the zoom of the last change of view.
[[nodiscard]] bool layer_VisibleAtZoom(const Layer& layer);
[[nodiscard]] inline bool layer_IsPickable(const Layer& layer) {
  return layer_VisibleAtZoom(layer) && has(layer.flags, LayerFlags::Editable | LayerFlags::Selectable);
}

// ---- The table

// The layer's table or, of a seamless one, the member that stands for them all.
[[nodiscard]] TableRecord* layer_GetTable(const Layer& layer);

// Null for a layer without objects.
[[nodiscard]] MapStore* layer_GetMapStore(const Layer& layer);

// The default plane for a layer without objects.
[[nodiscard]] CoordSys layer_GetCoordSys(const Layer& layer);

// Whether `other` is the layer's table or a member of it. True also when either is missing.
[[nodiscard]] bool layer_SharesTable(const Layer& layer, const TableRecord* other);

// At most `limit` characters; the number of a theme is kept and its table's name cut.
[[nodiscard]] std::string layer_GetDisplayName(const Layer& layer, std::size_t limit = 31);

// The definition file of the layer's table; empty when it has none.
[[nodiscard]] std::string api_GetLayerFilePath(const Layer& layer);

enum class ObjectClass : std::uint8_t { Unknown = 0, Other = 1, Points = 4, Lines = 5, Regions = 6 };

// The class of which the table has the most objects; points when it has none.
[[nodiscard]] ObjectClass layer_GetDominantKind(TableRecord& table);

}  // namespace zeph
