// How far the tables and layers of a map reach.
#pragma once

#include <optional>

#include "display/map/map_instance.h"

namespace zeph {

// The bounds of a table's objects, or of a raster, in its integer space. Nothing when it has none.
[[nodiscard]] std::optional<Rect32> map_TableBounds(TableRecord& table);

// Native coordinates of one system as those of another.
[[nodiscard]] PointD map_ConvertNative(PointD point, const CoordSys& from, const CoordSys& to);
[[nodiscard]] RectD map_ConvertNative(const RectD& rect, const CoordSys& from, const CoordSys& to);

// A rectangle of a system's integer space in the display coordinates of a view.
[[nodiscard]] RectD map_RectToDisplay(const MapView& view, const Rect32& rect, const CoordSys& system);

// The union of the bounds of all layers' objects, with those of its system for a layer that has none. It always has a
// width and a height.
[[nodiscard]] RectD map_ComputeBounds(const MapInstance& map);

// The bounds of the objects of all layers that are not hidden and of the cosmetic layer, or of one layer if it is not.
[[nodiscard]] std::optional<RectD> map_ShownBounds(const MapInstance& map, const Layer* only);

// A system as hosts describe one, with its bounds.
[[nodiscard]] CSysParms csys_Describe(const CoordSys& system);

// A system with the projection of `system`, for a new table that is to hold anything on this map.
[[nodiscard]] CoordSys map_GetDisplayCoordSys(const MapInstance& map, const CoordSys& system);

}  // namespace zeph
