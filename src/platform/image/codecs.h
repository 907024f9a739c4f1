// What the codecs have in common. Each is the only code that knows its format or its library.
#pragma once

#include <csetjmp>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/image/image.h"

namespace zeph {

std::optional<DecodedImage> img_DecodeBmp(ByteSpan bytes);
std::optional<DecodedImage> img_DecodeGif(ByteSpan bytes);
std::optional<DecodedImage> img_DecodeJpeg(ByteSpan bytes);
std::optional<DecodedImage> img_DecodePng(ByteSpan bytes);
std::optional<DecodedImage> img_DecodeTiff(ByteSpan bytes);

// The bitmap has pixels. For GIF it is indexed, and for JPEG true colour.
std::optional<Bytes> img_EncodeBmp(const Bitmap& bitmap);
std::optional<Bytes> img_EncodeGif(const Bitmap& bitmap);
std::optional<Bytes> img_EncodeJpeg(const Bitmap& bitmap);
std::optional<Bytes> img_EncodePng(const Bitmap& bitmap);
std::optional<Bytes> img_EncodeTiff(const Bitmap& bitmap);

// The most pixels that a file of this length is believed to hold, and whether a bitmap within that can have a size.
std::int64_t img_PlausiblePixels(ByteSpan file);
bool img_IsPlausibleSize(ByteSpan file, std::int64_t width, std::int64_t height);

// The bitmap to decode a file into: indexed for up to 8 bits per pixel. None for a size that is not plausible.
std::optional<Bitmap> img_NewBitmap(ByteSpan file, std::int64_t width, std::int64_t height, int bitsPerPixel);

// The 2^bits greys from black to white.
std::vector<Rgb> img_GreyPalette(int bits);

// A bitmap's palette with one entry for each index that its depth allows.
std::vector<Rgb> img_FullPalette(const Bitmap& bitmap);

Rgb img_OverWhite(Rgb colour, int alpha);

// A colour as a library's record of three bytes: red, green and blue.
template <class Record>
Record img_Channels(Rgb colour) {
  return {static_cast<std::uint8_t>(colour >> 16), static_cast<std::uint8_t>(colour >> 8),
          static_cast<std::uint8_t>(colour)};
}

// Rows of 1, 2, 4 or 8 bits per pixel, the leftmost in the high bits of a byte.
constexpr std::size_t img_PackedSize(std::size_t pixels, int bits) { return (pixels * bits + 7) / 8; }
void img_UnpackIndices(ByteSpan packed, int bits, MutableByteSpan indices);

enum class ChannelOrder : std::uint8_t { RedFirst, BlueFirst };

// Stores row y at the bitmap's own depth; `packed` has just that size.
void img_PackRow(const Bitmap& bitmap, int y, ChannelOrder order, MutableByteSpan packed);

// Runs calls into a C library that reports errors by jumping to `target`; false when it did. The jump skips
// destructors, so `calls` must create nothing that has one.
template <class Calls>
bool img_CatchJump(std::jmp_buf& target, const Calls& calls) {
  if (setjmp(target) != 0) return false;
  calls();
  return true;
}

// Writes from within a C library's callback, which no exception may leave. False when memory ran out.
bool img_WriteAt(Bytes& file, std::size_t position, ByteSpan bytes) noexcept;

}  // namespace zeph
