/*
 * Decodes the first image of a GIF and encodes a bitmap as a GIF of one image, both in memory
 * through giflib. The library reaches its input or output by the callbacks readBytes and
 * writeBytes, which find their object in UserData. When decoding, seekImage must come first,
 * because it makes the library fill in the image's size and colour map. When encoding, closing the
 * handle writes the last bytes, so success is judged only after that.
 */
#include <gif_lib.h>

#include "platform/image/codecs.h"
#include "platform/owned.h"

namespace zeph {
namespace {

void closeReader(GifFileType* gif) { DGifCloseFile(gif, nullptr); }

void closeWriter(GifFileType* gif) { EGifCloseFile(gif, nullptr); }

int readBytes(GifFileType* gif, GifByteType* data, int size) {
  const ByteSpan bytes = static_cast<ByteReader*>(gif->UserData)->bytes(size);
  std::copy(bytes.begin(), bytes.end(), data);
  // A count below `size` tells the library that the input has ended.
  return static_cast<int>(bytes.size());
}

struct Output {
  Bytes file;
  bool complete = true;
};

int writeBytes(GifFileType* gif, const GifByteType* data, int size) {
  Output& out = *static_cast<Output*>(gif->UserData);
  // One failure is final: later writes are skipped, so the file cannot go on with a gap in it.
  // Returning 0 reports the failure to the library.
  out.complete = out.complete && img_WriteAt(out.file, out.file.size(), ByteSpan(data, size));
  return out.complete ? size : 0;
}

// Reads up to the pixels of the first image. Gives its transparent index, which may be NO_TRANSPARENT_COLOR.
std::optional<int> seekImage(GifFileType* gif) {
  GraphicsControlBlock control = {.TransparentColor = NO_TRANSPARENT_COLOR};
  GifRecordType record = UNDEFINED_RECORD_TYPE;
  while (DGifGetRecordType(gif, &record) == GIF_OK && record == EXTENSION_RECORD_TYPE) {
    int code = 0;
    GifByteType* block = nullptr;
    if (DGifGetExtension(gif, &code, &block) != GIF_OK) return std::nullopt;
    // The first byte of a block is its length and the data follows. An extension without data has
    // no block.
    if (block && code == GRAPHICS_EXT_FUNC_CODE) DGifExtensionToGCB(block[0], block + 1, &control);
    // The remaining blocks must be consumed before the next record can be read.
    while (block) {
      if (DGifGetExtensionNext(gif, &block) != GIF_OK) return std::nullopt;
    }
  }
  // The loop also ends on an error or at the end of the file, and then there is no image to
  // describe.
  if (record != IMAGE_DESC_RECORD_TYPE || DGifGetImageDesc(gif) != GIF_OK) return std::nullopt;
  return control.TransparentColor;
}

bool readRows(GifFileType* gif, Bitmap& bitmap) {
  const auto readPass = [&](int first, int step) {
    for (int y = first; y < bitmap.height(); y += step) {
      const MutableByteSpan row = bitmap.indexRow(y);
      if (DGifGetLine(gif, row.data(), bitmap.width()) != GIF_OK) return false;
      if (bitmap.format() != PixelFormat::Monochrome) continue;
      for (std::uint8_t& index : row) index &= 1;  // codes have room for at least two bits
    }
    return true;
  };
  if (!gif->Image.Interlace) return readPass(0, 1);
  // Interlaced rows come in four passes. For a height of 10 they are 0 8, then 4, then 2 6, then 1
  // 3 5 7 9.
  return readPass(0, 8) && readPass(4, 8) && readPass(2, 4) && readPass(1, 2);
}

}  // namespace

std::optional<DecodedImage> img_DecodeGif(ByteSpan bytes) {
  ByteReader in(bytes);
  const Owned<GifFileType, closeReader> gif(DGifOpen(&in, readBytes, nullptr));
  if (!gif) return std::nullopt;
  const auto transparent = seekImage(gif.get());
  // An image's own colour map takes precedence over the one for the whole file.
  const ColorMapObject* colours = gif->Image.ColorMap ? gif->Image.ColorMap : gif->SColorMap;
  if (!transparent || !colours) return std::nullopt;

  auto bitmap = img_NewBitmap(bytes, gif->Image.Width, gif->Image.Height, colours->BitsPerPixel);
  if (!bitmap || !readRows(gif.get(), *bitmap)) return std::nullopt;
  std::vector<Rgb> palette;
  for (int i = 0; i < colours->ColorCount; ++i) {
    const GifColorType& colour = colours->Colors[i];
    // Only the palette entry turns white, and the pixels keep their index. NO_TRANSPARENT_COLOR is
    // negative and so matches no entry.
    palette.push_back(i == *transparent ? kRgbWhite : rgb_Make(colour.Red, colour.Green, colour.Blue));
  }
  bitmap->setPalette(palette);
  return DecodedImage{std::move(*bitmap), ImageFormat::Gif, colours->BitsPerPixel};
}

std::optional<Bytes> img_EncodeGif(const Bitmap& bitmap) {
  constexpr int kBitsPerChannel = 8;
  std::vector<GifColorType> palette;
  // A GIF colour map has a power of two entries, hence the full palette. It would be empty for
  // true colour, so the bitmap must be indexed.
  for (const Rgb colour : img_FullPalette(bitmap)) palette.push_back(img_Channels<GifColorType>(colour));
  const ColorMapObject colours = {static_cast<int>(palette.size()), bitmap.bitsPerPixel(), false, palette.data()};

  // Declared before the handle, because closing the handle still writes here, also on an early
  // return.
  Output out;
  Owned<GifFileType, closeWriter> gif(EGifOpen(&out, writeBytes, nullptr));
  if (!gif || EGifPutScreenDesc(gif.get(), bitmap.width(), bitmap.height(), kBitsPerChannel, 0, &colours) != GIF_OK ||
      EGifPutImageDesc(gif.get(), 0, 0, bitmap.width(), bitmap.height(), false, nullptr) != GIF_OK) {
    return std::nullopt;
  }
  Bytes row;
  for (int y = 0; y < bitmap.height(); ++y) {
    row.assign(bitmap.indexRow(y).begin(), bitmap.indexRow(y).end());  // the library writes to what it is given
    if (EGifPutLine(gif.get(), row.data(), bitmap.width()) != GIF_OK) return std::nullopt;
  }
  gif.reset();  // ends the file
  // Looked at after the close, so that a failure to write the ending counts too.
  if (!out.complete) return std::nullopt;
  return std::move(out.file);
}

}  // namespace zeph
