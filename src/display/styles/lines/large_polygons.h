// Polygons and outlines with the working pen drawn plain, in pieces of a size that any device takes.
#pragma once

#include <span>

#include "display/styles/draw_state.h"

namespace zeph {

// Fills with the current brush and outlines with the current pen, whose width is in device units.
void lsty_FillPolygon(DrawState& state, std::span<const Point16> points);

void lsty_OutlineInPieces(DrawState& state, std::span<const Point16> points);

}  // namespace zeph
