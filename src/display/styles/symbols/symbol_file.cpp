/*
 * Decodes the plain paletted kind of BMP file from memory into one index byte per pixel. One
 * reader runs through the headers, the palette and the rows in turn, so each step relies on the
 * position left by the one before. All checks are made before the bitmap is created, and a failed
 * one gives an empty result.
 */
#include "display/styles/symbols/symbol_file.h"

namespace zeph {
namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::uint32_t kInfoHeaderSize = 40;

struct InfoHeader {
  std::int32_t width;
  std::int32_t height;
  int bitsPerPixel;

  // Rows are padded to whole groups of 4 bytes: 10 pixels of 4 bits make 40 bits, and (40 + 31) /
  // 32 * 4 = 8 bytes.
  std::size_t rowSize() const { return (static_cast<std::size_t>(width) * bitsPerPixel + 31) / 32 * 4; }
};

std::optional<InfoHeader> readHeaders(ByteReader& in) {
  if (in.text(2) != "BM") return std::nullopt;
  in.seek(kFileHeaderSize);
  if (in.u32() != kInfoHeaderSize) return std::nullopt;

  // Initialisers in braces are evaluated from left to right, so the width is read before the
  // height, as the file stores them.
  InfoHeader header = {.width = in.i32(), .height = in.i32()};
  const int planes = in.u16();
  header.bitsPerPixel = in.u16();
  const bool compressed = in.u32() != 0;
  // Skips the remaining header fields, so that the palette is read next.
  in.seek(kFileHeaderSize + kInfoHeaderSize);

  const bool paletted = header.bitsPerPixel == 1 || header.bitsPerPixel == 4 || header.bitsPerPixel == 8;
  if (planes != 1 || !paletted || compressed || !Bitmap::isValidSize(header.width, header.height)) return std::nullopt;
  return header;
}

// The leftmost pixel is in the high bits of a byte.
void unpackRow(ByteSpan packed, int bitsPerPixel, std::span<std::uint8_t> row) {
  const int mask = (1 << bitsPerPixel) - 1;
  for (std::size_t x = 0; x < row.size(); ++x) {
    const std::size_t bit = x * bitsPerPixel;
    // With 4 bits, pixel 0 is shifted down by 4 and pixel 1 by 0.
    row[x] = static_cast<std::uint8_t>(packed[bit / 8] >> (8 - bitsPerPixel - bit % 8) & mask);
  }
}

}  // namespace

std::optional<Bitmap> sym_DecodeBitmap(ByteSpan file) {
  ByteReader in(file);
  const auto header = readHeaders(in);
  if (!header || file.size() >= kSymbolFileLimit) return std::nullopt;

  std::vector<Rgb> palette(std::size_t{1} << header->bitsPerPixel);
  // The mask drops the fourth byte of each entry, which is not part of the colour.
  for (Rgb& colour : palette) colour = in.u32() & kRgbWhite;
  if (in.ranOut() || in.remaining() < header->rowSize() * header->height) return std::nullopt;

  auto bitmap = Bitmap::create(header->width, header->height,
                               header->bitsPerPixel == 1 ? PixelFormat::Monochrome : PixelFormat::Paletted);
  bitmap->setPalette(palette);
  // The file stores the bottom row first.
  for (int y = header->height - 1; y >= 0; --y) {
    unpackRow(in.bytes(header->rowSize()), header->bitsPerPixel, bitmap->indexRow(y));
  }
  return bitmap;
}

}  // namespace zeph
