// Drawing and measuring point symbols of every kind. A symbol that is a character changes the current font.
#pragma once

#include "display/styles/draw_state.h"

namespace zeph {

// Draws the symbol centred on the point. The default symbol stands in for a bitmap that cannot be had.
void font_DrawSymbol(DrawState& state, Point16 centre, const SymbolStyle& symbol);

// The size of the symbol's cell before it is rotated.
DeviceSize font_GetSymbolExtent(DrawState& state, const SymbolStyle& symbol);

// How far the symbol reaches from its point, roughly so when it is rotated.
DeviceSize font_GetSymbolHalfSize(DrawState& state, const SymbolStyle& symbol);

// The font that draws a font symbol. Its border becomes a halo.
FontStyle font_SymbolToFontStyle(const SymbolStyle& symbol);

// Turns a point counter-clockwise by tenths of a degree, allowing for pixels that are not square.
Point16 font_RotateAboutCentre(Point16 centre, int angle, Point16 corner);

}  // namespace zeph
