// The current font of a drawing state, and plain text in it. Text with effects is in text_effects.h.
#pragma once

#include <string_view>

#include "display/styles/draw_state.h"

namespace zeph {

// Makes a font current at the current resolution. The angle is in tenths of a degree, counter-clockwise.
void font_SetStyle(DrawState& state, const FontStyle& style, int angle);

inline void font_Select(DrawState& state, const FontStyle& style) { font_SetStyle(state, style, 0); }

// Selects the font or, when the device cannot scale it, a stand-in, whose face and style bits are written to `style`.
// False when not even the default face scales.
bool font_SelectChecked(DrawState& state, FontStyle& style);

// The current font with the face and the size that the device really gave.
FontStyle font_GetRealised(DrawState& state);

// Selects the font at 1 point and returns the size that the device gives for that.
int font_SmallestRealisedSize(DrawState& state, const FontStyle& style);

// Hands the current font, its colour and its box to both contexts, as each function below does.
void font_SelectCurrent(DrawState& state);

// Draws one line. The top left of its cell, about which the angle turns it, lies one ascent above (x, y).
void gdi_TextOut(DrawState& state, int x, int y, std::string_view text);

int gdi_GetTextExtent(DrawState& state, std::string_view text);
FontMetrics gdi_GetTextMetrics(DrawState& state);

}  // namespace zeph
