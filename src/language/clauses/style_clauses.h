// What follows "pen", "brush" or "symbol", which the caller has taken: literals in parentheses, or a constant
// expression of that kind of style.
#pragma once

#include <optional>

#include "frame/styles/style_records.h"

namespace zeph {

class ParserState;

// (width, pattern, colour [, colour])
[[nodiscard]] std::optional<PenStyle> parse_PenClause(ParserState& parser);

// (pattern, fore colour [, back colour]); transparent without the last.
[[nodiscard]] std::optional<BrushStyle> parse_BrushClause(ParserState& parser);

// (shape, colour, size [, font, style, rotation]) or (bitmap name, colour, size, style)
[[nodiscard]] std::optional<SymbolStyle> parse_SymbolClause(ParserState& parser);

}  // namespace zeph
