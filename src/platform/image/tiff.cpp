/*
 * Decodes TIFF bytes into a Bitmap and encodes a Bitmap as an LZW-compressed TIFF, with libtiff
 * reading and writing memory through callbacks on a Stream. paletteOf decides the route of a
 * decode: a palette sends the image to the strip or tile reader, which keeps its indices, and an
 * empty one sends it through libtiff's RGBA conversion. The TIFF handle points to the Stream, so
 * both entry points declare the Stream first and it outlives the handle.
 */
#include <tiffio.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <new>

#include "platform/image/codecs.h"
#include "platform/owned.h"

namespace zeph {
namespace {

// A file in memory, as the library's callbacks see it.
struct Stream {
  // The input when decoding; when encoding, a view of `written` that writeBytes renews.
  ByteSpan content;
  Bytes written;  // holds the content of a file that is being made
  std::uint64_t position = 0;
};

Stream& streamOf(thandle_t handle) { return *static_cast<Stream*>(handle); }

tmsize_t readBytes(thandle_t handle, void* data, tmsize_t size) {
  Stream& stream = streamOf(handle);
  ByteReader in(stream.content);
  in.seek(stream.position);
  // The library may ask for more than is left, and then gets a short count.
  const ByteSpan bytes = in.bytes(std::min<std::size_t>(size, in.remaining()));
  std::copy(bytes.begin(), bytes.end(), static_cast<std::uint8_t*>(data));
  stream.position += bytes.size();
  return std::ssize(bytes);
}

tmsize_t writeBytes(thandle_t handle, void* data, tmsize_t size) {
  Stream& stream = streamOf(handle);
  if (!img_WriteAt(stream.written, stream.position, ByteSpan(static_cast<std::uint8_t*>(data), size))) return 0;
  // Growing `written` may move its storage and changes its size, so the view is taken anew for the
  // other callbacks.
  stream.content = stream.written;
  stream.position += size;
  return size;
}

toff_t seek(thandle_t handle, toff_t offset, int from) {
  Stream& stream = streamOf(handle);
  // Offsets are unsigned, so a step backwards arrives as a huge number and the addition wraps to
  // the right position.
  return stream.position = offset + (from == SEEK_CUR ? stream.position : from == SEEK_END ? stream.content.size() : 0);
}

using Tiff = Owned<TIFF, TIFFClose>;

// Messages are silenced for this file alone: the library's global handlers belong to the host.
Tiff open(Stream& stream, const char* mode, tmsize_t maxAllocation) {
  const Owned<TIFFOpenOptions, TIFFOpenOptionsFree> options(TIFFOpenOptionsAlloc());
  if (!options) throw std::bad_alloc();
  // A nonzero result tells the library that the message has been dealt with, which keeps it from
  // the global handlers.
  const auto silence = [](TIFF*, void*, const char*, const char*, va_list) { return 1; };
  TIFFOpenOptionsSetErrorHandlerExtR(options.get(), silence, nullptr);
  TIFFOpenOptionsSetWarningHandlerExtR(options.get(), silence, nullptr);
  // Caps a single allocation, so that a small file declaring huge dimensions fails instead of
  // using up memory.
  TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(), maxAllocation);
  // The two null callbacks are for memory mapping, which is optional. Closing does nothing because
  // the caller owns the stream.
  return Tiff(TIFFClientOpenExt(
      "", mode, &stream, readBytes, writeBytes, seek, [](thandle_t) { return 0; },
      [](thandle_t handle) -> toff_t { return streamOf(handle).content.size(); }, nullptr, nullptr, options.get()));
}

// `Value` must be the field's own type. 0 for a field that is missing and has no default.
template <class Value>
Value field(TIFF* tiff, ttag_t tag) {
  Value value = 0;
  // The library writes through a variadic pointer that the compiler cannot check, so a type of the
  // wrong width would be overrun or only partly filled.
  TIFFGetFieldDefaulted(tiff, tag, &value);
  return value;
}

// Empty for an image whose pixels are not indices or greys.
std::vector<Rgb> paletteOf(TIFF* tiff, int bits) {
  // Lets through 1, 2, 4 and 8 bits; a depth of 0 fails the second test.
  if (bits > 8 || !std::has_single_bit<unsigned>(bits)) return {};
  if (field<std::uint16_t>(tiff, TIFFTAG_SAMPLESPERPIXEL) != 1) return {};
  // The index readers keep rows as stored, so a turned or mirrored image is left to readColours,
  // which asks for top-left order.
  if (field<std::uint16_t>(tiff, TIFFTAG_ORIENTATION) != ORIENTATION_TOPLEFT) return {};

  std::vector<Rgb> palette = img_GreyPalette(bits);
  const auto photometric = field<std::uint16_t>(tiff, TIFFTAG_PHOTOMETRIC);
  if (photometric == PHOTOMETRIC_MINISBLACK) return palette;
  // Here 0 is white, so the grey ramp is reversed: at 2 bits, index 0 becomes 255 and index 3
  // becomes 0.
  if (photometric == PHOTOMETRIC_MINISWHITE) return {palette.rbegin(), palette.rend()};

  const std::uint16_t *red = nullptr, *green = nullptr, *blue = nullptr;
  if (photometric != PHOTOMETRIC_PALETTE || !TIFFGetField(tiff, TIFFTAG_COLORMAP, &red, &green, &blue)) return {};
  unsigned used = 0;
  for (std::size_t i = 0; i < palette.size(); ++i) used |= red[i] | green[i] | blue[i];
  // Channels of 16 bits lose their low byte, so 0xFFFF becomes 0xFF. The whole map is judged at
  // once because a dark entry of a 16-bit map may have small values by itself.
  const int shift = used > 0xFF ? 8 : 0;  // some writers store 8-bit channels
  for (std::size_t i = 0; i < palette.size(); ++i) {
    palette[i] = rgb_Make(red[i] >> shift, green[i] >> shift, blue[i] >> shift);
  }
  return palette;
}

bool readIndexedStrips(TIFF* tiff, int bits, Bitmap& bitmap) {
  // TIFFReadScanline fills as many bytes as the library computes, while unpacking needs the packed
  // size of the row, so the buffer holds the larger.
  Bytes row(std::max<std::size_t>(TIFFScanlineSize64(tiff), img_PackedSize(bitmap.width(), bits)));
  for (int y = 0; y < bitmap.height(); ++y) {
    if (TIFFReadScanline(tiff, row.data(), y, 0) < 0) return false;
    img_UnpackIndices(row, bits, bitmap.indexRow(y));
  }
  return true;
}

// Tiles keep their full size where they reach past the image, so each is read whole and only the
// part inside is unpacked. At width 100 with tiles 64 wide, the second column starts at 64 and
// yields min(64, 36) = 36 pixels. The tile size must be above zero, since the loops step by it.
bool readIndexedTiles(TIFF* tiff, int bits, Bitmap& bitmap) {
  const int width = static_cast<int>(field<std::uint32_t>(tiff, TIFFTAG_TILEWIDTH));
  const int height = static_cast<int>(field<std::uint32_t>(tiff, TIFFTAG_TILELENGTH));
  const std::size_t rowSize = img_PackedSize(width, bits);
  Bytes tile(rowSize * height);
  for (int top = 0; top < bitmap.height(); top += height) {
    for (int left = 0; left < bitmap.width(); left += width) {
      const ttile_t index = TIFFComputeTile(tiff, left, top, 0, 0);
      if (TIFFReadEncodedTile(tiff, index, tile.data(), std::ssize(tile)) < 0) return false;
      for (int y = top; y < std::min(top + height, bitmap.height()); ++y) {
        img_UnpackIndices(std::span(tile).subspan((y - top) * rowSize), bits,
                          bitmap.indexRow(y).subspan(left, std::min(width, bitmap.width() - left)));
      }
    }
  }
  return true;
}

// The rows of a bitmap that owns its pixels follow one another, as the library wants them.
bool readColours(TIFF* tiff, Bitmap& bitmap) {
  if (!TIFFReadRGBAImageOriented(tiff, bitmap.width(), bitmap.height(), bitmap.trueRow(0).data(), ORIENTATION_TOPLEFT,
                                 /*stop on error*/ 1)) {
    return false;
  }
  for (int y = 0; y < bitmap.height(); ++y) {
    for (std::uint32_t& pixel : bitmap.trueRow(y)) {
      // The channels are already multiplied by the alpha.
      const auto overWhite = [&](unsigned channel) { return std::min<int>(channel + 255 - TIFFGetA(pixel), 255); };
      pixel = Bitmap::kOpaque |
              rgb_Make(overWhite(TIFFGetR(pixel)), overWhite(TIFFGetG(pixel)), overWhite(TIFFGetB(pixel)));
    }
  }
  return true;
}

void describeColours(TIFF* tiff, const Bitmap& bitmap) {
  const std::vector<Rgb> palette = img_FullPalette(bitmap);
  // A palette equal to the grey ramp of its depth needs no colour map, because the indices already
  // are the levels.
  const bool greys = !palette.empty() && palette == img_GreyPalette(bitmap.bitsPerPixel());
  TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, std::min(bitmap.bitsPerPixel(), 8));
  TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, palette.empty() ? 3 : 1);
  if (palette.empty() || greys) {
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, greys ? PHOTOMETRIC_MINISBLACK : PHOTOMETRIC_RGB);
    return;
  }
  std::vector<std::uint16_t> red, green, blue;
  for (const Rgb colour : palette) {
    // Multiplying by 0x101 repeats the byte, so 0x80 becomes 0x8080 and 0xFF becomes 0xFFFF. A
    // nonzero channel becomes at least 0x101, so paletteOf takes the map for a 16-bit one and its
    // shift restores the byte.
    red.push_back(rgb_Red(colour) * 0x101);
    green.push_back(rgb_Green(colour) * 0x101);
    blue.push_back(rgb_Blue(colour) * 0x101);
  }
  TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_PALETTE);
  // The library copies as many entries as BITSPERSAMPLE allows, so that tag has to be set earlier,
  // and the vectors may end with this function.
  TIFFSetField(tiff, TIFFTAG_COLORMAP, red.data(), green.data(), blue.data());
}

}  // namespace

std::optional<DecodedImage> img_DecodeTiff(ByteSpan bytes) {
  Stream stream = {.content = bytes};
  // The limit allows four bytes, one RGBA pixel, for each plausible pixel. The `m` turns memory
  // mapping off.
  const Tiff file = open(stream, "rm", 4 * img_PlausiblePixels(bytes));
  if (!file) return std::nullopt;
  TIFF* tiff = file.get();

  const bool tiled = TIFFIsTiled(tiff) != 0;
  // The tile size determines the buffer in readIndexedTiles, and the check of the image size does
  // not cover it.
  if (tiled && !img_IsPlausibleSize(bytes, field<std::uint32_t>(tiff, TIFFTAG_TILEWIDTH),
                                    field<std::uint32_t>(tiff, TIFFTAG_TILELENGTH))) {
    return std::nullopt;
  }
  const int sampleBits = field<std::uint16_t>(tiff, TIFFTAG_BITSPERSAMPLE);
  const std::vector<Rgb> palette = paletteOf(tiff, sampleBits);
  auto bitmap = img_NewBitmap(bytes, field<std::uint32_t>(tiff, TIFFTAG_IMAGEWIDTH),
                              field<std::uint32_t>(tiff, TIFFTAG_IMAGELENGTH), palette.empty() ? 24 : sampleBits);
  if (!bitmap) return std::nullopt;
  bitmap->setPalette(palette);

  const bool read = palette.empty() ? readColours(tiff, *bitmap)
                    : tiled         ? readIndexedTiles(tiff, sampleBits, *bitmap)
                                    : readIndexedStrips(tiff, sampleBits, *bitmap);
  if (!read) return std::nullopt;
  // Describes the file, not the bitmap: 16 bits in 3 samples give 48, although the bitmap was
  // requested with 24.
  const int bits = sampleBits * field<std::uint16_t>(tiff, TIFFTAG_SAMPLESPERPIXEL);
  return DecodedImage{std::move(*bitmap), ImageFormat::Tiff, bits};
}

std::optional<Bytes> img_EncodeTiff(const Bitmap& bitmap) {
  constexpr tmsize_t kNoLimit = 0;
  Stream stream;
  Tiff file = open(stream, "w", kNoLimit);
  if (!file) return std::nullopt;
  TIFF* tiff = file.get();

  TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, bitmap.width());
  TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, bitmap.height());
  describeColours(tiff, bitmap);
  TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
  // The default strip size follows from the scanline size, so width, depth, samples and planar
  // layout must be set by now.
  TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tiff, 0));

  Bytes row(img_PackedSize(bitmap.width(), bitmap.bitsPerPixel()));
  for (int y = 0; y < bitmap.height(); ++y) {
    img_PackRow(bitmap, y, ChannelOrder::RedFirst, row);
    if (TIFFWriteScanline(tiff, row.data(), y, 0) < 0) return std::nullopt;
  }
  // TIFFClose returns no result, so flushing first is what reveals a failed final write.
  if (!TIFFFlush(tiff)) return std::nullopt;
  // Closing may still use the callbacks, so it happens before `written` is moved out.
  file.reset();
  return std::move(stream.written);
}

}  // namespace zeph
