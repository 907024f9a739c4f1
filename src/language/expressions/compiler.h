// Expression text to byte code. docs/expressions.md has the grammar.
#pragma once

#include <optional>
#include <string_view>

#include "language/expressions/byte_code.h"

namespace zeph {

class ParserState;

enum class CompileMode {
  Full,
  NameOnly,  // Takes no comparison or logical operator, so that a keyword after a name is left for the caller.
};

// Compiles the expression at the current token. The first token that cannot continue it stays current.
[[nodiscard]] std::optional<CompiledExpr> expr_Compile(ParserState& parser, CompileMode mode = CompileMode::Full);

// Compiles a text that must be exactly one expression.
[[nodiscard]] std::optional<CompiledExpr> expr_CompileText(std::string_view text);

// The same, and then clears the current error store, of earlier messages too.
[[nodiscard]] std::optional<CompiledExpr> expr_CompileIsolated(std::string_view text);

}  // namespace zeph
