/*
 * Checks how table rows are stored in xBase files, in the Native form with binary fields and the
 * Dbase form with text fields, and in the temporary files of side columns. Expected files are put
 * together byte by byte and compared with what the code writes, or handed to it to be opened. The
 * fixture keeps one DataFile and its column definitions; the definitions also carry the values, so
 * a read fills them and a write or append takes whatever they hold at that moment.
 */
#include "tables/data/data_file.h"

#include <gtest/gtest.h>

#include <cmath>

#include "frame/errors.h"
#include "messages/data_files.h"
#include "support/file_faults.h"
#include "support/temp_folder.h"
#include "tables/data/field_codec.h"
#include "tables/data/side_column.h"

namespace zeph {
namespace {

using namespace std::string_literals;

struct Field {
  std::string name;
  char type;
  std::uint8_t width;
  std::uint8_t decimals = 0;
};

// An xBase file built by hand, with no date in its header.
std::string xbase(const std::vector<Field>& fields, const std::vector<std::string>& records, std::uint8_t version = 3) {
  // The header is 32 bytes, then 32 for each field, then the byte 0x0D, which gives the length 33
  // + 32 * fields. Writing the version as 32 bits leaves the three date bytes after it zero. A
  // record is one byte longer than its fields, for the flag that is a space or, on a deleted row,
  // an asterisk.
  Bytes bytes;
  ByteWriter out = ByteWriter::appendingTo(bytes);
  std::uint16_t recordLength = 1;
  for (const Field& field : fields) recordLength += field.width;
  out.u32(version);
  out.u32(records.size());
  out.u16(33 + 32 * fields.size());
  out.u16(recordLength);
  out.fill(20);
  for (const Field& field : fields) {
    out.text(field.name, 11);
    out.text({&field.type, 1}, 5);
    out.bytes(Bytes{field.width, field.decimals});
    out.fill(14);
  }
  out.u8(0x0D);
  for (const std::string& record : records) out.bytes(asBytes(record));
  out.u8(0x1A);
  return std::string(asText(bytes));
}

class DataFiles : public testing::Test {
 protected:
  // Closes the previous file before starting on a new definition. The path is only registered
  // here; nothing is written to it.
  void use(DataFileKind kind, std::vector<ColumnDef> definitions) {
    dat_CloseFile(data);
    data = DataFile(kind);
    data.file = file_Register(folder / "t", dat_KindFileType(kind));
    columns = std::move(definitions);
  }

  bool open(DataFileKind kind, std::vector<ColumnDef> definitions, const std::string& content) {
    use(kind, std::move(definitions));
    folder.write("t", content);
    return dat_OpenFile(data, columns);
  }

  // Blanks the three date bytes at offset 1, which would otherwise change with the day of the
  // test.
  std::string stored() const { return folder.read("t").replace(1, 3, 3, '\0'); }

  // Gives nothing when access is refused as well as when the row is deleted or not there. A
  // successful read leaves the row's values in `columns`, and later appends in the tests rely on
  // that.
  std::optional<std::string> row(RowId number) {
    const DataAccess access(data, FileMode::Read);
    if (!access || !dat_ReadRecord(data, columns, number)) return std::nullopt;
    std::string text;
    for (const ColumnDef& column : columns) text += val_ToText(column.value) + "|";
    return text;
  }

  // A file with a column of each type, whose second row is deleted.
  void createSample(DataFileKind kind) {
    // The names are chosen to need changing: a space, a leading digit, more than ten characters, a
    // name that gets a prefix, and two names that differ only in case.
    use(kind, {{"road name", ValueKind::Text, 6},
               {"9lives", ValueKind::Decimal, 5, 2},
               {"population_1990", ValueKind::Integer},
               {"obj", ValueKind::SmallInt},
               {"d", ValueKind::Date},
               {"D", ValueKind::Logical},
               {"f", ValueKind::Float}});
    data.settings.charset = Charset::MacRoman;
    ASSERT_TRUE(dat_CreateFile(data, columns));

    DataAccess access(data, FileMode::ReadWrite);
    const Value values[] = {Value::ofText("caf\xE9"), Value::ofDecimal(3.14159),    Value::ofInteger(-2),
                            Value::ofInteger(258),    Value::ofDate({1998, 7, 15}), Value::ofLogical(true),
                            Value::ofFloat(1.5)};
    for (std::size_t i = 0; i < columns.size(); ++i) columns[i].value = values[i];
    EXPECT_EQ(dat_AppendRecord(data, columns), 1);
    // The second row is written with cleared values, so the files also show how each type stores
    // an empty value.
    for (ColumnDef& column : columns) column.clearValue();
    EXPECT_EQ(dat_AppendRecord(data, columns), 2);
    EXPECT_TRUE(dat_DeleteRecord(data, 2) && access.end());

    EXPECT_EQ(row(1), "caf\xE9|3.14|-2|258|19980715|T|1.5|");
    // Row 0 does not exist, row 2 is deleted and row 3 lies past the end.
    for (const RowId missing : {0, 2, 3}) EXPECT_EQ(row(missing), std::nullopt);
  }

  test::TempFolder folder;
  DataFile data;
  std::vector<ColumnDef> columns;
};

TEST_F(DataFiles, NativeFileIsByteExact) {
  createSample(DataFileKind::Native);
  // Numbers are stored with the low byte first: 258 is 02 01, and the date is the year 1998 as CE
  // 07 followed by month 7 and day 15. Text goes through the charset, which turns E9 into 8E. The
  // literal needs its `s` suffix, because the zero bytes inside would otherwise end the string
  // early.
  EXPECT_EQ(stored(), xbase({{"road_name", 'C', 6},
                             {"_9lives", 'N', 5, 2},
                             {"population", 'C', 4},
                             {"_obj", 'C', 2},
                             {"d", 'C', 4},
                             {"D_2", 'L', 1},
                             {"f", 'C', 8}},
                            {" caf\x8E   3.14\xFE\xFF\xFF\xFF\x02\x01\xCE\x07\x07\x0F\x01\0\0\0\0\0\0\xF8\x3F"s,
                             "*       0.00" + std::string(19, '\0')}));
}

TEST_F(DataFiles, DbaseFileIsByteExact) {
  createSample(DataFileKind::Dbase);
  // Here numbers are right-aligned text, so the column types get widths of their own: 11 for
  // Integer, 6 for SmallInt, and 19 with 9 decimals for Float. An empty date is eight zeros and an
  // empty logical is F.
  EXPECT_EQ(stored(), xbase({{"ROAD_NAME", 'C', 6},
                             {"A9LIVES", 'N', 5, 2},
                             {"POPULATION", 'N', 11},
                             {"AOBJ", 'N', 6},
                             {"D", 'D', 8},
                             {"D_2", 'L', 1},
                             {"F", 'N', 19, 9}},
                            {" caf\x8E   3.14         -2   25819980715T        1.500000000",
                             "*       0.00          0     000000000F        0.000000000"}));
}

TEST(NumberField, NeverOverrunsItsWidth) {
  // A number that does not fit becomes the nearest one that does. This is judged after rounding:
  // 99.996 would become 100.00, six characters in a field of five, so 99.99 is stored. A minus
  // sign takes a place too, which leaves -9.99 as the lowest value there and only 0 at width 1.
  // Two decimals and a point cannot fit in width 2, so no text is given. Seventeen nines have no
  // exact double, hence the odd digits of the last case.
  const std::tuple<double, std::size_t, int, std::optional<std::string>> cases[] = {
      {1234.5, 5, 2, "99.99"}, {99.996, 5, 2, "99.99"},  {-50, 5, 2, "-9.99"},    {-9.996, 5, 2, "-9.99"},
      {999.6, 3, 0, "999"},    {-99.6, 3, 0, "-99"},     {-5, 1, 0, "0"},         {-5, 3, 1, "-.9"},
      {NAN, 3, 0, "   "},      {INFINITY, 4, 1, "99.9"}, {1, 2, 2, std::nullopt}, {1e30, 17, 0, "99999999999999904"},
  };
  for (const auto& [number, width, decimals, text] : cases) {
    EXPECT_EQ(dat_FormatNumber(number, width, decimals), text) << number;
  }
}

TEST_F(DataFiles, FieldsMustMatchTheColumns) {
  using enum DataFileKind;
  // A text column may be wider than its field in a Native file but not in a Dbase file. The third
  // case differs from a fitting field only in its version byte, 2, and is refused for it.
  const std::tuple<DataFileKind, Field, ColumnDef, std::uint8_t, bool> cases[] = {
      {Native, {"a", 'C', 6}, {"a", ValueKind::Integer}, 3, false},
      {Native, {"a", 'C', 6}, {"a", ValueKind::Text, 9}, 0xF5, true},
      {Native, {"a", 'C', 6}, {"a", ValueKind::Text, 6}, 2, false},
      {Dbase, {"a", 'C', 6}, {"a", ValueKind::Text, 9}, 3, false},
      {Dbase, {"a", 'F', 6}, {"a", ValueKind::SmallInt}, 0x30, true},
      {Dbase, {"a", 'N', 6, 1}, {"a", ValueKind::Decimal, 6, 2}, 3, false},
      {Dbase, {"a", 'M', 10}, {"a", ValueKind::Memo}, 3, false},
  };
  for (const auto& [kind, field, column, version, accepted] : cases) {
    err_Clear();
    EXPECT_EQ(open(kind, {column}, xbase({field}, {}, version)), accepted) << field.type << int{version};
    EXPECT_EQ(err_Holds(msg::DataFileMismatch), !accepted);
  }

  // A Native file may also hold a number as text: the Float column reads it from an N field.
  ASSERT_TRUE(open(Native, {{"a", ValueKind::Float}}, xbase({{"a", 'N', 5, 1}}, {"  12.5"})));
  EXPECT_EQ(row(1), "12.5|");
}

TEST_F(DataFiles, RewritingKeepsMemosUsesTheFilesOffsetsAndRevivesTheRow) {
  const std::vector<Field> fields = {{"N", 'C', 3}, {"M", 'M', 4}, {"F", 'C', 5}, {"L", 'L', 1}};
  // The columns leave out the memo field M, so F and L can only be found by the offsets in the
  // file, not by adding up column widths.
  ASSERT_TRUE(open(DataFileKind::Dbase, {{"n", ValueKind::Integer}, {"f", ValueKind::Float}, {"l", ValueKind::Logical}},
                   xbase(fields, {" 12 memo0.125y", "*  7MEMO    0?"})));
  EXPECT_EQ(row(1), "12|0.125|T|");

  const DataAccess reading(data, FileMode::Read);
  DataAccess writing(data, FileMode::ReadWrite);
  // The values of row 1, read just above, are still in the columns, so both writes store 0.125 and
  // T. Only n changes, and 123456 in three places becomes 999. Row 2 loses its deleted flag and
  // keeps its MEMO bytes, while the appended row gets blanks there.
  columns[0].value = Value::ofInteger(123456);
  EXPECT_TRUE(dat_WriteRecord(data, columns, 2) && dat_AppendRecord(data, columns) && writing.end());
  // The append made three records, so row 4 does not exist, and the write access has ended as
  // well.
  EXPECT_FALSE(dat_WriteRecord(data, columns, 4));
  EXPECT_TRUE(err_Holds(msg::RecordNotWritten));
  EXPECT_TRUE(dat_CloseFile(data));
  EXPECT_EQ(stored(), xbase(fields, {" 12 memo0.125y", " 999MEMO0.125T", " 999    0.125T"}));
}

TEST_F(DataFiles, HugeRecordsAreReadAndAShortFileIsRefused) {
  // A record here is 1 + 80 * 254 = 20321 bytes long.
  const std::string record(1 + 80 * 254, ' ');
  std::string content = xbase(std::vector<Field>(80, {"a", 'C', 254}), {record, record});
  // This local hides the fixture's `columns`; row() reads through the member, which open() fills.
  const std::vector<ColumnDef> columns(80, {"a", ValueKind::Text, 254});
  content.pop_back();  // the byte after the records
  ASSERT_TRUE(open(DataFileKind::Dbase, columns, content));
  EXPECT_EQ(data.recordCount, 2);
  EXPECT_EQ(row(2), std::string(80, '|'));

  // The last record now lacks one byte. The file must be refused and left at that length, not
  // repaired.
  content.pop_back();
  EXPECT_FALSE(open(DataFileKind::Dbase, columns, content));
  EXPECT_TRUE(err_Holds(msg::DataFileMismatch));
  EXPECT_EQ(folder.read("t"), content);
}

// Such a file has lost records, or cannot say where they lie. What follows the records is no part of the file.
TEST_F(DataFiles, AFileThatDoesNotHoldWhatItsHeaderSaysIsRefusedAndLeftAlone) {
  // The offsets used below: the count is at 4, the header length (65) at 8, the record length (4)
  // at 10, and the two records begin at 65 and 69. With the closing byte the file has 74 bytes, so
  // cut(5) ends right after the first record.
  const std::string sound = xbase({{"a", 'C', 3}}, {" ab1", " cd2"});
  const auto patched = [&](std::size_t at, std::uint8_t value) { return std::string(sound).replace(at, 1, 1, value); };
  const auto cut = [&](std::size_t less) { return sound.substr(0, sound.size() - less); };
  // The header 66 bytes long, with room after the fields.
  const std::string roomy = patched(8, 66).insert(65, 1, '\0');
  using enum DataFileKind;
  // The last item lists the kinds that accept the file; an empty list means that both refuse it.
  const std::tuple<const char*, std::string, std::vector<DataFileKind>> cases[] = {
      {"without the byte after the records", cut(1), {Native, Dbase}},
      {"with a record beyond the count", patched(4, 1), {Native, Dbase}},
      {"with room in the header", roomy, {Dbase}},
      {"cut in the last record", cut(2), {}},
      {"cut after the first record", cut(5), {}},
      {"cut in the header", cut(sound.size() - 40), {}},
      {"counting one record more", patched(4, 3), {}},
      {"counting four billion", std::string(sound).replace(4, 4, 4, '\xFF'), {}},
      {"with a header shorter than its fields", patched(8, 64), {}},
      {"with a header beyond the end", patched(8, 200).replace(4, 1, 1, '\0'), {}},
      {"with a record one byte longer", patched(10, 5), {}},
      {"with a record one byte shorter", patched(10, 3), {}},
      {"with a header one byte longer, and no room", patched(8, 66), {}},
      {"with a first record that begins with no flag", patched(65, 'X'), {}},
      {"with a last record that begins with no flag", patched(69, '\0'), {}},
  };
  for (const auto& [damage, content, accepted] : cases) {
    for (const DataFileKind kind : {Native, Dbase}) {
      err_Clear();
      const bool opens = open(kind, {{"a", ValueKind::Text, 3}}, content);
      EXPECT_EQ(opens, std::ranges::count(accepted, kind) > 0) << damage << static_cast<int>(kind);
      if (opens) {
        // Only the file whose count was lowered to 1 reports one record; the record beyond the
        // count is ignored.
        EXPECT_EQ(data.recordCount, content == patched(4, 1) ? 1 : 2) << damage;
        EXPECT_EQ(row(1), "ab1|") << damage;
      } else {
        EXPECT_TRUE(err_Holds(msg::DataFileMismatch)) << damage;
        EXPECT_EQ(folder.read("t"), content) << damage;
      }
    }
  }
}

TEST_F(DataFiles, ARefusedCreateTouchesNoFile) {
  // Sixteen texts of 251 are each within the width limit, but together they make a record of 1 +
  // 16 * 251 = 4017 bytes, which is refused. The last case fails on the number of columns alone.
  const std::pair<std::vector<ColumnDef>, Message> cases[] = {
      {{}, msg::DataFileNotCreated},
      {{{"a", ValueKind::Text, 255}}, msg::DataFileNotCreated},
      {{{"a", ValueKind::Pen}}, msg::DataFileNotCreated},
      {std::vector<ColumnDef>(16, {"a", ValueKind::Text, 251}), msg::DataFileNotCreated},
      {std::vector<ColumnDef>(251, {"a", ValueKind::Logical}), msg::TooManyColumns},
  };
  folder.write("t", "precious");
  for (const auto& [definitions, message] : cases) {
    err_Clear();
    use(DataFileKind::Native, definitions);
    EXPECT_FALSE(dat_CreateFile(data, columns));
    EXPECT_TRUE(err_Holds(message));
    EXPECT_EQ(folder.read("t"), "precious");
  }
}

TEST_F(DataFiles, AFullDiskFailsTheEndOfAccessAndLosesOnlyTheNewRows) {
  createSample(DataFileKind::Native);
  // Besides giving the text to compare with, this read loads row 1 into the columns, so every row
  // appended below is a copy of it.
  const std::optional<std::string> first = row(1);
  // Each round lets a later write fail, until a round gets through without a failure. Appends
  // succeed even in the failing rounds; the loss is reported by end(), which also puts the count
  // back to 2, so that the next round starts from the same file.
  for (int n = 1;; ++n) {
    const test::FailingWrite fullDisk(n);
    DataAccess access(data, FileMode::ReadWrite);
    for (int i = 0; i < 50; ++i) ASSERT_TRUE(dat_AppendRecord(data, columns));
    const bool ended = access.end();
    ASSERT_EQ(ended, !fullDisk.happened());
    if (!fullDisk.happened()) break;
    EXPECT_GT(err_GetCount(), 0);
    EXPECT_EQ(row(1), first);
    EXPECT_EQ(data.recordCount, 2);
  }
  // The one successful round adds 50 rows to the first two, which makes 52 the last row.
  EXPECT_EQ(row(52), first);
}

TEST_F(DataFiles, KindsWithoutAFileAndTheLimitOfNesting) {
  // Without a file, rows are merely counted.
  EXPECT_EQ(dat_AppendRecord(data, {}), 1);
  EXPECT_EQ(dat_AppendRecord(data, {}), 2);
  int levels = 0;
  while (dat_BeginAccess(data, FileMode::Read)) ++levels;
  EXPECT_EQ(levels, 254);
  EXPECT_TRUE(err_Holds(msg::DataAccessFailed));
  EXPECT_FALSE(open(DataFileKind::DelimitedText, {}, "a,b"));
}

TEST(SideColumn, RowsNeverWrittenAreEmpty) {
  auto side = dat_CreateSideColumn({"CCOL_1", ValueKind::Text, 254});
  ASSERT_TRUE(side);
  side->def().value.setText("third");
  ASSERT_TRUE(dat_SideWrite(*side, 3));
  // Row 2 lies before the only row written and row 4 after it; both read as empty and without
  // failure. Going 3, 2, 3 shows that a read replaces the value left by the one before.
  for (const RowId row : {3, 2, 3, 4}) {
    EXPECT_TRUE(dat_SideRead(*side, row));
    EXPECT_EQ(side->def().value.text(), row == 3 ? "third" : "");
  }

  // The path has to be taken first, since the reset destroys the column and removes its file with
  // it.
  const std::string path = file_GetPath(side->data.file);
  side.reset();
  EXPECT_FALSE(sys_FileStatus(path));
}

}  // namespace
}  // namespace zeph
