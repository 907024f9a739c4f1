/*
 * Checks the packed byte forms of pens and fonts by packing a style, comparing the bytes and
 * unpacking them again.
 */
#include <gtest/gtest.h>

#include "frame/styles/packing.h"

namespace zeph {
namespace {

TEST(StylePacking, PenWidths) {
  // From 10 up, width less 10 is split in two: 526 gives 516, or 2 * 256 + 4, so flags is 8 + 2
  // and tenths is 4. With tenths 0 the low flag bits are the width, so 522 reads back as 2.
  const struct {
    std::uint16_t width;
    std::uint8_t flags, tenths;
    std::uint16_t readBack;
  } cases[] = {{3, 3, 0, 3},       {9, 1, 0, 1},    {10, 1, 0, 1},     {20, 1, 10, 20},       {266, 9, 0, 1},
               {518, 9, 252, 518}, {522, 10, 0, 2}, {526, 10, 4, 526}, {2057, 15, 255, 2057}, {2059, 8, 1, 11}};
  for (const auto& c : cases) {
    const PackedPen packed = mapf_PackPen({.width = c.width, .pattern = 0x85, .flags = 7, .colour = 0x123456});
    EXPECT_EQ(packed, (PackedPen{c.flags, 0x85, c.tenths, 0x12, 0x34, 0x56})) << c.width;
    EXPECT_EQ(mapf_UnpackPen(packed), (PenStyle{.width = c.readBack, .pattern = 0x85, .colour = 0x123456})) << c.width;
  }
}

TEST(StylePacking, EachFontEffectHasItsOwnBit) {
  std::uint8_t bit = 1;
  for (const auto effect : {&FontStyle::box, &FontStyle::halo, &FontStyle::allCaps, &FontStyle::expanded}) {
    FontStyle font{.styleBits = 0x1A1, .face = StyleName("Serif"), .foreColour = 0x010203, .backColour = 0x040506};
    font.*effect = true;
    const PackedFont packed = mapf_PackFont(font);
    EXPECT_EQ(packed, (PackedFont{0xA1, bit, 1, 2, 3, 4, 5, 6}));

    // The target starts with other values: its low style byte is overwritten, while 0x100 has no
    // place in the packed bytes and must survive.
    FontStyle unpacked{.styleBits = 0x15E, .halo = true, .face = font.face, .size = 9, .height = 2};
    mapf_UnpackFont(packed, unpacked);
    EXPECT_EQ(unpacked, font);
    bit <<= 1;
  }
}

}  // namespace
}  // namespace zeph
