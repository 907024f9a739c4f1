/*
 * Fills one file-wide set of default styles from resource texts and hands out references to it.
 * sty_BuildDefaults has to succeed before the other functions give useful results; until then the
 * records are all zero and the symbol face is empty.
 */
#include "frame/styles/default_styles.h"

#include "frame/message.h"
#include "frame/text/charsets.h"
#include "frame/text/number_parse.h"
#include "messages/styles.h"

namespace zeph {
namespace {

// Which of the default fonts the style blocks take.
constexpr std::size_t kStyleFont = 3;
constexpr std::size_t kOldStyleFont = 0;

constexpr std::uint16_t kLayerSymbolCode = 35;
constexpr std::uint16_t kOldLayerSymbolCode = 49;
constexpr std::uint16_t kLayerSymbolSize = 12;
constexpr SymbolStyle kLayerSymbol = {.code = kLayerSymbolCode, .colour = kSilver, .size = kLayerSymbolSize};
constexpr SymbolStyle kOldLayerSymbol = {.code = kOldLayerSymbolCode, .colour = kBlack, .size = kLayerSymbolSize};

DefaultStyles defaults;
StyleName symbolFace;

}  // namespace

// From "10,12,8,9" the first pass takes 10 and drops three characters, leaving "12,8,9". On
// failure the sizes read so far stay in `fonts`.
bool sty_ReadFontSizes(std::string_view text, std::span<FontStyle> fonts) {
  for (FontStyle& font : fonts) {
    const auto size = str_ParseInt16(text);
    if (size) font.size = size->value;
    // The last font leaves before the test below, so its number may be missing, which keeps its
    // earlier size, and needs no separator after it.
    if (&font == &fonts.back()) break;

    if (!size || size->end >= text.size()) return false;
    text.remove_prefix(size->end + 1);
  }
  return true;
}

bool sty_BuildDefaults() {
  symbolFace = res_GetString(msg::SymbolFaceName);

  const Charset charset = cs_SystemCharset();
  // The face messages must be numbered in the order of the Charset values.
  const StyleName face(res_GetString(msg::DefaultFaceNeutral + static_cast<int>(charset)));
  const Message sizes = cs_IsDoubleByte(charset) ? msg::DefaultFontSizesDoubleByte : msg::DefaultFontSizes;
  defaults.fonts.fill({.face = face, .foreColour = kBlack, .backColour = kWhite});
  if (!sty_ReadFontSizes(res_GetString(sizes), defaults.fonts)) return false;

  // The blocks below hold copies of the font, so they can be filled only after the sizes are read.
  const FontStyle& styleFont = defaults.fonts[kStyleFont];
  defaults.object = {kDefaultPen, kDefaultPen, kDefaultBrush, styleFont, kDefaultSymbol};
  defaults.layer = {kDefaultPen, kDefaultPen, kDefaultBrush, styleFont, kLayerSymbol};
  defaults.oldLayer = {kDefaultPen, kDefaultPen, kNullBrush, defaults.fonts[kOldStyleFont], kOldLayerSymbol};
  return true;
}

const DefaultStyles& sty_Defaults() { return defaults; }

const StyleName& sty_DefaultSymbolFace() { return symbolFace; }

// The default symbol, code 32, becomes character 33. kNoColour turns into black, and the font's
// effects stay off.
SymbolStyle sty_ToFontSymbol(const SymbolStyle& symbol) {
  if (symbol.kind != SymbolKind::Vector) return symbol;
  return {
      .code = static_cast<std::uint16_t>(symbol.code + 1),
      .colour = symbol.colour == kNoColour ? kBlack : symbol.colour,
      .size = symbol.size,
      .kind = SymbolKind::Font,
      .font = {.face = symbolFace},
  };
}

}  // namespace zeph
