/*
 * Copies the properties named in a mask from one style record to another and reports whether the
 * look changed. Each public function keeps a copy of the target, changes the target in place and
 * compares the two at the end. For symbols, the kind of the source decides which helper runs and
 * so which mask bits count.
 */
#include "frame/styles/style_apply.h"

namespace zeph {
namespace {

// With target 0x83, source 0x05 and bits 0x7F the result is 0x85: the pattern changes and the
// interleave bit stays.
void copyBits(std::uint32_t& target, std::uint32_t source, std::uint32_t bits) {
  target = (target & ~bits) | (source & bits);
}

void applyVectorSymbol(SymbolStyle& target, const SymbolStyle& source, std::uint32_t mask) {
  if (mask & kApplySymbolKind) target.kind = SymbolKind::Vector;
  if (mask & kApplySymbolShape) target.code = source.code;
}

void applyFontSymbol(SymbolStyle& target, const SymbolStyle& source, std::uint32_t mask) {
  // A symbol that was not a font symbol first loses leftover effects and angle, so that only what
  // the mask copies afterwards shows. This must come before those copies.
  if ((mask & kApplySymbolKind) && target.kind != SymbolKind::Font) {
    target.kind = SymbolKind::Font;
    sty_UnpackSymbolStyleWord(0, target.font);
    target.angle = 0;
  }
  if (mask & kApplySymbolAngle) target.angle = source.angle;
  if (mask & kApplySymbolBold) copyBits(target.font.styleBits, source.font.styleBits, kFontBold);
  if (mask & kApplySymbolRim) {
    copyBits(target.font.styleBits, source.font.styleBits, kFontBorder);
    // Halo is a field of its own, not a style bit.
    target.font.halo = source.font.halo;
  }
  if (mask & kApplySymbolShadow) copyBits(target.font.styleBits, source.font.styleBits, kFontShadow);
  if (mask & kApplySymbolFace) target.font.face = source.font.face;
  if (mask & kApplySymbolShape) target.code = source.code;
}

void applyBitmapSymbol(SymbolStyle& target, const SymbolStyle& source, std::uint32_t mask) {
  if ((mask & kApplySymbolKind) && target.kind != SymbolKind::Bitmap) {
    target.kind = SymbolKind::Bitmap;
    sym_SetCustomFlags(target, 0);
  }
  if (mask & kApplyBitmapColourOption) {
    copyBits(target.bitmapOptions, source.bitmapOptions, kBitmapApplyColour);
  }
  if (mask & kApplyBitmapBackgroundOption) {
    copyBits(target.bitmapOptions, source.bitmapOptions, kBitmapShowBackground);
  }
  // This also sets the kind and code 0, so the shape bit alone turns the target into a bitmap
  // symbol.
  if (mask & kApplySymbolShape) sym_SetCustomName(target, source.bitmapName.view());
}

}  // namespace

bool sty_ApplyPen(PenStyle& target, const PenStyle& source, std::uint32_t mask) {
  const PenStyle before = target;
  if (mask & kApplyPenWidth) target.width = source.width;
  if (mask & kApplyPenPattern) copyBits(target.pattern, source.pattern, kPenPatternMask);
  if (mask & kApplyPenInterleave) copyBits(target.pattern, source.pattern, kPenInterleaved);
  if (mask & kApplyPenColour) target.colour = source.colour;
  return !sty_PenEqual(before, target);
}

bool sty_ApplyBrush(BrushStyle& target, const BrushStyle& source, std::uint32_t mask) {
  const BrushStyle before = target;
  if (mask & kApplyBrushPattern) target.pattern = source.pattern;
  if (mask & kApplyBrushForeColour) target.foreColour = source.foreColour;
  if (mask & kApplyBrushBackColour) target.backColour = source.backColour;
  if (mask & (kApplyBrushPattern | kApplyBrushBackColour)) target.transparent = source.transparent;
  // Copying another back colour to a solid brush changes the record but returns false, as that
  // colour does not show.
  return !sty_BrushEqual(before, target);
}

bool sty_ApplySymbol(SymbolStyle& target, const SymbolStyle& source, std::uint32_t mask) {
  const SymbolStyle before = target;
  if (mask & kApplySymbolColour) {
    target.colour = source.colour;
    // Tests the kind the target had before the call. A bitmap source can still override the option
    // below, through kApplyBitmapColourOption.
    if (target.kind == SymbolKind::Bitmap) target.bitmapOptions |= kBitmapApplyColour;
  }
  if (mask & kApplySymbolSize) target.size = source.size;

  switch (source.kind) {
    case SymbolKind::Vector: applyVectorSymbol(target, source, mask); break;
    case SymbolKind::Font: applyFontSymbol(target, source, mask); break;
    case SymbolKind::Bitmap: applyBitmapSymbol(target, source, mask); break;
  }
  return !sty_SymbolEqual(before, target);
}

}  // namespace zeph
