/*
 * Checks what a drawing state selects into a device context and what it leaves behind there. Tests
 * draw through the state of a small canvas, then read back either its pixels or the context's
 * clip, save depth and selected tools. Brushes come first, then the two levels of clipping, and
 * last the handling of contexts: restored on release, freed early, or given another mapping and
 * resolution.
 */
#include <gtest/gtest.h>

#include <set>

#include "display/styles/brush_patterns.h"
#include "display/styles/lines/pen_widths.h"
#include "display/styles/lines/styled_shapes.h"
#include "display/styles/text/fonts.h"
#include "frame/libraries.h"
#include "support/canvas.h"
#include "support/pictures.h"

namespace zeph {
namespace {

using test::Canvas;

constexpr Colour kBlue = 0x0000FF;

void fill(Canvas& canvas, const BrushStyle& brush) {
  gdi_SetPen(canvas.state, kNullPen);
  gdi_SetBrush(canvas.state, brush);
  // Reaches past the edges of the canvases used here, so with the null pen nothing but the brush
  // shows.
  lsty_Rectangle(canvas.state, {-5, -5, 500, 500});
}

TEST(Brushes, HatchesAndBitmapsAreAllDifferentAndOtherNumbersFillSolid) {
  std::set<FillPattern> patterns;
  for (int pattern = kBrushSolid; pattern <= 80; ++pattern) {
    const DeviceBrush brush = gdi_DeviceBrush({.pattern = pattern, .foreColour = kRed});
    if (pattern == kBrushSolid || pattern == 9 || pattern == 10 || pattern > kBrushLastBitmap) {
      EXPECT_EQ(brush, DeviceBrush::solid(kRed)) << pattern;
    } else {
      // insert reports false for a pattern that is already in the set, which catches two numbers
      // with the same picture.
      EXPECT_TRUE(patterns.insert(brush.pattern).second) << pattern;
    }
  }
  EXPECT_EQ(gdi_DeviceBrush({.pattern = 0}), DeviceBrush::none());
}

TEST(BrushesDeathTest, MissingPatternsAreReported) {
  // The statement runs in a child process, so unloading the resources does not reach the other
  // tests. Exit code 0 means that loading returned false.
  EXPECT_EXIT(
      {
        res_Unload();
        std::_Exit(gdi_LoadPatternBitmaps());
      },
      testing::ExitedWithCode(0), "The bitmap brushes from library CVZBRU30.DLL could not be loaded!");
}

TEST(Brushes, APatternHasItsOwnColoursWhateverWasDrawnBefore) {
  for (const bool transparent : {false, true}) {
    Canvas canvas(8, 8);
    // Leaves text colours and a background box in the context, which the brush must not pick up.
    font_Select(canvas.state, {.size = 9, .foreColour = kGrey, .backColour = kSilver, .box = true});
    font_SelectCurrent(canvas.state);
    fill(canvas, {kBrushFirstBitmap, kRed, kBlue, transparent});
    EXPECT_EQ(test::countPixels(canvas.bitmap(), kRed), 1);
    // The pattern sets 1 of the 64 pixels. The other 63 take the back colour, or stay white if it
    // is transparent.
    EXPECT_EQ(test::countPixels(canvas.bitmap(), transparent ? kWhite : kBlue), 63);
  }
}

TEST(Clip, TheFirstRectangleStaysAndLaterOnesReplaceEachOther) {
  Canvas canvas(100, 100);
  // The second step is cut by the first to {20, 10, 30, 30}, and the third replaces the second but
  // not the first. The fourth brings back the first at depth 1, and the same rectangle given again
  // then opens the whole canvas.
  const struct {
    Rect16 rect;
    DeviceRect reachable;
    std::size_t depth;
  } steps[] = {
      {{-20, 10, 60, 60}, {0, 10, 60, 60}, 1}, {{20, 0, 30, 30}, {20, 10, 30, 30}, 2},
      {{40, 40, 90, 90}, {40, 40, 60, 60}, 2}, {{0, 0, 100, 100}, {0, 10, 60, 60}, 1},
      {{0, 0, 100, 100}, {0, 0, 100, 100}, 1},
  };
  for (const auto& step : steps) {
    gdi_SetClipRect(canvas.state, step.rect);
    EXPECT_EQ(canvas.context->clipPixels(), step.reachable) << &step - steps;
    EXPECT_EQ(canvas.context->saveDepth(), step.depth) << &step - steps;
  }
}

TEST(Contexts, TheHostsContextIsLeftAsItWasFound) {
  Canvas canvas(100, 100);
  DeviceContext& context = *canvas.context;
  context.save();
  context.intersectClip({5, 5, 95, 95});
  gdi_SetWindow(canvas.state, {0, 0, 50, 50});

  // Repeats must not pile up saved states, which the depth of 1 below would show: that one is the
  // host's own save.
  for (int i = 0; i < 3; ++i) gdi_SetClipRect(canvas.state, canvas.state.window);
  gdi_SetClipRect(canvas.state, Rect16{10, 10, 20, 20});
  gdi_SetRasterOp(canvas.state, MixMode::NotXor);
  gdi_SetClipRect(canvas.state, std::nullopt);
  fill(canvas, {kBrushCross, kRed});
  font_Select(canvas.state, {.styleBits = kFontBold, .size = 20});
  gdi_TextOut(canvas.state, 10, 30, "x");
  gdi_ReleaseObjects(canvas.state);

  EXPECT_EQ(context.saveDepth(), 1U);
  EXPECT_EQ(context.clipPixels(), (DeviceRect{5, 5, 95, 95}));
  EXPECT_EQ(context.mixMode(), MixMode::Copy);
  EXPECT_EQ(context.pen(), DevicePen());
  EXPECT_EQ(context.brush(), DeviceBrush());
  EXPECT_EQ(context.font(), DeviceFont());
}

TEST(Contexts, AFreedContextStillMeasuresAndDrawsNothing) {
  Canvas canvas(100, 100);
  font_Select(canvas.state, {.size = 12});
  const int width = gdi_GetTextExtent(canvas.state, "Measure");
  // Leaves a clip to be undone after the context is gone.
  gdi_SetClipRect(canvas.state, Rect16{10, 10, 20, 20});

  canvas.context.reset();
  EXPECT_EQ(gdi_GetTextExtent(canvas.state, "Measure"), width);
  fill(canvas, kDefaultBrush);
  gdi_SetClipRect(canvas.state, std::nullopt);
}

TEST(Contexts, PixelWidthsFollowTheMappingAndPointWidthsTheResolution) {
  Canvas canvas(10, 10);
  // Code 3 is a pixel width and becomes 12 at scale 4 below; 25 goes from 2 to 8 pixels with the
  // finer resolution. 60000 gives just 271, so large codes meet a limit.
  for (const auto& [code, width] : {std::pair{0, 1}, {1, 1}, {9, 9}, {12, 0}, {25, 2}, {60000, 271}}) {
    EXPECT_EQ(lsty_WidthOf(code), width) << code;
  }

  canvas.context->setMapping({.windowExtent = {4, 4}});
  canvas.state.resolution = {384, 384};
  // The new mapping and resolution count from this call on. lsty_WidthOf takes no state, so it
  // answers for the contexts set last.
  gdi_SetContexts(canvas.state, canvas.context, canvas.context);
  EXPECT_EQ(canvas.state.scale, 4);
  EXPECT_EQ(lsty_WidthOf(3), 12);
  EXPECT_EQ(lsty_WidthOf(25), 8);
}

}  // namespace
}  // namespace zeph
