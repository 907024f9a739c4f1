/*
 * Holds the current font as settings in the drawing state and passes it to the device only when
 * text is drawn or measured. font_SetStyle fills in the tools and remembers the style, and
 * font_SelectCurrent hands the tools to the contexts; drawing and measuring both go through it, so
 * a change to the tools takes effect with the next call. Measures come from the attribute context,
 * while text goes to the output.
 */
#include "display/styles/text/fonts.h"

#include <cstdlib>

#include "frame/styles/device_resolution.h"

namespace zeph {
namespace {

bool selectAndReadBack(DrawState& state, FontStyle& style) {
  font_Select(state, style);
  style = font_GetRealised(state);
  return gdi_GetTextMetrics(state).scalable;
}

}  // namespace

// Touches no device context. Halo, capitals and spacing have no field in the device font; they
// live on in currentFont, where the text effects look for them.
void font_SetStyle(DrawState& state, const FontStyle& style, int angle) {
  DeviceFont& font = state.tools.font;
  font.face = style.face.view();
  constexpr int kTenthsPerPoint = 10;
  // The sign of the size is ignored, so 12 and -12 both ask for 120 tenths of a point.
  font.height = gdi_TenthsPointToPixels(kTenthsPerPoint * std::abs(style.size));
  font.angle = angle;
  font.bold = style.styleBits & kFontBold;
  font.italic = style.styleBits & kFontItalic;
  font.underline = style.styleBits & kFontUnderline;
  font.strikeOut = style.styleBits & kFontStrikeOut;

  state.tools.textColour = style.foreColour;
  state.tools.brush.backColour = style.backColour;
  state.tools.textBox = style.box;
  state.currentFont = style;
  state.currentFontAngle = angle;
}

bool font_SelectChecked(DrawState& state, FontStyle& style) {
  font_Select(state, style);
  if (gdi_GetTextMetrics(state).scalable) return true;

  // A device may have fixed bitmaps of a face for small sizes only.
  constexpr std::int16_t kLargeSize = 24;
  // Reading back overwrites the whole style, so the size and height asked for are kept here and
  // put back at the end. Only the record gets them back: the state keeps the large trial font
  // until the next selection.
  const FontStyle asked = style;
  style.size = kLargeSize;
  bool scalable = selectAndReadBack(state, style);
  if (!scalable) {
    style.face = "";
    scalable = selectAndReadBack(state, style);
  }
  style.size = asked.size;
  style.height = asked.height;
  return scalable;
}

FontStyle font_GetRealised(DrawState& state) {
  // Also selects the font in the attribute context, which faceName() below depends on.
  const FontMetrics metrics = gdi_GetTextMetrics(state);
  const int resolution = dev_GetResolution().y;
  const std::int64_t em = metrics.height() - metrics.internalLeading;
  // Turns the height without internal leading into points, rounded to the nearest: 16 pixels at 96
  // per inch give (16 * 72 + 48) / 96 = 12.
  const std::int64_t size = (em * kPointsPerInch + resolution / 2) / resolution;

  const DrawTools& tools = state.tools;
  FontStyle style = {
      .styleBits = state.currentFont.styleBits & kFontShadow,
      .halo = state.currentFont.halo,
      .allCaps = state.currentFont.allCaps,
      .expanded = state.currentFont.expanded,
      .face = StyleName(state.attribute().faceName()),
      .size = static_cast<std::int16_t>(std::min<std::int64_t>(size, INT16_MAX)),
      .foreColour = tools.textColour,
      .backColour = tools.brush.backColour,
      .box = tools.textBox,
  };
  // These bits repeat what was asked of the device, unlike the face and the size, which are read
  // from it.
  if (tools.font.bold) style.styleBits |= kFontBold;
  if (tools.font.italic) style.styleBits |= kFontItalic;
  if (tools.font.underline) style.styleBits |= kFontUnderline;
  if (tools.font.strikeOut) style.styleBits |= kFontStrikeOut;
  return style;
}

// Leaves the font current at its smallest size.
int font_SmallestRealisedSize(DrawState& state, const FontStyle& style) {
  FontStyle smallest = style;
  smallest.size = kMinFontSize;
  font_Select(state, smallest);
  return font_GetRealised(state).size;
}

void font_SelectCurrent(DrawState& state) {
  const DrawTools& tools = state.tools;
  DeviceContext& output = state.output();
  output.setFont(tools.font);
  output.setTextColour(tools.textColour);
  output.setTextBackground(tools.textBox ? std::optional(tools.brush.backColour) : std::nullopt);
  // The attribute context only measures, so the font is enough for it; when both are the same
  // context it already has it.
  if (DeviceContext& attribute = state.attribute(); &attribute != &output) attribute.setFont(tools.font);
}

void gdi_TextOut(DrawState& state, int x, int y, std::string_view text) {
  if (text.size() == 1 && text[0] == '\0') return;
  // This call also hands the font and colours to the output, so it must come before the drawing.
  const int ascent = gdi_GetTextMetrics(state).ascent;
  state.output().drawText({x, y - ascent}, text);
}

int gdi_GetTextExtent(DrawState& state, std::string_view text) {
  font_SelectCurrent(state);
  return state.attribute().textWidth(text);
}

FontMetrics gdi_GetTextMetrics(DrawState& state) {
  font_SelectCurrent(state);
  return state.attribute().fontMetrics();
}

}  // namespace zeph
