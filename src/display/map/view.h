// Moving the view of a map and changing its display system. Every change leaves the converters, the formats, the zoom
// and the scale in step with the view. The map must have had a layer, and its resolution must be current.
#pragma once

#include <optional>

#include "display/map/map_instance.h"

namespace zeph {

// ---- Moving

// Whether the view that is left becomes the previous one.
enum class Remember : bool { No, Yes };

// Shows the whole of a rectangle of display coordinates.
void map_SetViewRect(MapInstance& map, const RectD& rect, Remember remember);

// The zoom is in the view's distance unit.
void map_SetViewCentreZoom(MapInstance& map, PointD centre, double zoom, Remember remember);

void map_SetCentre(MapInstance& map, PointD centre);
void map_SetZoom(MapInstance& map, double zoom, DistanceUnit unit);

enum class ZoomDirection : std::uint8_t { In, Out };

// By a click or a dragged rectangle, in window coordinates.
void map_ZoomToDrag(MapInstance& map, ZoomDirection direction, Point16 from, Point16 to);

// Moves the picture by pixels.
void map_Pan(MapInstance& map, std::int32_t dx, std::int32_t dy);

// Shows all objects of the layers that are not hidden and of the cosmetic layer, or those of one layer.
void map_ViewAll(MapInstance& map, const Layer* only = nullptr);

// Fits what was in view into a window of another size. A map without layers only takes the size.
void map_SetWindowSize(MapInstance& map, std::uint16_t width, std::uint16_t height);

// Sets up the display system and the view for the first layer, and shows all of it.
void map_InitView(MapInstance& map);

// ---- The display system

// Keeps the centre and the zoom.
void map_SetDisplayCoordSys(MapInstance& map, const CoordSys& system);

// The same from a host's description. Longitude/latitude gets the aspect of the view's latitude. Ends a rotation.
void map_SetDisplayProjection(MapInstance& map, int projection, CSysParamBlock params);

// Clockwise. Fails while a raster layer is visible.
[[nodiscard]] bool map_SetRotation(MapInstance& map, double degrees);

// Gives an earth display without a datum that of the first layer that has one.
void map_AdoptDatum(MapInstance& map);

// A raster cannot be projected or turned, so the display takes the system of the bottom-most visible one.
void map_AdoptRasterSystem(MapInstance& map);

// That system, as a display would have it; nothing when no raster is visible. Remembers the raster layer in the view.
[[nodiscard]] std::optional<CoordSys> map_FindRasterSystem(MapInstance& map);

// ---- What follows from the view

// Every layer's converter, the formats, the zoom and the scale.
void map_RebuildConverters(MapInstance& map);
void map_UpdateZoomScale(MapInstance& map);

// The width of a rectangle of display coordinates on the ground, in the distance unit.
[[nodiscard]] double map_ZoomOfRect(const MapView& view, const RectD& rect);

// To so many significant digits, with at most so many decimals.
[[nodiscard]] double map_RoundZoom(double zoom, int significantDigits, int decimals);
[[nodiscard]] inline double map_RoundZoom(double zoom, const UnitFormat& format) {
  return map_RoundZoom(zoom, static_cast<int>(format.style), format.decimals);
}

struct DisplayUnits {
  DistanceUnit coordinates;
  DistanceUnit distance;
  DistanceUnit area;
};
[[nodiscard]] DisplayUnits csys_GetDisplayUnits(const CoordSys& system);

// A length in points at the current resolution, rounded.
[[nodiscard]] int unit_PointsToDeviceX(double points);
[[nodiscard]] int unit_PointsToDeviceY(double points);

}  // namespace zeph
