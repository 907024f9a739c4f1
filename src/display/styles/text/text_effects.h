// One line of text with the effects of the current font: expanded, all capitals, shadow, halo and box. Set the font
// first. A box takes the place of a halo.
#pragma once

#include <string>
#include <string_view>

#include "display/styles/draw_state.h"

namespace zeph {

// The text as it is drawn: in capitals, and with a blank between the characters, where the style asks for that.
std::string text_TransformForEffects(std::string_view text, const FontStyle& style);

// These include the halo and the shadow.
int text_GetWidth(DrawState& state, std::string_view text);
FontMetrics text_GetLineMetrics(DrawState& state);

// (x, y) is the start of the baseline, as for gdi_TextOut. Halo and shadow lie to the right of it and below.
void text_DrawString(DrawState& state, int x, int y, std::string_view text);

// The same for a symbol, which keeps its colour on a device with few colours by being filled like a shape.
void text_DrawCharacter(DrawState& state, int x, int y, char character);

}  // namespace zeph
