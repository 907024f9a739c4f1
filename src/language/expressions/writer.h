// Byte code back to text, with the type of its result.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "frame/values/value.h"
#include "language/expressions/byte_code.h"

namespace zeph {

struct WrittenExpr {
  std::string text;
  ValueKind kind = ValueKind::None;  // Text for every kind of text.
  std::uint8_t width = 0;            // For display.
};

// Fails when an operator cannot take its operands, so it also serves to check types; an unbound name counts as a text.
// The text compiles to the same expression again, unless it is longer than `maxLength`: then it is cut to that length
// and ends in "...". `tables` are those that the text will be read over, and bound over them it reads the same columns:
// a column is written "table.column" where its name alone would find nothing there (as a column of a view's table that
// the view does not show), another column, or the column along with another of that name (as where two joined tables
// share a name). With no tables, each goes by its own name.
[[nodiscard]] std::optional<WrittenExpr> expr_ToText(const CompiledExpr& expr,
                                                     std::size_t maxLength = std::string::npos,
                                                     std::span<const TableId> tables = {});

}  // namespace zeph
