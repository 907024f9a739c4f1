// Shapes in the current brush and a plain pen: the current pen's width counts as device units, and every pattern that
// draws at all draws solid. For width codes and line styles see lines/styled_shapes.h.
#pragma once

#include <span>

#include "display/styles/draw_state.h"

namespace zeph {

void gdi_MoveTo(DrawState& state, Point16 point);
void gdi_LineTo(DrawState& state, Point16 point);
void gdi_Polyline(DrawState& state, std::span<const Point16> points);
// Filled by the even-odd rule.
void gdi_Polygon(DrawState& state, std::span<const Point16> points);

void gdi_Rectangle(DrawState& state, const Rect16& box);
// The corners' size is in pixels, whatever the mapping.
void gdi_RoundRect(DrawState& state, const Rect16& box, int cornerWidth, int cornerHeight);
void gdi_Ellipse(DrawState& state, const Rect16& box);

// Counter-clockwise from the ray through `start` to the ray through `end`.
void gdi_Arc(DrawState& state, const Rect16& box, Point16 start, Point16 end);
void gdi_Pie(DrawState& state, const Rect16& box, Point16 start, Point16 end);

}  // namespace zeph
