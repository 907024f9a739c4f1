/*
 * Gives the image codecs their shared size check, palettes, row packing and guarded writes. A
 * decoder passes the size it read to img_NewBitmap, which allocates only if the file is long
 * enough to make that many pixels plausible. A short damaged file therefore cannot demand a huge
 * bitmap. On the way out, img_FullPalette and img_PackRow supply colours and rows at the bitmap's
 * own depth.
 */
#include "platform/image/codecs.h"

#include <algorithm>
#include <exception>

namespace zeph {

std::int64_t img_PlausiblePixels(ByteSpan file) {
  // Well beyond what compression achieves on anything but a blank page.
  constexpr std::int64_t kMaxPixelsPerByte = 16384;
  constexpr std::int64_t kAlwaysPlausible = 1 << 22;
  // A file of 100 bytes would get 1,638,400 pixels and is raised to 4,194,304; one of 1,000 bytes
  // gets 16,384,000.
  return std::clamp(std::ssize(file) * kMaxPixelsPerByte, kAlwaysPlausible, Bitmap::kMaxPixels);
}

bool img_IsPlausibleSize(ByteSpan file, std::int64_t width, std::int64_t height) {
  return Bitmap::isValidSize(width, height) && width * height <= img_PlausiblePixels(file);
}

std::optional<Bitmap> img_NewBitmap(ByteSpan file, std::int64_t width, std::int64_t height, int bitsPerPixel) {
  if (!img_IsPlausibleSize(file, width, height)) return std::nullopt;
  const PixelFormat format = bitsPerPixel == 1   ? PixelFormat::Monochrome
                             : bitsPerPixel <= 8 ? PixelFormat::Paletted
                                                 : PixelFormat::TrueColour;
  // The casts to int come after the size check, which has to stay first.
  return Bitmap::create(static_cast<int>(width), static_cast<int>(height), format);
}

std::vector<Rgb> img_GreyPalette(int bits) {
  const int last = (1 << bits) - 1;
  std::vector<Rgb> palette;
  // For 2 bits the levels are 0, 85, 170 and 255, and the factor repeats each in the three
  // channels.
  for (int i = 0; i <= last; ++i) palette.push_back(i * 255 / last * 0x010101);
  return palette;
}

std::vector<Rgb> img_FullPalette(const Bitmap& bitmap) {
  if (bitmap.isTrueColour()) return {};
  std::vector<Rgb> palette(bitmap.palette().begin(), bitmap.palette().end());
  palette.resize(std::size_t{1} << bitmap.bitsPerPixel(), kRgbBlack);
  return palette;
}

Rgb img_OverWhite(Rgb colour, int alpha) {
  // Alpha 255 leaves the channel as it is and 0 gives white. Black at alpha 128 becomes 255 -
  // 32767 / 255 = 127.
  const auto over = [&](int channel) { return 255 - ((255 - channel) * alpha + 127) / 255; };
  return rgb_Make(over(rgb_Red(colour)), over(rgb_Green(colour)), over(rgb_Blue(colour)));
}

void img_UnpackIndices(ByteSpan packed, int bits, MutableByteSpan indices) {
  const unsigned mask = (1U << bits) - 1;
  for (std::size_t x = 0; x < indices.size(); ++x) {
    const std::size_t bit = x * bits;
    // For 2 bits and x = 1 the shift is 8 - 2 - 2 = 4. Depths of 1, 2, 4 and 8 keep an index
    // within one byte.
    indices[x] = packed[bit / 8] >> (8 - bits - bit % 8) & mask;
  }
}

void img_PackRow(const Bitmap& bitmap, int y, ChannelOrder order, MutableByteSpan packed) {
  auto out = packed.begin();
  switch (bitmap.format()) {
    case PixelFormat::Monochrome:
      // The pixels are ORed in, so bits from an earlier row must go first.
      std::fill(packed.begin(), packed.end(), 0);
      for (int x = 0; x < bitmap.width(); ++x) packed[x / 8] |= (bitmap.indexRow(y)[x] & 1) << (7 - x % 8);
      break;
    case PixelFormat::Paletted: std::copy_n(bitmap.indexRow(y).begin(), bitmap.width(), out); break;
    case PixelFormat::TrueColour:
      for (const Rgb colour : bitmap.trueRow(y)) {
        *out++ = order == ChannelOrder::RedFirst ? rgb_Red(colour) : rgb_Blue(colour);
        *out++ = rgb_Green(colour);
        *out++ = order == ChannelOrder::RedFirst ? rgb_Blue(colour) : rgb_Red(colour);
      }
      break;
  }
}

bool img_WriteAt(Bytes& file, std::size_t position, ByteSpan bytes) noexcept {
  try {
    ByteWriter out = ByteWriter::appendingTo(file);
    out.seek(position);
    out.bytes(bytes);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace zeph
