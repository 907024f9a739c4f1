/*
 * Encodes pictures and decodes them again, decodes sample files of other kinds, and feeds the
 * decoder files that are cut short or claim absurd sizes. A decode yields a bitmap with the format
 * and depth found in the file, or nothing when it fails. Lossless formats have to match to the
 * pixel, while JPEG gets a tolerance per colour channel.
 */
#include "platform/image/image.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "support/pictures.h"
#include "support/source_folder.h"
#include "support/temp_folder.h"

namespace zeph::test {
namespace {

constexpr ImageFormat kFormats[] = {ImageFormat::Bmp, ImageFormat::Gif, ImageFormat::Jpeg, ImageFormat::Png,
                                    ImageFormat::Tiff};

int worstChannelError(Rgb a, Rgb b) {
  return std::max(
      {std::abs(rgb_Red(a) - rgb_Red(b)), std::abs(rgb_Green(a) - rgb_Green(b)), std::abs(rgb_Blue(a) - rgb_Blue(b))});
}

// An odd width, so that rows need padding, and no more than 256 colours.
Bitmap noise(PixelFormat format) {
  Bitmap bitmap = Bitmap::create(21, 11, format).value();
  std::mt19937 random(3);
  // The 231 pixels can hold at most 231 colours, so even the true-colour picture fits the palette
  // of a GIF.
  for (int i = 0; i < 21 * 11; ++i) bitmap.setPixel(i % 21, i / 21, random());
  return bitmap;
}

TEST(ImageFiles, LosslessFormatsRoundTripAtEveryDepth) {
  for (const ImageFormat format : {ImageFormat::Bmp, ImageFormat::Gif, ImageFormat::Png, ImageFormat::Tiff}) {
    for (const PixelFormat depth : {PixelFormat::Monochrome, PixelFormat::Paletted, PixelFormat::TrueColour}) {
      const Bitmap bitmap = noise(depth);
      SCOPED_TRACE(testing::Message() << static_cast<int>(format) << " at " << bitmap.bitsPerPixel());
      const auto image = img_Decode(img_Encode(bitmap, format).value());
      ASSERT_TRUE(image);
      EXPECT_EQ(image->format, format);
      // A GIF holds at most 8 bits a pixel, so a true-colour bitmap comes back from it at 8, while
      // a monochrome one stays at 1 in each format.
      EXPECT_EQ(image->bitsPerPixel, std::min(bitmap.bitsPerPixel(), format == ImageFormat::Gif ? 8 : 24));
      EXPECT_EQ(countDifferences(image->bitmap, bitmap), 0);
    }
  }
}

TEST(ImageFiles, JpegKeepsThinColouredLines) {
  const auto canvas = newCanvas(300, 200, PixelFormat::Paletted);
  canvas->setPen(DevicePen::solid(0xCC0000));
  for (int i = 0; i < 90; i += 9) canvas->ellipse({i, i, 300 - i, 200 - i});
  const auto image = img_Decode(img_Encode(canvas->bitmap(), ImageFormat::Jpeg).value());
  ASSERT_TRUE(image);
  EXPECT_EQ(image->bitsPerPixel, 24);
  for (int i = 0; i < 300 * 200; ++i) {
    // The bound applies to each pixel, as colour smeared from a thin line would vanish in an
    // average over the white around it.
    ASSERT_LT(worstChannelError(image->bitmap.pixel(i % 300, i / 300), canvas->bitmap().pixel(i % 300, i / 300)), 80);
  }
}

// Variants that we never write. Each is 20 x 18: a dark block of 17 x 9 at the top left, and the rest white or
// transparent.
TEST(ImageFiles, ReadsTheVariantsOfOtherWriters) {
  struct Sample {
    const char* file;
    int bits;
    Rgb block;
  };
  const Sample samples[] = {
      {"runs-4.bmp", 4, 0x0000FF},
      {"runs-8.bmp", 8, 0x0000FF},
      {"top-down-565.bmp", 16, 0x0000FF},
      {"short-header.bmp", 4, 0x0000FF},
      {"interlaced-clear.gif", 2, 0x0000FF},
      {"grey.jpg", 8, 0x404040},
      {"inks.jpg", 32, 0x0000FF},
      {"alpha.png", 32, 0x0000FF},
      {"palette-clear.png", 4, 0x0000FF},
      {"grey-16.png", 16, 0x404040},
      {"fax.tif", 1, 0x000000},
      {"alpha.tif", 32, 0x0000FF},
      {"tiled-grey.tif", 8, 0x404040},
  };
  for (const Sample& sample : samples) {
    SCOPED_TRACE(sample.file);
    const auto image = img_Decode(asBytes(readFile(sourcePath("fuzz/corpus/image_file/") + sample.file)));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->bitsPerPixel, sample.bits);
    ASSERT_EQ(image->bitmap.bounds(), (DeviceRect{0, 0, 20, 18}));
    for (int i = 0; i < 20 * 18; ++i) {
      // Pixel 176 is (16, 8), the last of the block, and 196 is (16, 9), just below it;
      // transparent pixels are expected to come out white.
      const Rgb expected = i % 20 < 17 && i / 20 < 9 ? sample.block : kRgbWhite;
      ASSERT_LE(worstChannelError(image->bitmap.pixel(i % 20, i / 20), expected),
                image->format == ImageFormat::Jpeg ? 8 : 0);
    }
  }
}

TEST(ImageFiles, ATruncatedFileFailsQuietlyUnlessOnlyItsTrailerIsMissing) {
  const Bitmap bitmap = noise(PixelFormat::TrueColour);
  // Image libraries tend to print their own complaints to the error stream, which has to stay
  // empty over all the cuts.
  testing::internal::CaptureStderr();
  for (const ImageFormat format : kFormats) {
    const Bytes file = img_Encode(bitmap, format).value();
    for (std::size_t size = 0; size < file.size(); ++size) {
      const auto image = img_Decode(Bytes(file.begin(), file.begin() + size));
      // Losing the last byte is forgiven only if every pixel is still right, as can happen with a
      // GIF, whose trailer is a single byte.
      EXPECT_TRUE(!image || (size + 1 == file.size() && countDifferences(image->bitmap, bitmap) == 0))
          << static_cast<int>(format) << " cut to " << size;
    }
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(ImageFiles, RefusesAbsurdSizes) {
  // Runs may end an image at any point, so nothing but its size is wrong with this one.
  const std::string sample = readFile(sourcePath("fuzz/corpus/image_file/runs-8.bmp"));
  // The side of 100 shows that the patch itself does no harm, so the refusals come from the size.
  // A side of 70000 makes 4.9 billion pixels, a count that overflows 32 bits.
  for (const int side : {100, 0, -1, 16000, 70000}) {
    Bytes file(sample.begin(), sample.end());
    ByteWriter out(file);
    // A BMP keeps its width at byte 18 and its height right after it.
    out.seek(18);
    out.point32({side, side});
    EXPECT_EQ(img_Decode(file).has_value(), side == 100) << side;
  }
  for (const ImageFormat format : kFormats) EXPECT_FALSE(img_Encode(Bitmap(), format));
}

}  // namespace
}  // namespace zeph::test
