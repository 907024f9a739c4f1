/*
 * Builds the two halves of a raster table in memory, the encoded image and the definition text
 * that places it on the earth; writing them to files is left to the caller.
 */
#include "support/rasters.h"

#include <array>

#include "frame/text/strings.h"

namespace zeph::test {

std::string checkerboardFile(int width, int height, ImageFormat format) {
  Bitmap board = Bitmap::create(width, height, PixelFormat::Paletted).value();
  board.setPalette(std::array{kEvenSquare, kOddSquare, kRgbWhite});
  // The parity of x + y is the palette index, so the third entry, white, is used by no pixel.
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) board.setValue(x, y, (x + y) % 2);
  }
  return std::string(asText(img_Encode(board, format).value()));
}

std::string rasterDefinition(const std::string& image, Point32 size, const RectD& degrees, const std::string& styles) {
  // Three corners fix the placing. The upper latitude goes with pixel row 0: a 4 by 2 image over
  // (0, 0) to (40, 20) gets (0, 20) (0, 0), (40, 20) (4, 0), (0, 0) (0, 2).
  return str_Format(
      "!table\n!version 300\nDefinition Table\n  File \"%s\"\n  Type \"RASTER\"\n"
      "  (%f, %f) (0, 0), (%f, %f) (%d, 0), (%f, %f) (0, %d)\n  CoordSys Earth Projection 1, 0\n  %s\n",
      image.c_str(), degrees.x1, degrees.y2, degrees.x2, degrees.y2, size.x, degrees.x1, degrees.y1, size.y,
      styles.c_str());
}

}  // namespace zeph::test
