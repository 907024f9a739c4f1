// The small samples that legends of both forms are made of. All coordinates are device units.
#pragma once

#include "display/styles/draw_state.h"
#include "themes/theme.h"

namespace zeph {

inline constexpr Point16 leg_ToDevice(Point32 point) { return rect_Point32To16(point, DeviceRange::Drawing); }

void leg_DrawBox(DrawState& state, const Rect32& box, const PenStyle& pen, const BrushStyle& brush);

// In the current pen.
void leg_DrawLine(DrawState& state, Point32 from, Point32 to);

// A box that looks like a region of the entry.
void leg_DrawRegionSwatch(DrawState& state, const Rect32& box, const ThemePart& part, int entry);

// Scatters dots from the corner of a box over `spread`, and clips them to its inside. The seed decides where they fall.
void leg_DrawDots(DrawState& state, const Rect32& box, Point32 spread, const DotStyle& style, int count,
                  std::uint16_t seed);

// A chart in which all items are alike, filling the box.
void leg_DrawBarSample(DrawState& state, const ThemePart& part, const Rect32& box);

// The same for a pie, standing on `foot`. A half pie is the upper half.
void leg_DrawPieSample(DrawState& state, const ThemePart& part, Point32 foot, int radius);

}  // namespace zeph
