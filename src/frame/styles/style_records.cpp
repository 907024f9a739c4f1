/*
 * Compares style records by their look and converts font effects to and from a 16-bit word. The
 * comparisons first check what selects the drawing, a pattern or a kind, and then just the fields
 * that matter for it, so equal look does not mean equal records. The setters change only their own
 * bits or fields and keep the rest.
 */
#include "frame/styles/style_records.h"

#include "frame/text/strings.h"

namespace zeph {
namespace {

// The bits of the style word.
constexpr std::uint32_t kStyleBitsMask = 0xFF;
constexpr std::uint32_t kHaloBit = 0x100;
constexpr std::uint32_t kAllCapsBit = 0x200;
constexpr std::uint32_t kExpandedBit = 0x400;

constexpr std::uint32_t kBitmapOptionsMask = kBitmapShowBackground | kBitmapApplyColour;

// 0x01FF0000 and 0xFF0000 count as the same red.
bool sameColour(Colour a, Colour b) { return rgbOf(a) == rgbOf(b); }

// Leaves out the font's size, because sty_SymbolEqual compares the symbol's own.
bool sameSymbolFont(const FontStyle& a, const FontStyle& b) {
  return a.styleBits == b.styleBits && a.halo == b.halo && a.allCaps == b.allCaps && a.expanded == b.expanded &&
         a.face == b.face;
}

}  // namespace

void font_CopyFaceName(std::string_view source, std::span<char, kStyleNameSize> destination) {
  // Without a zero byte, find returns npos and substr keeps the whole text.
  str_CopyN(destination, source.substr(0, source.find('\0')));
}

bool sty_PenEqual(const PenStyle& a, const PenStyle& b) {
  if (a.pattern != b.pattern) return false;
  return a.pattern == kPenNone || (a.flags == b.flags && a.width == b.width && sameColour(a.colour, b.colour));
}

bool sty_BrushEqual(const BrushStyle& a, const BrushStyle& b) {
  if (a.pattern != b.pattern) return false;
  if (a.pattern == kBrushNone) return true;
  if (!sameColour(a.foreColour, b.foreColour)) return false;
  // A solid brush shows no background, so neither the back colour nor the transparent flag counts.
  // For other patterns the back colours count unless both are transparent.
  if (a.pattern == kBrushSolid) return true;
  return a.transparent == b.transparent && (a.transparent || sameColour(a.backColour, b.backColour));
}

bool sty_SymbolEqual(const SymbolStyle& a, const SymbolStyle& b) {
  if (a.kind != b.kind || a.size != b.size) return false;
  switch (a.kind) {
    case SymbolKind::Vector: return a.code == b.code && sameColour(a.colour, b.colour);
    case SymbolKind::Font:
      // Here and for bitmaps the whole colour value is compared, including the top byte.
      return a.code == b.code && a.colour == b.colour && a.angle == b.angle && sameSymbolFont(a.font, b.font);
    case SymbolKind::Bitmap:
      return a.colour == b.colour && sym_GetStyleFlags(a) == sym_GetStyleFlags(b) &&
             str_EqualNoCase(a.bitmapName.view(), b.bitmapName.view());
  }
  return false;
}

// Bold, shadow and halo give 0x01 + 0x20 + 0x100 = 0x121.
std::uint16_t sty_PackSymbolStyleWord(const FontStyle& font) {
  return static_cast<std::uint16_t>((font.styleBits & kStyleBitsMask) | (font.halo ? kHaloBit : 0) |
                                    (font.allCaps ? kAllCapsBit : 0) | (font.expanded ? kExpandedBit : 0));
}

void sty_UnpackSymbolStyleWord(std::uint16_t word, FontStyle& font) {
  font.styleBits = (font.styleBits & ~kStyleBitsMask) | (word & kStyleBitsMask);
  font.halo = word & kHaloBit;
  font.allCaps = word & kAllCapsBit;
  font.expanded = word & kExpandedBit;
}

void sty_SetSymbolStyleWord(SymbolStyle& symbol, std::uint16_t word) {
  // Unpacking would keep the style bits above the low eight, so they are cleared first. The word
  // 0x723 is then cut to 0x121, which drops italic, all caps and expanded.
  symbol.font.styleBits = 0;
  sty_UnpackSymbolStyleWord(word & (kFontBold | kFontBorder | kFontShadow | kHaloBit), symbol.font);
}

void sym_SetCustomName(SymbolStyle& symbol, std::string_view name) {
  symbol.kind = SymbolKind::Bitmap;
  symbol.code = 0;
  // The assignment builds the new name before it overwrites the old, so `name` may be a view of
  // this symbol's own name. The bitmap options stay as they are.
  symbol.bitmapName = name;
}

void sym_SetCustomFlags(SymbolStyle& symbol, std::uint32_t options) {
  symbol.bitmapOptions = (symbol.bitmapOptions & ~kBitmapOptionsMask) | (options & kBitmapOptionsMask);
}

std::uint32_t sym_GetStyleFlags(const SymbolStyle& symbol) { return symbol.bitmapOptions & kBitmapOptionsMask; }

}  // namespace zeph
