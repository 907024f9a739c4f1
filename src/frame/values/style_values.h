// Values that hold a pen, brush, symbol or font. Building one checks its numbers: the first that is out of range is
// recorded as an error, and the result is nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "frame/styles/style_records.h"
#include "frame/values/value.h"

namespace zeph {

// The version that holds outside any table definition.
inline constexpr int kNoDefinitionVersion = 9999;

// From definition version 450 on, a pen that draws must have a width. `val_CheckPenWidth` is that rule alone.
[[nodiscard]] std::optional<Value> val_FromPen(int32_t width, int32_t pattern, Colour colour,
                                               int definitionVersion = kNoDefinitionVersion);
[[nodiscard]] bool val_CheckPenWidth(int32_t width, int32_t pattern, int definitionVersion);

// Without a back colour the brush is transparent.
[[nodiscard]] std::optional<Value> val_FromBrush(int32_t pattern, Colour fore, std::optional<Colour> back);

// A back colour gives the text a box, unless the style word asks for a halo. The size may be 0.
[[nodiscard]] std::optional<Value> val_FromFont(std::string_view face, int32_t styleWord, int32_t size, Colour fore,
                                                std::optional<Colour> back);

[[nodiscard]] std::optional<Value> val_FromVectorSymbol(int32_t code, Colour colour, int32_t size);
[[nodiscard]] std::optional<Value> val_FromFontSymbol(int32_t code, Colour colour, int32_t size, std::string_view face,
                                                      int32_t styleWord, int32_t angle);
[[nodiscard]] std::optional<Value> val_FromBitmapSymbol(std::string_view name, Colour colour, int32_t size,
                                                        int32_t options);
// Takes the fields of the symbol's kind.
[[nodiscard]] std::optional<Value> val_FromSymbolStyle(const SymbolStyle& symbol);

// The record of a value of that kind; null for any other, and for an empty one. Valid until the value changes.
const PenStyle* val_GetPen(const Value& value);
const BrushStyle* val_GetBrush(const Value& value);
const SymbolStyle* val_GetSymbol(const Value& value);
const FontStyle* val_GetFont(const Value& value);

}  // namespace zeph
