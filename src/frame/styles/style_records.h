// The four records that give every drawn thing its look. They are plain values: trivially
// copyable, and all zero when default-constructed.
//
// operator== compares every field. The sty_*Equal functions ask whether two records look the same.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "frame/styles/colour.h"

namespace zeph {

inline constexpr std::size_t kStyleNameSize = 32;

// Copies `source`, up to its first zero and at most 31 bytes, and zero-fills the rest of the field.
void font_CopyFaceName(std::string_view source, std::span<char, kStyleNameSize> destination);

// A face name or the file name of a bitmap symbol: at most 31 bytes, zero-filled to 32.
class StyleName {
 public:
  StyleName() = default;
  // A longer name is cut; a zero byte ends it.
  explicit StyleName(std::string_view name) { font_CopyFaceName(name, bytes_); }

  StyleName& operator=(std::string_view name) { return *this = StyleName(name); }

  std::string_view view() const { return bytes_.data(); }
  const char* c_str() const { return bytes_.data(); }
  bool empty() const { return bytes_[0] == '\0'; }
  // The whole field, for formats that store all 32 bytes.
  const std::array<char, kStyleNameSize>& bytes() const { return bytes_; }

  bool operator==(const StyleName&) const = default;

 private:
  std::array<char, kStyleNameSize> bytes_{};
};

// ---- Pens

// Pen patterns. 0 and 1 draw nothing; from kPenFirstLineStyle up they number the line styles.
inline constexpr std::uint32_t kPenNone = 1;
inline constexpr std::uint32_t kPenSolid = 2;
inline constexpr std::uint32_t kPenFirstLineStyle = 3;
inline constexpr std::uint32_t kPenPatternMask = 0x7F;
// Pattern bit: each layer of the line style is drawn for all lines before the next one is.
inline constexpr std::uint32_t kPenInterleaved = 0x80;

// Width codes below this are pixels (0 draws as 1); the others are this plus tenths of a point.
inline constexpr std::uint16_t kPenFirstPointWidth = 10;
inline constexpr std::uint16_t kPenMaxWidth = 2047;

struct PenStyle {
  std::uint16_t width = 0;  // a width code
  std::uint32_t pattern = 0;
  std::uint32_t flags = 0;  // carried and compared, never drawn
  Colour colour = kBlack;

  bool operator==(const PenStyle&) const = default;
};

inline constexpr PenStyle kDefaultPen = {.width = 1, .pattern = kPenSolid};
inline constexpr PenStyle kNullPen = {.width = 0, .pattern = kPenNone};

// ---- Brushes

// Brush patterns. 0 and 1 fill nothing; a number that names no hatch or bitmap fills solid.
inline constexpr std::int32_t kBrushNone = 1;
inline constexpr std::int32_t kBrushSolid = 2;
inline constexpr std::int32_t kBrushHorizontal = 3;
inline constexpr std::int32_t kBrushVertical = 4;
inline constexpr std::int32_t kBrushRising = 5;
inline constexpr std::int32_t kBrushFalling = 6;
inline constexpr std::int32_t kBrushCross = 7;
inline constexpr std::int32_t kBrushDiagonalCross = 8;
inline constexpr std::int32_t kBrushFirstBitmap = 11;
inline constexpr std::int32_t kBrushLastBitmap = 71;

struct BrushStyle {
  std::int32_t pattern = 0;
  Colour foreColour = kBlack;
  Colour backColour = kBlack;
  bool transparent = false;  // the pattern's background is left unpainted

  bool operator==(const BrushStyle&) const = default;
};

inline constexpr BrushStyle kDefaultBrush = {.pattern = kBrushSolid, .foreColour = kWhite, .backColour = kWhite};
inline constexpr BrushStyle kNullBrush = {.pattern = kBrushNone, .backColour = kWhite};

// ---- Fonts

// Bits of FontStyle::styleBits. The other bits of the low eight are stored but not drawn.
enum FontBits : std::uint32_t {
  kFontBold = 0x01,
  kFontItalic = 0x02,
  kFontUnderline = 0x04,
  kFontStrikeOut = 0x08,
  kFontBorder = 0x10,  // drawn for font symbols only
  kFontShadow = 0x20,
};

inline constexpr std::int16_t kMinFontSize = 1;
inline constexpr std::int16_t kMaxFontSize = 999;

struct FontStyle {
  std::uint32_t styleBits = 0;
  bool halo = false;  // a rim in the back colour
  bool allCaps = false;
  bool expanded = false;  // a blank between the characters
  StyleName face{};
  std::int16_t size = 0;  // points
  Colour foreColour = kBlack;
  Colour backColour = kBlack;
  bool box = false;   // the text stands on an opaque box in the back colour
  double height = 0;  // display units; when not 0, text blocks take it as their line height

  bool operator==(const FontStyle&) const = default;
};

// ---- Symbols

enum class SymbolKind : std::uint8_t {
  Vector = 0,  // a built-in symbol, drawn as character `code + 1` of the symbol face
  Font = 1,
  Bitmap = 2,  // a file of the custom-symbol folder
};

// Bits of SymbolStyle::bitmapOptions.
enum BitmapOptions : std::uint32_t {
  kBitmapShowBackground = 0x1,  // white pixels are painted, not left out
  kBitmapApplyColour = 0x2,     // all other pixels take the symbol's colour
};

inline constexpr std::uint16_t kDefaultSymbolCode = 32;
// The largest size that is stored, and the largest at which a bitmap symbol is drawn.
inline constexpr std::uint16_t kMaxSymbolSize = 48;

struct SymbolStyle {
  std::uint16_t code = 0;  // symbol number or character; 0 for a bitmap chosen by name
  Colour colour = kBlack;
  std::uint16_t size = 0;  // points
  SymbolKind kind = SymbolKind::Vector;

  // Font symbols: the face, the effects and the halo or border colour (`backColour`).
  // The symbol's own size and colour count, not the font's.
  FontStyle font{};
  std::uint16_t angle = 0;  // font symbols: tenths of a degree, counter-clockwise

  StyleName bitmapName{};  // bitmap symbols: a file name with its extension
  std::uint32_t bitmapOptions = 0;

  bool operator==(const SymbolStyle&) const = default;
};

inline constexpr SymbolStyle kDefaultSymbol = {.code = kDefaultSymbolCode, .size = 9};

// A style for every kind of object, as a layer, a theme entry or the selection highlight has.
struct StyleBlock {
  PenStyle linePen{};
  PenStyle borderPen{};
  BrushStyle brush{};
  FontStyle font{};
  SymbolStyle symbol{};

  bool operator==(const StyleBlock&) const = default;
};

// ---- Sameness of look

// Pens that draw nothing (pattern 1) are equal whatever their other fields.
bool sty_PenEqual(const PenStyle& a, const PenStyle& b);
// Colours that the pattern does not show are not compared.
bool sty_BrushEqual(const BrushStyle& a, const BrushStyle& b);
// Compares the fields of the symbols' kind. Bitmap names ignore case; face names do not.
bool sty_SymbolEqual(const SymbolStyle& a, const SymbolStyle& b);

// ---- The style word of clauses and map files

// Bits 0 to 7 are the style bits, bit 8 halo, bit 9 all caps, bit 10 expanded.
std::uint16_t sty_PackSymbolStyleWord(const FontStyle& font);
// Replaces the low eight style bits and the three effects.
void sty_UnpackSymbolStyleWord(std::uint16_t word, FontStyle& font);
// As unpacking, but keeps only what a symbol clause may ask for: bold, border, shadow and halo.
void sty_SetSymbolStyleWord(SymbolStyle& symbol, std::uint16_t word);

// ---- Bitmap symbols

// Makes `symbol` the bitmap symbol of that name: sets the kind and the name, and code 0.
void sym_SetCustomName(SymbolStyle& symbol, std::string_view name);
// Sets the two BitmapOptions from the low two bits of `options`.
void sym_SetCustomFlags(SymbolStyle& symbol, std::uint32_t options);
// The two BitmapOptions, 0 to 3.
std::uint32_t sym_GetStyleFlags(const SymbolStyle& symbol);

}  // namespace zeph
