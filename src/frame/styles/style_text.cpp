/*
 * Turns pen, brush and font records into clause text by joining their fields in a fixed order,
 * with a back colour last and only when the record uses one.
 */
#include "frame/styles/style_text.h"

namespace zeph {
namespace {

// Pens and brushes write the whole colour word, signed, so that "no colour" reads -1.
std::string signedText(std::uint32_t word) { return std::to_string(static_cast<std::int32_t>(word)); }

}  // namespace

std::string sty_PenClauseText(const PenStyle& pen) {
  // Pattern and colour pass through signedText, so a word of 0xFFFFFFFF comes out as -1 and not as
  // 4294967295.
  return "Pen (" + std::to_string(pen.width) + ", " + signedText(pen.pattern) + ", " + signedText(pen.colour) + ")";
}

std::string sty_BrushClauseText(const BrushStyle& brush) {
  std::string text = "Brush (" + std::to_string(brush.pattern) + ", " + signedText(brush.foreColour);
  if (!brush.transparent) text += ", " + signedText(brush.backColour);
  return text + ")";
}

std::string sty_FontClauseText(const FontStyle& font) {
  std::string text =
      "Font (\"" + std::string(font.face.view()) + "\"," + std::to_string(sty_PackSymbolStyleWord(font)) + "," +
      std::to_string(static_cast<std::uint32_t>(font.size)) + "," + std::to_string(rgbOf(font.foreColour));
  if (font.box || font.halo) text += "," + std::to_string(rgbOf(font.backColour));
  return text + ")";
}

}  // namespace zeph
