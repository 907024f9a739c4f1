/*
 * Draws and measures point symbols along two paths: bitmaps go to the bitmap functions, and every
 * other kind is turned into a font symbol and handled as a single character. The character path
 * measures the upright cell, centres it on the point, turns its corner about that point and only
 * then selects the font at its angle. Measuring shares the first step, so the size it reports is
 * that of the cell that drawing centres.
 */
#include "display/styles/symbols/point_symbols.h"

#include <cmath>
#include <numbers>

#include "display/styles/symbols/bitmap_symbols.h"
#include "display/styles/text/fonts.h"
#include "display/styles/text/text_effects.h"
#include "frame/styles/default_styles.h"
#include "platform/turns.h"

namespace zeph {
namespace {

constexpr std::uint16_t kLastBlankCharacter = 32;

struct CharacterCell {
  DeviceSize size;
  int ascent;
};

// Leaves the font selected at angle 0, so a caller that draws turned text must set the style
// again. The size includes the room for shadow and halo.
CharacterCell measureCharacter(DrawState& state, const FontStyle& font, char character) {
  font_Select(state, font);
  const FontMetrics metrics = text_GetLineMetrics(state);
  return {{text_GetWidth(state, {&character, 1}), metrics.height()}, metrics.ascent};
}

void drawFontSymbol(DrawState& state, Point16 centre, const SymbolStyle& symbol) {
  // Codes up to the blank draw nothing and leave the current font as it was.
  if (symbol.code <= kLastBlankCharacter) return;

  const char character = static_cast<char>(symbol.code);
  const FontStyle font = font_SymbolToFontStyle(symbol);
  const CharacterCell cell = measureCharacter(state, font, character);
  // The top left of the cell, with halves rounded up: a cell 7 wide starts 4 to the left of the
  // centre.
  const Point32 upright = {centre.x - (cell.size.width + 1) / 2, centre.y - (cell.size.height + 1) / 2};
  const Point16 corner = font_RotateAboutCentre(centre, symbol.angle, rect_Point32To16(upright, DeviceRange::Full));
  font_SetStyle(state, font, symbol.angle);
  // The ascent is added straight down even for a turned symbol, because gdi_TextOut takes an
  // ascent off again to reach the top left that the cell turns about.
  text_DrawCharacter(state, corner.x, corner.y + cell.ascent, character);
}

}  // namespace

void font_DrawSymbol(DrawState& state, Point16 centre, const SymbolStyle& symbol) {
  if (symbol.kind != SymbolKind::Bitmap) return drawFontSymbol(state, centre, sty_ToFontSymbol(symbol));
  if (sym_DrawBitmapSymbol(state, centre, symbol)) return;

  if (symbol.code == 0 || symbol.code >= kFirstBitmapCode) {
    font_DrawSymbol(state, centre, {.code = kDefaultSymbolCode, .colour = symbol.colour, .size = symbol.size});
  }
}

DeviceSize font_GetSymbolExtent(DrawState& state, const SymbolStyle& symbol) {
  if (symbol.kind == SymbolKind::Bitmap) return sym_ScaledSize(symbol);

  const SymbolStyle character = sty_ToFontSymbol(symbol);
  return measureCharacter(state, font_SymbolToFontStyle(character), static_cast<char>(character.code)).size;
}

DeviceSize font_GetSymbolHalfSize(DrawState& state, const SymbolStyle& symbol) {
  const DeviceSize size = font_GetSymbolExtent(state, symbol);
  // Half an upright cell, rounded up, so a width of 7 gives 4.
  if (symbol.kind != SymbolKind::Font || symbol.angle == 0) return {(size.width + 1) / 2, (size.height + 1) / 2};

  // About half the diagonal of a square cell.
  constexpr double kHalfDiagonal = 0.7;
  // On square pixels a turned cell 20 wide reaches about 14, against 10 when upright.
  const auto reach = [](double side) { return rect_CoordDTo32(kHalfDiagonal * side); };
  const int across = gdi_ToHorizontal(size.height);
  if (across < size.height) return {reach(across), reach(size.height)};
  return {reach(size.width), reach(size.height > 0 ? static_cast<double>(size.width) * across / size.height : 0)};
}

FontStyle font_SymbolToFontStyle(const SymbolStyle& symbol) {
  const FontStyle& block = symbol.font;
  // Size and text colour are the symbol's own, while the font block gives the face, the effects
  // and the background. Underline and strike-out are masked off.
  FontStyle font = {
      .styleBits = block.styleBits & (kFontBold | kFontItalic | kFontShadow),
      .halo = block.halo || (block.styleBits & kFontBorder),
      .face = block.face,
      .size = static_cast<std::int16_t>(symbol.size),
      .foreColour = symbol.colour,
      .box = block.box,
  };
  if (font.halo || font.box) font.backColour = block.backColour;
  // Black is what a halo without a colour of its own has.
  if (block.halo && block.backColour == kBlack && block.foreColour != kWhite) font.backColour = kWhite;
  return font;
}

Point16 font_RotateAboutCentre(Point16 centre, int angle, Point16 corner) {
  if (angle == 0) return corner;

  const double radians = static_cast<double>(angle) / kTenthsPerDegree * std::numbers::pi / 180;
  const double cos = std::cos(radians);
  const double sin = std::sin(radians);
  const int dx = corner.x - centre.x;
  const int dy = corner.y - centre.y;
  // Device y grows downwards, hence the signs of the sine terms. Each offset is converted to the
  // units of the other axis before it is added there. On square pixels, 900 turns a corner 10 to
  // the left of the centre into one 10 below it.
  return rect_PointDTo16(
      {centre.x + dx * cos + gdi_ToHorizontal(dy) * sin, centre.y + dy * cos - gdi_ToVertical(dx) * sin},
      DeviceRange::Full);
}

}  // namespace zeph
