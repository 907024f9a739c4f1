/*
 * Builds a map with its default styles and numeric system, takes it down in a fixed order, and
 * keeps its drawing contexts and paper unit. The label manager is given the map itself, so it is
 * made in the constructor's body, once the members are there. The paper size is not stored but
 * worked out from the window and the resolution at each call.
 */
#include "display/map/map_instance.h"

#include "csys/unit_points.h"
#include "display/annotations/annotations.h"
#include "display/export_file/map_export.h"
#include "display/labels/label_manager.h"
#include "display/map/view.h"
#include "frame/cancel.h"
#include "frame/styles/device_resolution.h"
#include "geometry/outline.h"
#include "platform/device/handles.h"
#include "tables/raster/raster_table.h"
#include "tables/registry/registry.h"

namespace zeph {
namespace {

constexpr StyleBlock kDefaultSelectionStyles = {
    .linePen = {.width = 4, .pattern = kPenSolid, .colour = kRed},
    .borderPen = kNullPen,
    .brush = {.pattern = kBrushDiagonalCross, .foreColour = kRed, .backColour = kWhite},
};

}  // namespace

MapInstance::MapInstance(ZephMap ownHandle)
    : handle(ownHandle),
      curvePointCount(kCurvePointCount),
      numeric(csys_InitDefaultLonLat(ZEPH_DATUM_DEFAULT)),
      selectionStyles(kDefaultSelectionStyles),
      annotations(std::make_unique<AnnotationState>()) {
  view.labels = std::make_unique<LabelManager>(*this);
}

// The layers go first, while all that they may refer to is still whole.
MapInstance::~MapInstance() {
  ras_ForgetWindow(this);
  if (labelLayer) tab_Release(*labelLayer->table, Release::User);  // The map opened that table itself.
  view.cosmetic.reset();
  while (!view.layers.empty()) {
    // The layer leaves the list first and is destroyed at the end of the pass, so whatever its
    // destructor calls no longer finds it in `layers`.
    const std::unique_ptr<Layer> top = std::move(view.layers.front());
    view.layers.erase(view.layers.begin());
  }
}

PointD map_GetPaperSize(const MapInstance& map) {
  const PointD pixels = rect_Point32ToD(rect_Size32(map_GetWindowRect32(map)));
  // Pixels over pixels per inch: 960 at a resolution of 96 are 10 inches.
  const PointD inches = {pixels.x / map.draw.resolution.x, pixels.y / map.draw.resolution.y};
  return unit_ConvertPair(map.paperUnit, inches, DistanceUnit::Inch);
}

void api_MakeResolutionCurrent(const MapInstance& map) { dev_SetResolution(map.draw.resolution); }

void api_SetDrawingContexts(MapInstance& map, ZephContext output, ZephContext attribute) {
  map.outputHandle = output;
  map.attributeHandle = attribute;
  gdi_SetContexts(map.draw, dev_FindContext(output), dev_FindContext(attribute));
}

void map_ActivateCancelCallback(const MapInstance& map) { map_SetActiveCancelCallback(map.cancel); }

void map_SetPaperUnit(MapInstance& map, DistanceUnit unit) {
  map.paperUnit = unit;
  // The scale is zoom per paper unit, so it changes with the unit. Without layers there is no view
  // to work it out from.
  if (!map.view.layers.empty()) map_UpdateZoomScale(map);
}

}  // namespace zeph
