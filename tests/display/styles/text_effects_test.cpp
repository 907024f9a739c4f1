/*
 * Checks that styled text is realised, transformed, measured and drawn consistently. A font is
 * built from a style word, selected into a canvas state or a measurer, and its extents or pixels
 * are compared with plain text or with known colours. Selection must come first, since measuring
 * and drawing read the font from the state.
 */
#include "display/styles/text/text_effects.h"

#include <gtest/gtest.h>

#include "display/styles/text/fonts.h"
#include "display/styles/text/state_measurer.h"
#include "platform/system/code_page.h"
#include "support/canvas.h"
#include "support/pictures.h"

namespace zeph {
namespace {

using test::Canvas;

constexpr Colour kBlue = 0x0000FF;
constexpr Colour kYellow = 0xFFFF00;

// The style word carries neither size, colours nor box, so these are set first and the word is
// then unpacked into the same font.
FontStyle fontWith(std::uint16_t styleWord, std::int16_t size = 24, bool box = false) {
  FontStyle font = {.size = size, .foreColour = kBlue, .backColour = kYellow, .box = box};
  sty_UnpackSymbolStyleWord(styleWord, font);
  return font;
}

constexpr std::uint16_t kHalo = 0x100;
constexpr std::uint16_t kAllCaps = 0x200;
constexpr std::uint16_t kExpanded = 0x400;

TEST(Fonts, TheRealisedFontIsTheOneAskedForInAFaceThatExists) {
  Canvas canvas(10, 10);
  FontStyle font = fontWith(kFontBold | kFontStrikeOut | kFontShadow | kHalo, 10, true);
  font.face = "No Such Face";
  EXPECT_TRUE(font_SelectChecked(canvas.state, font));
  // 10 points at 96 dots per inch are 13.3 pixels, rounded to 13.
  EXPECT_EQ(canvas.state.tools.font.height, 13);

  FontStyle realised = font_GetRealised(canvas.state);
  EXPECT_NE(realised.face, font.face);
  // The face is the one field that may differ, as a substitute was chosen. Copying it back lets a
  // single comparison cover all the others.
  realised.face = font.face;
  EXPECT_EQ(realised, font);
  EXPECT_EQ(font_SmallestRealisedSize(canvas.state, font), 1);
}

TEST(TextEffects, ExpandingKeepsCharactersWhole) {
  EXPECT_EQ(text_TransformForEffects("abc", fontWith(kExpanded | kAllCaps)), "A B C");
  // In code page 932 the bytes 83 61 are one character whose second byte equals an ASCII "a". It
  // must be neither capitalised nor parted from the first.
  const ScopedCodePages japanese({932, 932});
  EXPECT_EQ(text_TransformForEffects("a\x83\x61z", fontWith(kExpanded | kAllCaps)), "A \x83\x61 Z");
}

TEST(TextEffects, ShadowAndHaloGrowWithTheTextAndABoxReplacesTheHalo) {
  Canvas canvas(10, 10);
  StateMeasurer measurer(canvas.state);
  const auto measure = [&](const FontStyle& font) {
    measurer.select(font);
    return DeviceSize{measurer.width("Text"), measurer.lineHeight()};
  };
  // Growth is the extra width and height in pixels. The halo stays at 4 from size 39 to 200, and
  // the boxed row grows by 3 like the shadow alone, so its halo adds nothing.
  const struct {
    std::uint16_t word;
    std::int16_t size;
    bool box;
    int growth;
  } cases[] = {{kFontShadow, 12, false, 1}, {kHalo, 12, false, 2},  {kFontShadow, 39, false, 3},
               {kHalo, 39, false, 4},       {kHalo, 200, false, 4}, {kHalo | kFontShadow, 39, true, 3}};
  for (const auto& row : cases) {
    const DeviceSize plain = measure(fontWith(0, row.size));
    EXPECT_EQ(measure(fontWith(row.word, row.size, row.box)),
              (DeviceSize{plain.width + row.growth, plain.height + row.growth}))
        << &row - cases;
  }

  measurer.select(fontWith(kExpanded | kHalo));
  EXPECT_EQ(measurer.width(""), 0);
}

TEST(TextEffects, InkStaysWithinTheMeasuredExtentAtAnyScale) {
  for (const DeviceResolution resolution : {DeviceResolution{96, 96}, {20, 20}, {60, 60}, {40, 200}, {300, 300}}) {
    for (int effects = 0; effects < 32; ++effects) {
      Canvas canvas(500, 120, resolution);
      // The three low bits of the counter become halo, all caps and expanded; 8 adds the shadow
      // and 16 the box. Counter 9 is thus halo with shadow.
      const FontStyle font = fontWith((effects & 7) << 8 | (effects & 8 ? +kFontShadow : 0U), 16, effects & 16);
      font_Select(canvas.state, font);
      const int top = 100 - gdi_GetTextMetrics(canvas.state).ascent;
      const DeviceRect extent = {10, top, 10 + text_GetWidth(canvas.state, "Hague"),
                                 top + text_GetLineMetrics(canvas.state).height()};
      text_DrawString(canvas.state, 10, 100, "Hague");

      const DeviceRect ink = test::inkBounds(canvas.bitmap());
      EXPECT_FALSE(ink.empty());
      // The ink equals its intersection with the extent only if no pixel lies outside.
      EXPECT_EQ(ink.intersection(extent), ink) << "effects " << effects << " at " << resolution.y;
      // Drawing the effects must leave the selected font as it was, so its colour and box are read
      // back afterwards.
      EXPECT_EQ(font_GetRealised(canvas.state).foreColour, font.foreColour);
      EXPECT_EQ(font_GetRealised(canvas.state).box, font.box);
    }
  }
}

TEST(TextEffects, AHaloPartsTheTextFromWhatIsBehindIt) {
  Canvas canvas(120, 80);
  canvas.bitmap().fill(kRed);
  font_Select(canvas.state, fontWith(kHalo | kFontBold, 40));
  text_DrawString(canvas.state, 5, 60, "HIT");

  // Without enough blue pixels the loop below would pass by checking nothing.
  ASSERT_GT(test::countPixels(canvas.bitmap(), kBlue), 100);
  // The outermost pixels are left out so that the four neighbours stay on the canvas. Diagonal
  // neighbours are not checked.
  for (int y = 1; y < 79; ++y) {
    for (int x = 1; x < 119; ++x) {
      if (canvas.pixel(x, y) != kBlue) continue;
      for (const DevicePoint step : {DevicePoint{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
        ASSERT_NE(canvas.pixel(x + step.x, y + step.y), kRed);
      }
    }
  }
}

TEST(TextEffects, TheShadowStandsOutFromTheTextAndItsBox) {
  // In the first row the shadow takes the back colour. In the others it must differ from both text
  // and back colour, so silver or black is expected.
  const struct {
    Colour fore, back;
    bool box;
    Colour shadow;
  } cases[] = {{kBlue, kGrey, false, kGrey},
               {kBlack, kGrey, true, kSilver},
               {kSilver, kGrey, true, kBlack},
               {kGrey, kSilver, false, kBlack}};
  for (const auto& row : cases) {
    Canvas canvas(200, 150);
    font_Select(canvas.state,
                {.styleBits = kFontShadow, .size = 80, .foreColour = row.fore, .backColour = row.back, .box = row.box});
    text_DrawString(canvas.state, 5, 110, "HE");
    EXPECT_GT(test::countPixels(canvas.bitmap(), row.shadow), 500) << &row - cases;
    EXPECT_GT(test::countPixels(canvas.bitmap(), row.fore), 1000) << &row - cases;
  }
}

}  // namespace
}  // namespace zeph
