// Any text is scanned, compiled, written back and evaluated, and read as each kind of clause.
#include "frame/errors.h"
#include "language/clauses/coord_sys_clause.h"
#include "language/clauses/style_clauses.h"
#include "language/evaluation/evaluator.h"
#include "language/expressions/compiler.h"
#include "language/expressions/writer.h"
#include "language/tokens/parser_state.h"
#include "support/fuzz.h"

namespace zeph {
namespace {

// The keyword is taken before its clause is parsed, so each parser starts just behind it. Every
// round takes a token, which moves the loop on even when a clause is refused. Results are dropped,
// as a refusal is a normal outcome here.
void readClauses(std::string_view text) {
  ParserState parser(text);
  CoordSysClause system;
  while (lex_HasToken(parser)) {
    const Token token = lex_Take(parser);
    if (token.is(Keyword::Pen)) (void)parse_PenClause(parser);
    if (token.is(Keyword::Brush)) (void)parse_BrushClause(parser);
    if (token.is(Keyword::Symbol)) (void)parse_SymbolClause(parser);
    if (token.is(Keyword::CoordSys)) (void)parse_CoordSysClause(parser, system, ClauseBounds::Wanted);
  }
}

}  // namespace

void fuzz(ByteSpan input) {
  readClauses(asText(input));

  // Reading the clauses may have left errors. The check below compares the push count before and
  // after compiling, so only errors from compiling matter.
  err_Clear();
  const std::uint64_t pushes = err_PushCount();
  const auto expr = expr_CompileText(asText(input));
  fuzzRequire(expr.has_value() == (err_PushCount() == pushes), "compiling fails just when it reports an error");
  if (!expr) return;

  (void)eval_EvaluateToText(*expr);
  if (const auto written = expr_ToText(*expr)) {
    // `expr` holds a value here, so a second compilation that fails compares unequal and is caught
    // too.
    fuzzRequire(expr_CompileText(written->text) == expr, "the written text compiles to the same code");
  }
}

}  // namespace zeph
