/*
 * Writes values in both byte orders, reads them back, and checks that running out is remembered
 * and changes nothing.
 */
#include "platform/byte_io.h"

#include <gtest/gtest.h>

namespace zeph {
namespace {

TEST(ByteIo, WritesAndReadsBothByteOrders) {
  Bytes bytes{9};
  ByteWriter out = ByteWriter::appendingTo(bytes);
  out.i16(-2);
  out.writeBigEndian<std::uint32_t>(0x01020304);
  // The count includes padding: two letters and a zero, which reading drops again.
  out.text("ab", 3);
  ASSERT_EQ(bytes, (Bytes{9, 0xFE, 0xFF, 1, 2, 3, 4, 'a', 'b', 0}));

  ByteReader in(bytes);
  in.skip(1);
  EXPECT_EQ(in.i16(), -2);
  EXPECT_EQ(in.readBigEndian<std::uint32_t>(), 0x01020304u);
  EXPECT_EQ(in.text(3), "ab");
  EXPECT_FALSE(in.ranOut());
}

TEST(ByteIo, NothingIsTouchedPastTheEnd) {
  Bytes bytes{1, 2, 3};
  ByteReader in(bytes);
  EXPECT_EQ(in.u32(), 0u);
  // One byte would fit, but after the failed read the reader keeps giving zero.
  EXPECT_EQ(in.u8(), 0);
  EXPECT_TRUE(in.ranOut());

  ByteWriter out(bytes);
  out.u32(0);
  EXPECT_TRUE(out.ranOut());
  EXPECT_EQ(bytes, (Bytes{1, 2, 3}));
}

}  // namespace
}  // namespace zeph
