/*
 * Reads single values from a statement by compiling an expression at the current token, evaluating
 * it at once and converting the result to the type wanted. The number, integer, point, text,
 * charset and unit readers build on expr_EvaluateConstant; names go through a narrower compile
 * mode. An empty optional means failure and is passed up unchanged.
 */
#include "language/clauses/values.h"

#include "frame/errors.h"
#include "frame/text/identifier.h"
#include "frame/text/strings.h"
#include "frame/values/convert.h"
#include "language/evaluation/evaluator.h"
#include "language/expressions/compiler.h"
#include "language/tokens/parser_state.h"
#include "messages/csys.h"
#include "messages/language.h"

namespace zeph {
namespace {

std::optional<Value> evaluate(ParserState& parser, CompileMode mode) {
  const auto expr = expr_Compile(parser, mode);
  return expr ? eval_Evaluate(*expr) : std::nullopt;
}

// Serves both kinds of point: the coordinate reader decides the conversion, and each coordinate
// may be a whole expression. Reading stops at the first part that fails, so y is not tried after a
// bad x.
template <class Point, class ReadCoordinate>
std::optional<Point> readPoint(ParserState& parser, ReadCoordinate read) {
  if (!lex_Expect(parser, Keyword::LeftParen)) return std::nullopt;
  const auto x = read(parser);
  if (!x || !lex_Expect(parser, Keyword::Comma)) return std::nullopt;
  const auto y = read(parser);
  if (!y || !lex_Expect(parser, Keyword::RightParen)) return std::nullopt;
  return Point{*x, *y};
}

}  // namespace

std::optional<Value> expr_EvaluateConstant(ParserState& parser) { return evaluate(parser, CompileMode::Full); }

std::optional<double> parse_NumberValue(ParserState& parser) {
  const auto value = expr_EvaluateConstant(parser);
  return value ? val_ToFloat(*value) : std::nullopt;
}

std::optional<std::int32_t> parse_IntValue(ParserState& parser) {
  const auto value = expr_EvaluateConstant(parser);
  return value ? val_ToInt(*value) : std::nullopt;
}

std::optional<PointD> parse_NumberPoint(ParserState& parser) { return readPoint<PointD>(parser, parse_NumberValue); }

std::optional<Point32> parse_IntPoint(ParserState& parser) { return readPoint<Point32>(parser, parse_IntValue); }

std::optional<std::string> parse_Name(ParserState& parser) {
  // This mode is what keeps a following comparison out of the name; a full compile could take it
  // as part of the expression.
  const auto value = evaluate(parser, CompileMode::NameOnly);
  if (!value) return std::nullopt;
  // The whole text is tested before it is cut, so a bad character beyond the length limit still
  // fails. A valid name of 40 letters passes and keeps its first 31.
  if (!value->isText() || !lex_IsIdentifier(value->text())) return fail(msg::NameExpected);
  return std::string(str_Truncate(value->text(), kMaxWordLength));
}

std::optional<std::string> parse_Text(ParserState& parser) {
  const auto value = expr_EvaluateConstant(parser);
  if (!value) return std::nullopt;
  if (!value->isText()) return fail(msg::TextExpected);
  // Copied into a string of its own, since `value` ends with this call.
  return std::string(value->text());
}

std::optional<Charset> parse_CharsetName(ParserState& parser) {
  const auto name = parse_Text(parser);
  if (!name) return std::nullopt;
  const auto charset = cs_IndexFromName(*name);
  if (!charset) return fail(msg::UnknownCharset, *name);
  return charset;
}

std::optional<DistanceUnit> parse_UnitsClause(ParserState& parser) {
  const auto name = lex_Expect(parser, Keyword::Units) ? parse_Text(parser) : std::nullopt;
  if (!name) return std::nullopt;
  const auto unit = unit_FromName(*name);
  if (!unit) return fail(msg::UnknownUnit, *name);
  // A known unit that does not measure length gets a message of its own, apart from the one for an
  // unknown name.
  if (!unit_IsLinear(*unit)) return fail(msg::UnitNotLinear, *name);
  return unit;
}

}  // namespace zeph
