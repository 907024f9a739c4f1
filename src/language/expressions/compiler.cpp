/*
 * Compiles text to postfix code in a single pass. The parsing methods call one another from the
 * loosest binding, disjunction, down to primary; operands emit their code as they are read, and
 * the operator is emitted after them. Code and data go to two fixed buffers, which compile joins
 * at the end. A syntax error sets stopped_, after which accept fails and the calls unwind.
 */
#include "language/expressions/compiler.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <string>
#include <utility>

#include "frame/errors.h"
#include "frame/text/strings.h"
#include "frame/values/convert.h"
#include "language/evaluation/evaluator.h"
#include "language/tokens/parser_state.h"
#include "messages/language.h"
#include "platform/scope_exit.h"

namespace zeph {
namespace {

// A block has at most 498 + 1 + 500 = 999 bytes, so its offsets fit 16 bits without a check.
constexpr std::size_t kMaxCodeLength = 498;  // Without the end.
constexpr std::size_t kMaxDataLength = 500;
constexpr std::size_t kMinNameLength = 5;
constexpr int kMaxListValues = 254;
constexpr int kMaxNesting = 256;

// The token number of an operator is its opcode.
constexpr Opcode opcodeOf(Keyword keyword) { return static_cast<Opcode>(keyword); }

// A recursive-descent parser that emits as it reads. After a syntax error no token matches, so every rule returns.
class Compiler {
 public:
  explicit Compiler(ParserState& parser) : parser_(parser) {}

  std::optional<CompiledExpr> compile(CompileMode mode) {
    const std::uint64_t pushes = err_PushCount();
    // Starting at additive leaves a comparison, "not", "and" or "or" unread for the caller.
    mode == CompileMode::NameOnly ? additive() : disjunction();
    // Overflow of the buffers is asked for once, here, rather than at each emit.
    if (code_.ranOut() || data_.ranOut()) return fail(msg::ExpressionTooComplex);
    // Counting pushes also catches errors that were reported without setting stopped_.
    if (err_PushCount() != pushes) return std::nullopt;
    return CompiledExpr::assemble(ByteSpan(codeArea_).first(code_.position()),
                                  ByteSpan(dataArea_).first(data_.position()));
  }

 private:
  void stop(Message message, std::string_view argument = {}) {
    err_Push(Severity::Error, message, argument);
    stopped_ = true;
  }

  bool accept(Keyword keyword) { return !stopped_ && lex_Accept(parser_, keyword); }

  std::optional<Opcode> acceptOperator(std::initializer_list<Keyword> operators) {
    for (const Keyword keyword : operators) {
      if (accept(keyword)) return opcodeOf(keyword);
    }
    return std::nullopt;
  }

  void expect(Keyword keyword) { stopped_ = stopped_ || !lex_Expect(parser_, keyword); }

  std::string expectText(TokenClass kind) {
    stopped_ = stopped_ || !lex_Require(parser_, kind);
    return stopped_ ? std::string() : lex_Take(parser_).text;
  }

  void emit(Opcode op, std::size_t times = 1) { code_.fill(times, static_cast<std::uint8_t>(op)); }

  // The offset is where the data buffer stands now, so the caller must write the datum's data
  // next.
  void startDatum(DatumKind kind) {
    emit(Opcode::Datum);
    code_.u8(static_cast<std::uint8_t>(kind));
    code_.u16(static_cast<std::uint16_t>(data_.position()));
  }

  void emitText(DatumKind kind, std::string_view text) {
    startDatum(kind);
    data_.text(text, std::max(text.size() + 1, kind == DatumKind::Name ? kMinNameLength : 0));
  }

  // operand { operator operand }
  void chain(void (Compiler::*operand)(), std::initializer_list<Keyword> operators) {
    (this->*operand)();
    // Emitting after each right operand groups from the left: a - b - c becomes a b - c -.
    while (const auto op = acceptOperator(operators)) {
      (this->*operand)();
      emit(*op);
    }
  }

  void disjunction() { chain(&Compiler::conjunction, {Keyword::Or}); }

  void conjunction() { chain(&Compiler::negation, {Keyword::And}); }

  void negation() {
    std::size_t count = 0;
    while (accept(Keyword::Not)) ++count;
    additive();
    while (comparisonTail()) {
    }
    // Emitted last, so that they apply to the whole comparison: "not a = b" becomes a b = not.
    emit(Opcode::Not, count);
  }

  bool comparisonTail() {
    if (const auto op = acceptComparison()) {
      if (const auto quantifier = acceptOperator({Keyword::Any, Keyword::All})) {
        list(*quantifier, *op);
      } else {
        additive();
        emit(*op);
      }
    } else if (accept(Keyword::In)) {
      list(Opcode::Any, Opcode::Equal);
    } else if (accept(Keyword::Between)) {
      additive();
      // This And belongs to the Between. The additive before it stops short of it, so conjunction
      // does not take it for its own.
      expect(Keyword::And);
      additive();
      emit(Opcode::Between);
    } else if (accept(Keyword::Like)) {
      pattern();
    } else if (!accept(Keyword::Not)) {
      return false;
    } else if (accept(Keyword::Like)) {
      pattern();
      emit(Opcode::Not);
    } else {
      expect(Keyword::In);
      // "x not in (1, 2)" means that x is unequal to all of the values.
      list(Opcode::All, Opcode::NotEqual);
    }
    return true;
  }

  std::optional<Opcode> acceptComparison() {
    if (accept(Keyword::Contains)) {
      if (accept(Keyword::Entire)) return Opcode::ContainsEntire;
      return accept(Keyword::Part) ? Opcode::Intersects : Opcode::Contains;
    }
    if (const bool entirely = accept(Keyword::Entirely); entirely || accept(Keyword::Partly)) {
      expect(Keyword::Within);
      return entirely ? Opcode::EntirelyWithin : Opcode::Intersects;
    }
    return acceptOperator({Keyword::Equals, Keyword::NotEquals, Keyword::LessOrEqual, Keyword::GreaterOrEqual,
                           Keyword::Less, Keyword::Greater, Keyword::Within, Keyword::Intersects});
  }

  void pattern() {
    additive();
    // Like takes three operands, so a text has to be emitted even without an escape clause.
    accept(Keyword::Escape) ? additive() : emitText(DatumKind::String, {});
    emit(Opcode::Like);
  }

  void list(Opcode quantifier, Opcode op) {
    expect(Keyword::LeftParen);
    int count = 0;
    if (!lex_Is(parser_, Keyword::RightParen)) {
      do {
        // The count is emitted as a single byte.
        if (++count > kMaxListValues) return stop(msg::ListTooLong);
        disjunction();
      } while (accept(Keyword::Comma));
    }
    expect(Keyword::RightParen);
    // "x in (1, 2)" becomes x 1 2 Any 2 Equal: the count and the comparison follow the quantifier.
    emit(quantifier);
    code_.u8(static_cast<std::uint8_t>(count));
    emit(op);
  }

  void additive() { chain(&Compiler::term, {Keyword::Plus, Keyword::Minus, Keyword::Ampersand}); }

  void term() { chain(&Compiler::unary, {Keyword::Star, Keyword::Slash, Keyword::Backslash, Keyword::Mod}); }

  // Every recursion passes through here.
  void unary() {
    if (stopped_) return;
    if (nesting_ == kMaxNesting) return stop(msg::ExpressionTooComplex);
    const ScopedValue deeper(nesting_, nesting_ + 1);

    std::size_t negations = 0;
    while (const auto sign = acceptOperator({Keyword::Minus, Keyword::Plus})) negations += *sign == Opcode::Subtract;
    primary();
    // A power binds tighter than a sign before it and groups from the right: -2^2 becomes 2 2 ^
    // negate, and 2^3^2 becomes 2 3 2 ^ ^. Going through unary also allows a sign in the exponent,
    // as in 2^-1.
    if (accept(Keyword::Caret)) {
      unary();
      emit(Opcode::Power);
    }
    emit(Opcode::Negate, negations);
  }

  void primary() {
    if (accept(Keyword::LeftParen)) {
      // A select is left unread, so that the expected parenthesis is not found and the parse
      // stops.
      if (!lex_Is(parser_, Keyword::Select)) disjunction();  // There are no sub-queries.
      expect(Keyword::RightParen);
    } else if (lex_Is(parser_, TokenClass::Number)) {
      startDatum(DatumKind::Number);
      data_.f64(lex_Take(parser_).number);
    } else if (lex_Is(parser_, TokenClass::Identifier)) {
      name();
    } else {
      // Any token that can start no operand ends up here too, and is refused for not being a text.
      emitText(DatumKind::String, expectText(TokenClass::String));
    }
  }

  // A "(" after the name is left for the caller to refuse: there are no function calls.
  void name() {
    std::string text = lex_Take(parser_).text;
    if (inColumnNumber_ && !lex_Is(parser_, Keyword::LeftParen)) return stop(msg::NameInColumnNumber, text);
    if (accept(Keyword::Dot)) {
      const std::string column = expectText(TokenClass::Identifier);
      // The number is worked out while compiling: t.col(1 + 1) becomes the name t.COL2.
      text += '.' + (str_EqualNoCase(column, "col") ? "COL" + std::to_string(columnNumber()) : column);
    }
    emitText(DatumKind::Name, text);
  }

  std::int32_t columnNumber() {
    expect(Keyword::LeftParen);
    if (stopped_) return 0;
    // A second compiler has its own buffers, so the number's code stays out of this expression,
    // while the shared parser moves on past it. It goes no deeper, since a name in it stops it
    // before a dot is accepted.
    Compiler inner(parser_);
    inner.inColumnNumber_ = true;
    const auto expr = inner.compile(CompileMode::Full);
    // No message of its own: the inner compiler has pushed one.
    stopped_ = !expr;
    expect(Keyword::RightParen);
    if (stopped_) return 0;

    const auto value = eval_Evaluate(*expr);
    const auto number = value ? val_ToInt(*value) : std::nullopt;
    if (!number) stop(msg::ColumnNumberNotInteger);
    return number.value_or(0);
  }

  ParserState& parser_;
  std::array<std::uint8_t, kMaxCodeLength> codeArea_{};
  std::array<std::uint8_t, kMaxDataLength> dataArea_{};
  // The writers point into the arrays above, which must stay declared before them. For the same
  // reason a Compiler must not be copied.
  ByteWriter code_{codeArea_};
  ByteWriter data_{dataArea_};
  int nesting_ = 0;
  bool inColumnNumber_ = false;
  bool stopped_ = false;
};

}  // namespace

std::optional<CompiledExpr> expr_Compile(ParserState& parser, CompileMode mode) {
  return Compiler(parser).compile(mode);
}

std::optional<CompiledExpr> expr_CompileText(std::string_view text) {
  constexpr std::size_t kMaxQuoted = 79;
  ParserState parser(text);
  auto expr = expr_Compile(parser);
  // Compiling ends without complaint at a token that cannot continue the expression, so leftover
  // text has to be refused here.
  if (expr && lex_HasToken(parser)) {
    return fail(msg::UnexpectedText, str_Truncate(lex_TokenText(parser.token), kMaxQuoted));
  }
  return expr;
}

std::optional<CompiledExpr> expr_CompileIsolated(std::string_view text) {
  auto expr = expr_CompileText(text);
  err_Clear();
  return expr;
}

}  // namespace zeph
