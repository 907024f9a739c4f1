/*
 * Checks how points are read by number from a compressed point file, using a small file built in
 * memory and damaged in chosen places. The fixture writes that file beside a table file whose
 * metadata marks it as compressed points, then opens the pair through the table. Successful opens
 * lead to reads by text key; failed ones are told apart by the error message they leave.
 */
#include "tables/data/compressed_points.h"

#include <gtest/gtest.h>

#include "frame/errors.h"
#include "messages/data_files.h"
#include "support/temp_folder.h"

namespace zeph {
namespace {

// Records 0 to 2 of one extra byte and two 1-byte coordinates, and the bytes of one more.
std::string samplePoints() {
  // The header takes 64 bytes: 12 of text, a number, four doubles from offset 16 and four 32-bit
  // numbers from offset 48. The count of 2 stands at offset 56. Three-byte records follow, so
  // record 2 begins at 64 + 2 * 3 = 70.
  Bytes bytes;
  ByteWriter out = ByteWriter::appendingTo(bytes);
  out.text("CPF\x1A\x64", 12);
  out.u32(64);
  for (const double number : {10.0, 20.0, 0.5, -0.5}) out.f64(number);
  for (const std::uint32_t number : {1, 1, 2, 0}) out.u32(number);
  out.bytes(Bytes{9, 0, 0, 9, 0xFF, 0xFF, 9, 4, 0xFE, 9, 1, 1});
  return std::string(asText(bytes));
}

class CompressedPoints : public testing::Test {
 protected:
  std::unique_ptr<CpfFile> open(const std::string& points, const std::string& mark = "True") {
    // Errors are cleared first, so that a message found afterwards comes from this open.
    err_Clear();
    folder.write("ZIP.CPF", points);
    return cpf_Open(
        folder.write("zip.tab", "!table\nbegin_metadata\n\"\\IsCompressedPoints\" = \"" + mark + "\"\nend_metadata\n"));
  }

  test::TempFolder folder;
};

TEST_F(CompressedPoints, ReadsPointsByNumber) {
  const std::unique_ptr<CpfFile> file = open(samplePoints());
  ASSERT_TRUE(file);
  // The bounds follow from the largest signed byte: 10 + 127 * 0.5 = 73.5 and 20 + 127 * -0.5 =
  // -43.5.
  EXPECT_EQ(file->bounds.x2, 73.5);
  EXPECT_EQ(file->bounds.y1, -43.5);

  const auto at = [&](const char* key) {
    const PointD point = cpf_ReadPoint(*file, key).value();
    return std::pair(point.x, point.y);
  };
  EXPECT_EQ(at("1"), std::pair(10.0, 20.0));
  // Record 2 holds 4 and 0xFE, which is -2 as a signed byte: 10 + 4 * 0.5 = 12 and 20 + -2 * -0.5
  // = 21.
  EXPECT_EQ(at("00002"), std::pair(12.0, 21.0));
  // Key 0 is refused although a record 0 exists, and key 3 although its bytes are there, because
  // the count is 2.
  for (const char* key : {"0", "3", "-1", "abc"}) EXPECT_FALSE(cpf_ReadPoint(*file, key)) << key;
}

// A key is a whole number and nothing else, but for the spaces of a padded search format.
TEST_F(CompressedPoints, KeysAreWholeNumbersWithinTheCount) {
  const std::unique_ptr<CpfFile> file = open(samplePoints());
  ASSERT_TRUE(file);
  // An empty x means that the key is refused. 4294967297 is 2^32 + 1, which would turn into the
  // valid key 1 if it were cut to 32 bits.
  const struct {
    const char* key;
    std::optional<double> x;
  } cases[] = {
      {"2", 12.0},  {"00002", 12.0},    {"    2", 12.0}, {"2    ", 12.0}, {"  1 ", 10.0}, {"1.5", {}}, {"2.0", {}},
      {"1abc", {}}, {"2B", {}},         {"0 MAIN", {}},  {"1 2", {}},     {"-1", {}},     {"-0", {}},  {"+1", {}},
      {"3", {}},    {"4294967297", {}}, {"", {}},        {"   ", {}},     {"abc", {}},
  };
  for (const auto& c : cases) {
    const std::optional<PointD> point = cpf_ReadPoint(*file, c.key);
    EXPECT_EQ(point ? std::optional(point->x) : std::nullopt, c.x) << '"' << c.key << '"';
  }

  // A tab, a line end or another control character is no space.
  const std::string_view unspaced[] = {" \t1 ", "\t2", "2\r\n", "2\n", "\v2", "2\f", "\x01\x32", "2\x7f", "\x1f\x32"};
  for (const std::string_view key : unspaced) EXPECT_FALSE(cpf_ReadPoint(*file, key)) << testing::PrintToString(key);
}

TEST_F(CompressedPoints, RefusesBadFiles) {
  // Each entry overwrites one byte of the sample, given by its offset. Offset 4 holds 100, so 101
  // is one version too new.
  const std::tuple<std::size_t, char, Message> damages[] = {
      {0, 'X', msg::PointFileInvalid}, {4, 101, msg::PointFileTooNew}, {48, 3, msg::PointFileInvalid},
      {52, 63, msg::PointFileInvalid}, {56, 0, msg::PointFileEmpty},
  };
  for (const auto& [position, byte, message] : damages) {
    EXPECT_FALSE(open(samplePoints().replace(position, 1, 1, byte)));
    EXPECT_TRUE(err_Holds(message)) << position;
  }
  // One byte short of the full 64-byte header.
  EXPECT_FALSE(open(samplePoints().substr(0, 63)));
  EXPECT_TRUE(err_Holds(msg::PointFileUnreadable));
  EXPECT_FALSE(open(samplePoints(), "FALSE"));
  EXPECT_TRUE(err_Holds(msg::TableNotOpened));
}

}  // namespace
}  // namespace zeph
