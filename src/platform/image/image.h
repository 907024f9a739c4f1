// Reading and writing image files.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/byte_io.h"
#include "platform/device/bitmap.h"

namespace zeph {

enum class ImageFormat : std::uint8_t { Bmp, Gif, Jpeg, Png, Tiff };

struct DecodedImage {
  // Monochrome for one bit per pixel, paletted for indexed and grey images (whose indices are
  // kept), true colour otherwise. Transparency is flattened onto white.
  Bitmap bitmap;
  ImageFormat format = ImageFormat::Bmp;
  int bitsPerPixel = 0;  // as stored in the file
};

// The first image of a file's bytes, whose format is told by their content. None when they are
// damaged, cut short, of another format or describe a size that a bitmap cannot have.
[[nodiscard]] std::optional<DecodedImage> img_Decode(ByteSpan bytes);

// The bytes of a file with the bitmap's own depth (1, 8 or 24 bits), except that JPEG always has
// 24 and GIF reduces true colour to 8. Only JPEG loses detail, at a quality that keeps thin lines
// and small text legible. None for a bitmap without pixels or too large for the format.
[[nodiscard]] std::optional<Bytes> img_Encode(const Bitmap& bitmap, ImageFormat format);

}  // namespace zeph
