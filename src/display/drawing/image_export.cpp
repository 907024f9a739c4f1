/*
 * Saves a bitmap in two stages: it is encoded wholly in memory, and only then is the file
 * registered and replaced. An unknown format or a bitmap that cannot be encoded therefore fails
 * before any file is touched.
 */
#include "display/drawing/image_export.h"

#include <string>

#include "frame/errors.h"
#include "frame/files/file_operations.h"
#include "messages/runtime.h"
#include "messages/tables.h"
#include "platform/image/image.h"
#include "zeph/drawing.h"

namespace zeph {
namespace {

std::optional<ImageFormat> formatOf(int code) {
  switch (code) {
    case ZEPH_IMAGE_GIF: return ImageFormat::Gif;
    case ZEPH_IMAGE_JPEG: return ImageFormat::Jpeg;
    case ZEPH_IMAGE_TIFF: return ImageFormat::Tiff;
    case ZEPH_IMAGE_PNG: return ImageFormat::Png;
    case ZEPH_IMAGE_BMP: return ImageFormat::Bmp;
    default: return std::nullopt;
  }
}

// The encoders see to the depths of JPEG and of true colour in GIF.
std::optional<Bytes> encode(const Bitmap& bitmap, ImageFormat format) {
  // PNG takes a monochrome bitmap as it is; for the other formats it is converted to a paletted
  // one first.
  if (bitmap.format() == PixelFormat::Monochrome && format != ImageFormat::Png) {
    return img_Encode(bitmap.converted(PixelFormat::Paletted), format);
  }
  return img_Encode(bitmap, format);
}

}  // namespace

bool map_ExportImage(const Bitmap& bitmap, std::string_view path, int format) {
  const auto imageFormat = formatOf(format);
  if (!imageFormat) return fail(msg::UnknownTableType, std::to_string(format));
  const auto bytes = encode(bitmap, *imageFormat);
  if (!bytes) return fail(msg::InvalidArgument, "bitmap");

  const File file = file_Register(path, FileType::Any);
  if (file == FileHandle::None) return false;
  FileReplacement out(file);
  // What is written goes to the replacement, and leaving before the commit keeps the earlier file.
  if (!out) return false;
  std::ignore = file_Write(out.handle(), *bytes);  // The commit reports a failure.
  return out.commit();
}

}  // namespace zeph
