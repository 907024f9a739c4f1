/*
 * Converts pens, brushes, fonts and symbols between the library's styles and the flat records of
 * hosts, with a pair of functions for each. Numbers are cast to the width of the other side, and
 * names are read from fields of fixed size. The symbol functions rely on the font functions for a
 * font symbol, and on the way out the symbol first passes through sty_ToFontSymbol.
 */
#include "display/styles/exported_styles.h"

#include "frame/styles/default_styles.h"
#include "platform/turns.h"

namespace zeph {
namespace {

// Both directions apply this mask, so style bits above the low eight neither reach a host nor come
// from one.
constexpr std::uint32_t kExportedStyleBits = 0xFF;

StyleName nameIn(std::span<const char, kStyleNameSize> field) { return StyleName({field.data(), field.size()}); }

}  // namespace

PenStyle api_PenFromRecord(const ApiPen& record) {
  return {.width = static_cast<std::uint16_t>(record.width),
          .pattern = record.style == ZEPH_PEN_SOLID ? kPenSolid : static_cast<std::uint32_t>(record.style),
          .colour = record.colour};
}

void api_PenToRecord(ApiPen& record, const PenStyle& pen) {
  switch (pen.pattern) {
    case kPenNone: record.style = ZEPH_PEN_NONE; break;
    case kPenSolid: record.style = ZEPH_PEN_SOLID; break;
    default: record.style = static_cast<std::int32_t>(pen.pattern);
  }
  // Sixteen bits are kept both ways: a width of -1 comes in as 65535 and goes out as -1 again.
  record.width = static_cast<std::int16_t>(pen.width);
  record.colour = pen.colour;
}

BrushStyle api_BrushFromRecord(const ApiBrush& record) {
  return {.pattern = record.pattern,
          .foreColour = record.foreColour,
          .backColour = record.backColour,
          .transparent = record.transparent != 0};
}

void api_BrushToRecord(ApiBrush& record, const BrushStyle& brush) {
  record.pattern = static_cast<std::int16_t>(brush.pattern);
  record.foreColour = brush.foreColour;
  record.backColour = brush.backColour;
  record.transparent = brush.transparent;
}

FontStyle api_FontFromRecord(const ApiFont& record) {
  return {.styleBits = record.styleBits & kExportedStyleBits,
          .halo = record.halo != 0,
          .allCaps = record.allCaps != 0,
          .expanded = record.expanded != 0,
          .face = nameIn(record.face),
          .size = record.size,
          .foreColour = record.foreColour,
          .backColour = record.backColour,
          .box = record.box != 0};
}

void api_FontToRecord(ApiFont& record, const FontStyle& font) {
  record = {};
  record.styleBits = font.styleBits & kExportedStyleBits;
  record.halo = font.halo;
  record.allCaps = font.allCaps;
  record.expanded = font.expanded;
  font_CopyFaceName(font.face.view(), record.face);
  record.size = font.size;
  record.foreColour = font.foreColour;
  record.backColour = font.backColour;
  record.box = font.box;
}

// The copy in `symbol` is the base: a record of neither kind changes only its code, size and
// colour, and a font record also its kind, font and angle.
SymbolStyle api_SymbolFromRecord(const ApiSymbol& record, SymbolStyle symbol) {
  symbol.code = record.code;
  symbol.size = record.size;
  symbol.colour = record.colour;
  if (record.kind == ZEPH_SYMBOL_BITMAP) {
    sym_SetCustomName(symbol, nameIn(record.bitmapName).view());
    // Only the lowest bit of each field counts, and each product is either the flag or 0:
    // showBackground 1 with applyColour 0 gives kBitmapShowBackground alone.
    sym_SetCustomFlags(
        symbol, (record.showBackground & 1U) * kBitmapShowBackground | (record.applyColour & 1U) * kBitmapApplyColour);
  } else if (record.kind == ZEPH_SYMBOL_FONT) {
    symbol.kind = SymbolKind::Font;
    symbol.font = api_FontFromRecord(record.font);
    // Whole degrees become tenths, so a rotation of 45 is stored as 450.
    symbol.angle = static_cast<std::uint16_t>(record.rotation * kTenthsPerDegree);
  }
  return symbol;
}

void api_SymbolToRecord(ApiSymbol& record, const SymbolStyle& symbol) {
  const SymbolStyle shown = sty_ToFontSymbol(symbol);
  if (shown.kind == SymbolKind::Bitmap) {
    record.kind = ZEPH_SYMBOL_BITMAP;
    record.showBackground = (shown.bitmapOptions & kBitmapShowBackground) != 0;
    record.applyColour = (shown.bitmapOptions & kBitmapApplyColour) != 0;
    font_CopyFaceName(shown.bitmapName.view(), record.bitmapName);
  } else if (shown.kind == SymbolKind::Font) {
    record.kind = ZEPH_SYMBOL_FONT;
    record.rotation = shown.angle / kTenthsPerDegree;
    api_FontToRecord(record.font, shown.font);
  } else {
    // A symbol of another kind has no form here, so the record keeps all that it held, its kind
    // included.
    return;
  }
  record.code = shown.code;
  record.size = shown.size;
  record.colour = shown.colour;
}

}  // namespace zeph
