/*
 * Decodes PNG bytes into a Bitmap and encodes a Bitmap as PNG bytes through libpng, wholly in
 * memory. Decoding reads the header inside img_CatchJump, sizes the bitmap from it, reads the rows
 * inside a second guarded call, then blends pixels that are not opaque over white. Errors raised
 * by libpng or by the byte callbacks pass through jumpOut and end as an empty optional, while a
 * failure to create libpng's structures throws std::bad_alloc. A jump skips C++ destructors, so
 * objects that own memory are created outside the guarded lambdas.
 */
#include <png.h>

#include <new>

#include "platform/image/codecs.h"
#include "platform/scope_exit.h"

namespace zeph {
namespace {

// libpng requires an error handler that does not return, so this one jumps back to the buffer kept
// in the struct.
[[noreturn]] void jumpOut(png_structp png, png_const_charp /*message*/) { png_longjmp(png, 1); }

void ignoreWarning(png_structp /*png*/, png_const_charp /*message*/) {}

void readBytes(png_structp png, png_bytep data, std::size_t size) {
  const ByteSpan bytes = static_cast<ByteReader*>(png_get_io_ptr(png))->bytes(size);
  // A short span means that the data ends early; copying it would leave part of libpng's buffer
  // unset.
  if (bytes.size() != size) png_error(png, "cut short");
  std::copy(bytes.begin(), bytes.end(), data);
}

void writeBytes(png_structp png, png_bytep data, std::size_t size) {
  Bytes& file = *static_cast<Bytes*>(png_get_io_ptr(png));
  // Writing at the current size appends, so the file grows in the order in which libpng emits it.
  if (!img_WriteAt(file, file.size(), {data, size})) png_error(png, "out of memory");
}

void flushNothing(png_structp /*png*/) {}

std::vector<Rgb> paletteOf(png_structp png, png_infop info) {
  png_bytep alphas = nullptr;
  int alphaCount = 0;
  png_color_16p key = nullptr;
  png_get_tRNS(png, info, &alphas, &alphaCount, &key);

  if (png_get_color_type(png, info) == PNG_COLOR_TYPE_GRAY) {
    std::vector<Rgb> greys = img_GreyPalette(png_get_bit_depth(png, info));
    // The transparent grey level is also its index here: level 3 of a 2-bit image turns entry 3
    // white.
    if (key && key->gray < greys.size()) greys[key->gray] = kRgbWhite;
    return greys;
  }
  png_colorp colours = nullptr;
  int count = 0;
  png_get_PLTE(png, info, &colours, &count);
  std::vector<Rgb> palette;
  for (int i = 0; i < count; ++i) {
    const Rgb colour = rgb_Make(colours[i].red, colours[i].green, colours[i].blue);
    // The list of alphas may be shorter than the palette: with 2 alphas for 5 colours, entries 2
    // to 4 stay opaque.
    palette.push_back(alphas && i < alphaCount ? img_OverWhite(colour, alphas[i]) : colour);
  }
  return palette;
}

// True colour arrives as 0xAARRGGBB.
void readPixels(png_structp png, png_infop info, Bitmap& bitmap) {
  if (bitmap.isTrueColour()) {
    png_set_expand(png);
    png_set_scale_16(png);
    png_set_gray_to_rgb(png);
    png_set_bgr(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  } else {
    // Spreads smaller samples to one byte each without scaling them, so they remain palette
    // indices.
    png_set_packing(png);
  }
  // Must come before png_read_update_info. An interlaced image takes 7 passes over the same rows,
  // each filling in more pixels, so rows must keep their content between passes.
  const int passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);
  // png_read_row writes this many bytes without knowing the size of the destination, so a mismatch
  // has to stop here.
  if (png_get_rowbytes(png, info) != bitmap.rowBytes(0).size()) png_error(png, "unexpected layout");
  for (int pass = 0; pass < passes; ++pass) {
    for (int y = 0; y < bitmap.height(); ++y) png_read_row(png, bitmap.rowBytes(y).data(), nullptr);
  }
  png_read_end(png, nullptr);
}

}  // namespace

std::optional<DecodedImage> img_DecodePng(ByteSpan bytes) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, jumpOut, ignoreWarning);
  png_infop info = png_create_info_struct(png);
  const ScopeExit destroy([&] { png_destroy_read_struct(&png, &info, nullptr); });
  if (!info) throw std::bad_alloc();

  ByteReader in(bytes);
  png_set_read_fn(png, &in, readBytes);
  const bool hasHeader = img_CatchJump(png_jmpbuf(png), [&] {
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);  // texts and profiles are not even read
    png_read_info(png, info);
  });
  if (!hasHeader) return std::nullopt;

  // Taken before any transformation is requested, so it is the depth of the file: 8 bits in 4
  // channels give 32.
  const int bits = png_get_bit_depth(png, info) * png_get_channels(png, info);
  auto bitmap = img_NewBitmap(bytes, png_get_image_width(png, info), png_get_image_height(png, info), bits);
  if (!bitmap) return std::nullopt;
  if (!bitmap->isTrueColour()) bitmap->setPalette(paletteOf(png, info));
  if (!img_CatchJump(png_jmpbuf(png), [&] { readPixels(png, info, *bitmap); })) return std::nullopt;

  for (int y = 0; bitmap->isTrueColour() && y < bitmap->height(); ++y) {
    for (std::uint32_t& pixel : bitmap->trueRow(y)) {
      // The alpha is the top byte, so comparing the whole value finds the pixels that are not
      // opaque. Indexed images had their transparency blended in paletteOf.
      if (pixel < Bitmap::kOpaque) pixel = Bitmap::kOpaque | img_OverWhite(pixel, static_cast<int>(pixel >> 24));
    }
  }
  return DecodedImage{std::move(*bitmap), ImageFormat::Png, bits};
}

std::optional<Bytes> img_EncodePng(const Bitmap& bitmap) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, jumpOut, ignoreWarning);
  png_infop info = png_create_info_struct(png);
  const ScopeExit destroy([&] { png_destroy_write_struct(&png, &info); });
  if (!info) throw std::bad_alloc();

  std::vector<png_color> palette;
  for (const Rgb colour : img_FullPalette(bitmap)) palette.push_back(img_Channels<png_color>(colour));
  Bytes row(img_PackedSize(bitmap.width(), bitmap.bitsPerPixel()));
  Bytes file;
  png_set_write_fn(png, &file, writeBytes, flushNothing);

  const bool written = img_CatchJump(png_jmpbuf(png), [&] {
    // A true-colour bitmap is written as three samples of 8 bits, hence the cap; indexed ones keep
    // their own depth.
    png_set_IHDR(png, info, bitmap.width(), bitmap.height(), std::min(bitmap.bitsPerPixel(), 8),
                 palette.empty() ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!palette.empty()) png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    png_write_info(png, info);
    for (int y = 0; y < bitmap.height(); ++y) {
      img_PackRow(bitmap, y, ChannelOrder::RedFirst, row);
      png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
  });
  if (!written) return std::nullopt;
  return file;
}

}  // namespace zeph
