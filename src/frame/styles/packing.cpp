/*
 * Converts pens, brushes, symbols and fonts to short byte arrays and back. Colours take three
 * bytes with red first, and their top byte is lost. What has no place in the bytes is either set
 * to a default by unpacking or left as the caller had it.
 */
#include "frame/styles/packing.h"

namespace zeph {
namespace {

// The first byte of a packed pen holds a pixel width, or with kWidePointPen the high bits of a point width.
constexpr unsigned kWidthBits = 0x07;
// With this bit the low three bits are the high part of the tenths, not a pixel width.
constexpr unsigned kWidePointPen = 0x08;

// The second byte of a packed font.
constexpr unsigned kBox = 0x01;
// These bits differ from those of the symbol style word, where halo is the lowest effect, so the
// two forms cannot be exchanged.
constexpr unsigned kHalo = 0x02;
constexpr unsigned kAllCaps = 0x04;
constexpr unsigned kExpanded = 0x08;

constexpr std::uint8_t low(unsigned value) { return static_cast<std::uint8_t>(value); }

// Brushes and fonts share this shape.
std::array<std::uint8_t, 8> withTwoColours(unsigned first, unsigned second, Colour fore, Colour back) {
  return {low(first), low(second),     low(fore >> 16), low(fore >> 8),
          low(fore),  low(back >> 16), low(back >> 8),  low(back)};
}

Colour colourAt(std::span<const std::uint8_t, 3> bytes) { return Colour{bytes[0]} << 16 | bytes[1] << 8 | bytes[2]; }

}  // namespace

// Width code 35 is 25 tenths of a point and gives the bytes 1 and 25. Code 310 is 300 tenths, 256
// + 44, and gives 9 and 44. The pen's flags are not stored.
PackedPen mapf_PackPen(const PenStyle& pen) {
  unsigned widthFlags = pen.width & kWidthBits;
  unsigned tenths = 0;
  if (pen.width >= kPenFirstPointWidth) {
    tenths = pen.width - kPenFirstPointWidth;
    widthFlags = tenths < 256 ? 1 : kWidePointPen | (tenths >> 8 & kWidthBits);
  }
  return {low(widthFlags), low(pen.pattern), low(tenths), low(pen.colour >> 16), low(pen.colour >> 8), low(pen.colour)};
}

PenStyle mapf_UnpackPen(std::span<const std::uint8_t, 6> bytes) {
  unsigned width = bytes[0] & kWidthBits;
  // A third byte other than 0 marks a point width. From 9 and 44 this makes 10 + 44 + 256 = 310.
  if (bytes[2] != 0) width = kPenFirstPointWidth + bytes[2] + (bytes[0] & kWidePointPen ? width << 8 : 0);
  return {.width = static_cast<std::uint16_t>(width), .pattern = bytes[1], .colour = colourAt(bytes.last<3>())};
}

// The pattern must lie in 0..255 to survive, as it gets one byte.
PackedBrush mapf_PackBrush(const BrushStyle& brush) {
  return withTwoColours(static_cast<unsigned>(brush.pattern), brush.transparent, brush.foreColour, brush.backColour);
}

BrushStyle mapf_UnpackBrush(std::span<const std::uint8_t, 8> bytes) {
  return {.pattern = bytes[0],
          .foreColour = colourAt(bytes.subspan<2, 3>()),
          .backColour = colourAt(bytes.last<3>()),
          .transparent = bytes[1] != 0};
}

// Code and size are stored low byte first, unlike the colour. The fifth byte is written as 0 and
// ignored on reading.
PackedSymbol mapf_PackSymbol(const SymbolStyle& symbol) {
  return {low(symbol.code),         low(symbol.code >> 8),   low(symbol.size),  low(symbol.size >> 8), 0,
          low(symbol.colour >> 16), low(symbol.colour >> 8), low(symbol.colour)};
}

void mapf_UnpackSymbol(std::span<const std::uint8_t, 8> bytes, SymbolStyle& symbol) {
  symbol.code = static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
  symbol.size = static_cast<std::uint16_t>(bytes[2] | bytes[3] << 8);
  symbol.colour = colourAt(bytes.last<3>());
}

PackedFont mapf_PackFont(const FontStyle& font) {
  const unsigned effects =
      (font.box ? kBox : 0) | (font.halo ? kHalo : 0) | (font.allCaps ? kAllCaps : 0) | (font.expanded ? kExpanded : 0);
  return withTwoColours(font.styleBits, effects, font.foreColour, font.backColour);
}

void mapf_UnpackFont(std::span<const std::uint8_t, 8> bytes, FontStyle& font) {
  // Style bits above the low eight are not in the bytes and keep their value.
  font.styleBits = (font.styleBits & ~0xFFu) | bytes[0];
  font.box = bytes[1] & kBox;
  font.halo = bytes[1] & kHalo;
  font.allCaps = bytes[1] & kAllCaps;
  font.expanded = bytes[1] & kExpanded;
  font.foreColour = colourAt(bytes.subspan<2, 3>());
  font.backColour = colourAt(bytes.last<3>());
  font.size = 0;
  font.height = 0;
}

}  // namespace zeph
