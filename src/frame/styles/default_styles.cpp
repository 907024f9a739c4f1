#include "frame/styles/default_styles.h"

#include "frame/message.h"
#include "frame/text/charsets.h"
#include "frame/text/number_parse.h"
#include "messages/styles.h"

namespace zeph {
namespace {

DefaultStyles defaults;
StyleName symbolFace;

}  // namespace

bool sty_ReadFontSizes(std::string_view text, std::span<FontStyle> fonts) {
  for (FontStyle& font : fonts) {
    const auto size = str_ParseInt16(text);
    if (size) font.size = size->value;
    if (&font == &fonts.back()) break;

    if (!size || size->end >= text.size()) return false;
    text.remove_prefix(size->end + 1);
  }
  return true;
}

bool sty_BuildDefaults() {
  symbolFace = res_GetString(msg::SymbolFaceName);

  const Charset charset = cs_SystemCharset();
  const StyleName face(res_GetString(msg::DefaultFaceNeutral + static_cast<int>(charset)));
  const Message sizes = cs_IsDoubleByte(charset) ? msg::DefaultFontSizesDoubleByte : msg::DefaultFontSizes;
  defaults.fonts.fill({.face = face, .foreColour = kBlack, .backColour = kWhite});
  if (!sty_ReadFontSizes(res_GetString(sizes), defaults.fonts)) return false;

  defaults.object = {kDefaultPen, kDefaultPen, kDefaultBrush, defaults.fonts[3], kDefaultSymbol};
  defaults.layer = {
      kDefaultPen, kDefaultPen, kDefaultBrush, defaults.fonts[3], {.code = 35, .colour = kSilver, .size = 12}};
  defaults.oldLayer = {
      kDefaultPen, kDefaultPen, kNullBrush, defaults.fonts[0], {.code = 49, .colour = kBlack, .size = 12}};
  return true;
}

const DefaultStyles& sty_Defaults() { return defaults; }

const StyleName& sty_DefaultSymbolFace() { return symbolFace; }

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
