/*
 * Builds pen, brush, font and symbol values from plain numbers and hands the styles back out. Each
 * val_From function checks its numbers first, narrows them to the style's smaller fields, and
 * stores the style in a record that the Value holds. The first number out of range is reported and
 * the result is empty. The val_Get functions find a style again by the type of its record, not by
 * the value's kind.
 */
#include "frame/values/style_values.h"

#include "frame/styles/style_text.h"
#include "frame/values/convert.h"
#include "messages/values.h"
#include "platform/turns.h"

namespace zeph {
namespace {

constexpr int32_t kMaxPattern = 255;
// The limit for symbol codes, style words and options; it keeps the later casts to uint16_t free
// of loss.
constexpr int32_t kMaxWord = 32767;

std::string textOf(const PenStyle& pen) { return sty_PenClauseText(pen); }
std::string textOf(const BrushStyle& brush) { return sty_BrushClauseText(brush); }
std::string textOf(const FontStyle& font) { return sty_FontClauseText(font); }
// A symbol has no text form here, so a symbol value converts to empty text. Overloads must stand
// above StyleRecord, whose toText finds them by ordinary lookup from where the template is
// defined.
std::string textOf(const SymbolStyle&) { return {}; }

// Holds its own copy of the style. Each style gives a distinct record type, which is what styleOf
// tests for.
template <typename Style>
struct StyleRecord final : ValueRecord {
  explicit StyleRecord(const Style& held) : style(held) {}
  std::string toText() const override { return textOf(style); }

  Style style;
};

// The caller must pair the kind with the right style, as nothing here checks that they agree.
template <typename Style>
Value valueOf(ValueKind kind, const Style& style) {
  return Value::ofRecord(kind, std::make_shared<StyleRecord<Style>>(style));
}

// The cast gives null both for a value without a record and for a record of another style. The
// pointer leads into the record, so it is good only while that record lives.
template <typename Style>
const Style* styleOf(const Value& value) {
  const auto* record = dynamic_cast<const StyleRecord<Style>*>(value.record());
  return record != nullptr ? &record->style : nullptr;
}

// Hands the verdict back, so checks can be chained with ||; the chain stops at the first failure
// and only that number is reported.
bool accept(int32_t number, bool acceptable) {
  if (!acceptable) val_ReportNumber(msg::StyleNumberOutOfRange, number);
  return acceptable;
}

bool inRange(int32_t number, int32_t low, int32_t high) { return accept(number, number >= low && number <= high); }

// What the three kinds of symbol have in common.
std::optional<SymbolStyle> makeSymbol(SymbolKind kind, int32_t code, Colour colour, int32_t size) {
  // A size of 0 is refused here, though val_FromFont allows it.
  if (!inRange(code, 0, kMaxWord) || !inRange(size, 1, kMaxSymbolSize)) return std::nullopt;
  return SymbolStyle{
      .code = static_cast<uint16_t>(code), .colour = colour, .size = static_cast<uint16_t>(size), .kind = kind};
}

}  // namespace

// A pen without width passes only if its pattern draws nothing or the definition is older than
// version 450: width 0 with a visible pattern is accepted at 449 and refused at 450. The upper
// limit of the width is not tested here, so val_FromPen does that first.
bool val_CheckPenWidth(int32_t width, int32_t pattern, int definitionVersion) {
  constexpr int kFirstVersionWithPointWidths = 450;
  const bool noWidth = width == 0 || width == kPenFirstPointWidth;
  return accept(width, !noWidth || pattern == kPenNone || definitionVersion < kFirstVersionWithPointWidths);
}

std::optional<Value> val_FromPen(int32_t width, int32_t pattern, Colour colour, int definitionVersion) {
  if (!inRange(width, 0, kPenMaxWidth) || !inRange(pattern, 0, kMaxPattern) ||
      !val_CheckPenWidth(width, pattern, definitionVersion)) {
    return std::nullopt;
  }
  const PenStyle pen{
      .width = static_cast<uint16_t>(width), .pattern = static_cast<uint32_t>(pattern), .colour = colour};
  return valueOf(ValueKind::Pen, pen);
}

// Without a back colour the brush is transparent, and the white stored in its place is only a
// filler.
std::optional<Value> val_FromBrush(int32_t pattern, Colour fore, std::optional<Colour> back) {
  if (!inRange(pattern, 1, kMaxPattern)) return std::nullopt;
  const BrushStyle brush{
      .pattern = pattern, .foreColour = fore, .backColour = back.value_or(kWhite), .transparent = !back};
  return valueOf(ValueKind::Brush, brush);
}

std::optional<Value> val_FromFont(std::string_view face, int32_t styleWord, int32_t size, Colour fore,
                                  std::optional<Colour> back) {
  if (!inRange(styleWord, 0, kMaxWord) || !inRange(size, 0, kMaxFontSize)) return std::nullopt;
  FontStyle font{.face = StyleName(face),
                 .size = static_cast<int16_t>(size),
                 .foreColour = fore,
                 .backColour = back.value_or(kWhite)};
  sty_UnpackSymbolStyleWord(static_cast<uint16_t>(styleWord), font);
  // Must follow the unpacking, to see any halo the style word sets: a back colour then belongs to
  // the halo, and without a halo it makes a box.
  font.box = back && !font.halo;
  return valueOf(ValueKind::Font, font);
}

std::optional<Value> val_FromVectorSymbol(int32_t code, Colour colour, int32_t size) {
  const auto symbol = makeSymbol(SymbolKind::Vector, code, colour, size);
  if (!symbol) return std::nullopt;
  return valueOf(ValueKind::Symbol, *symbol);
}

std::optional<Value> val_FromFontSymbol(int32_t code, Colour colour, int32_t size, std::string_view face,
                                        int32_t styleWord, int32_t angle) {
  auto symbol = makeSymbol(SymbolKind::Font, code, colour, size);
  // If makeSymbol failed, its error is already recorded and the other checks are skipped. The
  // angle may be a full turn as well as 0.
  if (!symbol || !inRange(styleWord, 0, kMaxWord) || !inRange(angle, 0, kFullTurn)) return std::nullopt;
  symbol->font.face = face;
  symbol->angle = static_cast<uint16_t>(angle);
  sty_UnpackSymbolStyleWord(static_cast<uint16_t>(styleWord), symbol->font);
  return valueOf(ValueKind::Symbol, *symbol);
}

std::optional<Value> val_FromBitmapSymbol(std::string_view name, Colour colour, int32_t size, int32_t options) {
  // A bitmap symbol is identified by its name, so its code is fixed at 0, which passes the range
  // check.
  auto symbol = makeSymbol(SymbolKind::Bitmap, 0, colour, size);
  if (!symbol || !inRange(options, 0, kMaxWord)) return std::nullopt;
  sym_SetCustomName(*symbol, name);
  sym_SetCustomFlags(*symbol, static_cast<uint32_t>(options));
  return valueOf(ValueKind::Symbol, *symbol);
}

// Rebuilds the symbol through the function for its kind, so a finished style goes through the same
// checks as loose numbers. Only what that function takes is carried over: for a font symbol, the
// font keeps its face and what the style word can express.
std::optional<Value> val_FromSymbolStyle(const SymbolStyle& symbol) {
  switch (symbol.kind) {
    case SymbolKind::Vector: return val_FromVectorSymbol(symbol.code, symbol.colour, symbol.size);
    case SymbolKind::Font:
      return val_FromFontSymbol(symbol.code, symbol.colour, symbol.size, symbol.font.face.view(),
                                sty_PackSymbolStyleWord(symbol.font), symbol.angle);
    case SymbolKind::Bitmap:
      return val_FromBitmapSymbol(symbol.bitmapName.view(), symbol.colour, symbol.size,
                                  static_cast<int32_t>(sym_GetStyleFlags(symbol)));
  }
  // Reached only for a kind outside the three cases; no error is recorded.
  return std::nullopt;
}

// Like the three getters below, gives null when the value holds another style, so callers must
// test the pointer before use.
const PenStyle* val_GetPen(const Value& value) { return styleOf<PenStyle>(value); }
const BrushStyle* val_GetBrush(const Value& value) { return styleOf<BrushStyle>(value); }
const SymbolStyle* val_GetSymbol(const Value& value) { return styleOf<SymbolStyle>(value); }
const FontStyle* val_GetFont(const Value& value) { return styleOf<FontStyle>(value); }

}  // namespace zeph
