/*
 * Checks how texts are measured, fitted to a frame, placed on the map and rotated, with a fake
 * font source whose sizes can be worked out by hand. Expected values follow from three steps:
 * pixels from the font size, a fifth more width where the frame is widened, and map units from the
 * view's scale. The device resolution is shared state that one test changes and puts back.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "csys/converter.h"
#include "frame/styles/device_resolution.h"
#include "geometry/text/text_frame.h"
#include "geometry/text/text_lines.h"
#include "geometry/text/text_measure.h"
#include "support/objects.h"

namespace zeph::test {
namespace {

// Characters are as many pixels wide as the size, and twice as high. The face "Bitmap" comes no smaller than 10
// points, and in "Stepped" five sizes share each line height.
class FakeFonts : public FontMeasurer {
 public:
  // Has to come before the measuring calls, which answer for the font selected last.
  void select(const FontStyle& font) override {
    size_ = font.face.view() == "Bitmap" ? std::max<int>(font.size, 10) : font.size;
    stepped_ = font.face.view() == "Stepped";
  }
  bool selectScalable(FontStyle& font) override {
    font.face = "Outline";
    select(font);
    return true;
  }
  int realisedSize() override { return size_; }
  int lineHeight() override { return 2 * (stepped_ ? (size_ + 4) / 5 * 5 : size_); }
  int width(std::string_view line) override { return size_ * static_cast<int>(line.size()); }
  bool newTextsKeepFontSize() const override { return keepSize; }

  bool keepSize = false;

 private:
  int size_ = 0;
  bool stepped_ = false;
};

FontStyle font(int size, std::string_view face = "Outline") {
  return {.face = StyleName(face), .size = static_cast<std::int16_t>(size)};
}

// A window of 1000 pixels on a square of so many units, whose y grows upward.
CSysConverter view(std::int32_t units) {
  // The pixel rectangle runs from y 1000 to 0, which turns the y axis over. With 100'000 units a
  // pixel is 100 units, and pixel (100, 200) is at (10'000, 80'000).
  return xform_BuildDisplayOnlyConverter({0, 1000, 1000, 0}, {0, 0, units, units});
}

void expectNear(const RectD& actual, const RectD& expected, double tolerance = 0.02) {
  EXPECT_NEAR(actual.x1, expected.x1, tolerance);
  EXPECT_NEAR(actual.y1, expected.y1, tolerance);
  EXPECT_NEAR(actual.x2, expected.x2, tolerance);
  EXPECT_NEAR(actual.y2, expected.y2, tolerance);
}

TEST(TextLines, SearchesEndAtAZero) {
  // The explicit length keeps the zero and what follows it in the string. The second line break is
  // behind the zero, so it is neither counted nor replaced.
  std::string text("a\nb\0c\nd", 7);
  EXPECT_EQ(obj_CountTextLines(text), 2);
  txt_ReplaceChar(text, '\n', ' ');
  EXPECT_EQ(text, std::string("a b\0c\nd", 7));
  EXPECT_EQ(txt_FindChar(text, '\n'), std::string::npos);
}

TEST(TextMeasure, Blocks) {
  FontStyle tall = font(10);
  tall.height = 60;
  // At size 10 the widest line takes 4 * 10 pixels and a line is 20 high. Wider spacing counts
  // between lines only: 20 + 2 * 30 = 80. Widening gives 40 * 1.2 = 48. Sizes 0 and 5000 measure
  // as 1 and 999, and a height of 60 triples the 20 of size 10 unless the text is fixed.
  const struct {
    const char* text;
    FontStyle font;
    TextMeasureOptions options;
    PointD size;
  } cases[] = {
      {"a\nwide\nb", font(10), {}, {40, 60}},
      {"a\nwide\nb", font(10), {.spacing = LineSpacing::OneAndHalf}, {40, 80}},
      {"a\nwide\nb", font(10), {.spacing = LineSpacing::Double, .widen = true}, {48, 100}},
      {"", font(10), {}, {0, 20}},
      {"ab", font(0), {}, {2, 2}},
      {"ab", font(5000), {}, {1998, 1998}},
      {"ab", tall, {}, {60, 60}},
      {"ab", tall, {.fixed = true}, {20, 20}},
      {"ab", font(4, "Bitmap"), {}, {8, 8}},
      {"ab", font(4, "Bitmap"), {.unscaled = true}, {20, 20}},
  };
  FakeFonts fonts;
  for (const auto& c : cases) {
    SCOPED_TRACE(&c - cases);
    expectNear(txt_MeasureTextBlock(fonts, c.font, c.text, {5, 7}, c.options), {5, 7, 5 + c.size.x, 7 + c.size.y});
  }
}

TEST(TextMeasure, FittingAFontToAFrame) {
  // A height of 102 leaves 51 for each of two lines: size 25 needs 50 and 26 needs 52. The width
  // limits the size only when widening is on, where 10 gives 40 of 43 pixels and 11 would give 44.
  // A height of 2 leaves 1 per line, too little even for size 1.
  const struct {
    const char* face;
    PointD frame;
    bool widen;
    int size;  // 0 when none fits
  } cases[] = {
      {"Outline", {999, 102}, false, 25},  {"Outline", {40, 102}, false, 25}, {"Outline", {43, 102}, true, 10},
      {"Stepped", {110, 100}, false, 23},  {"Bitmap", {999, 16}, false, 4},   {"Outline", {999, 2}, false, 0},
      {"Outline", {1e6, 1e6}, false, 999},
  };
  FakeFonts fonts;
  for (const auto& c : cases) {
    const auto fitted = txt_FitFontToFrame(fonts, {0, 0, c.frame.x, c.frame.y}, "a\nwide", LineSpacing::Single, c.widen,
                                           font(7, c.face));
    EXPECT_EQ(fitted ? fitted->size : 0, c.size) << &c - cases;
    // The font keeps its exact share of the frame's height, 51 for 102, even though its size gives
    // 50.
    EXPECT_TRUE(!fitted || fitted->height == c.frame.y / 2);
  }
}

TEST(TextFrame, ATextGrowsWithTheZoomUnlessItKeepsItsSize) {
  FakeFonts fonts;
  // Five characters of 10 pixels, widened to 60, make 6000 units, and the 20 pixels of height make
  // 2000.
  const MapObject scaling = txt_CreateText(fonts, view(100'000), font(10), "Paris", {100, 200});
  EXPECT_EQ(scaling.mbr, (Rect32{10'000, 78'000, 16'000, 80'000}));
  EXPECT_EQ(scaling.text().frameHeight, 2000);
  EXPECT_EQ(txt_GetDisplayFont(fonts, scaling, view(50'000)).value().size, 20);
  expectNear(txt_GetDisplayRect(fonts, scaling, view(100'000), false), {100, 200, 150, 220});

  // A pixel is now 10'000 units, so the text would be 0.2 pixels high and no font fits. Its
  // rectangle is still found, without the widening.
  const CSysConverter farAway = view(10'000'000);
  EXPECT_FALSE(txt_GetDisplayFont(fonts, scaling, farAway));
  expectNear(txt_GetDisplayRect(fonts, scaling, farAway, false), {1, 992, 1.5, 992.2});

  // Has to be set before the text is created. Such a text gets a frame without widening, 50 pixels
  // or 5000 units wide.
  fonts.keepSize = true;
  const MapObject fixed = txt_CreateText(fonts, view(100'000), font(10), "Paris", {100, 200});
  EXPECT_EQ(fixed.mbr.x2, 15'000);
  EXPECT_EQ(txt_GetDisplayFont(fonts, fixed, farAway), font(10));
}

TEST(TextFrame, RotationIsUndoneInEveryQuadrant) {
  FakeFonts fonts;
  const CSysConverter converter = view(1'000'000);
  // Size 40 gives 200 pixels, widened to 240. The display rectangle further down leaves the
  // widening out and ends at 700.
  const RectD level{500, 400, 740, 480};
  for (const std::int16_t angle : {300, 900, 1234, 1800, 2250, 2700, 3333, 3600, -300, -900, -2000}) {
    SCOPED_TRACE(angle);
    MapObject text = txt_CreateText(fonts, converter, font(40), "Paris", {500, 400});
    txt_SetTextLayout(fonts, text, converter, {.angle = angle});
    expectNear(xform_ConvertFrameBack(text.mbr, converter), txt_FrameBounds(level, angle));
    // Lengths are cut to whole pixels on the way back.
    expectNear(txt_UnrotatedDisplayRect(text, converter), level, 2.5);
    expectNear(txt_GetDisplayRect(fonts, text, converter, true), txt_FrameBounds({500, 400, 700, 480}, angle), 2.5);
  }
}

TEST(TextFrame, RotationIsCounterClockwiseAndFollowsTheResolution) {
  // Angles are in tenths of a degree and the top left corner stays in place. As y grows downward
  // here, the text runs up to -100.
  expectNear(txt_FrameBounds({0, 0, 100, 20}, 900), {0, -100, 20, 0});

  const DeviceResolution before = dev_GetResolution();
  dev_SetResolution({200, 100});
  // With twice as many pixels per inch across as down, a length of 100 becomes 50 when upright,
  // and the height of 20 becomes 40 across.
  const RectD bounds = txt_FrameBounds({0, 0, 100, 20}, 900);
  dev_SetResolution(before);
  expectNear(bounds, {0, -50, 40, 0});
}

TEST(TextFrame, ANewLayoutMovesTheFrameButNotTheLabelLine) {
  FakeFonts fonts;
  MapObject text = txt_CreateText(fonts, view(1000), font(10), "Paris", {100, 200});
  text.text().labelLine = LabelLineKind::Simple;
  text.text().labelEnd = {900, 50};
  txt_SetTextLayout(fonts, text, view(1000), {.font = font(20), .origin = PointD{300, 100}});
  // One unit is one pixel, so pixel y 100 is at 900, and size 20 gives a frame of 120 by 40. The
  // bounds also take in the label line's end, which stays at (900, 50).
  EXPECT_EQ(text.text().frame, (Rect32{300, 860, 420, 900}));
  EXPECT_EQ(text.mbr, (Rect32{300, 50, 900, 900}));
}

}  // namespace
}  // namespace zeph::test
