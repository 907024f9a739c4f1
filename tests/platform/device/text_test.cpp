/*
 * Draws short strings on in-memory canvases and judges them by their pixels: the bounds of the
 * ink, the number of pixels that differ from a second canvas, or the picture as text, which a set
 * can count. Most tests set one drawing against another, so no stored reference images are needed.
 * Widths and metrics are asked of canvases with the same font, which ties measuring to drawing.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/system/code_page.h"
#include "support/pictures.h"

namespace zeph::test {
namespace {

std::shared_ptr<DeviceContext> written(const DeviceFont& font, std::string_view text, DevicePoint at = {100, 100},
                                       DeviceResolution resolution = {}) {
  auto canvas = newCanvas(200, 200);
  canvas->setResolution(resolution);
  canvas->setFont(font);
  canvas->drawText(at, text);
  return canvas;
}

DeviceFont symbolFont(int height) { return {.face = std::string(kSymbolFaceName), .height = height}; }

TEST(Text, InkStaysWithinTheMeasuredCellWhichTheBoxFills) {
  for (const char* face : {"Arial", "Times New Roman", "DejaVu Sans", "no such face", "zeph symbols"}) {
    for (int height = 5; height < 300; height += height / 2) {
      for (const char* text : {"jagged f", "\xC9\xC5y_Q(|)"}) {
        SCOPED_TRACE(testing::Message() << face << ' ' << height << ' ' << text);
        // The divisors spread the styles over the heights: 7 is plain, 22 sets the first flag, 33
        // the second, and 15 the second, third and fourth.
        const DeviceFont font = {face, height, 0, height % 2 == 0, height % 3 == 0, height % 5 == 0, height % 5 == 0};
        DeviceContext measure;
        measure.setFont(font);
        const FontMetrics metrics = measure.fontMetrics();
        EXPECT_EQ(metrics.height() - metrics.internalLeading, height);
        EXPECT_TRUE(metrics.scalable);

        // The margin of 9 pixels round the cell lets ink that strays outside show up, where a
        // canvas of the cell's own size would cut it off.
        const DeviceRect cell = {9, 9, 9 + measure.textWidth(text), 9 + metrics.height()};
        const auto canvas = newCanvas(cell.right + 9, cell.bottom + 9);
        canvas->setFont(font);
        canvas->drawText({9, 9}, text);
        const DeviceRect ink = inkBounds(canvas->bitmap());
        EXPECT_EQ(ink.intersection(cell), ink);
        EXPECT_GT(ink.width(), cell.width() * 3 / 4);

        canvas->setTextBackground(0xFFFF00);
        canvas->drawText({9, 9}, text);
        EXPECT_EQ(inkBounds(canvas->bitmap()), cell);
      }
    }
  }
}

TEST(Text, TurnsCounterClockwiseAboutTheTopLeftOfItsCell) {
  const auto level = written({.height = 20, .underline = true}, "Oslo");
  const auto upright = written({.height = 20, .angle = 900, .underline = true}, "Oslo");
  EXPECT_EQ(upright->textWidth("Oslo"), level->textWidth("Oslo"));
  int worst = 0;
  for (int i = 0; i < 100 * 100; ++i) {
    const int along = i % 100;
    const int down = i / 100;
    // Angles are in tenths of a degree, so 900 is a quarter turn. A pixel 30 along and 5 down from
    // the corner, at (130, 105), has to appear at (105, 69); the 99 is there because the first row
    // above the corner is row 99.
    worst = std::max(worst, std::abs(rgb_Red(level->bitmap().pixel(100 + along, 100 + down)) -
                                     rgb_Red(upright->bitmap().pixel(100 + down, 99 - along))));
  }
  EXPECT_LT(worst, 70);  // glyphs are placed to a quarter of a pixel
}

TEST(Text, EachStyleChangesThePictureInAnyFace) {
  for (const char* face : {"Arial", "DejaVu Math TeX Gyre", "Zeph Symbols"}) {
    std::set<std::string> pictures;
    for (int style = 0; style < 5; ++style) {
      // Style 0 sets no flag and each other style sets one. The set merges equal pictures, so five
      // entries mean that no two styles look alike.
      pictures.insert(
          pictureText(written({face, 20, 0, style == 1, style == 2, style == 3, style == 4}, "('a')")->bitmap()));
    }
    EXPECT_EQ(pictures.size(), 5U) << face;
  }
}

TEST(Text, KeepsItsProportionsOnNonSquarePixelsAndUnderAMapping) {
  const auto square = written({.height = 20}, "Oslo", {0, 0});
  const auto wide = written({.height = 20}, "Oslo", {0, 0}, {192, 96});
  EXPECT_NEAR(wide->textWidth("Oslo"), 2 * square->textWidth("Oslo"), 1);
  EXPECT_NEAR(inkBounds(wide->bitmap()).width(), 2 * inkBounds(square->bitmap()).width(), 2);
  EXPECT_EQ(inkBounds(wide->bitmap()).height(), inkBounds(square->bitmap()).height());

  const auto mapped = newCanvas(200, 200);
  // Ten units across and five down make one pixel, so a height of 100 gives the 20 pixels of the
  // square canvas, while widths and ascents are reported in units and grow by 10 and 5.
  mapped->setMapping({.windowExtent = {10, 5}});
  mapped->setFont({.height = 100});
  mapped->drawText({0, 0}, "Oslo");
  EXPECT_EQ(countDifferences(mapped->bitmap(), square->bitmap()), 0);
  EXPECT_EQ(mapped->textWidth("Oslo"), 10 * square->textWidth("Oslo"));
  EXPECT_EQ(mapped->fontMetrics().ascent, 5 * square->fontMetrics().ascent);
}

TEST(Text, RepeatedTextFollowsEachChangeOfFontResolutionAndMapping) {
  struct Change {
    DeviceFont font;
    DeviceResolution resolution;
    DeviceMapping mapping;
  };
  const Change changes[] = {
      {{.height = 20}, {}, {}},
      {{.height = 20}, {}, {}},
      {{.height = 24}, {}, {}},
      {{.height = 24, .angle = 450}, {}, {}},
      {{.height = 24, .angle = 450, .underline = true}, {}, {}},
      {{.face = "Times New Roman", .height = 24}, {}, {}},
      {{.height = 24}, {192, 96}, {}},
      {{.height = 120}, {}, {.windowExtent = {5, 5}}},
      {{.height = 20}, {}, {}},
  };
  const auto reused = newCanvas(200, 200);
  for (const Change& change : changes) {
    SCOPED_TRACE(testing::Message() << change.font.height << ' ' << change.font.angle << ' ' << change.resolution.x);
    const auto fresh = newCanvas(200, 200);
    // The bitmap's bounds are in pixels, so the default mapping has to be back before they serve
    // as a rectangle: under the 5 by 5 window of an earlier change, 200 units would span 40
    // pixels.
    reused->setMapping({});
    reused->fillRectangle(reused->bitmap().bounds(), kRgbWhite);
    for (DeviceContext* canvas : {reused.get(), fresh.get()}) {
      canvas->setResolution(change.resolution);
      canvas->setMapping(change.mapping);
      canvas->setFont(change.font);
    }
    const std::int32_t width = reused->textWidth("Wg");
    reused->drawText({30, 30}, "Wg");
    fresh->drawText({30, 30}, "Wg");
    EXPECT_EQ(width, fresh->textWidth("Wg"));
    EXPECT_EQ(countDifferences(reused->bitmap(), fresh->bitmap()), 0);
  }
}

TEST(Text, IsDecodedFromTheSystemCharacterSet) {
  const auto picture = [](int codePage, const char* face, const char* text) {
    const ScopedCodePages pages({.ansi = codePage});
    return pictureText(written({.face = face, .height = 30}, text)->bitmap());
  };
  EXPECT_EQ(picture(1252, "", "\x80"), picture(1251, "", "\x88"));  // the euro sign
  EXPECT_NE(picture(1252, "", "\xC6"), picture(1251, "", "\xC6"));
  // The two bytes are a single letter in code page 932, the same Cyrillic one that 1251 keeps at
  // C6.
  EXPECT_EQ(picture(932, "", "\x84\x47"), picture(1251, "", "\xC6"));
  // Letters that the face lacks come from another, not as two boxes.
  EXPECT_NE(picture(1256, "Liberation Sans", "\xC8"), picture(1256, "Liberation Sans", "\xE3"));
}

TEST(Text, HugeTextIsClippedLikeSmall) {
  const auto whole = written({.height = 250, .angle = 300}, "g", {-80, -60});
  const auto part = newCanvas(200, 200);
  const DeviceRect clip = {40, 30, 150, 120};
  part->intersectClip(clip);
  part->setFont(whole->font());
  part->drawText({-80, -60}, "g");
  const Bitmap drawn = part->bitmap().clone();
  EXPECT_GT(countPixels(drawn, kRgbBlack), 1000);
  // Copying the unclipped picture over the clipped area changes nothing only if both agree there;
  // the clone keeps what was drawn before the copy.
  part->copyFrom(*whole, clip);
  EXPECT_EQ(countDifferences(part->bitmap(), drawn), 0);
}

TEST(SymbolFace, HasDistinctCentredSymbolsBlanksAndAPlaceholder) {
  std::set<std::string> pictures;
  for (int code = 0; code < 256; code += code < 57 ? 1 : 22) {
    const std::string text(1, static_cast<char>(code));
    const auto canvas = written(symbolFont(40), text, {0, 0});
    EXPECT_EQ(canvas->textWidth(text), 40);
    EXPECT_EQ(canvas->fontMetrics().height(), 40);
    const DeviceRect ink = inkBounds(canvas->bitmap());
    ASSERT_EQ(ink.empty(), code <= 32) << code;
    if (ink.empty()) continue;
    // Ink from 8 to 32 sums to 40 and is centred in the cell; the tolerance allows it to be half a
    // pixel off.
    EXPECT_NEAR(ink.left + ink.right, 40, 1) << code;
    EXPECT_NEAR(ink.top + ink.bottom, 40, 1) << code;
    pictures.insert(pictureText(canvas->bitmap()));
  }
  // Of the 34 codes that leave ink, 33 to 57 and then every 22nd up to 255, some share a picture:
  // that of the placeholder.
  EXPECT_EQ(pictures.size(), 23U + 1);
}

}  // namespace
}  // namespace zeph::test
