// Drawing text objects, and placing them beside a point.
#pragma once

#include <array>
#include <string_view>

#include "csys/converter.h"
#include "display/styles/draw_state.h"
#include "geometry/map_object.h"

namespace zeph {

// The text in the style's font and its label line in the style's line pen.
void draw_TextObject(DrawState& state, const MapObject& object, const CSysConverter& converter,
                     const StyleBlock& style);

// Where a text lies as seen from its anchor: the values of TextShape::placement.
enum class TextPosition : std::uint8_t {
  Centre = 0,
  AboveLeft = 1,
  Above = 2,
  AboveRight = 3,
  Left = 4,
  Right = 5,
  BelowLeft = 6,
  Below = 7,
  BelowRight = 8,
};

// Towards the anchor.
[[nodiscard]] TextJustification draw_JustificationFor(TextPosition position);

struct TextPlacement {
  Point32 anchor{};
  std::int16_t angle = 0;  // tenths of a degree, about the anchor
  TextPosition position = TextPosition::Centre;
  std::uint16_t offset = 0;  // points
};

// A text object that scales with the map, of the size that the font has at the current view.
[[nodiscard]] MapObject draw_NewPositionedText(DrawState& state, const CSysConverter& converter, const FontStyle& font,
                                               const PenStyle& pen, std::string_view text,
                                               const TextPlacement& placement);

// In the object's integer space.
struct PositionedFrame {
  Rect32 frame;         // the bounds of the corners
  Quad32 corners;       // from the top left of the text, along its top
  std::int32_t height;  // before the rotation
};

// Where a text goes at the current view, by its string, font, spacing, angle, placement and offset. Unless it keeps its
// font size, the frame has the usual room to spare after the text.
[[nodiscard]] PositionedFrame draw_PositionedTextFrame(DrawState& state, const TextShape& text,
                                                       const CSysConverter& converter, Point32 anchor);

}  // namespace zeph
