// The short byte forms in which map files and server geometry records keep styles.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "frame/styles/style_records.h"

namespace zeph {

using PackedPen = std::array<std::uint8_t, 6>;
using PackedBrush = std::array<std::uint8_t, 8>;
using PackedSymbol = std::array<std::uint8_t, 8>;
using PackedFont = std::array<std::uint8_t, 8>;

// A pixel width keeps its low three bits. The form cannot tell the point widths 10, 266, 522... from pixel widths,
// and they read back as such.
[[nodiscard]] PackedPen mapf_PackPen(const PenStyle& pen);
[[nodiscard]] PenStyle mapf_UnpackPen(std::span<const std::uint8_t, 6> bytes);

[[nodiscard]] PackedBrush mapf_PackBrush(const BrushStyle& brush);
[[nodiscard]] BrushStyle mapf_UnpackBrush(std::span<const std::uint8_t, 8> bytes);

// The code, the size and the colour; unpacking leaves the other fields alone.
[[nodiscard]] PackedSymbol mapf_PackSymbol(const SymbolStyle& symbol);
void mapf_UnpackSymbol(std::span<const std::uint8_t, 8> bytes, SymbolStyle& symbol);

// The low eight style bits, the effects and the colours. Unpacking keeps the face and zeroes the size and the height.
[[nodiscard]] PackedFont mapf_PackFont(const FontStyle& font);
void mapf_UnpackFont(std::span<const std::uint8_t, 8> bytes, FontStyle& font);

}  // namespace zeph
