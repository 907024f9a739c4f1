// A BMP file is a 14-byte file header, an information header, a palette and rows padded to 4 bytes, bottom row first.
#include <array>
#include <bit>
#include <cstdlib>

#include "platform/image/codecs.h"

namespace zeph {
namespace {

constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kShortHeaderSize = 12;
// The smallest size accepted apart from the short header, and the one written. Longer headers
// begin with the same fields.
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kPaletteEntrySize = 4;
// Where the file header keeps the offset of the pixels, after "BM", the file's size and two reserved words.
constexpr std::size_t kPixelOffsetField = 10;
constexpr std::size_t kReservedWordsSize = 4;
// Of the information header: the resolution across and down, and a count of colours (used, or important).
constexpr std::size_t kResolutionSize = 8;
constexpr std::size_t kColourCountSize = 4;

// The numbers are those stored in the file. readHeader casts whatever it finds, so a value without
// an enumerator can occur, and isSupported turns it down.
enum class Compression : std::uint32_t { None = 0, Runs8 = 1, Runs4 = 2, BitFields = 3 };

struct Header {
  std::uint32_t pixelOffset = 0;
  // 64 bits wide, so that the absolute value of the lowest 32-bit height still fits.
  std::int64_t width = 0;
  std::int64_t height = 0;  // negative when the top row comes first
  int bits = 0;
  Compression compression = Compression::None;
  std::array<std::uint32_t, 3> masks = {0xFF0000, 0x00FF00, 0x0000FF};
  std::vector<Rgb> palette;
};

// Three pixels of 24 bits are 72 bits, or 9 bytes: (72 + 31) / 32 * 4 gives 12.
std::size_t paddedRowSize(std::size_t width, int bits) { return (width * bits + 31) / 32 * 4; }

bool isSupported(const Header& header) {
  switch (header.compression) {
    case Compression::None:
      return header.bits == 24 || (header.bits <= 32 && std::has_single_bit<unsigned>(header.bits));
    // readRuns starts at the bottom row and works upwards, so run-length images with the top row
    // first are refused.
    case Compression::Runs8: return header.bits == 8 && header.height > 0;
    case Compression::Runs4: return header.bits == 4 && header.height > 0;
    case Compression::BitFields: return header.bits == 16 || header.bits == 32;
  }
  return false;
}

std::optional<Header> readHeader(ByteReader in) {
  Header header;
  in.seek(kPixelOffsetField);
  header.pixelOffset = in.u32();
  // The information header starts at byte 14, just behind the pixel offset, so no seek is needed.
  const std::size_t size = in.u32();
  const bool isShort = size == kShortHeaderSize;
  if (!isShort && size < kInfoHeaderSize) return std::nullopt;

  header.width = isShort ? in.u16() : in.i32();
  header.height = isShort ? in.u16() : in.i32();
  in.skip(2);  // planes
  header.bits = in.u16();
  std::uint32_t colours = 0;
  if (!isShort) {
    header.compression = Compression{in.u32()};
    in.skip(sizeof(std::uint32_t) + kResolutionSize);  // the image's size, which the rows give anyway
    colours = in.u32();
    in.skip(kColourCountSize);  // the important ones
  }
  if (!isSupported(header)) return std::nullopt;
  // Five bits per channel unless the file brings its own masks, which is why this comes before the
  // next line.
  if (header.bits == 16) header.masks = {0x7C00, 0x03E0, 0x001F};
  // Directly after the first 40 bytes of the header, also when the header is longer. The braces
  // guarantee that red, green and blue are read in that order.
  if (header.compression == Compression::BitFields) header.masks = {in.u32(), in.u32(), in.u32()};

  if (header.bits <= 8) {
    // Also bounds the resize below: a 4-bit image gets at most 16 entries. A count of 0 stands for
    // the full palette.
    if (colours > 1U << header.bits) return std::nullopt;
    header.palette.resize(colours == 0 ? 1U << header.bits : colours);
    // Skips whatever a longer header holds beyond the fields read here.
    in.seek(kFileHeaderSize + size);
    for (Rgb& colour : header.palette) {
      // Entries are stored blue, green, red: the bytes 10 20 30 (hex) become 0x302010. Only the
      // longer headers add a fourth byte.
      colour = in.u16();
      colour |= in.u8() << 16;
      in.skip(isShort ? 0 : 1);
    }
  }
  // One check covers the reads above. Pixels may not start inside the headers or the palette.
  if (in.ranOut() || header.pixelOffset < in.position()) return std::nullopt;
  return header;
}

int channelOf(std::uint32_t value, std::uint32_t mask) {
  // Scales to 0..255 with rounding and needs no shift, since value and mask carry the same one.
  // For mask 0x7C00 and value 0x4000 this is (16384 * 255 + 15872) / 31744 = 132. The product of a
  // high mask needs 64 bits, and an absent channel counts as 0.
  return mask == 0 ? 0 : static_cast<int>((std::uint64_t{value & mask} * 255 + mask / 2) / mask);
}

void readColours(ByteReader in, const Header& header, std::span<std::uint32_t> row) {
  const auto [red, green, blue] = header.masks;
  for (std::uint32_t& pixel : row) {
    std::uint32_t value = header.bits == 32 ? in.u32() : in.u16();
    // At 24 bits the u16 holds green and blue and the next byte red, which is already the layout
    // of a colour, so the masks are not used.
    if (header.bits == 24) {
      value |= in.u8() << 16;
    } else {
      value = rgb_Make(channelOf(value, red), channelOf(value, green), channelOf(value, blue));
    }
    pixel = Bitmap::kOpaque | value;
  }
}

bool readRows(ByteReader in, const Header& header, Bitmap& bitmap) {
  for (int i = 0; i < bitmap.height(); ++i) {
    const ByteSpan row = in.bytes(paddedRowSize(bitmap.width(), header.bits));
    if (in.ranOut()) return false;
    // In a file of height 3 with the bottom row first, i = 0 goes to y = 2.
    const int y = header.height < 0 ? i : bitmap.height() - 1 - i;
    if (bitmap.isTrueColour()) {
      readColours(ByteReader(row), header, bitmap.trueRow(y));
    } else {
      img_UnpackIndices(row, header.bits, bitmap.indexRow(y));
    }
  }
  return true;
}

// Pairs of a count and a value. A count of 0 makes the value a command, or the count of pixels that follow as they are.
bool readRuns(ByteReader in, int bits, Bitmap& bitmap) {
  // The numbers 0, 1 and 2 are the file's own codes. A higher value is a count of literal pixels.
  enum Command { EndOfRow, EndOfImage, Skip };
  // Runs may skip pixels, and those keep this colour.
  bitmap.fill(bitmap.colourOf(0));
  int x = 0;
  int y = bitmap.height() - 1;
  const auto put = [&](int byte, int i) {
    // Pixels past the right edge are dropped. At 4 bits a byte holds two pixels, the high half
    // first: a run of 0x3A gives 3, 10, 3, 10.
    if (x < bitmap.width()) bitmap.setValue(x++, y, bits == 8 ? byte : byte >> (i % 2 == 0 ? 4 : 0) & 0xF);
  };
  // Both EndOfRow and Skip can move y above the top row, where nothing may be written.
  while (y >= 0 && !in.ranOut()) {
    const int count = in.u8();
    const int value = in.u8();
    if (count > 0) {
      for (int i = 0; i < count; ++i) put(value, i);
    } else if (value == EndOfRow) {
      x = 0;
      --y;
    } else if (value == EndOfImage) {
      break;
    } else if (value == Skip) {
      x = std::min(x + in.u8(), bitmap.width());
      y -= in.u8();
    } else {
      // Literal pixels are padded to an even number of bytes: five of 4 bits take 3 bytes and are
      // stored in 4.
      const ByteSpan pixels = in.bytes((img_PackedSize(value, bits) + 1) / 2 * 2);
      for (int i = 0; i < value && !pixels.empty(); ++i) put(pixels[i * bits / 8], i);
    }
  }
  // The end marker may be missing once the top row is done, but data that stops earlier makes the
  // image invalid.
  return !in.ranOut();
}

}  // namespace

std::optional<DecodedImage> img_DecodeBmp(ByteSpan bytes) {
  ByteReader in(bytes);
  const auto header = readHeader(in);
  if (!header) return std::nullopt;
  auto bitmap = img_NewBitmap(bytes, header->width, std::abs(header->height), header->bits);
  if (!bitmap) return std::nullopt;
  // Before the pixels are read, because readRuns asks the bitmap for the colour of index 0.
  bitmap->setPalette(header->palette);

  in.seek(header->pixelOffset);
  const bool runs = header->compression == Compression::Runs8 || header->compression == Compression::Runs4;
  if (!(runs ? readRuns(in, header->bits, *bitmap) : readRows(in, *header, *bitmap))) return std::nullopt;
  return DecodedImage{std::move(*bitmap), ImageFormat::Bmp, header->bits};
}

std::optional<Bytes> img_EncodeBmp(const Bitmap& bitmap) {
  const int bits = bitmap.bitsPerPixel();
  const std::vector<Rgb> palette = img_FullPalette(bitmap);
  Bytes row(paddedRowSize(bitmap.width(), bits));
  // For a monochrome bitmap 14 + 40 + 4 * 2 = 62; true colour has no palette and gives 54.
  const std::uint32_t pixelOffset = kFileHeaderSize + kInfoHeaderSize + kPaletteEntrySize * palette.size();
  const std::uint32_t pixelSize = row.size() * bitmap.height();

  Bytes file;
  file.reserve(pixelOffset + pixelSize);
  ByteWriter out = ByteWriter::appendingTo(file);
  out.bytes(asBytes("BM"));
  out.u32(pixelOffset + pixelSize);
  out.fill(kReservedWordsSize);
  out.u32(pixelOffset);

  out.u32(kInfoHeaderSize);
  out.i32(bitmap.width());
  // A positive height announces the bottom row first, which the loop below must match.
  out.i32(bitmap.height());
  out.u16(1);  // planes
  out.u16(bits);
  out.u32(static_cast<std::uint32_t>(Compression::None));
  out.u32(pixelSize);
  out.fill(kResolutionSize + 2 * kColourCountSize);  // no resolution, and the whole palette

  for (const Rgb colour : palette) out.u32(colour);
  for (int y = bitmap.height() - 1; y >= 0; --y) {
    // Only the part before the padding is handed over, so the padding keeps its initial bytes from
    // row to row.
    img_PackRow(bitmap, y, ChannelOrder::BlueFirst, std::span(row).first(img_PackedSize(bitmap.width(), bits)));
    out.bytes(row);
  }
  return file;
}

}  // namespace zeph
