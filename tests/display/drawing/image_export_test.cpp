/*
 * Saves small bitmaps through the exported call, reads the files back and compares format, depth
 * and pixels; a second test covers refused calls and proves that they leave no file. Bitmaps are
 * passed as handles that the tests free themselves.
 */
#include <gtest/gtest.h>

#include "frame/errors.h"
#include "messages/tables.h"
#include "platform/device/handles.h"
#include "platform/image/image.h"
#include "support/pictures.h"
#include "support/temp_folder.h"
#include "zeph/drawing.h"

namespace zeph::test {
namespace {

// The caller owns the handle. The black edge at x = 16 falls between JPEG blocks, so no block
// contains it and even the lossy format can return the picture unchanged.
ZephBitmap halfBlack(int depth) {
  const ZephBitmap handle = zeph_bitmap_create(32, 16, depth);
  DeviceContext(dev_FindBitmap(handle)).fillRectangle({0, 0, 16, 16}, kRgbBlack);
  return handle;
}

bool save(ZephBitmap bitmap, const std::string& path, int format) {
  return CVExportMapLeadTools(nullptr, bitmap, nullptr, path.c_str(), static_cast<int16_t>(format), 0) != 0;
}

TEST(ImageExport, WritesEachFormatAtItsDepth) {
  constexpr int kDepths[] = {1, 8, 24};
  const struct {
    int code;
    ImageFormat format;
    // The depth in the file for sources of 1, 8 and 24 bits, in that order. Only PNG keeps all
    // three.
    int saved[3];
  } cases[] = {{ZEPH_IMAGE_GIF, ImageFormat::Gif, {8, 8, 8}},
               {ZEPH_IMAGE_JPEG, ImageFormat::Jpeg, {24, 24, 24}},
               {ZEPH_IMAGE_TIFF, ImageFormat::Tiff, {8, 8, 24}},
               {ZEPH_IMAGE_PNG, ImageFormat::Png, {1, 8, 24}},
               {ZEPH_IMAGE_BMP, ImageFormat::Bmp, {8, 8, 24}}};
  const TempFolder folder;
  for (const auto& [code, format, saved] : cases) {
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(testing::Message() << "format " << code << ", depth " << kDepths[i]);
      const ZephBitmap bitmap = halfBlack(kDepths[i]);
      // The name has no extension, so the format can come only from the code.
      ASSERT_TRUE(save(bitmap, folder / "picture", code));

      const std::string file = folder.read("picture");
      const auto image = img_Decode(Bytes(file.begin(), file.end()));
      ASSERT_TRUE(image);
      EXPECT_EQ(image->format, format);
      EXPECT_EQ(image->bitsPerPixel, saved[i]);
      EXPECT_EQ(countDifferences(image->bitmap, *dev_FindBitmap(bitmap)), 0);
      // Freed only after the comparison above, which still looks the bitmap up by its handle.
      zeph_bitmap_free(bitmap);
    }
  }
}

TEST(ImageExport, WritesNothingUnlessItCan) {
  const TempFolder folder;
  const ZephBitmap bitmap = halfBlack(24);
  // No bitmap counts as success, yet nothing is written, as the empty folder at the end confirms.
  EXPECT_TRUE(save(nullptr, folder / "a.png", ZEPH_IMAGE_PNG));
  EXPECT_FALSE(save(bitmap, folder / "a.png", 7));
  EXPECT_TRUE(err_Holds(msg::UnknownTableType));

  // Drops the message of the previous call, so any text found below comes from the missing folder.
  err_Clear();
  EXPECT_FALSE(save(bitmap, folder / "missing/a.png", ZEPH_IMAGE_PNG));
  EXPECT_TRUE(err_HasText());
  zeph_bitmap_free(bitmap);
  // A freed handle is refused like any other failure.
  EXPECT_FALSE(save(bitmap, folder / "a.png", ZEPH_IMAGE_PNG));
  EXPECT_TRUE(folder.snapshot().empty());
}

}  // namespace
}  // namespace zeph::test
