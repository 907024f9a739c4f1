#pragma once

#include <string_view>

namespace zeph {

class Bitmap;

// Saves a bitmap in a format (ZEPH_IMAGE_...) at the depth that goes with it. After a failure an earlier file of that
// path is intact.
[[nodiscard]] bool map_ExportImage(const Bitmap& bitmap, std::string_view path, int format);

}  // namespace zeph
