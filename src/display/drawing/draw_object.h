// Drawing one map object, and the shapes that charts and legends are made of. The converter joins the display and the
// integer space that the coordinates are in. What cannot be drawn is left out without a message.
#pragma once

#include <string_view>

#include "csys/converter.h"
#include "display/styles/draw_state.h"
#include "geometry/map_object.h"

namespace zeph {

// Takes from `style` what the object's kind is drawn with, and nothing from the object's own styles.
void draw_Object(DrawState& state, const MapObject& object, const CSysConverter& converter, const StyleBlock& style);

// Gives `style` those styles that the object has.
void draw_TakeOwnStyles(const MapObject& object, StyleBlock& style);

// ---- In the current pen, brush and font

// A dot of 4 pixels, or 2, whose top left corner is the point.
void draw_PointMarker(DrawState& state, Point32 point, const CSysConverter& converter, bool small);

void draw_Rect(DrawState& state, const Rect32& rect, const CSysConverter& converter);
void draw_FontSymbol(DrawState& state, Point32 point, const CSysConverter& converter, const SymbolStyle& symbol);

// Counter-clockwise from the ray through `start` to that through `end`. When the two fall on one pixel it is the whole
// ellipse with one radius, or nothing with `skipWhole`.
void draw_PieWedge(DrawState& state, const Rect32& frame, Point32 start, Point32 end, const CSysConverter& converter,
                   bool skipWhole);

}  // namespace zeph
