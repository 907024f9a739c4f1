/*
 * Decodes and encodes JPEG in memory through libjpeg. The library reports a fatal error by a jump
 * to Errors::target, which img_CatchJump sets, so calls that can fail belong inside its callback.
 * Bitmaps and buffers are created outside it, as the jump would skip their destructors. A
 * ScopeExit releases the library's own memory on each way out.
 */
#include <cstdio>  // jpeglib.h needs FILE

// clang-format off: jerror.h needs jpeglib.h
#include <jerror.h>
#include <jpeglib.h>
// clang-format on

#include <array>

#include "platform/image/codecs.h"
#include "platform/scope_exit.h"

namespace zeph {
namespace {

constexpr int kQuality = 90;

// Makes the library jump out instead of exiting, and keeps it from printing.
struct Errors : jpeg_error_mgr {
  Errors() {
    // Fills in the default handlers, so it must come before the two replacements.
    jpeg_std_error(this);
    // The library does not expect error_exit to return, so the handler has to jump.
    error_exit = [](j_common_ptr jpeg) { std::longjmp(static_cast<Errors*>(jpeg->err)->target, 1); };
    // Missing data is only a warning to the library, which would fill the rest with grey.
    emit_message = [](j_common_ptr jpeg, int /*level*/) {
      const int code = jpeg->err->msg_code;
      if (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER) jpeg->err->error_exit(jpeg);
    };
  }

  std::jmp_buf target = {};
};

struct Output : jpeg_destination_mgr {
  Output() : jpeg_destination_mgr() {
    // Writes nothing, but points the library at the empty buffer.
    init_destination = [](j_compress_ptr jpeg) { flush(jpeg, 0); };
    empty_output_buffer = [](j_compress_ptr jpeg) -> boolean {
      // The library asks for this when the buffer is full and wants all of it written, whatever
      // free_in_buffer says.
      flush(jpeg, kBufferSize);
      return TRUE;
    };
    // With 4000 bytes still free, the last 96 are written.
    term_destination = [](j_compress_ptr jpeg) { flush(jpeg, kBufferSize - jpeg->dest->free_in_buffer); };
  }

  static void flush(j_compress_ptr jpeg, std::size_t size) {
    Output& out = *static_cast<Output*>(jpeg->dest);
    // Ends in error_exit, and so in the jump.
    if (!img_WriteAt(out.file, out.file.size(), {out.buffer.data(), size})) ERREXIT(jpeg, JERR_FILE_WRITE);
    out.next_output_byte = out.buffer.data();
    out.free_in_buffer = kBufferSize;
  }

  static constexpr std::size_t kBufferSize = 4096;
  std::array<JOCTET, kBufferSize> buffer = {};
  Bytes file;
};

// Four inks, each stored as 255 for none.
void inksToColours(std::span<std::uint32_t> row) {
  for (std::uint32_t& pixel : row) {
    // An ink's light is dimmed by that of black, the top byte: 128 with black at 255 stays 128,
    // and with black at 0 becomes 0.
    const auto light = [&](int shift) { return static_cast<int>((pixel >> shift & 0xFF) * (pixel >> 24) / 255); };
    pixel = Bitmap::kOpaque | rgb_Make(light(0), light(8), light(16));
  }
}

void readPixels(jpeg_decompress_struct& jpeg, Bitmap& bitmap) {
  const bool inks = jpeg.out_color_space == JCS_CMYK;
  // The output format must be chosen before decompression starts. It matches the bitmap's rows, so
  // the library can write straight into them; CMYK also takes four bytes per pixel and is
  // converted in place.
  if (!inks) jpeg.out_color_space = bitmap.isTrueColour() ? JCS_EXT_BGRA : JCS_GRAYSCALE;
  jpeg_start_decompress(&jpeg);
  for (int y = 0; y < bitmap.height(); ++y) {
    JSAMPROW row = bitmap.rowBytes(y).data();
    jpeg_read_scanlines(&jpeg, &row, 1);
    if (inks) inksToColours(bitmap.trueRow(y));
  }
  jpeg_finish_decompress(&jpeg);
}

}  // namespace

std::optional<DecodedImage> img_DecodeJpeg(ByteSpan bytes) {
  Errors errors;
  // Zeroed, because the destroy call below runs even if creating the decompressor fails.
  jpeg_decompress_struct jpeg = {};
  jpeg.err = &errors;
  const ScopeExit destroy([&] { jpeg_destroy_decompress(&jpeg); });
  const bool hasHeader = img_CatchJump(errors.target, [&] {
    jpeg_create_decompress(&jpeg);
    jpeg_mem_src(&jpeg, bytes.data(), bytes.size());
    jpeg_read_header(&jpeg, TRUE);
  });
  if (!hasHeader) return std::nullopt;

  // One component gives 8 bits and an indexed bitmap; three or four give 24 or 32 and true colour.
  const int bits = 8 * jpeg.num_components;
  auto bitmap = img_NewBitmap(bytes, jpeg.image_width, jpeg.image_height, bits);
  if (!bitmap) return std::nullopt;
  // Makes each grey sample its own palette index.
  bitmap->setPalette(img_GreyPalette(8));
  if (!img_CatchJump(errors.target, [&] { readPixels(jpeg, *bitmap); })) return std::nullopt;
  return DecodedImage{std::move(*bitmap), ImageFormat::Jpeg, bits};
}

std::optional<Bytes> img_EncodeJpeg(const Bitmap& bitmap) {
  Errors errors;
  Output out;
  Bytes row(img_PackedSize(bitmap.width(), bitmap.bitsPerPixel()));
  jpeg_compress_struct jpeg = {};
  jpeg.err = &errors;
  const ScopeExit destroy([&] { jpeg_destroy_compress(&jpeg); });
  const bool written = img_CatchJump(errors.target, [&] {
    jpeg_create_compress(&jpeg);
    jpeg.dest = &out;
    jpeg.image_width = bitmap.width();
    jpeg.image_height = bitmap.height();
    jpeg.input_components = 3;
    jpeg.in_color_space = JCS_RGB;
    // Relies on the input colour space set above and creates the settings that the following lines
    // change.
    jpeg_set_defaults(&jpeg);
    jpeg_set_quality(&jpeg, kQuality, TRUE);
    // Colour at full resolution, or thin coloured lines would bleed.
    jpeg.comp_info[0].h_samp_factor = 1;
    jpeg.comp_info[0].v_samp_factor = 1;
    jpeg_start_compress(&jpeg, TRUE);
    // The library needs exactly image_height rows before it can finish.
    for (int y = 0; y < bitmap.height(); ++y) {
      img_PackRow(bitmap, y, ChannelOrder::RedFirst, row);
      JSAMPROW samples = row.data();
      jpeg_write_scanlines(&jpeg, &samples, 1);
    }
    jpeg_finish_compress(&jpeg);
  });
  if (!written) return std::nullopt;
  return std::move(out.file);
}

}  // namespace zeph
