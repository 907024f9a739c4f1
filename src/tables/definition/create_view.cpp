// The "create view" statement.

#include "frame/text/strings.h"
#include "language/clauses/values.h"
#include "language/expressions/compiler.h"
#include "language/tokens/parser_state.h"
#include "tables/definition/clauses.h"
#include "tables/query/view.h"
#include "tables/registry/registry.h"

namespace zeph {
namespace {

// Takes the keyword if one is there. None means that nothing was taken and that the entry is a
// plain expression.
Aggregate acceptAggregate(ParserState& parser) {
  constexpr std::pair<Keyword, Aggregate> kAggregates[] = {
      {Keyword::Count, Aggregate::Count}, {Keyword::Sum, Aggregate::Sum}, {Keyword::Min, Aggregate::Min},
      {Keyword::Max, Aggregate::Max},     {Keyword::Avg, Aggregate::Avg}, {Keyword::WtAvg, Aggregate::WtAvg}};
  for (const auto& [keyword, aggregate] : kAggregates) {
    if (lex_Accept(parser, keyword)) return aggregate;
  }
  return Aggregate::None;
}

// On failure the target keeps what it held.
bool compileInto(ParserState& parser, CompiledExpr& target) {
  auto expr = expr_Compile(parser);
  if (expr) target = std::move(*expr);
  return expr.has_value();
}

// Called after the left parenthesis; the caller takes the right one. A count takes only a star and
// gets an empty expression, a weighted average takes a value and a weight parted by a comma, and
// the others take one expression.
bool parseAggregateArguments(ParserState& parser, TableColumn& column) {
  if (column.aggregate == Aggregate::Count) {
    column.expr = expr_MakeEmpty();
    return lex_Expect(parser, Keyword::Star);
  }
  if (!compileInto(parser, column.expr)) return false;
  return column.aggregate != Aggregate::WtAvg ||
         (lex_Expect(parser, Keyword::Comma) && compileInto(parser, column.weightExpr));
}

bool parseEntry(ParserState& parser, TableColumn& column) {
  column.aggregate = acceptAggregate(parser);
  const bool parsed = column.aggregate == Aggregate::None
                          ? compileInto(parser, column.expr)
                          : lex_Expect(parser, Keyword::LeftParen) && parseAggregateArguments(parser, column) &&
                                lex_Expect(parser, Keyword::RightParen);
  // A comma or "from" here means that the entry has no name of its own. Anything else must be the
  // name.
  if (!parsed || lex_Is(parser, Keyword::Comma) || lex_Is(parser, Keyword::From)) return parsed;

  const auto name = parse_Text(parser);
  if (name) column.name = str_Truncate(*name, kMaxColumnName);
  return name.has_value();
}

bool parseSelectList(ParserState& parser, std::vector<TableColumn>& list) {
  do {
    // A star ends the list and adds no entry: "a, *" leaves one entry, and a star alone leaves
    // none.
    if (lex_Accept(parser, Keyword::Star)) return true;
    if (!parseEntry(parser, list.emplace_back())) return false;
  } while (lex_Accept(parser, Keyword::Comma));
  return true;
}

bool parseTables(ParserState& parser, std::vector<TableRef>& tables) {
  do {
    const auto name = parse_Name(parser);
    // `emplace_back` returns the new reference, so this tests whether the table could be opened.
    if (!name || !tables.emplace_back(tab_RequireOpen(*name))) return false;
  } while (lex_Accept(parser, Keyword::Comma));
  return true;
}

}  // namespace

bool parse_CreateView(ParserState& parser, DefinitionState* state) {
  const auto name = parse_Name(parser);
  if (!name) return false;
  // When a definition is being read, its own name replaces the one in the statement, which must
  // still be there.
  ViewDefinition definition{.name = state ? state->descriptor.name : *name};
  // Each step takes tokens, so the order of the calls is the grammar, and the "where" clause is
  // required.
  const bool parsed = lex_Expect(parser, Keyword::As) && lex_Expect(parser, Keyword::Select) &&
                      parseSelectList(parser, definition.selectList) && lex_Expect(parser, Keyword::From) &&
                      parseTables(parser, definition.from) && lex_Expect(parser, Keyword::Where) &&
                      compileInto(parser, definition.where);
  const TableRef view = parsed ? tab_CreateView(std::move(definition)) : TableRef();
  // The state is changed only once the view exists, so a failed statement leaves it as it was.
  if (view && state) {
    state->kind = DefinedKind::View;
    state->view = view;
  }
  return static_cast<bool>(view);
}

}  // namespace zeph
