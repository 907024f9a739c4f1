/*
 * Walks the tokens of an expression and binds the names in it: in place where the column is a
 * single reference, otherwise by splicing in the column's code.
 */
#include "language/expressions/binding.h"

#include <utility>

#include "frame/errors.h"
#include "language/expressions/column_source.h"
#include "messages/language.h"

namespace zeph {

bool expr_BindColumns(std::span<const TableId> tables, CompiledExpr& expr) {
  ColumnSource* const source = expr_ColumnSource();
  std::size_t position = 0;
  for (Instruction token; (token = expr_NextToken(expr, position)).op != Opcode::End;) {
    if (!token.isDatum(DatumKind::Name)) continue;
    const std::string_view name = expr.text(token);
    if (tables.empty() && source && source->isOpenTable(name)) continue;

    auto column = source ? source->findColumn(tables, name) : std::nullopt;
    if (!column || expr_IsEmpty(*column)) return fail(msg::UnknownColumnName, name);

    // Binding in place keeps the token's length, so the scan goes on undisturbed.
    if (const auto datum = expr_SingleDatum(*column); datum && isReference(datum->kind)) {
      expr.setReference(token, datum->kind, column->reference(*datum));
    } else if (expr_SingleDatum(expr)) {
      expr = std::move(*column);
      break;
    } else {
      auto inlined = expr_Inline(expr, token, *column);
      if (!inlined) return false;
      expr = std::move(*inlined);
      // Back to where the name stood: the old position does not fit the new block, and names among
      // the inlined tokens need binding too.
      position = token.position;
    }
  }
  return true;
}

}  // namespace zeph
