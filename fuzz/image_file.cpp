// Any bytes either fail to decode or give a picture that survives being written and read again.
#include "platform/image/image.h"
#include "support/fuzz.h"
#include "support/pictures.h"

void zeph::fuzz(ByteSpan input) {
  constexpr int kMaxPixelsToRewrite = 10000;
  const auto image = img_Decode(input);
  if (!image || image->bitmap.width() * image->bitmap.height() > kMaxPixelsToRewrite) return;

  const auto again = img_Decode(img_Encode(image->bitmap, ImageFormat::Bmp).value());
  fuzzRequire(again && test::countDifferences(again->bitmap, image->bitmap) == 0, "the picture survives");
}
