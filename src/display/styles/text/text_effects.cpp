/*
 * Adds shadow, halo, capitals and wide spacing to the plain text of the device. Drawing first
 * transforms the characters, then paints either the text alone or layers from back to front:
 * shadow, halo, main text. The painter of the main text is passed in, so that strings use plain
 * text output and single characters can be filled in their exact colour. Widths and line metrics
 * use the same effect sizes as the drawing, so the two must change together.
 */
#include "display/styles/text/text_effects.h"

#include <cmath>

#include "display/styles/text/fonts.h"
#include "frame/text/strings.h"

namespace zeph {
namespace {

using TextPainter = void (*)(DrawState& state, int x, int y, std::string_view text);

bool hasShadow(const FontStyle& style) { return style.styleBits & kFontShadow; }

// A box rules out the halo, even when the style asks for both.
bool hasHalo(const FontStyle& style) { return style.halo && !style.box; }

// In vertical device units; 0 for an effect that the font does not have.
struct EffectSizes {
  int shadow = 0;
  int halo = 0;
};

// The sizes are whole pixels of the attribute context, so that a print looks like the screen.
EffectSizes effectSizes(DrawState& state) {
  const FontStyle& style = state.currentFont;
  if (!hasShadow(style) && !hasHalo(style)) return {};

  // Parts of the text's height, in whole pixels of at least one.
  constexpr double kShadowPerHeight = 0.05;
  constexpr double kHaloPerHeight = 0.04;
  constexpr double kWidestHalo = 2;
  // Dividing by the scale gives pixels of the attribute context; rounding happens there, and the
  // result is scaled up again. A height of 160 at scale 4 is 40 pixels: the shadow is trunc(2.5) =
  // 2, or 8 units, and the halo trunc(1.6) = 1, or 4 units.
  const double height = gdi_GetTextMetrics(state).height() / state.scale;
  const double shadow = std::max(1.0, std::trunc(height * kShadowPerHeight + 0.5));
  const double halo = std::clamp(std::trunc(height * kHaloPerHeight), 1.0, kWidestHalo);
  return {.shadow = hasShadow(style) ? static_cast<int>(state.scale * shadow) : 0,
          .halo = hasHalo(style) ? static_cast<int>(state.scale * halo) : 0};
}

// A colour that stands out from the text and from what surrounds it.
Colour shadowColour(const FontStyle& style) {
  const Colour fore = rgbOf(style.foreColour);
  const Colour back = rgbOf(style.backColour);
  // Grey is the first choice, then silver, then black: grey text on white gets a silver shadow,
  // and on silver a black one.
  if (fore != kGrey && !((style.box || style.halo) && back == kGrey)) return kGrey;
  return fore != kSilver && back != kSilver ? kSilver : kBlack;
}

void drawFilled(DrawState& state, int x, int y, std::string_view text) {
  const Colour colour = rgbOf(state.tools.textColour);
  DeviceContext& output = state.output();
  const bool exact = output.nearestColour(colour) == colour;
  // A box needs the plain text even when its colour is only near, because the fill below is given
  // the text alone. The fill then covers it in the exact colour.
  if (exact || state.tools.textBox) gdi_TextOut(state, x, y, text);
  if (exact) return;

  // Besides giving the ascent, this hands the font to the output, which nothing else has done here
  // when there is no box.
  const int ascent = gdi_GetTextMetrics(state).ascent;
  output.setBrush(DeviceBrush::solid(colour));
  output.fillText({x, y - ascent}, text);
}

// Stamps the text all around the place of the main text, `width` away.
void drawHalo(DrawState& state, int x, int y, std::string_view text, int width) {
  // Steps are at most one attribute pixel and at least one unit. A width of 8 at scale 4 stamps at
  // 0, 4, 8, 12 and 16 in each direction.
  const int step = std::max(1, std::min(width, static_cast<int>(state.scale)));
  const DeviceSize reach = {gdi_ToHorizontal(width), width};
  const DeviceSize steps = {std::max(1, gdi_ToHorizontal(step)), step};

  // The last step lands exactly on the end.
  const auto next = [](int at, int by, int end) { return at == end ? end + 1 : std::min(at + by, end); };
  for (int i = 0; i <= 2 * reach.width; i = next(i, steps.width, 2 * reach.width)) {
    for (int j = 0; j <= 2 * reach.height; j = next(j, steps.height, 2 * reach.height)) {
      // The middle place is left to the main text.
      if (i != reach.width || j != reach.height) gdi_TextOut(state, x + i, y + j, text);
    }
  }
}

void drawWithShadowAndHalo(DrawState& state, int x, int y, std::string_view text, TextPainter paintMainText) {
  const FontStyle style = state.currentFont;
  const int angle = state.currentFontAngle;
  const EffectSizes sizes = effectSizes(state);
  // Sets the tools from the style before they are saved, so that the saved ones match the current
  // font.
  font_SetStyle(state, style, angle);
  const SavedTools saved(state);

  if (hasShadow(style)) {
    // The box is painted at the text's own place and again with the shadow, so it lies behind
    // both. It is then switched off, or the main text would cover the shadow with it.
    if (style.box) gdi_TextOut(state, x, y, text);
    // The halo takes up twice its width beyond the plain text, and the shadow sticks out past
    // that: a halo of 4 and a shadow of 8 put the shadow at 16 and the main text at 4.
    const int offset = 2 * sizes.halo + sizes.shadow;
    state.tools.textColour = shadowColour(style);
    gdi_TextOut(state, x + gdi_ToHorizontal(offset), y + offset, text);
    state.tools.textBox = false;
  }
  if (hasHalo(style)) {
    state.tools.textColour = style.backColour;
    drawHalo(state, x, y, text, sizes.halo);
  }
  state.tools.textColour = style.foreColour;
  // Moved in by the halo, so that the halo's own first stamp lies at x and y.
  paintMainText(state, x + gdi_ToHorizontal(sizes.halo), y + sizes.halo, text);
}

void drawWithEffects(DrawState& state, int x, int y, std::string_view text, TextPainter paintMainText) {
  if (text.empty()) return;

  const std::string shown = text_TransformForEffects(text, state.currentFont);
  if (hasShadow(state.currentFont) || hasHalo(state.currentFont)) {
    drawWithShadowAndHalo(state, x, y, shown, paintMainText);
  } else {
    paintMainText(state, x, y, shown);
  }
}

}  // namespace

// Spacing turns "abc" into "a b c". It steps by whole characters, so one of several bytes is not
// torn apart. Capitals come last, over the finished string.
std::string text_TransformForEffects(std::string_view text, const FontStyle& style) {
  std::string shown;
  if (style.expanded) {
    for (std::size_t at = 0; at < text.size();) {
      const std::size_t next = str_NextChar(text, at);
      if (at > 0) shown += ' ';
      shown += text.substr(at, next - at);
      at = next;
    }
  } else {
    shown = text;
  }
  return style.allCaps ? str_Upper(shown) : shown;
}

int text_GetWidth(DrawState& state, std::string_view text) {
  const FontStyle& style = state.currentFont;
  const bool transformed = style.expanded || style.allCaps;
  if (transformed && text.empty()) return 0;

  const int width =
      transformed ? gdi_GetTextExtent(state, text_TransformForEffects(text, style)) : gdi_GetTextExtent(state, text);
  const EffectSizes sizes = effectSizes(state);
  // The halo counts on both sides, the shadow on one.
  return width + gdi_ToHorizontal(sizes.shadow) + 2 * gdi_ToHorizontal(sizes.halo);
}

FontMetrics text_GetLineMetrics(DrawState& state) {
  FontMetrics metrics = gdi_GetTextMetrics(state);
  const EffectSizes sizes = effectSizes(state);
  metrics.ascent += sizes.halo;
  // The shadow falls downwards, so it adds to the descent only.
  metrics.descent += sizes.halo + sizes.shadow;
  return metrics;
}

void text_DrawString(DrawState& state, int x, int y, std::string_view text) {
  drawWithEffects(state, x, y, text, gdi_TextOut);
}

void text_DrawCharacter(DrawState& state, int x, int y, char character) {
  drawWithEffects(state, x, y, {&character, 1}, drawFilled);
}

}  // namespace zeph
