#pragma once

#include <span>

#include "display/styles/lines/working_pen.h"

namespace zeph {

enum class LineCourse { Straight, Smoothed };

// Draws a polyline in the line style of the pen, layer by layer, or only the layer of the interleave pass. Segments no
// longer than `minLength` are merged into the next. A smoothed line is a chain of curves that the inner points pull on.
void lsty_DrawPolyline(const WorkingPen& pen, std::span<const Point16> points, double minLength,
                       LineCourse course = LineCourse::Straight);

}  // namespace zeph
