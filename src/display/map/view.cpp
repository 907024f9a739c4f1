/*
 * Moves the view of a map and replaces its display system, then brings what depends on them into
 * step. Most moves pass through changeView, which alters the display system and reads the visible
 * rectangle back from it. A new system goes through map_SetDisplayCoordSys, which carries centre
 * and zoom over. Both end in map_RebuildConverters, which refreshes layer converters, formats,
 * zoom and scale. Since changeView may itself adopt a raster's system, that path must not lead
 * back into changeView.
 */
#include "display/map/view.h"

#include <cmath>

#include "csys/angles.h"
#include "csys/spaces.h"
#include "display/map/layer_list.h"
#include "display/map/map_bounds.h"
#include "frame/styles/device_resolution.h"
#include "messages/maps.h"
#include "messages/runtime.h"
#include "platform/system/log.h"
#include "tables/map_store/map_store.h"

namespace zeph {
namespace {

// ---- The aspect of longitude/latitude

// The length of a degree of longitude in degrees of latitude, kept from vanishing near the poles.
double aspectAt(double latitude) {
  constexpr double kMaxLatitude = 80;
  // At latitude 60 this is 0.5. At 89 the clamp gives the value for 80, about 0.17, so that
  // scaling by it never flattens x to nothing.
  return std::cos(clampNumber(latitude, -kMaxLatitude, kMaxLatitude) * kRadiansPerDegree);
}

double referenceLatitude(const CoordSys& system) { return system.params.values[0]; }

// `toNative` must be invertible.
CoordSys adjustedSystem(int projection, const CSysParamBlock& params, const Affine& toNative) {
  CoordSys system = csys_Init(projection, params);
  AffinePair pair = {.inverse = {}, .forward = toNative};
  // Should the inversion fail, the system comes back without an adjustment.
  if (geom_InvertAffine(pair)) csys_SetAdjustAffine(system, pair, true);
  return system;
}

Affine withXScaled(Affine affine, double factor) {
  // These two are the factors of the incoming x, so x is scaled before a turn spreads it over both
  // results.
  affine.a *= factor;
  affine.d *= factor;
  return affine;
}

// Makes a longitude/latitude display true to shape at the centre of a rectangle, and returns the rectangle in the
// coordinates that this gives. A view has to be set afterwards.
RectD correctAspect(MapView& view, const RectD& rect) {
  if (!csys_IsLonLat(view.display)) return rect;

  const CoordSys old = view.display;
  CSysParamBlock params = old.params;
  // The latitude is read through the old system, in whose coordinates the rectangle is given.
  params.values[0] = xform_NativeToLonLat(rect_CenterD(rect), old).y;
  if (!csys_IsAdjusted(old)) {
    view.display = csys_Init(old.projection, params);
    return rect;
  }
  if (view.rotation == 0) return rect;  // The adjustment is a raster's.

  // The adjustment already holds the factor for the old latitude, so only the ratio is applied:
  // from latitude 0 to 60 it is 0.5 / 1.
  const double change = aspectAt(params.values[0]) / aspectAt(referenceLatitude(old));
  view.display = adjustedSystem(old.projection, params, withXScaled(old.adjustment.forward, change));
  return rect_NormalizeD(rect_MapCorners(rect, [&](PointD p) { return map_ConvertNative(p, old, view.display); }));
}

// ---- Changes of view

RectD windowInDisplay(const MapInstance& map, const CoordSys& display) {
  return xform_SysIntRectToNative(map_GetWindowRect32(map), display);
}

// Runs `change` on the display system, and brings everything else in line with it. A previous view that was only a copy
// of the current one stays so, unless the current one is to be remembered.
template <class Change>
void changeView(MapInstance& map, Remember remember, const Change& change) {
  MapView& view = map.view;
  // This has to be compared before the display changes, while both rectangles still describe the
  // view that is left.
  const bool previousFollows = remember == Remember::No && view.rect == view.previousRect;
  if (remember == Remember::Yes) view.previousRect = view.rect;

  change();
  // The rectangle is read back rather than taken from the caller, since fitting to the window's
  // proportions can show more than was asked for.
  view.rect = windowInDisplay(map, view.display);
  if (previousFollows) view.previousRect = view.rect;
  map_RebuildConverters(map);
  // This may replace the display system once more, so the zoom is noted only after it.
  map_AdoptRasterSystem(map);
  view.zoomAtLastChange = view.zoom;
}

void zoomAtPoint(MapInstance& map, ZoomDirection direction, Point16 point) {
  const MapView& view = map.view;
  const PointD centre = xform_SysIntToNative(rect_Point16To32(point), view.display);
  // With a view 100 wide, zooming in asks for 50 around the point and zooming out for 200. The
  // rectangle passed on has no height, so its width alone sets the zoom.
  double width = rect_SizeD(view.rect).x * (direction == ZoomDirection::Out ? 2 : 0.5);
  // A view with no width gets the least that its coordinates can still tell apart.
  constexpr double kLeastRelativeWidth = 1e-15;
  if (width == 0) width = std::abs(view.rect.x1) * kLeastRelativeWidth;
  map_SetViewRect(map, rect_AroundPointD(centre, width / 2, 0), Remember::Yes);
}

// Zooms out so that the present view fits into the dragged pixels. With a window 800 pixels wide
// and a drag of 200 in the same proportions, the new view is about four times as wide.
void shrinkViewInto(MapInstance& map, const Rect32& pixels) {
  MapView& view = map.view;
  changeView(map, Remember::Yes, [&] {
    const RectD shown = correctAspect(view, view.rect);
    // For a moment the display maps the old view to the dragged pixels only. The next call first
    // works out what the whole window covers under that mapping, then sets it for the window.
    csys_SetViewRect(view.display, pixels, shown);
    // Converters are most exact across the device rectangle of the display system, so that is the window again.
    csys_SetViewRect(view.display, map_GetWindowRect32(map), windowInDisplay(map, view.display));
  });
}

// The system `to`, showing the centre of a rectangle of the current display at a zoom.
CoordSys carriedOver(const MapInstance& map, CoordSys to, const RectD& rect, double zoom) {
  // The rectangle is read in the map's current display, so this must run before that display is
  // replaced.
  const PointD centre = map_ConvertNative(rect_CenterD(rect), map.view.display, to);
  csys_SetViewCenterZoom(to, map_GetWindowRect32(map), centre, zoom, map.view.distanceFormat.units);
  return to;
}

void updateFormats(MapInstance& map) {
  MapView& view = map.view;
  const Point32 centre = rect_Center32(map_GetWindowRect32(map));
  view.coordinateFormat =
      csys_DisplayPrecision(view.display, centre, Quantity::Coordinate, csys_GetUnits(view.display));
  // Distance and area keep their units and only get a new precision, while coordinates take the
  // units of the display.
  view.distanceFormat = csys_DisplayPrecision(view.display, centre, Quantity::Distance, view.distanceFormat.units);
  view.areaFormat = csys_DisplayPrecision(view.display, centre, Quantity::Area, view.areaFormat.units);
}

}  // namespace

// ---- Moving

void map_SetViewRect(MapInstance& map, const RectD& rect, Remember remember) {
  changeView(map, remember, [&] {
    // Clamping and normalizing come before the aspect, which depends on the rectangle's centre.
    // The correction may replace the display system, so it has to be finished before the view is
    // set on it.
    const RectD corrected = correctAspect(map.view, rect_NormalizeD(csys_ClampRect(rect)));
    csys_SetViewRect(map.view.display, map_GetWindowRect32(map), corrected);
  });
}

void map_SetViewCentreZoom(MapInstance& map, PointD centre, double zoom, Remember remember) {
  MapView& view = map.view;
  changeView(map, remember, [&] {
    // The centre travels as an empty rectangle, so that on a turned longitude/latitude map it is
    // converted along with the display.
    const PointD corrected = rect_CenterD(correctAspect(view, rect_AroundPointD(csys_ClampPoint(centre), 0, 0)));
    csys_SetViewCenterZoom(view.display, map_GetWindowRect32(map), corrected, zoom, view.distanceFormat.units);
  });
}

void map_SetCentre(MapInstance& map, PointD centre) {
  map_SetViewCentreZoom(map, centre, map.view.zoom, Remember::Yes);
}

void map_SetZoom(MapInstance& map, double zoom, DistanceUnit unit) {
  const MapView& view = map.view;
  map_SetViewCentreZoom(map, rect_CenterD(view.rect), unit_Convert(view.distanceFormat.units, zoom, unit),
                        Remember::Yes);
}

void map_ZoomToDrag(MapInstance& map, ZoomDirection direction, Point16 from, Point16 to) {
  constexpr int kLeastDrag = 10;
  // A drag is a click only if it is short both ways: 9 by 9 pixels is one, 3 by 12 is a rectangle.
  if (std::abs(to.x - from.x) < kLeastDrag && std::abs(to.y - from.y) < kLeastDrag) {
    return zoomAtPoint(map, direction, from);
  }
  const Rect32 dragged = rect_Rect16To32(rect_FromPoints16(from, to));
  if (direction == ZoomDirection::Out) return shrinkViewInto(map, dragged);
  map_SetViewRect(map, xform_SysIntRectToNative(dragged, map.view.display), Remember::Yes);
}

void map_Pan(MapInstance& map, std::int32_t dx, std::int32_t dy) {
  CoordSys& display = map.view.display;
  // The view moves and the device rectangle stays, or the converters would lose precision with every window's width.
  const PointD origin = {display.viewOrigin.x - dx / display.scale.x, display.viewOrigin.y - dy / display.scale.y};
  csys_SetView(display, origin, display.viewSize);
  map.view.rect = windowInDisplay(map, display);
  map_RebuildConverters(map);
}

void map_ViewAll(MapInstance& map, const Layer* only) {
  const auto bounds = map_ShownBounds(map, only);
  if (!bounds) return log_Debug(res_GetString(msg::NothingToView));
  // A single point has no extent to fit, so the zoom stays and only the centre moves. Bounds that
  // are flat in one direction still go through the fit below.
  if (rect_SizeD(*bounds) == PointD{0, 0}) return map_SetCentre(map, rect_CenterD(*bounds));

  map_SetViewRect(map, *bounds, Remember::Yes);
  // On a turned map a new aspect gives the same objects other bounds.
  if (map.view.rotation == 0 || !csys_IsLonLat(map.view.display)) return;
  // The second pass does not remember, so that the previous view stays the one from before the
  // first pass.
  if (const auto corrected = map_ShownBounds(map, only)) map_SetViewRect(map, *corrected, Remember::No);
}

void map_SetWindowSize(MapInstance& map, std::uint16_t width, std::uint16_t height) {
  // The window must be set before the view, which is fitted to it. Sizes beyond 16 signed bits are
  // cut: 40000 becomes 32767.
  gdi_SetWindow(map.draw, {0, 0, util_Saturate<std::int16_t>(width), util_Saturate<std::int16_t>(height)});
  if (!map.view.layers.empty()) map_SetViewRect(map, map.view.rect, Remember::No);
}

void map_InitView(MapInstance& map) {
  MapView& view = map.view;
  view.zoom = 1;
  view.rotation = 0;
  // There must be a layer by now. The display comes before the bounds, which are in its
  // coordinates, and the units come before the view, whose zoom is given in them.
  view.display = csys_CopyAdjusted(layer_GetCoordSys(*view.layers.front()));

  const DisplayUnits units = csys_GetDisplayUnits(view.display);
  view.distanceFormat = csys_DefaultUnitFormat(units.distance);
  view.areaFormat = csys_DefaultUnitFormat(units.area);

  view.bounds = map_ComputeBounds(map);
  map_SetViewRect(map, view.bounds, Remember::No);
  // A new view has nothing before it. Making the two equal also lets the previous one follow until
  // a view is remembered.
  view.previousRect = view.rect;
}

// ---- The display system

void map_SetDisplayCoordSys(MapInstance& map, const CoordSys& system) {
  MapView& view = map.view;
  // The new systems for the current and the previous view are both worked out while the old
  // display is in place, as are the bounds below. Assigning the display any earlier would convert
  // from the wrong system.
  const CoordSys display = carriedOver(map, system, view.rect, view.zoom);
  // When the two views are equal, the same system serves both, so they stay exactly equal and
  // changeView still sees a mere copy.
  const CoordSys previous = view.rect == view.previousRect
                                ? display
                                : carriedOver(map, system, view.previousRect, map_ZoomOfRect(view, view.previousRect));
  view.bounds = map_ConvertNative(view.bounds, view.display, display);
  view.display = display;
  view.rect = windowInDisplay(map, display);
  view.previousRect = windowInDisplay(map, previous);
  map_RebuildConverters(map);
}

void map_SetDisplayProjection(MapInstance& map, int projection, CSysParamBlock params) {
  MapView& view = map.view;
  if (projection == ZEPH_PROJ_LONLAT) params.values[0] = xform_NativeToLonLat(rect_CenterD(view.rect), view.display).y;
  map_SetDisplayCoordSys(map, csys_Init(projection, params));
  // The system made above has no adjustment, so no turn is left in it.
  view.rotation = 0;
}

bool map_SetRotation(MapInstance& map, double degrees) {
  MapView& view = map.view;
  // This is the layer noted by the last map_FindRasterSystem, not a fresh search.
  if (view.rasterLayer) return fail(msg::RasterNotRotatable);
  if (!std::isfinite(degrees)) return fail(msg::InvalidArgument, "rotation");

  view.rotation = degrees;
  const CoordSys& display = view.display;
  if (degrees == 0) {
    // A system made from projection and parameters alone carries no adjustment, which undoes the
    // turn.
    map_SetDisplayCoordSys(map, csys_Init(display.projection, display.params));
    return true;
  }

  // It also turns y downwards, as in every adjusted system.
  const double angle = -degrees * kRadiansPerDegree;
  Affine turn = {
      .a = std::cos(angle), .b = -std::sin(angle), .c = 0, .d = -std::sin(angle), .e = -std::cos(angle), .f = 0};
  // The factor belongs to the latitude stored in the display's parameters, the same one that
  // correctAspect later divides by.
  if (csys_IsLonLat(display)) turn = withXScaled(turn, aspectAt(referenceLatitude(display)));
  map_SetDisplayCoordSys(map, adjustedSystem(display.projection, display.params, turn));
  return true;
}

void map_AdoptDatum(MapInstance& map) {
  const CoordSys& display = map.view.display;
  if (csys_IsPlane(display) || csys_HasDatum(display)) return;

  for (const auto& layer : map.view.layers) {
    const CoordSys lender = layer_GetCoordSys(*layer);
    if (!csys_HasDatum(lender)) continue;

    CSysParamBlock params = display.params;
    // Only the datum is borrowed. Projection, other parameters and any adjustment stay, so a
    // turned map remains turned. The search runs from the top layer down.
    params.surface.datum = lender.params.surface.datum;
    CoordSys system = csys_Init(display.projection, params);
    if (csys_IsAdjusted(display)) csys_SetAdjustAffine(system, display.adjustment, true);
    return map_SetDisplayCoordSys(map, system);
  }
}

void map_AdoptRasterSystem(MapInstance& map) {
  const auto system = map_FindRasterSystem(map);
  // The call above has updated the view's raster layer even when nothing else is to be done here.
  // Stopping at an equal projection also keeps the display from being rebuilt at each change of
  // view.
  if (!system || csys_SameProjection(*system, map.view.display)) return;
  map_SetDisplayCoordSys(map, *system);
  map.view.rotation = 0;
}

std::optional<CoordSys> map_FindRasterSystem(MapInstance& map) {
  map.view.rasterLayer = map_FindVisibleRaster(map);
  const MapStore* store = map.view.rasterLayer ? layer_GetMapStore(*map.view.rasterLayer) : nullptr;
  if (!store) return std::nullopt;
  const CoordSys& system = mapf_GetCoordSys(*store);
  return csys_CopyAdjusted(system, xform_SysIntRectToNative(mapf_GetBounds(*store).value_or(Rect32{}), system));
}

// ---- What follows from the view

void map_RebuildConverters(MapInstance& map) {
  for (const auto& layer : map.view.layers) layer_RebuildConverter(*layer);
  if (map.view.cosmetic) layer_RebuildConverter(*map.view.cosmetic);
  updateFormats(map);
  map_UpdateZoomScale(map);
}

void map_UpdateZoomScale(MapInstance& map) {
  MapView& view = map.view;
  const double paperWidth = map_GetPaperSize(map).x;
  view.zoom = map_ZoomOfRect(view, view.rect);
  // A zoom of 50 miles on paper 10 inches wide gives 5 miles per inch. A window without width
  // gives 0 instead of a division by zero.
  view.scale = paperWidth > 0 ? view.zoom / paperWidth : 0;
}

double map_ZoomOfRect(const MapView& view, const RectD& rect) {
  // The point scale at the centre takes out the projection's distortion: a width of 200 at a scale
  // of 2 is 100 on the ground, still in the units of the system.
  const double width = rect_SizeD(rect).x / csys_PointScale(view.display, rect_CenterD(rect));
  return unit_Convert(view.distanceFormat.units, width, csys_GetUnits(view.display));
}

double map_RoundZoom(double zoom, int significantDigits, int decimals) {
  // Zero, infinities and NaN have no usable logarithm and come back unchanged.
  if (!std::isnormal(zoom)) return zoom;
  const int exponent = static_cast<int>(std::floor(std::log10(std::abs(zoom))));
  // For 1234.56 with 3 digits and 2 decimals the exponent is 3 and places is -1, which gives 1230.
  // For 0.012345 the digits would allow 4 places, but the decimals limit it to 2, which gives
  // 0.01.
  const int places = std::min(significantDigits - exponent - 1, decimals);
  // Dividing by a whole power of ten gives the very number that a host writes as the end of a zoom range.
  const double power = std::pow(10.0, std::abs(places));
  return places >= 0 ? std::round(zoom * power) / power : std::round(zoom / power) * power;
}

DisplayUnits csys_GetDisplayUnits(const CoordSys& system) {
  const DistanceUnit units = csys_GetUnits(system);
  // The coordinates of an earth system need not be lengths, as with degrees, so distances there
  // are in miles. Area follows the distance unit.
  const DistanceUnit distance = csys_IsPlane(system) ? units : DistanceUnit::Mile;
  return {.coordinates = units, .distance = distance, .area = unit_GetAreaUnit(distance)};
}

// Uses the current resolution, so api_MakeResolutionCurrent has to have run for the map in
// question.
int unit_PointsToDeviceX(double points) { return util_Round32(points * dev_GetResolution().x / kPointsPerInch); }

int unit_PointsToDeviceY(double points) { return util_Round32(points * dev_GetResolution().y / kPointsPerInch); }

}  // namespace zeph
