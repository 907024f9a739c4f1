// A map: a window, its layers and the view on them. See view.h and layer_list.h for what changes these.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "csys/display_system.h"
#include "display/binding/bound_columns.h"
#include "display/map/coord_sys_table.h"
#include "display/map/layer.h"
#include "display/selection/selection_set.h"
#include "display/styles/draw_state.h"
#include "frame/error_store.h"
#include "frame/text/number_format.h"
#include "zeph/binding.h"
#include "zeph/device.h"

namespace zeph {

class FreeIds;
class LabelManager;
struct AnnotationState;
struct ExportRequest;

// All but `layers` and `labels` is valid from the first layer on. Rectangles are in display coordinates, which are the
// native ones of the display system; its integer space is the window's pixels.
struct MapView {
  CoordSys display = csys_InitDefaultPlane();
  RectD bounds{};  // of all layers
  RectD rect{};
  RectD previousRect{};

  UnitFormat coordinateFormat = csys_DefaultUnitFormat(DistanceUnit::Mile);
  UnitFormat distanceFormat = csys_DefaultUnitFormat(DistanceUnit::Mile);
  UnitFormat areaFormat = csys_DefaultUnitFormat(DistanceUnit::SquareMile);

  std::unique_ptr<LabelManager> labels;        // never null
  std::vector<std::unique_ptr<Layer>> layers;  // from the top
  std::unique_ptr<Layer> cosmetic;             // the annotations

  double zoom = 1;  // the width of the view in the distance unit
  double zoomAtLastChange = 0;
  double scale = 0;     // zoom per paper unit
  double rotation = 0;  // degrees

  bool needsRedraw = false;
  int pendingLayer = 0;  // one more than the greatest position of a layer that has become shown

  Layer* rasterLayer = nullptr;  // the bottom-most visible one at the last change of view
  ZephUserDrawCallback userDraw = nullptr;
  std::unique_ptr<ExportRequest> armedExport;  // takes the place of the next drawing
};

// Made and found through map_list.h. Whatever points to a layer is cleared by map_RemoveLayer.
struct MapInstance {
  explicit MapInstance(ZephMap ownHandle);
  MapInstance(const MapInstance&) = delete;
  MapInstance& operator=(const MapInstance&) = delete;
  ~MapInstance();

  const ZephMap handle;
  ErrorStore errors;

  DrawState draw;  // with the window and the resolution
  // The host's names for the contexts of `draw`.
  ZephContext outputHandle = nullptr;
  ZephContext attributeHandle = nullptr;
  Point16 drawOrigin{};
  bool beingDrawn = false;  // so that a callback of the host cannot take the layers away

  DistanceUnit paperUnit = DistanceUnit::Inch;
  NumberFormatSettings numberFormats;
  std::uint16_t curvePointCount;

  CoordSys numeric;  // the system of the positions that the host gives and gets
  CoordSysTable coordSystems;

  ZephCancelCallback cancel = nullptr;
  ZephUserDrawCallback userDraw = nullptr;  // the view takes it over when a user-draw layer is added

  SelectionSet selection;
  BoundColumnTable boundColumns;
  ZephTextCallback fetchText = nullptr;
  ZephNumberCallback fetchNumber = nullptr;
  ZephUnmatchedCallback unmatchedKey = nullptr;

  StyleBlock selectionStyles;
  bool highlight = true;
  Layer* selectionLayer = nullptr;  // the only layer whose table is picked from
  bool selectionLayerShown = true;

  Layer* labelLayer = nullptr;                   // the one that holds the label objects
  std::unique_ptr<FreeIds> labelIds;             // in that layer
  std::unique_ptr<AnnotationState> annotations;  // never null

  MapView view;
};

[[nodiscard]] inline Rect32 map_GetWindowRect32(const MapInstance& map) { return rect_Rect16To32(map.draw.window); }

// The window's width and height in the paper unit.
[[nodiscard]] PointD map_GetPaperSize(const MapInstance& map);

[[nodiscard]] inline bool api_IsSelectionShown(const MapInstance& map, const Layer& layer) {
  return map.selectionLayerShown || &layer != map.selectionLayer;
}

// Makes points and inches convert at the map's resolution.
void api_MakeResolutionCurrent(const MapInstance& map);

// Whoever draws or measures calls the first before and the second after. An unknown context draws nothing.
void api_SetDrawingContexts(MapInstance& map, ZephContext output, ZephContext attribute);
inline void api_ReleaseDrawingObjects(MapInstance& map) { gdi_ReleaseObjects(map.draw); }

// Makes the map's callback the one that map_PollCancel asks.
void map_ActivateCancelCallback(const MapInstance& map);

// Whether the host wants the binding of data to this map to stop.
[[nodiscard]] inline bool map_PollBindCancel(const MapInstance& map) {
  return map.cancel && map.cancel(ZEPH_CANCEL_BINDING) != 0;
}

void map_SetPaperUnit(MapInstance& map, DistanceUnit unit);

}  // namespace zeph
