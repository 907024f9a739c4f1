/*
 * Creates and destroys maps, changes their settings, and reads or moves their view. The MapSetup
 * passed to the guard says what of the map is made current before a body runs. View data crosses
 * to the host as a ZephMapView: viewRecord builds it, and applyView takes over the parts that a
 * mask names. A map without layers has no view, so zooming and panning leave it alone and its
 * record holds defaults.
 */
#include "zeph/maps.h"

#include "api/arguments.h"
#include "api/map_guard.h"
#include "csys/nadcon.h"
#include "display/map/layer_list.h"
#include "display/map/map_bounds.h"
#include "display/map/view.h"
#include "frame/styles/device_resolution.h"

using namespace zeph;

namespace {

// The separators are copied into strings, so the result does not depend on the host's text after
// the call. A null separator becomes an empty one.
NumberFormat fromRecord(const ZephNumberFormat& record) {
  return {.digits = record.digits,
          .leadingZero = record.leadingZero != 0,
          .grouping = record.grouping,
          .decimalSeparator = std::string(textOrEmpty(record.decimalSeparator)),
          .thousandsSeparator = std::string(textOrEmpty(record.thousandsSeparator)),
          .negativeOrder = record.negativeOrder};
}

// Without layers, both systems are the default longitude/latitude one and the other fields stay
// zero, so a layerCount of 0 tells the host that there is no view to read.
ZephMapView viewRecord(const MapInstance& map) {
  const MapView& view = map.view;
  const bool hasView = !view.layers.empty();
  const CoordSys defaultSystem = csys_InitDefaultLonLat(ZEPH_DATUM_DEFAULT);
  const CoordSys& display = hasView ? view.display : defaultSystem;

  ZephMapView record{};
  record.display.projection = display.projection;
  record.display.params = display.params;
  record.numeric = csys_Describe(hasView ? map.numeric : defaultSystem);
  if (!hasView) return record;

  // The zoom below is rounded by the view's distance format before it is converted, so a host that
  // writes the record back sets the rounded zoom, not the exact view.zoom.
  record.layerCount = util_Saturate<int16_t>(map_CountLayers(map));
  record.zoom =
      unit_Convert(DistanceUnit::Mile, map_RoundZoom(view.zoom, view.distanceFormat), view.distanceFormat.units);
  record.scale = view.scale;
  record.rotation = view.rotation;
  record.centre = rect_CenterD(view.rect);
  record.rect = view.rect;
  return record;
}

bool applyView(MapInstance& map, const ZephMapView& record, uint32_t mask) {
  // The numeric system belongs to the map and not to its view, so it is set even without layers.
  // The other bits are then ignored, and the answer is still true.
  if (mask & ZEPH_VIEW_NUMERIC_SYSTEM) map.numeric = csys_InitFromParams(record.numeric);
  if (map.view.layers.empty()) return true;

  // Centre and zoom come before the rectangle, so with all three bits set the rectangle is applied
  // over them.
  if (mask & ZEPH_VIEW_CENTRE) map_SetCentre(map, record.centre);
  if (mask & ZEPH_VIEW_ZOOM) map_SetZoom(map, record.zoom, DistanceUnit::Mile);
  if (mask & ZEPH_VIEW_RECT) map_SetViewRect(map, record.rect, Remember::No);
  // A refused rotation is remembered instead of returned at once, so the display projection is
  // still applied. A false answer can therefore come with other parts changed.
  const bool refused = (mask & ZEPH_VIEW_ROTATION) && !map_SetRotation(map, record.rotation);
  if (mask & ZEPH_VIEW_DISPLAY_SYSTEM) map_SetDisplayProjection(map, record.display.projection, record.display.params);
  return !refused;
}

// Does nothing for a map without layers, and gives its callers no result to tell them so.
template <class Move>
void moveView(ZephMap handle, const Move& move) {
  guardedMap(handle, MapSetup::Resolution, [&](MapInstance& map) {
    if (!map.view.layers.empty()) move(map);
  });
}

}  // namespace

// ---- Life

ZephMap CVCreateMap(uint16_t width, uint16_t height) {
  return guarded([&] { return map_Create(width, height).handle; });
}

void CVDestroyMap(ZephMap map) {
  guardedMap(map, MapSetup::None, [](MapInstance& instance) {
    if (!map_CheckNotBeingDrawn(instance)) return;
    // Deselected before the map goes, so that a store living in the map is not left selected
    // afterwards.
    err_SelectStore(nullptr);
    map_Destroy(instance);
  });
}

void MapIDListAdd(ZephMap map) {
  guarded(DefaultErrorStore, [&] { map_AddToList(map); });
}

void MapIDListRemove(ZephMap map) {
  guarded(DefaultErrorStore, [&] { map_RemoveFromList(map); });
}

// ---- Settings

ZephBool CVSetMapSize(ZephMap map, uint16_t width, uint16_t height) {
  return guardedMap(map, MapSetup::Resolution, [&](MapInstance& instance) {
    map_SetWindowSize(instance, width, height);
    return true;
  });
}

void CVSetMapResolution(ZephMap map, uint16_t x, uint16_t y) {
  guardedMap(map, MapSetup::None, [&](MapInstance& instance) {
    // The resolution is set for the device first, and the map then keeps what dev_GetResolution
    // reports, so the two agree. MapSetup::Resolution is not asked for, as it would make current
    // the value that is being replaced.
    dev_SetResolution({x, y});
    instance.draw.resolution = dev_GetResolution();
  });
}

void CVSetMapUnits(ZephMap map, uint16_t unit) {
  guardedMap(map, MapSetup::Resolution,
             [&](MapInstance& instance) { map_SetPaperUnit(instance, static_cast<DistanceUnit>(unit)); });
}

uint16_t CVGetMapUnits(ZephMap map) {
  return guardedMap(map, MapSetup::None,
                    [](MapInstance& instance) { return static_cast<uint16_t>(instance.paperUnit); });
}

uint16_t CVSetConversionResolution(ZephMap map, uint16_t points) {
  // Returns the new count, not the previous one. A 0 can also mean a bad handle.
  return guardedMap(map, MapSetup::None, [&](MapInstance& instance) { return instance.curvePointCount = points; });
}

uint16_t CVSetUsePrintLogicForDIBFlag(ZephMap map, uint16_t flag) {
  return guardedMap(map, MapSetup::None, [&](MapInstance& instance) {
    // Kept as yes or no but returned as passed: a flag of 2 turns print logic on and answers 2.
    instance.draw.printLogic = flag != 0;
    return flag;
  });
}

ZephCancelCallback CVSetCancelCallback(ZephMap map, ZephCancelCallback callback) {
  // Answers the callback just set, so a host that wants to restore the earlier one has to remember
  // it itself.
  return guardedMap(map, MapSetup::None, [&](MapInstance& instance) { return instance.cancel = callback; });
}

void CVInitDrawParams(ZephMap map, uint32_t locale, const ZephNumberFormat* number,
                      const ZephCurrencyFormat* currency) {
  guardedMap(map, MapSetup::None, [&](MapInstance& instance) {
    // The locale is replaced by each call, while a null number or currency keeps the present
    // format.
    NumberFormatSettings& formats = instance.numberFormats;
    formats.locale = locale;
    if (number) formats.number = fromRecord(*number);
    if (currency)
      formats.currency = {fromRecord(currency->number), currency->positiveOrder,
                          std::string(textOrEmpty(currency->symbol))};
  });
}

ZephBool CVInitNadCon() {
  return guarded([] { return nadcon_Init(); });
}

// ---- The view

void CVGetMapView(ZephMap map, ZephMapView* view) {
  // With a bad map handle the record is still written, as the guard then returns a
  // value-initialized one.
  if (!view) return;
  *view = guardedMap(map, MapSetup::Resolution, viewRecord);
}

ZephBool CVSetMapView(ZephMap map, const ZephMapView* view, uint32_t mask) {
  // given is asked first, so a null view is refused before *view is read.
  return guardedMap(map, MapSetup::Resolution,
                    [&](MapInstance& instance) { return given(view, "view") && applyView(instance, *view, mask); });
}

void CVZoomIn(ZephMap map, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  moveView(map, [&](MapInstance& instance) { map_ZoomToDrag(instance, ZoomDirection::In, {x1, y1}, {x2, y2}); });
}

void CVZoomOut(ZephMap map, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  moveView(map, [&](MapInstance& instance) { map_ZoomToDrag(instance, ZoomDirection::Out, {x1, y1}, {x2, y2}); });
}

void CVViewEntireMap(ZephMap map) {
  moveView(map, [](MapInstance& instance) { map_ViewAll(instance); });
}

void CVPanMap(ZephMap map, int32_t dx, int32_t dy) {
  moveView(map, [&](MapInstance& instance) { map_Pan(instance, dx, dy); });
}
