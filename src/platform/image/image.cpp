/*
 * Chooses the codec, by the file's first bytes when decoding and by the requested format when
 * encoding. Before encoding it turns away empty bitmaps and converts the depth where GIF or JPEG
 * needs another.
 */
#include "platform/image/image.h"

#include "platform/image/codecs.h"

namespace zeph {

std::optional<DecodedImage> img_Decode(ByteSpan bytes) {
  const std::string_view start = asText(bytes);
  if (start.starts_with("BM")) return img_DecodeBmp(bytes);
  if (start.starts_with("GIF8")) return img_DecodeGif(bytes);
  if (start.starts_with("\xFF\xD8\xFF")) return img_DecodeJpeg(bytes);
  if (start.starts_with("\x89PNG")) return img_DecodePng(bytes);
  // TIFF starts with its byte order: II for little-endian, MM for big-endian.
  if (start.starts_with("II") || start.starts_with("MM")) return img_DecodeTiff(bytes);
  return std::nullopt;
}

std::optional<Bytes> img_Encode(const Bitmap& bitmap, ImageFormat format) {
  if (bitmap.bounds().empty()) return std::nullopt;
  switch (format) {
    case ImageFormat::Bmp: return img_EncodeBmp(bitmap);
    case ImageFormat::Gif:
      return bitmap.isTrueColour() ? img_EncodeGif(bitmap.converted(PixelFormat::Paletted)) : img_EncodeGif(bitmap);
    case ImageFormat::Jpeg:
      return bitmap.isTrueColour() ? img_EncodeJpeg(bitmap) : img_EncodeJpeg(bitmap.converted(PixelFormat::TrueColour));
    case ImageFormat::Png: return img_EncodePng(bitmap);
    case ImageFormat::Tiff: return img_EncodeTiff(bitmap);
  }
  // Reached only by a value that is none of the enumerators.
  return std::nullopt;
}

}  // namespace zeph
