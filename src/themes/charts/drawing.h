// Drawing pies and bars in the theme's outline pen and its items' brushes.
#pragma once

#include "csys/converter.h"
#include "display/styles/draw_state.h"
#include "geometry/map_object.h"
#include "themes/charts/layout.h"

namespace zeph {

// Along each axis of a chart table around an area of it, whichever way the map is turned.
[[nodiscard]] PointD thm_PixelsPerUnit(const Rect32& area, const CSysConverter& converter);

// An object of a chart table. It grows and shrinks with the map, but stays upright when the map turns.
void thm_DrawChartObject(DrawState& state, const ThemePart& part, const MapObject& chart,
                         const CSysConverter& converter);

// ---- In pixels

// Draws nothing at a radius of 1 or less.
void thm_DrawPie(DrawState& state, const ThemePart& part, std::span<const PieWedge> wedges, Point32 centre,
                 Point32 radius);

void thm_DrawBars(DrawState& state, const ThemePart& part, const BarLayout& layout, PointD anchor);

}  // namespace zeph
