/*
 * Copies a layer's settings into a host's record and back, touching just the parts that the mask
 * bits select. Reading leaves unselected fields as the caller had them. Writing edits a copy of
 * the settings and hands it to layer_CopyInto in one step; after that it compares old and new to
 * mark the view, and passes zoom changes on to the themes. The flag tables decide which flags a
 * host can read and which it can also change.
 */
#include "display/map/layer_info.h"

#include <algorithm>

#include "display/map/layer_list.h"
#include "display/styles/exported_styles.h"
#include "frame/text/strings.h"
#include "messages/runtime.h"
#include "tables/map_store/map_store.h"

namespace zeph {
namespace {

// A flag of the layer, its bit in the record and the mask bit that selects it.
struct MirroredFlag {
  LayerFlags flag;
  std::uint32_t bit;
  std::uint32_t mask;
};

// Kept apart from the settable flags because api_GetLayerInfo reports it but api_SetLayerInfo
// never looks at it.
constexpr MirroredFlag kEditable = {LayerFlags::Editable, ZEPH_LAYER_FLAG_EDITABLE, ZEPH_LAYER_INFO_EDITABLE};
// Used in both directions: an entry added here also becomes changeable by the host.
constexpr MirroredFlag kSettableFlags[] = {
    {LayerFlags::Selectable, ZEPH_LAYER_FLAG_SELECTABLE, ZEPH_LAYER_INFO_SELECTABLE},
    {LayerFlags::ZoomLayering, ZEPH_LAYER_FLAG_ZOOM_LAYERING, ZEPH_LAYER_INFO_ZOOM_LAYERING},
    {LayerFlags::NotDrawn, ZEPH_LAYER_FLAG_NOT_DRAWN, ZEPH_LAYER_INFO_NOT_DRAWN},
};
// Its mask bit is tested against extraMask, not the main mask, so it can't join the array above.
constexpr MirroredFlag kLabelsAfter = {LayerFlags::LabelsAfterLayer, ZEPH_LAYER_FLAG_LABELS_AFTER,
                                       ZEPH_LAYER_EXTRA_LABELS_AFTER};
// Read only, and reported in info.drawOptions instead of info.flags.
constexpr MirroredFlag kDrawOptions[] = {
    {LayerFlags::DrawOption1, ZEPH_DRAW_OPTION_1, ZEPH_LAYER_INFO_DRAW_OPTION_1},
    {LayerFlags::DrawOption2, ZEPH_DRAW_OPTION_2, ZEPH_LAYER_INFO_DRAW_OPTION_2},
    {LayerFlags::DrawOption3, ZEPH_DRAW_OPTION_3, ZEPH_LAYER_INFO_DRAW_OPTION_3},
};

// ---- Reading

void getFlag(const Layer& layer, const MirroredFlag& mirror, std::uint32_t mask, std::uint32_t& word) {
  // Changes one bit and keeps the others, so that several flags can share a word and unselected
  // bits survive.
  if (mask & mirror.mask) word = has(layer.flags, mirror.flag) ? word | mirror.bit : word & ~mirror.bit;
}

void getZoom(const Layer& layer, std::uint32_t mask, LayerInfoEx& info) {
  if (mask & ZEPH_LAYER_INFO_ZOOM_MINIMUM) info.zoomMinimum = layer.zoomMinimum;
  if (mask & ZEPH_LAYER_INFO_ZOOM_MAXIMUM) info.zoomMaximum = layer.zoomMaximum;

  const DistanceUnit unit = layer.zoomUnit;
  // Relies on the order of the enumerators from Mile to NauticalMile. For a unit outside this test
  // the record's zoomUnit stays as the caller left it, even when asked for.
  const bool onTheGround =
      (unit >= DistanceUnit::Mile && unit <= DistanceUnit::NauticalMile) || unit == DistanceUnit::Degree;
  if ((mask & ZEPH_LAYER_INFO_ZOOM_UNIT) && onTheGround) info.zoomUnit = toCode(unit);
}

void getStyles(const StyleBlock& styles, std::uint32_t mask, LayerInfoEx& info) {
  if (mask & ZEPH_LAYER_INFO_LINE_PEN) api_PenToRecord(info.linePen, styles.linePen);
  if (mask & ZEPH_LAYER_INFO_BORDER_PEN) api_PenToRecord(info.borderPen, styles.borderPen);
  if (mask & ZEPH_LAYER_INFO_BRUSH) api_BrushToRecord(info.brush, styles.brush);
  if (mask & ZEPH_LAYER_INFO_SYMBOL) api_SymbolToRecord(info.symbol, styles.symbol);
  if (mask & ZEPH_LAYER_INFO_FONT) api_FontToRecord(info.font, styles.font);
}

std::uint8_t dominantClassOf(const Layer& layer) {
  switch (layer.table ? layer_GetDominantKind(*layer.table) : ObjectClass::Points) {
    case ObjectClass::Regions: return ZEPH_MOSTLY_REGIONS;
    case ObjectClass::Lines: return ZEPH_MOSTLY_LINES;
    case ObjectClass::Points: return ZEPH_MOSTLY_POINTS;
    case ObjectClass::Other: return ZEPH_MOSTLY_OTHER;
    case ObjectClass::Unknown: break;
  }
  return ZEPH_MOSTLY_UNKNOWN;
}

void getCounts(const MapStore* store, std::uint32_t mask, LayerInfoEx& info) {
  if (!store) {
    // Without a store, a single bit of ZEPH_LAYER_INFO_COUNTS is enough to zero all four counts.
    if (mask & ZEPH_LAYER_INFO_COUNTS) info.regionCount = info.lineCount = info.pointCount = info.otherCount = 0;
    return;
  }
  if (mask & ZEPH_LAYER_INFO_REGION_COUNT) info.regionCount = mapf_GetRegionCount(*store);
  if (mask & ZEPH_LAYER_INFO_LINE_COUNT) info.lineCount = mapf_GetLineCount(*store);
  if (mask & ZEPH_LAYER_INFO_POINT_COUNT) info.pointCount = mapf_GetPointCount(*store);
  if (mask & ZEPH_LAYER_INFO_OTHER_COUNT) info.otherCount = mapf_GetOtherCount(*store);
}

// ---- Writing

void setFlag(LayerSettings& settings, const MirroredFlag& mirror, std::uint32_t mask, std::uint32_t word) {
  if (mask & mirror.mask) settings.setFlags(mirror.flag, (word & mirror.bit) != 0);
}

void setDisplayMode(LayerSettings& settings, DisplayMode mode) {
  settings.displayMode = mode;
  // Hidden and Theme leave styleOverride alone, so it outlives them: LayerStyles sets it, a later
  // Hidden keeps it true, and OwnStyles clears it.
  if (mode == DisplayMode::OwnStyles || mode == DisplayMode::LayerStyles) {
    settings.styleOverride = mode == DisplayMode::LayerStyles;
  }
}

void setStyles(StyleBlock& styles, std::uint32_t mask, const LayerInfoEx& info) {
  if (mask & ZEPH_LAYER_INFO_LINE_PEN) styles.linePen = api_PenFromRecord(info.linePen);
  if (mask & ZEPH_LAYER_INFO_BORDER_PEN) styles.borderPen = api_PenFromRecord(info.borderPen);
  if (mask & ZEPH_LAYER_INFO_BRUSH) styles.brush = api_BrushFromRecord(info.brush);
  if (mask & ZEPH_LAYER_INFO_SYMBOL) styles.symbol = api_SymbolFromRecord(info.symbol, styles.symbol);
  if (mask & ZEPH_LAYER_INFO_FONT) styles.font = api_FontFromRecord(info.font);
}

void setZoom(LayerSettings& settings, std::uint32_t mask, const LayerInfoEx& info) {
  // The unit goes first: the present limits are converted to it, then limits given in the same
  // call replace them as numbers in the new unit. With a new unit half as long, 0 to 100 becomes 0
  // to 200; if a maximum of 50 is also given, the result is 0 to 50.
  if (mask & ZEPH_LAYER_INFO_ZOOM_UNIT) {
    const auto unit = static_cast<DistanceUnit>(info.zoomUnit);
    settings.zoomMinimum = unit_Convert(unit, settings.zoomMinimum, settings.zoomUnit);
    settings.zoomMaximum = unit_Convert(unit, settings.zoomMaximum, settings.zoomUnit);
    settings.zoomUnit = unit;
  }
  if (mask & ZEPH_LAYER_INFO_ZOOM_MINIMUM) settings.zoomMinimum = info.zoomMinimum;
  if (mask & ZEPH_LAYER_INFO_ZOOM_MAXIMUM) settings.zoomMaximum = info.zoomMaximum;
}

// Copies from the base, not from the record, so the base must have its new settings by now.
void api_PropagateZoomToThemes(const Layer& base, std::uint32_t mask) {
  if (!layer_IsPlainVector(base)) return;
  for (const auto& theme : base.map.view.layers) {
    if (theme->base != &base) continue;
    if (mask & ZEPH_LAYER_INFO_ZOOM_LAYERING) {
      theme->setFlags(LayerFlags::ZoomLayering, has(base.flags, LayerFlags::ZoomLayering));
    }
    if (mask & ZEPH_LAYER_INFO_ZOOM_UNIT) theme->zoomUnit = base.zoomUnit;
    // A change of unit has converted the limits of the base too, so they are copied even if the
    // mask names the unit alone. Otherwise the theme would pair old numbers with the new unit.
    if (mask & (ZEPH_LAYER_INFO_ZOOM_MINIMUM | ZEPH_LAYER_INFO_ZOOM_UNIT)) theme->zoomMinimum = base.zoomMinimum;
    if (mask & (ZEPH_LAYER_INFO_ZOOM_MAXIMUM | ZEPH_LAYER_INFO_ZOOM_UNIT)) theme->zoomMaximum = base.zoomMaximum;
  }
}

void markView(const Layer& layer, const LayerSettings& old, bool wasVisible, bool modeGiven) {
  MapView& view = layer.map.view;
  const bool isVisible = layer_VisibleAtZoom(layer);
  // New styles matter only if the layer was being drawn with them; a switch to LayerStyles is
  // caught by the comparison of modes below.
  const bool restyled = old.displayMode == DisplayMode::LayerStyles && old.styles != layer.styles;
  // A value theme restyles the objects of its base layer, so a call on one asks for a redraw
  // whatever was changed.
  if (layer_GetKind(layer) == DrawKind::ValueTheme ||
      (wasVisible && (!isVisible || restyled || old.displayMode != layer.displayMode))) {
    view.needsRedraw = true;
  }
  if (!wasVisible && (isVisible || (modeGiven && layer.displayMode != DisplayMode::Hidden))) {
    // Holds an index plus one, and the larger wins: a layer at index 3 raises 2 to 4 but leaves 6
    // as it is. A layer outside the list has index -1 and contributes 0.
    view.pendingLayer = std::max(view.pendingLayer, map_GetLayerIndex(layer.map, layer) + 1);
  }
}

}  // namespace

bool api_GetLayerInfo(const Layer& layer, std::uint32_t mask, std::uint8_t extraMask, LayerInfoEx& info) {
  if (mask & ZEPH_LAYER_INFO_NAME) str_CopyN(info.name, layer_GetDisplayName(layer));
  if (mask & ZEPH_LAYER_INFO_PATH) str_CopyN(info.path, api_GetLayerFilePath(layer));
  getFlag(layer, kEditable, mask, info.flags);
  for (const MirroredFlag& flag : kSettableFlags) getFlag(layer, flag, mask, info.flags);
  getFlag(layer, kLabelsAfter, extraMask, info.flags);
  getZoom(layer, mask, info);
  if (mask & ZEPH_LAYER_INFO_COSMETIC) info.cosmetic = layer_IsCosmetic(layer);
  if (mask & ZEPH_LAYER_INFO_DISPLAY_MODE) info.displayMode = toCode(layer.displayMode);
  getStyles(layer.styles, mask, info);
  for (const MirroredFlag& option : kDrawOptions) getFlag(layer, option, mask, info.drawOptions);
  if (mask & ZEPH_LAYER_INFO_KIND) info.kind = layer_GetExportedKind(layer);
  if (mask & ZEPH_LAYER_INFO_DOMINANT_CLASS) info.dominantClass = dominantClassOf(layer);

  const MapStore* store = layer_GetMapStore(layer);
  getCounts(store, mask, info);
  if (mask & ZEPH_LAYER_INFO_THEME_COUNT) info.themeCount = layer.themeCounter;
  if (extraMask & ZEPH_LAYER_EXTRA_BOUNDS) {
    // Tested last, so that a failure leaves the other selected parts filled in. A table without
    // objects is no failure and gives a zero rectangle.
    if (!layer.table) return fail(msg::InvalidArgument, "layer");
    info.bounds = store ? mapf_GetBounds(*store).value_or(Rect32{}) : Rect32{};
  }
  return true;
}

void api_SetLayerInfo(Layer& layer, std::uint32_t mask, std::uint8_t extraMask, const LayerInfoEx& info) {
  // Takes only the LayerSettings part of the layer. This and the visibility must be read before
  // layer_CopyInto, or markView would have nothing to compare with.
  const LayerSettings old = layer;
  const bool wasVisible = layer_VisibleAtZoom(layer);
  // A code above ZEPH_DISPLAY_THEME counts as not given: the mode stays, and the rest of the call
  // still applies.
  const bool modeGiven = (mask & ZEPH_LAYER_INFO_DISPLAY_MODE) && info.displayMode <= ZEPH_DISPLAY_THEME;

  LayerSettings settings = old;
  if (modeGiven) setDisplayMode(settings, static_cast<DisplayMode>(info.displayMode));
  setStyles(settings.styles, mask, info);
  for (const MirroredFlag& flag : kSettableFlags) setFlag(settings, flag, mask, info.flags);
  setFlag(settings, kLabelsAfter, extraMask, info.flags);
  setZoom(settings, mask, info);
  layer_CopyInto(layer, settings);

  markView(layer, old, wasVisible, modeGiven);
  api_PropagateZoomToThemes(layer, mask);
}

}  // namespace zeph
