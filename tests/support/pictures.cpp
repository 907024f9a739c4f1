/*
 * Makes bitmaps to draw on and turns what was drawn into counts, a rectangle, text or a PNG file
 * that a test can judge. The counting functions share one pass over the pixels and differ in the
 * condition they hand to it. White stands for untouched paper in both the bounds and the text.
 */
#include "support/pictures.h"

#include <cstdlib>
#include <fstream>

#include "platform/image/image.h"

namespace zeph::test {
namespace {

template <class Test>
int countWhere(const Bitmap& bitmap, Test test) {
  int count = 0;
  for (int y = 0; y < bitmap.height(); ++y) {
    for (int x = 0; x < bitmap.width(); ++x) count += test(x, y) ? 1 : 0;
  }
  return count;
}

}  // namespace

std::shared_ptr<DeviceContext> newCanvas(int width, int height, PixelFormat format) {
  return std::make_shared<DeviceContext>(std::make_shared<Bitmap>(Bitmap::create(width, height, format).value()));
}

int countPixels(const Bitmap& bitmap, Rgb colour) {
  return countWhere(bitmap, [&](int x, int y) { return bitmap.pixel(x, y) == colour; });
}

int countDifferences(const Bitmap& a, const Bitmap& b) {
  // Must come first, because the lambda reads b at the coordinates of a.
  if (a.bounds() != b.bounds()) return -1;
  return countWhere(a, [&](int x, int y) { return a.pixel(x, y) != b.pixel(x, y); });
}

DeviceRect inkBounds(const Bitmap& bitmap) {
  // Starts inside out, so that the first ink pixel replaces all four sides. In a 10 by 10 bitmap a
  // lone pixel at (3, 2) gives {3, 2, 4, 3}.
  DeviceRect ink = {bitmap.width(), bitmap.height(), 0, 0};
  for (int y = 0; y < bitmap.height(); ++y) {
    for (int x = 0; x < bitmap.width(); ++x) {
      if (bitmap.pixel(x, y) == kRgbWhite) continue;
      // Rows are visited downwards, so the bottom needs no max.
      ink = {std::min(ink.left, x), std::min(ink.top, y), std::max(ink.right, x + 1), y + 1};
    }
  }
  return ink.empty() ? DeviceRect{} : ink;
}

std::string pictureText(const Bitmap& bitmap) {
  std::string text;
  for (int y = 0; y < bitmap.height(); ++y) {
    for (int x = 0; x < bitmap.width(); ++x) {
      const Rgb colour = bitmap.pixel(x, y);
      text += colour == kRgbWhite ? '.' : colour == kRgbBlack ? '#' : 'o';
    }
    text += '\n';
  }
  return text;
}

void savePicture(const Bitmap& bitmap, const std::string& name) {
  const char* folder = std::getenv("ZEPH_PICTURES");
  if (!folder) return;
  // The inner parentheses build a std::string first; folder + '/' would merely move the pointer.
  std::ofstream(folder + ('/' + name) + ".png", std::ios::binary)
      << asText(img_Encode(bitmap, ImageFormat::Png).value());
}

}  // namespace zeph::test
