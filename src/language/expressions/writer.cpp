#include "language/expressions/writer.h"

#include <algorithm>
#include <limits>
#include <span>
#include <utility>
#include <vector>

#include "frame/errors.h"
#include "frame/text/number_format.h"
#include "frame/text/strings.h"
#include "frame/values/compare.h"
#include "language/expressions/column_source.h"
#include "language/expressions/functions.h"
#include "language/tokens/token.h"
#include "messages/language.h"
#include "messages/values.h"

namespace zeph {
namespace {

constexpr std::size_t kMaxPendingTerms = 100;

// The usual text of a number has six significant digits; one that does not read back exactly gets more.
constexpr int kFirstExtraDigits = 7;
constexpr int kRoundTripDigits = std::numeric_limits<double>::max_digits10;

// The name that a column given by a negative number compiles to; written as it stands, it would read as a subtraction.
constexpr std::string_view kNegativeColumn = ".COL-";

// The ranks by which operands are parenthesised, from the loosest to the tightest. Powers and spatial relations rank
// with the products, and a sign above them all, so that -(x^2) is written with its parentheses. Where the compiler
// would group a bare operand otherwise, it gets parentheses as well: see bareRank and leftText.
enum class Precedence : std::uint8_t { Or = 1, And, Not, Comparison, Sum, Product, Sign, Atom = 99 };

// A sub-expression.
struct Term {
  std::string text;
  ValueKind kind = ValueKind::None;
  std::size_t textWidth = 0;
  Precedence precedence = Precedence::Atom;
  bool relation = false;  // a spatial relation

  std::size_t width() const { return val_IsTextKind(kind) ? textWidth : val_DisplayWidth(Value(kind)); }
};

using Operands = std::span<const Term>;

// ---- Types

bool isObjectKind(ValueKind kind) { return kind == ValueKind::RowObject || kind == ValueKind::Object; }

std::optional<ValueKind> kindIf(bool suitable, ValueKind kind) {
  if (!suitable) return fail(msg::CannotCompareValues);
  return kind;
}

bool allAre(Operands operands, bool (*test)(ValueKind)) {
  return std::all_of(operands.begin(), operands.end(), [&](const Term& term) { return test(term.kind); });
}

bool firstComparesWithRest(Operands operands, bool objectsToo) {
  const ValueKind first = operands[0].kind;
  return std::all_of(operands.begin() + 1, operands.end(), [&](const Term& term) {
    return (objectsToo && isObjectKind(first) && isObjectKind(term.kind)) || val_KindsCompare(first, term.kind);
  });
}

std::optional<ValueKind> sumKind(Opcode op, ValueKind left, ValueKind right) {
  if (val_IsNumericKind(left) && val_IsNumericKind(right)) return ValueKind::Float;
  if (left == ValueKind::Date && val_IsNumericKind(right)) return ValueKind::Date;
  if (op == Opcode::Subtract) return kindIf(left == ValueKind::Date && right == ValueKind::Date, ValueKind::Integer);
  return val_IsNumericKind(left) && right == ValueKind::Date ? ValueKind::Date : ValueKind::Text;
}

std::optional<ValueKind> resultKind(Opcode op, Operands operands) {
  if (isSpatialRelation(op)) return kindIf(allAre(operands, isObjectKind), ValueKind::Logical);
  if (isComparison(op) || op == Opcode::Between) {
    return kindIf(firstComparesWithRest(operands, false), ValueKind::Logical);
  }
  switch (op) {
    case Opcode::Or:
    case Opcode::And:
    case Opcode::Not: return ValueKind::Logical;
    case Opcode::Any:
    case Opcode::All: return kindIf(firstComparesWithRest(operands, true), ValueKind::Logical);
    case Opcode::Like: return kindIf(allAre(operands, val_IsTextKind), ValueKind::Logical);
    case Opcode::Concatenate: return ValueKind::Text;
    case Opcode::Add:
    case Opcode::Subtract: return sumKind(op, operands[0].kind, operands[1].kind);
    case Opcode::Negate: return kindIf(allAre(operands, val_IsNumericKind), operands[0].kind);
    default: return kindIf(allAre(operands, val_IsNumericKind), ValueKind::Float);
  }
}

// ---- Texts of operators

Precedence precedenceOf(Opcode op) {
  switch (op) {
    case Opcode::Or: return Precedence::Or;
    case Opcode::And: return Precedence::And;
    case Opcode::Not: return Precedence::Not;
    case Opcode::Add:
    case Opcode::Subtract:
    case Opcode::Concatenate: return Precedence::Sum;
    case Opcode::Negate: return Precedence::Sign;
    default: return isArithmetic(op) || isSpatialRelation(op) ? Precedence::Product : Precedence::Comparison;
  }
}

// The comparisons and relations, which the compiler reads from left to right at one level.
bool readsAsComparison(Opcode op) { return isComparison(op) || isSpatialRelation(op); }

std::string operatorText(Opcode op) {
  if (op == Opcode::ContainsEntire) return std::string(res_GetString(msg::OperatorContainsEntire));
  if (op == Opcode::EntirelyWithin) return std::string(res_GetString(msg::OperatorEntirelyWithin));
  return std::string(lex_KeywordText(op == Opcode::Negate ? Keyword::Minus : static_cast<Keyword>(op)));
}

bool startsWith(std::string_view text, Keyword keyword) { return lex_ScanWord(text).token.is(keyword); }

// A plus sign compiles to nothing, and keeps a name "select" from reading as a sub-query.
std::string parenthesised(const std::string& text) {
  return (startsWith(text, Keyword::Select) ? "(+" : "(") + text + ')';
}

// The rank at which an operand still reads back bare: the compiler takes a spatial relation as a comparison.
Precedence bareRank(const Term& term) { return term.relation ? Precedence::Comparison : term.precedence; }

std::string textAtLeast(const Term& term, Precedence least) {
  return bareRank(term) >= least ? term.text : parenthesised(term.text);
}

std::string textAbove(const Term& term, Precedence limit) {
  return bareRank(term) > limit ? term.text : parenthesised(term.text);
}

// Whether the name that starts a right operand would read as more of the operator.
bool continuesOperator(Opcode op, std::string_view right) {
  if (op == Opcode::Contains && (startsWith(right, Keyword::Entire) || startsWith(right, Keyword::Part))) return true;
  return readsAsComparison(op) && (startsWith(right, Keyword::Any) || startsWith(right, Keyword::All));
}

// Whether "&" could read as the type suffix of a name before it, or as the start of a hexadecimal number.
bool ampersandIsAmbiguous(std::string_view left, std::string_view right) {
  return !(left.ends_with('"') || left.ends_with(')')) || right.starts_with('H') || right.starts_with('h');
}

// The compiler takes only a primary as the base of a power, so (x^2)^3 and (-x)^2 keep their parentheses.
std::string leftText(Opcode op, const Term& first) {
  return op == Opcode::Power ? textAbove(first, Precedence::Sign) : textAtLeast(first, precedenceOf(op));
}

std::string binaryText(Opcode op, const Term& first, const Term& second) {
  const std::string left = leftText(op, first);
  std::string right = textAbove(second, precedenceOf(op));
  if (continuesOperator(op, right)) right = parenthesised(right);

  const std::string sign = operatorText(op);
  const bool spaced = op == Opcode::Concatenate ? ampersandIsAmbiguous(left, right) : str_IsAlpha(sign[0]);
  return spaced ? left + ' ' + sign + ' ' + right : left + sign + right;
}

std::string ternaryText(Opcode op, Operands operands) {
  const std::string text = textAtLeast(operands[0], Precedence::Comparison) + ' ' + operatorText(op) + ' ' +
                           textAbove(operands[1], Precedence::Comparison);
  if (op == Opcode::Like && operands[2].text == "\"\"") return text;
  return text + (op == Opcode::Like ? " escape " : " and ") + textAbove(operands[2], Precedence::Comparison);
}

std::string listText(Operands values) {
  std::string text;
  for (const Term& value : values) text += (text.empty() ? "" : ", ") + value.text;
  return '(' + text + ')';
}

std::string operationText(const Instruction& token, Operands operands) {
  switch (token.op) {
    case Opcode::Negate: return operatorText(token.op) + textAtLeast(operands[0], Precedence::Sign);
    case Opcode::Not: return operatorText(token.op) + ' ' + textAtLeast(operands[0], Precedence::Not);
    case Opcode::Between:
    case Opcode::Like: return ternaryText(token.op, operands);
    case Opcode::Any:
    case Opcode::All:
      return textAtLeast(operands[0], Precedence::Comparison) + ' ' + operatorText(token.comparison) + ' ' +
             operatorText(token.op) + listText(operands.subspan(1));
    default: return binaryText(token.op, operands[0], operands[1]);
  }
}

std::optional<Term> operationTerm(const Instruction& token, Operands operands) {
  if (token.op == Opcode::Call) {
    const auto function = expr_FindFunction(token.operand);
    if (!function) return fail(msg::ExpressionTooComplex);
    return Term{std::string(function->name) + listText(operands), function->result};
  }
  const auto kind = resultKind(token.op, operands);
  if (!kind) return std::nullopt;
  const std::size_t width = *kind == ValueKind::Text ? operands[0].width() + operands[1].width() : 0;
  return Term{operationText(token, operands), *kind, width, precedenceOf(token.op), isSpatialRelation(token.op)};
}

// ---- Texts of datums

// The usual text of a number, with more digits where it takes more to read back exactly.
std::string numberText(double number) {
  // Only a hexadecimal literal can be negative: a minus sign would compile to a negation.
  if (number < 0) return str_Format("&H%X", static_cast<std::uint32_t>(static_cast<std::int32_t>(number)));

  std::string text = val_FormatGeneral(number);
  for (int digits = kFirstExtraDigits; digits <= kRoundTripDigits && str_ToDouble(text) != number; ++digits) {
    text = num_GeneralText(number, digits);
  }
  return text;
}

Term nameTerm(std::string text, ValueKind kind, std::size_t width) {
  if (const std::size_t at = text.find(kNegativeColumn); at != kNotFound) {
    text.insert(at + kNegativeColumn.size() - 1, "(") += ')';
  }

  // A sign in front makes "not" a name.
  if (startsWith(text, Keyword::Not)) return {'+' + text, kind, width, Precedence::Sign};
  return {std::move(text), kind, width};
}

std::optional<Term> datumTerm(const CompiledExpr& expr, const Instruction& datum, std::span<const TableId> tables) {
  switch (datum.kind) {
    case DatumKind::Number: return Term{numberText(expr.number(datum)), ValueKind::Decimal};
    case DatumKind::String: return Term{util_Quote(expr.text(datum)), ValueKind::Text, expr.text(datum).size()};
    case DatumKind::Name: return nameTerm(std::string(expr.text(datum)), ValueKind::Name, expr.text(datum).size());
    case DatumKind::RowId: return Term{"RowID", ValueKind::Integer};
    case DatumKind::Object:
      return Term{"Object", expr.reference(datum).table == kNoTable ? ValueKind::None : ValueKind::RowObject};
    default: {
      ColumnSource* const source = expr_ColumnSource();
      auto column = source ? source->describe(datum.kind, expr.reference(datum)) : std::nullopt;
      if (!column) return fail(msg::ExpressionTableClosed);
      auto qualified = tables.empty() ? std::nullopt : source->qualifiedName(tables, datum.kind, expr.reference(datum));
      return nameTerm(std::move(qualified).value_or(std::move(column->name)), column->kind, column->width);
    }
  }
}

std::string abbreviated(std::string text, std::size_t maxLength) {
  constexpr std::string_view kEllipsis = "...";
  if (text.size() <= maxLength) return text;
  const std::string_view ellipsis = kEllipsis.substr(0, maxLength);
  return std::string(str_Truncate(text, maxLength - ellipsis.size())) += ellipsis;
}

}  // namespace

std::optional<WrittenExpr> expr_ToText(const CompiledExpr& expr, std::size_t maxLength,
                                       std::span<const TableId> tables) {
  std::vector<Term> terms;
  std::size_t position = 0;
  for (Instruction token; (token = expr_NextToken(expr, position)).op != Opcode::End;) {
    const std::size_t count = token.operandCount();
    auto term =
        token.op == Opcode::Datum ? datumTerm(expr, token, tables) : operationTerm(token, Operands(terms).last(count));
    if (!term) return std::nullopt;
    terms.resize(terms.size() - count);
    if (terms.size() == kMaxPendingTerms) return fail(msg::ExpressionTooComplex);
    terms.push_back(std::move(*term));
  }

  Term result = terms.empty() ? Term{"", ValueKind::Logical} : std::move(terms.back());
  const std::size_t width = std::min<std::size_t>(result.width(), std::numeric_limits<std::uint8_t>::max());
  return WrittenExpr{abbreviated(std::move(result.text), maxLength),
                     val_IsTextKind(result.kind) ? ValueKind::Text : result.kind, static_cast<std::uint8_t>(width)};
}

}  // namespace zeph
