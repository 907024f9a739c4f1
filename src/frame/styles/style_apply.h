// Copying chosen properties from one style record to another, as themes do to spread one
// property over many styles.
#pragma once

#include <cstdint>

#include "frame/styles/style_records.h"

namespace zeph {

// The properties to copy. One mask serves all records: each takes the bits that concern it.
enum StyleMask : std::uint32_t {
  kApplyPenWidth = 0x1,
  kApplyPenPattern = 0x2,  // without the interleave bit
  kApplyPenColour = 0x4,
  kApplyPenInterleave = 0x4000,

  kApplyBrushPattern = 0x8,  // with the transparent flag
  kApplyBrushForeColour = 0x10,
  kApplyBrushBackColour = 0x20,  // with the transparent flag

  kApplySymbolShape = 0x40,   // the code, or the name of a bitmap
  kApplySymbolColour = 0x80,  // also makes a bitmap symbol take its colour
  kApplySymbolSize = 0x100,
  kApplySymbolKind = 1U << 31,

  // Only from a font symbol.
  kApplySymbolAngle = 1U << 24,
  kApplySymbolFace = 1U << 25,
  kApplySymbolBold = 1U << 26,
  kApplySymbolRim = 1U << 27,  // border and halo
  kApplySymbolShadow = 1U << 28,

  // Only from a bitmap symbol.
  kApplyBitmapColourOption = 1U << 29,
  kApplyBitmapBackgroundOption = 1U << 30,
};

// Each returns whether `target` now looks different (by sty_PenEqual and its kin).
bool sty_ApplyPen(PenStyle& target, const PenStyle& source, std::uint32_t mask);
bool sty_ApplyBrush(BrushStyle& target, const BrushStyle& source, std::uint32_t mask);
bool sty_ApplySymbol(SymbolStyle& target, const SymbolStyle& source, std::uint32_t mask);

}  // namespace zeph
