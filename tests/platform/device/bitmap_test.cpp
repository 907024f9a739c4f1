/*
 * Checks bitmaps through one-pixel-high rows, which rowOf and coloursOf turn from and into lists
 * of colours. The first tests change the pixel format and measure what is lost; the others
 * combine, stretch and shrink rows over a target of known colour.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "support/pictures.h"

namespace zeph::test {
namespace {

Bitmap rowOf(const std::vector<Rgb>& colours) {
  Bitmap bitmap = Bitmap::create(static_cast<int>(colours.size()), 1).value();
  for (int x = 0; x < bitmap.width(); ++x) bitmap.setPixel(x, 0, colours[x]);
  return bitmap;
}

std::vector<Rgb> coloursOf(const Bitmap& row) {
  std::vector<Rgb> colours;
  for (int x = 0; x < row.width(); ++x) colours.push_back(row.pixel(x, 0));
  return colours;
}

TEST(Bitmap, ConvertsBetweenFormats) {
  std::vector<Rgb> colours;
  // These are 256 different colours, as many as eight bits can number, so none may be lost on the
  // way through a palette.
  for (int i = 0; i < 256; ++i) colours.push_back(rgb_Make(200, i / 16, i % 16));
  const Bitmap paletted = rowOf(colours).converted(PixelFormat::Paletted);
  EXPECT_EQ(paletted.bitsPerPixel(), 8);
  EXPECT_EQ(coloursOf(paletted.converted(PixelFormat::TrueColour)), colours);

  const Bitmap mixed = rowOf({0xFFFF00, 0x0000FF, kRgbWhite});
  EXPECT_EQ(pictureText(mixed.converted(PixelFormat::Monochrome).converted(PixelFormat::Paletted)), ".#.\n");
  EXPECT_EQ(pictureText(mixed.maskOf(kRgbWhite)), "##.\n");
  EXPECT_EQ(newCanvas(1, 1, PixelFormat::Paletted)->nearestColour(0xFD0231), 0xFF0033U);
}

TEST(Bitmap, QuantisingKeepsFlatAreasAndStaysCloseElsewhere) {
  constexpr Rgb kSea = 0x7B9DC3;
  // The gradient has 65,536 colours and covers the upper 256 rows, leaving 44 rows of plain kSea.
  // That colour must survive exactly, while red and green elsewhere may be off by up to 20.
  Bitmap picture = Bitmap::create(256, 300).value();
  picture.fill(kSea);
  for (int i = 0; i < 256 * 256; ++i) picture.setPixel(i % 256, i / 256, rgb_Make(i % 256, i / 256, 200));
  const Bitmap reduced = picture.converted(PixelFormat::Paletted);
  EXPECT_EQ(reduced.pixel(0, 299), kSea);
  int worst = 0;
  for (int i = 0; i < 256 * 256; ++i) {
    const Rgb colour = reduced.pixel(i % 256, i / 256);
    worst = std::max({worst, std::abs(rgb_Red(colour) - i % 256), std::abs(rgb_Green(colour) - i / 256)});
  }
  EXPECT_LE(worst, 20);
}

TEST(Transfer, CombinesAndStretches) {
  struct Case {
    TransferOptions options;
    std::vector<Rgb> source;
    std::vector<Rgb> expected;
  };
  // Fills the target beforehand, so a skipped pixel shows. For And, F0F0F0 with 00FF0F leaves
  // 00F000.
  constexpr Rgb kBelow = 0x00FF0F;
  const std::vector<Case> cases = {
      {{.op = RasterOp::And}, {0xF0F0F0}, {0x00F000}},
      {{.op = RasterOp::Or}, {0xF0F0F0}, {0xF0FFFF}},
      {{.op = RasterOp::AndInverted}, {0xF0F0F0}, {0x000F0F}},
      {{.op = RasterOp::Stencil, .stencilColour = 0x123456}, {kRgbBlack, kRgbWhite}, {0x123456, kBelow}},
      {{.transparent = 2}, {1, 2}, {1, kBelow}},
      {{}, {1, 2}, {1, 1, 1, 2, 2, 2}},
      {{}, {1, 2, 3, 4, 5, 6}, {2, 5}},
      {{.shrink = ShrinkMode::KeepBlack}, {0, 7, 7, 7, 7, 7}, {0, 7}},
  };
  for (const Case& c : cases) {
    // The target is as wide as the expected list, which sets the stretch: two pixels over six
    // repeat each three times, and six over two take the middle of each three. KeepBlack lets one
    // black pixel in such a group win.
    Bitmap target = rowOf(std::vector<Rgb>(c.expected.size(), kBelow));
    const Bitmap source = rowOf(c.source);
    dev_Transfer(target, target.bounds(), target.bounds(), source, source.bounds(), c.options);
    EXPECT_EQ(coloursOf(target), c.expected) << "case " << &c - cases.data();
  }
}

TEST(Transfer, CopiesWithinOneBitmapAndSkipsWhatTheSourceLacks) {
  Bitmap bitmap = rowOf({1, 2, 3, 4, 5});
  // The source starts one pixel left of the bitmap, so pixel 0 keeps its value. The areas overlap,
  // and a plain copy from left to right would spread the first 1 over the pixels after it.
  dev_Transfer(bitmap, {0, 0, 5, 1}, {0, 0, 4, 1}, bitmap, {-1, 0, 4, 1}, {});
  EXPECT_EQ(coloursOf(bitmap), (std::vector<Rgb>{1, 1, 2, 3, 5}));
}

}  // namespace
}  // namespace zeph::test
