// A table of a few hundred rows made by a host, then damaged in its data file or its .ID file, one way at a time, and
// used as a host would: opened, drawn and searched. A damaged table is refused with a message, or opens with the
// message in a store; it never opens quietly with rows or objects missing. What loses nothing opens as the sound table
// does.
#include <gmock/gmock.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <stdexcept>

#include "support/host_map.h"
#include "support/temp_folder.h"

namespace zeph::test {
namespace {

namespace fs = std::filesystem;

constexpr int kRows = 300;
constexpr std::size_t kIdEntry = 4;

// Every seventh row is deleted, and so is the last: their .ID entries are zero.
bool isDeleted(int row) { return row % 7 == 0 || row == kRows; }

ZephPointD placeOf(int row) { return {-145.0 + (row % 30) * 10, -55.0 + (row / 30) * 11}; }

// What a host can find of a table.
struct Seen {
  std::vector<std::string> names;  // of every row
  RowIds withObjects;              // found by a search of all
  RowIds inRect;                   // found by a search of the whole world
  Pixels picture;
  bool flaggedAtOpen = false;  // the library's store held a message when the open had succeeded
  std::string errors;          // of both stores

  bool sameAs(const Seen& other) const {
    return names == other.names && withObjects == other.withObjects && inRect == other.inRect &&
           picture == other.picture;
  }
};

// Opens, draws, searches and closes; nothing when it cannot open the table, with the errors in `refusal`.
std::optional<Seen> use(const std::string& path, std::string& refusal) {
  char alias[ZEPH_ALIAS_SIZE] = "";
  if (!CVOpenTable(path.c_str(), alias, sizeof alias)) {
    refusal = takeErrors();
    return std::nullopt;
  }
  Seen seen;
  seen.flaggedAtOpen = CVHasErrors(nullptr);
  {
    const HostMap map;
    ZephLayer layer = nullptr;
    if (!CVAddLayer(map, alias, &layer, 0)) throw std::runtime_error("cannot add the layer: " + takeErrors(map));
    map.show({-180, -90, 180, 90});
    seen.picture = map.draw();
    seen.withObjects = takeIds(CVLayerSearchAll(map, layer));
    seen.inRect = takeIds(CVLayerSearchWithinRect(map, layer, -180, -90, 180, 90, ZEPH_SEARCH_INTERSECTS));
    ZephTableInfo info{};
    if (CVGetTableInfo(alias, ZEPH_TABLE_INFO_ROW_COUNT, &info)) {
      for (std::uint32_t row = 1; row <= info.rowCount; ++row) {
        seen.names.push_back(takeText(CVLayerGetObjectKeyValue(layer, static_cast<std::int32_t>(row), 0)));
      }
    }
    CVRemoveLayer(map, layer, nullptr, nullptr);
    seen.errors = map.takeErrors();
  }
  if (!CVCloseTable(alias)) throw std::runtime_error("cannot close the table: " + takeErrors());
  seen.errors += takeErrors();
  return seen;
}

void writeBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Where the header of a data file keeps its numbers, little-endian.
constexpr std::size_t kRecordCountAt = 4, kHeaderLengthAt = 8, kRecordLengthAt = 10, kFirstWidthAt = 48;

std::uint32_t numberAt(const std::string& bytes, std::size_t at, int size) {
  std::uint32_t number = 0;
  for (int i = size - 1; i >= 0; --i) number = number << 8 | static_cast<std::uint8_t>(bytes[at + i]);
  return number;
}

std::string withNumber(std::string bytes, std::size_t at, int size, std::uint32_t number) {
  for (int i = 0; i < size; ++i) bytes[at + i] = static_cast<char>(number >> (8 * i));
  return bytes;
}

enum class Outcome {
  Whole,       // nothing is lost: it opens as the sound table does, without a message
  Refused,     // the open fails with the message that names the file, and no file changes
  Reported,    // it opens, and the message that names the file is in a store
  RowReported  // it opens quietly with every object, and reading a damaged row leaves the message in a store
};

struct Damage {
  const char* what;
  const char* file;  // the extension of the file that is changed
  std::function<std::string(const std::string&)> change;
  Outcome outcome;
};

// The table through the exports, as a host makes it. Returns the path of its definition.
std::string makeTowns(const TempFolder& folder) {
  const HostMap scratch;
  ZephLayer layer = nullptr;
  if (!CVCreateTable((folder / "towns").c_str(), 24, nullptr, nullptr) || !CVAddLayer(scratch, "towns", &layer, 0)) {
    throw std::runtime_error(takeErrors());
  }
  for (int row = 1; row <= kRows; ++row) scratch.add(layer, scratch.point(placeOf(row)), "Town " + std::to_string(row));
  for (int row = 1; row <= kRows; ++row) {
    Feature deleted;
    deleted.row = row;
    if (isDeleted(row) && !CVLayerDeleteObject(scratch, layer, &deleted)) throw std::runtime_error(takeErrors());
  }
  CVRemoveLayer(scratch, layer, nullptr, nullptr);
  if (!CVCloseTable("towns")) throw std::runtime_error(takeErrors());
  return folder / "towns.TAB";
}

TEST(DamagedTable, IsRefusedOrReportedAndNeverOpensQuietly) {
  const TempFolder pristine;
  std::string refusal;
  const std::optional<Seen> sound = use(makeTowns(pristine), refusal);
  ASSERT_TRUE(sound) << refusal;
  ASSERT_EQ(sound->names.size(), std::size_t{kRows});
  EXPECT_EQ(sound->names[kRows - 2], "Town 299");
  EXPECT_EQ(sound->withObjects.size(), std::size_t{kRows - kRows / 7 - 1});
  EXPECT_EQ(sound->inRect, sound->withObjects);
  EXPECT_LT(std::ranges::count(sound->picture, sound->picture.front()), std::ssize(sound->picture));
  EXPECT_FALSE(sound->flaggedAtOpen);
  EXPECT_EQ(sound->errors, "");

  const std::string data = readFile(pristine / "towns.DAT");
  const std::size_t headerLength = numberAt(data, kHeaderLengthAt, 2);
  const std::size_t recordLength = numberAt(data, kRecordLengthAt, 2);
  const auto recordsEnd = [&](std::size_t records) { return headerLength + records * recordLength; };
  ASSERT_EQ(data.size(), recordsEnd(kRows) + 1);
  const auto cut = [](std::size_t length) { return [=](const std::string& bytes) { return bytes.substr(0, length); }; };
  const auto set = [](std::size_t at, int size, std::uint32_t number) {
    return [=](const std::string& bytes) { return withNumber(bytes, at, size, number); };
  };
  const auto add = [](std::size_t at, int size, int more) {
    return [=](const std::string& bytes) { return withNumber(bytes, at, size, numberAt(bytes, at, size) + more); };
  };
  const auto flag = [&](int row, char byte) {
    return [=](std::string bytes) { return bytes.replace(recordsEnd(row - 1), 1, 1, byte); };
  };
  // An older copy of the file, which holds only the first rows.
  const auto older = [&](int rows) {
    return [=](const std::string& bytes) {
      return withNumber(bytes.substr(0, recordsEnd(rows)) + '\x1A', kRecordCountAt, 4, rows);
    };
  };
  // An append whose count was never written leaves its record after the counted ones.
  const auto appended = [&](const std::string& bytes) {
    return bytes.substr(0, recordsEnd(kRows)) + bytes.substr(recordsEnd(kRows - 2), recordLength) + '\x1A';
  };

  using enum Outcome;
  const Damage damages[] = {
      {"nothing", "DAT", [](const std::string& bytes) { return bytes; }, Whole},
      {"the byte after the records cut off", "DAT", cut(recordsEnd(kRows)), Whole},
      {"another date of the last change", "DAT", [](std::string bytes) { return bytes.replace(1, 3, "\x50\x01\x02"); },
       Whole},
      {"cut in the last record", "DAT", cut(recordsEnd(kRows) - 1), Refused},
      {"cut after the first record", "DAT", cut(recordsEnd(1)), Refused},
      {"cut in half", "DAT", cut(data.size() / 2), Refused},
      {"cut before the records", "DAT", cut(headerLength), Refused},
      {"cut in the fields", "DAT", cut(40), Refused},
      {"emptied", "DAT", cut(0), Refused},
      {"an unknown version", "DAT", set(0, 1, 0), Refused},
      {"one record more counted", "DAT", add(kRecordCountAt, 4, 1), Refused},
      {"four billion records counted", "DAT", set(kRecordCountAt, 4, UINT32_MAX), Refused},
      {"a header one byte longer", "DAT", add(kHeaderLengthAt, 2, 1), Refused},
      {"a header one byte shorter", "DAT", add(kHeaderLengthAt, 2, -1), Refused},
      {"a header as long as the file", "DAT", set(kHeaderLengthAt, 2, data.size()), Refused},
      {"a record one byte longer", "DAT", add(kRecordLengthAt, 2, 1), Refused},
      {"a record one byte shorter", "DAT", add(kRecordLengthAt, 2, -1), Refused},
      {"a field one byte wider", "DAT", add(kFirstWidthAt, 1, 1), Refused},
      {"two records fewer counted", "DAT", add(kRecordCountAt, 4, -2), Refused},
      {"no records counted", "DAT", set(kRecordCountAt, 4, 0), Refused},
      {"an older copy of 250 rows", "DAT", older(250), Refused},
      {"the record of a failed append after the counted ones", "DAT", appended, Whole},
      {"the flag of the first record made X", "DAT", flag(1, 'X'), Refused},
      {"the flag of the last record, which is deleted, made 0", "DAT", flag(kRows, '\0'), Refused},
      {"the flag of a deleted record made 0", "DAT", flag(7, '\0'), RowReported},
      {"the flag of a deleted record made X", "DAT", flag(14, 'X'), RowReported},
      {"the flag of a record made X", "DAT", flag(8, 'X'), RowReported},
      {"emptied", "ID", cut(0), Reported},
      {"cut in half", "ID", cut(kRows / 2 * kIdEntry), Reported},
      {"cut in the entry of the last row, which is deleted", "ID", cut(kRows * kIdEntry - 1), Whole},
      {"without the entry of the last row", "ID", cut((kRows - 1) * kIdEntry), Whole},
      {"cut in the entry of the last row but one", "ID", cut((kRows - 1) * kIdEntry - 1), Reported},
      {"an empty entry for the row of a failed append", "ID",
       [](const std::string& bytes) { return bytes + std::string(kIdEntry, '\0'); }, Whole},
  };
  for (const Damage& damage : damages) {
    SCOPED_TRACE(std::string(damage.file) + " " + damage.what);
    const TempFolder folder;
    fs::copy(pristine.path(), folder.path(), fs::copy_options::recursive);
    const std::string damaged = folder / (std::string("towns.") + damage.file);
    writeBytes(damaged, damage.change(readFile(damaged)));
    const auto before = folder.snapshot();

    refusal.clear();
    const std::optional<Seen> seen = use(folder / "towns.TAB", refusal);
    const std::string named = std::string("towns.") + damage.file + " is damaged";
    switch (damage.outcome) {
      case Whole:
        ASSERT_TRUE(seen) << refusal;
        EXPECT_TRUE(seen->sameAs(*sound));
        EXPECT_FALSE(seen->flaggedAtOpen);
        EXPECT_EQ(seen->errors, "");
        break;
      case Refused:
        EXPECT_FALSE(seen);
        EXPECT_THAT(refusal, testing::HasSubstr(named));
        EXPECT_EQ(folder.snapshot(), before);
        break;
      case Reported:
        ASSERT_TRUE(seen) << refusal;
        EXPECT_TRUE(seen->flaggedAtOpen);
        EXPECT_THAT(seen->errors, testing::HasSubstr(named));
        EXPECT_EQ(seen->names, sound->names);
        break;
      case RowReported:
        ASSERT_TRUE(seen) << refusal;
        EXPECT_FALSE(seen->flaggedAtOpen);
        EXPECT_THAT(seen->errors, testing::HasSubstr(named));
        EXPECT_EQ(seen->names.size(), sound->names.size());
        EXPECT_EQ(seen->withObjects, sound->withObjects);
        break;
    }
  }
}

// The same rows kept in a dBASE file, to which another program may add rows without objects. Only entries that were
// lost are reported.
TEST(DamagedTable, OfADbaseFileIsReportedOnlyWhenObjectsCannotBeFound) {
  const TempFolder folder;
  const std::string definition = makeTowns(folder);
  std::string text = readFile(definition);
  ASSERT_NE(text.find("Type NATIVE"), std::string::npos);
  writeBytes(definition, text.replace(text.find("Type NATIVE"), 11, "Type DBF"));
  fs::rename(folder / "towns.DAT", folder / "towns.DBF");
  std::string refusal;
  const std::optional<Seen> sound = use(definition, refusal);
  ASSERT_TRUE(sound) << refusal;
  EXPECT_FALSE(sound->flaggedAtOpen);

  const std::string rows = readFile(folder / "towns.DBF");
  const std::size_t recordLength = numberAt(rows, kRecordLengthAt, 2);
  std::string added = withNumber(rows, kRecordCountAt, 4, kRows + 1);
  added.insert(added.size() - 1, " Town 301" + std::string(recordLength - 9, ' '));
  writeBytes(folder / "towns.DBF", added);
  const std::optional<Seen> longer = use(definition, refusal);
  ASSERT_TRUE(longer) << refusal;
  EXPECT_FALSE(longer->flaggedAtOpen);
  EXPECT_EQ(longer->errors, "");
  EXPECT_EQ(longer->names.back(), "Town 301");
  EXPECT_EQ(longer->withObjects, sound->withObjects);

  // Room after the fields, as other writers leave, moves the records; a header length one byte too long does not.
  const std::size_t headerLength = numberAt(rows, kHeaderLengthAt, 2);
  std::string roomy = withNumber(rows, kHeaderLengthAt, 2, headerLength + 32);
  writeBytes(folder / "towns.DBF", roomy.insert(headerLength, 32, '\0'));
  const std::optional<Seen> withRoom = use(definition, refusal);
  ASSERT_TRUE(withRoom) << refusal;
  EXPECT_TRUE(withRoom->sameAs(*sound));
  EXPECT_EQ(withRoom->errors, "");
  writeBytes(folder / "towns.DBF", withNumber(rows, kHeaderLengthAt, 2, headerLength + 1));
  EXPECT_FALSE(use(definition, refusal));
  EXPECT_THAT(refusal, testing::HasSubstr("towns.DBF is damaged"));

  // Only numbers have decimals: what another field's byte holds is not shown.
  constexpr std::size_t kFirstDecimalsAt = kFirstWidthAt + 1;
  writeBytes(folder / "towns.DBF", withNumber(added, kFirstDecimalsAt, 1, 255));
  char alias[ZEPH_ALIAS_SIZE] = "";
  ASSERT_TRUE(CVOpenTable(definition.c_str(), alias, sizeof alias)) << takeErrors();
  ZephTableInfo info{};
  ASSERT_TRUE(CVGetTableInfo(alias, ZEPH_TABLE_INFO_COLUMNS, &info)) << takeErrors();
  ASSERT_GE(info.listCount, 1);
  EXPECT_EQ(info.list[0].type, ZEPH_COLUMN_TEXT);
  EXPECT_EQ(info.list[0].decimals, 0);
  CVFreeTableInfo(&info);
  EXPECT_TRUE(CVCloseTable(alias));
  writeBytes(folder / "towns.DBF", added);

  writeBytes(folder / "towns.ID", "");
  const std::optional<Seen> lost = use(definition, refusal);
  ASSERT_TRUE(lost) << refusal;
  EXPECT_TRUE(lost->flaggedAtOpen);
  EXPECT_THAT(lost->errors, testing::HasSubstr("towns.ID is damaged"));
}

// A file larger than the library reads is not damaged, and is not called so. The file is sparse.
TEST(DamagedTable, ADataFileTooLargeToReadIsRefusedAsSuch) {
  const TempFolder folder;
  const std::string definition = makeTowns(folder);
  const std::string sound = readFile(folder / "towns.DAT");
  for (const std::uintmax_t size : {std::uintmax_t{1} << 31, (std::uintmax_t{1} << 32) + sound.size()}) {
    SCOPED_TRACE(size);
    fs::resize_file(folder / "towns.DAT", size);
    std::string refusal;
    EXPECT_FALSE(use(definition, refusal));
    EXPECT_THAT(refusal, testing::HasSubstr("towns.DAT is too large"));
    EXPECT_THAT(refusal, testing::Not(testing::HasSubstr("damaged")));
    EXPECT_EQ(fs::file_size(folder / "towns.DAT"), size);
  }
  fs::resize_file(folder / "towns.DAT", sound.size());
  std::string refusal;
  EXPECT_TRUE(use(definition, refusal)) << refusal;
}

// A definition that cannot be used is refused with a message that names it, and the line where there is one; the data
// file is not blamed.
TEST(DamagedTable, ADamagedDefinitionIsRefusedWithItsNameAndLine) {
  const TempFolder pristine;
  const std::string sound = readFile(makeTowns(pristine));
  const auto lineOf = [&](const std::string& start) {
    const std::size_t at = sound.find(start);
    if (at == std::string::npos) throw std::runtime_error("no line " + start + " in " + sound);
    return at;
  };
  const std::size_t fieldLines = std::ranges::count(sound.substr(lineOf("  Fields")), '\n') - 1;
  std::string oneFieldMore = sound;
  oneFieldMore.replace(lineOf("  Fields"), 10, "  Fields " + std::to_string(fieldLines + 1));
  const auto lines = [](const std::string& text) { return std::to_string(std::ranges::count(text, '\n')); };
  // A field short, so that the block after them is taken for the last.
  const std::string withMetadata = oneFieldMore + "begin_metadata\n\"\\k\" = \"v\"\nend_metadata\n";

  const std::pair<std::string, std::string> cases[] = {
      {sound.substr(0, lineOf("!charset")), "The definition file towns.TAB ends before it defines a table."},
      {sound.substr(0, lineOf("Definition Table")), "The definition file towns.TAB ends before it defines a table."},
      {sound.substr(0, lineOf("  Fields")), "The definition file towns.TAB does not list the fields of its table."},
      {oneFieldMore, "The definition file towns.TAB cannot be read at line " + lines(oneFieldMore) + "."},
      {withMetadata, "The definition file towns.TAB cannot be read at line " + lines(oneFieldMore + "\n\n") + "."},
      {sound.substr(0, lineOf("!version")), "The file towns.TAB is not the definition of a table."},
      {std::string(sound).replace(lineOf("  Type"), 6, "  Type 7"),
       "The definition file towns.TAB cannot be read at line " + lines(sound.substr(0, lineOf("  Type")) + "\n") + "."},
  };
  for (const auto& [text, message] : cases) {
    SCOPED_TRACE(text);
    const TempFolder folder;
    fs::copy(pristine.path(), folder.path(), fs::copy_options::recursive);
    writeBytes(folder / "towns.TAB", text);
    std::string refusal;
    EXPECT_FALSE(use(folder / "towns.TAB", refusal));
    EXPECT_THAT(refusal, testing::HasSubstr(message));
    EXPECT_THAT(refusal, testing::Not(testing::HasSubstr("towns.DAT")));
  }
}

// A dBASE file of memo fields alone holds no field that a definition lists, so a definition of it without fields, as
// one for a table without columns is written, or with no fields counted, is sound.
TEST(DamagedTable, ADefinitionWithoutFieldsOfADbaseFileOfMemosAloneOpens) {
  const TempFolder folder;
  std::string header(32, '\0');
  header[0] = '\x83';
  std::string memo(32, '\0');
  memo.replace(0, 4, "NOTE");
  memo[11] = 'M';
  memo[16] = 10;
  std::string rows = header + memo + "\r";
  rows = withNumber(withNumber(withNumber(rows, kHeaderLengthAt, 2, rows.size()), kRecordLengthAt, 2, 11),
                    kRecordCountAt, 4, 1);
  writeBytes(folder / "notes.DBF", rows + " 0000000001\x1A");
  const std::string definition =
      "!table\n!version 300\n!charset WindowsLatin1\n\nDefinition Table\n  Type DBF charset \"WindowsLatin1\"\n";
  for (const std::string fields : {"", "  Fields 0\n"}) {
    SCOPED_TRACE(fields);
    writeBytes(folder / "notes.TAB", definition + fields);
    char alias[ZEPH_ALIAS_SIZE] = "";
    ASSERT_TRUE(CVOpenTable((folder / "notes.TAB").c_str(), alias, sizeof alias)) << takeErrors();
    EXPECT_FALSE(CVHasErrors(nullptr));
    ZephTableInfo info{};
    ASSERT_TRUE(CVGetTableInfo(alias, ZEPH_TABLE_INFO_ROW_COUNT, &info)) << takeErrors();
    EXPECT_EQ(info.rowCount, 1U);
    EXPECT_TRUE(CVCloseTable(alias));
  }
}

}  // namespace
}  // namespace zeph::test
