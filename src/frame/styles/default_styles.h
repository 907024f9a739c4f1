// The library's default fonts and styles. They depend on texts of the resource library and on the
// system character set, and are built when the library is attached.
#pragma once

#include <array>

#include "frame/styles/style_records.h"

namespace zeph {

struct DefaultStyles {
  // The default face, black on white, in the four default sizes.
  std::array<FontStyle, 4> fonts{};
  // What a new map object gets.
  StyleBlock object{};
  // What a layer made from a table gets.
  StyleBlock layer{};
  // What a user-draw layer gets, and a layer whose table definition is older than version 300.
  StyleBlock oldLayer{};
};

// Builds the defaults. Fails when the text of the default point sizes cannot be read.
[[nodiscard]] bool sty_BuildDefaults();

// Reads a point size for each font from numbers with one character between each two. Only the last may be missing.
[[nodiscard]] bool sty_ReadFontSizes(std::string_view text, std::span<FontStyle> fonts);

const DefaultStyles& sty_Defaults();

// The name of the built-in symbol face.
const StyleName& sty_DefaultSymbolFace();

// A vector symbol as the character of the symbol face that draws it; any other symbol unchanged.
SymbolStyle sty_ToFontSymbol(const SymbolStyle& symbol);

}  // namespace zeph
