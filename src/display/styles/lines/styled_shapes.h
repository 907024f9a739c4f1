// Shapes in the current brush and the current pen, with its width code and its line style. Except for lsty_ArrowLine,
// each leaves the pen and the brush as it found them.
#pragma once

#include <span>

#include "display/styles/draw_state.h"

namespace zeph {

// ---- Open shapes

void lsty_MoveTo(DrawState& state, Point16 point);
// The point becomes the start of the next line.
void lsty_LineTo(DrawState& state, Point16 point);

void lsty_Polyline(DrawState& state, std::span<const Point16> points);
void lsty_SmoothPolyline(DrawState& state, std::span<const Point16> points);

// Counter-clockwise from the ray through `start` to the ray through `end`; the whole ellipse when they are one.
void lsty_Arc(DrawState& state, const Rect16& box, Point16 start, Point16 end);

struct ArrowHeads {
  bool atStart = false;
  bool atEnd = false;
};

// As lsty_LineTo, with filled heads. Unless the line has no length, it leaves the heads' thin pen and solid brush set.
void lsty_ArrowLine(DrawState& state, Point16 end, ArrowHeads heads);

// ---- Closed shapes. A pen with the interleave bit outlines them plain.

void lsty_Rectangle(DrawState& state, const Rect16& box);
void lsty_RoundRect(DrawState& state, const Rect16& box, int cornerWidth, int cornerHeight);
void lsty_Ellipse(DrawState& state, const Rect16& box);

// A ring of any size whose last point repeats its first, filled by the even-odd rule.
void lsty_DrawRegion(DrawState& state, std::span<const Point16> points);

}  // namespace zeph
