/*
 * Reads pen, brush and symbol styles, either as a parenthesised list or as a constant expression
 * that yields a finished style. The list forms share Fields, which takes the commas and remembers
 * the first failure, so the parsers read field after field and ask once, at `close`, whether all
 * went well. Text order matters, because each read consumes tokens.
 */
#include "language/clauses/style_clauses.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "frame/errors.h"
#include "frame/numeric.h"
#include "frame/values/convert.h"
#include "frame/values/style_values.h"
#include "geometry/shapes.h"
#include "language/clauses/values.h"
#include "language/tokens/parser_state.h"
#include "messages/language.h"
#include "messages/values.h"
#include "platform/turns.h"

namespace zeph {
namespace {

constexpr std::uint16_t kMaxPattern = 255;
constexpr std::uint16_t kMaxStyleNumber = 32767;

// Reads the comma-separated fields after "(". Once one has failed the rest give zeros, so a clause checks only `close`.
class Fields {
 public:
  explicit Fields(ParserState& parser) : parser_(parser) {}

  // False after a failure, so optional fields are then skipped and `close` reports the outcome.
  bool more() const { return ok_ && lex_Is(parser_, Keyword::Comma); }
  [[nodiscard]] bool close() { return ok_ && lex_Expect(parser_, Keyword::RightParen); }

  std::string text() { return literal(TokenClass::String).text; }

  // After an earlier failure the number is 0, which is in range, so no second message is pushed.
  std::uint16_t whole(std::uint16_t most) {
    const double number = literal(TokenClass::Number).number;
    if (val_IsIntInRange(number, 0, most)) return static_cast<std::uint16_t>(number);
    val_ReportNumber(msg::StyleNumberOutOfRange, number);
    ok_ = false;
    return 0;
  }

  // A negative one is a hexadecimal literal with its top bit set.
  Colour colour() {
    // Too large a number is capped at the greatest Colour. The step through int64_t is for
    // negative ones: converting a negative double straight to an unsigned type is undefined, while
    // the integer conversion wraps around.
    const double number = std::min<double>(literal(TokenClass::Number).number, std::numeric_limits<Colour>::max());
    return static_cast<Colour>(static_cast<std::int64_t>(number));
  }

  double expression() {
    const auto number = startField() ? parse_NumberValue(parser_) : std::nullopt;
    // Cannot turn a failure back into success: with `ok_` false, startField fails and `number`
    // stays empty.
    ok_ = number.has_value();
    return number.value_or(0);
  }

 private:
  // The first field has no comma before it, each later one must. After a failure no token is
  // touched and the count stands still.
  bool startField() { return ok_ && (fieldCount_++ == 0 || lex_Expect(parser_, Keyword::Comma)); }

  Token literal(TokenClass kind) {
    ok_ = startField() && lex_Require(parser_, kind);
    return ok_ ? lex_Take(parser_) : Token();
  }

  ParserState& parser_;
  int fieldCount_ = 0;
  bool ok_ = true;
};

template <class Style>
std::optional<Style> styleOfExpression(ParserState& parser, const Style* (*styleOf)(const Value&), Message otherKind) {
  const auto value = expr_EvaluateConstant(parser);
  if (!value) return std::nullopt;
  const Style* style = styleOf(*value);
  if (!style) return fail(otherKind);
  // Returned as a copy, because the style was found through `value`, which ends here.
  return *style;
}

std::uint16_t tenthsOfDegree(double degrees) {
  // fmod keeps the sign of its first operand, so a negative angle stays negative until a full turn
  // is added. With 3600 tenths to the turn, -90 degrees gives -900 and then 2700.
  const std::int32_t tenths = util_Round32(std::fmod(degrees, kFullTurn / kTenthsPerDegree) * kTenthsPerDegree);
  return static_cast<std::uint16_t>(tenths < 0 ? tenths + kFullTurn : tenths);
}

}  // namespace

std::optional<PenStyle> parse_PenClause(ParserState& parser) {
  if (!lex_Accept(parser, Keyword::LeftParen)) return styleOfExpression(parser, val_GetPen, msg::PenExpected);
  Fields fields(parser);
  // Initialisers in braces are evaluated from left to right, which is what makes the fields come
  // in text order.
  PenStyle pen{.width = fields.whole(kMaxStyleNumber), .pattern = fields.whole(kMaxPattern), .colour = fields.colour()};
  // With two colours the second replaces the first, which is read only to get past it.
  if (fields.more()) pen.colour = fields.colour();
  if (!fields.close() || !val_CheckPenWidth(pen.width, static_cast<std::int32_t>(pen.pattern), parser.version)) {
    return std::nullopt;
  }
  return pen;
}

std::optional<BrushStyle> parse_BrushClause(ParserState& parser) {
  if (!lex_Accept(parser, Keyword::LeftParen)) return styleOfExpression(parser, val_GetBrush, msg::BrushExpected);
  Fields fields(parser);
  BrushStyle brush{.pattern = fields.whole(kMaxPattern), .foreColour = fields.colour()};
  // Must be settled before the colour is read, since reading takes the comma that `more` looks
  // for.
  brush.transparent = !fields.more();
  brush.backColour = brush.transparent ? win_SysColour(kSysColourBrushBack) : fields.colour();
  if (!fields.close()) return std::nullopt;
  return brush;
}

std::optional<SymbolStyle> parse_SymbolClause(ParserState& parser) {
  if (!lex_Accept(parser, Keyword::LeftParen)) return styleOfExpression(parser, val_GetSymbol, msg::SymbolExpected);
  Fields fields(parser);
  SymbolStyle symbol;
  if (lex_Is(parser, TokenClass::String)) {
    sym_SetCustomName(symbol, fields.text());
  } else {
    symbol.code = fields.whole(kMaxStyleNumber);
  }
  symbol.colour = fields.colour();
  symbol.size = fields.whole(kMaxStyleNumber);

  // A bitmap must have its style field. Otherwise a comma after the size commits the text to all
  // three of font, style and rotation.
  if (symbol.kind == SymbolKind::Bitmap) {
    sym_SetCustomFlags(symbol, fields.whole(kMaxStyleNumber));
  } else if (fields.more()) {
    symbol.kind = SymbolKind::Font;
    symbol.font.face = fields.text();
    sty_SetSymbolStyleWord(symbol, fields.whole(kMaxStyleNumber));
    symbol.angle = tenthsOfDegree(fields.expression());
  }
  if (!fields.close()) return std::nullopt;
  return symbol;
}

}  // namespace zeph
