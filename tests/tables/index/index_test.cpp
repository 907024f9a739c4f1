/*
 * Checks index files at three levels: the bytes of a single key, the exact layout of a small file,
 * and the behaviour of whole trees. Keys are built from values with keyOf, and index operations
 * run while an IndexUse holds the file open; closing it writes the changes, so its result has to
 * be checked. Larger trees are compared with a std::multimap that receives the same insertions and
 * deletions. Other tests patch the stored bytes to see that damage is reported, or make a write
 * fail.
 */
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "frame/errors.h"
#include "messages/data_files.h"
#include "support/file_faults.h"
#include "support/temp_folder.h"
#include "tables/index/index_file.h"

namespace zeph {
namespace {

// Asking for the value of the optional makes a kind that cannot be indexed fail at once. The
// length matters for text and raw keys, the decimals for rounding decimal ones.
KeyValue keyOf(const Value& value, RowId row = 0, std::size_t length = 0, int decimals = kGeneralDecimals) {
  KeyValue key = key_Init(value.kind(), length).value();
  EXPECT_TRUE(key_SetFromColumn(key, value, decimals));
  key.row = row;
  return key;
}

KeyValue keyOf(int number, RowId row = 0) { return keyOf(Value::ofInteger(number), row); }

TEST(KeyValue, BytesAreExactAndDecodeAgain) {
  // The bytes are chosen so that comparing them from left to right gives the order of the values.
  // Integers are stored high byte first with the sign bit flipped: -2 is FFFFFFFE and becomes
  // 7FFFFFFE, below any positive number. Floating values get the same flip when positive, but have
  // every bit inverted when negative, so that larger magnitudes sort lower.
  const std::pair<Value, Bytes> cases[] = {
      {Value::ofInteger(-2), {0x7F, 0xFF, 0xFF, 0xFE}},
      {Value::ofSmallInt(258), {0x81, 0x02}},
      {Value::ofLogical(true), {0x80, 0x01}},
      {Value::ofDate({1998, 7, 15}), {0x07, 0xCE, 7, 15}},
      {Value::ofFloat(1.5), {0xBF, 0xF8, 0, 0, 0, 0, 0, 0}},
      {Value::ofDecimal(-2.5), {0x3F, 0xFB, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
      {Value::ofText("AB"), {'A', 'B', 0}},
      {Value::ofText({"a\0b", 3}, ValueKind::RawBlock), {'a', 0, 'b'}},
  };
  for (const auto& [value, bytes] : cases) {
    KeyValue key = keyOf(value, 0, 3);
    EXPECT_EQ(key.bytes, bytes);
    // Clears the value first, so that decoding has to rebuild it from the bytes alone.
    key.value = Value(value.kind());
    key_Decode(key);
    EXPECT_EQ(val_ToText(key.value), val_ToText(value));
    EXPECT_EQ(key.value.text(), value.text());
  }

  // Case and trailing spaces do not distinguish text keys. With two decimals, 1.004 and 0.996 both
  // round to 1.00 and share a key.
  EXPECT_EQ(keyOf(Value::ofText("smith  "), 0, 8).bytes, keyOf(Value::ofText("SMITH"), 0, 8).bytes);
  EXPECT_EQ(keyOf(Value::ofDecimal(1.004), 0, 0, 2).bytes, keyOf(Value::ofDecimal(0.996), 0, 0, 2).bytes);
  EXPECT_FALSE(key_Init(ValueKind::Pen, 0));
  EXPECT_TRUE(err_Holds(msg::KindNotIndexable));
}

class Index : public testing::Test {
 protected:
  // The old object is destroyed before the file is opened again, so nothing it held in memory can
  // be carried over.
  void reopen() {
    index.reset();
    index = idx_OpenByPath(folder / "T.IND");
  }

  // An index of the numbers 1 to `count`, each its own row.
  IndexEntry fill(int count, bool unique = false) {
    IndexUse use = idx_Use(*index, FileMode::ReadWrite);
    IndexEntry entry = idx_DefineIndex(*index, ValueKind::Integer, 0, unique).value();
    for (int n = 1; n <= count; ++n) EXPECT_TRUE(idx_InsertKey(*index, entry, keyOf(n, n)));
    EXPECT_TRUE(use.close());
    return entry;
  }

  std::string stored() const { return folder.read("T.IND"); }

  // Overwrites as many bytes as the type of the number has, so the width passed in decides how
  // much of the file changes. The open index is not told about it.
  template <class Number>
  void patch(std::size_t position, Number number) {
    std::string bytes = stored();
    std::memcpy(&bytes[position], &number, sizeof number);
    folder.write("T.IND", bytes);
  }

  // Declared before the index, so it is created first and destroyed after the index has been
  // released.
  test::TempFolder folder;
  std::unique_ptr<IndexFile> index = idx_CreateFile(file_Register(folder / "T", FileType::Index));
};

TEST_F(Index, TheFirstSplitIsByteExact) {
  EXPECT_EQ(stored().size(), 512U);
  // One leaf still holds 61 integers; the 62nd splits it into two leaves of 31 under a new root.
  fill(62);

  Bytes expected;
  ByteWriter out = ByteWriter::appendingTo(expected);
  out.u32(24242424);
  for (const int word : {100, 512, 0, 0, 1, 65496, 10, 24861}) out.u16(static_cast<std::uint16_t>(word));
  out.seek(48);
  // The slot of the first index: its root at 1536, stored as 0, 6, 0, 0, and at offset 54 the
  // depth, now 2.
  out.bytes(Bytes{0, 6, 0, 0, 61, 0, 2, 4});
  for (std::uint32_t leaf = 1; leaf <= 2; ++leaf) {
    out.seek(512 * leaf);
    // A leaf starts with its entry count and the positions of the leaves before and after it,
    // where 0 means none. Leaf 1 holds the keys 1 to 31 and leaf 2 holds 32 to 62, each key high
    // byte first and followed by its row low byte first.
    for (const std::uint32_t word : {31U, leaf == 1 ? 0U : 512U, leaf == 1 ? 1024U : 0U}) out.u32(word);
    for (std::uint32_t n = 31 * leaf - 30; n <= 31 * leaf; ++n) {
      out.writeBigEndian(0x8000'0000 + n);
      out.u32(n);
    }
  }
  out.seek(1536);
  // The root has two entries. The first has a key of zero and leads to 512; the second is
  // 0x80000020, the key of 32, which reads as 0x20000080 when taken as a little-endian word, and
  // leads to 1024.
  for (const std::uint32_t word : {2U, 0U, 0U, 0U, 512U, 0x2000'0080U, 1024U}) out.u32(word);
  out.seek(2048);

  const std::string bytes = stored();
  EXPECT_EQ(Bytes(bytes.begin(), bytes.end()), expected);
}

class IndexAgainstModel : public Index, public testing::WithParamInterface<std::size_t> {
 protected:
  // Adding 1000 gives every number used here four digits, so that text order agrees with the
  // model's numeric order. Without it "9" would sort after "10".
  KeyValue key(int number, RowId row = 0) const {
    return keyOf(Value::ofText(std::to_string(1000 + number)), row, GetParam());
  }

  // Walks forward past the last entry and then back past the first. After the end is reached, one
  // step back must give the last entry again, not the one before it. Rows identify entries, since
  // equal keys are common; the model keeps equal keys in order of insertion, and so of rising row.
  void expectSameWalks(IndexEntry& entry) {
    for (const auto& [number, row] : model) {
      ASSERT_TRUE(row == model.begin()->second ? idx_FirstKey(*index, entry) : idx_NextKey(*index, entry));
      ASSERT_EQ(entry.key.row, row);
      ASSERT_EQ(entry.key.value.text(), key(number).value.text());
    }
    EXPECT_FALSE(idx_NextKey(*index, entry));
    for (auto at = model.rbegin(); at != model.rend(); ++at) {
      ASSERT_TRUE(idx_PrevKey(*index, entry));
      ASSERT_EQ(entry.key.row, at->second);
    }
    EXPECT_FALSE(idx_PrevKey(*index, entry));
  }

  void expectSameSearch(IndexEntry& entry, int number) {
    const auto [first, beyond] = model.equal_range(number);
    // Row numbers start at 1, so 0 can stand for no entry.
    const auto rowOf = [&](auto at) { return at == model.end() ? 0 : at->second; };
    const RowId smaller = first == model.begin() ? 0 : std::prev(first)->second;
    // Steps on a copy, so that each check starts from the position that the search left in entry.
    const auto rowAfter = [&](auto step) {
      IndexEntry copy = entry;
      return step(*index, copy) ? copy.key.row : 0;
    };

    KeyValue wanted = key(number);
    ASSERT_EQ(idx_FindKey(*index, entry, wanted), first != beyond);
    if (first != beyond) {
      ASSERT_EQ(wanted.row, first->second);
    }
    // Holds for a missing key too: the search then still leaves a position between its neighbours.
    ASSERT_EQ(rowAfter(idx_NextDistinctKey), rowOf(beyond));
    ASSERT_EQ(rowAfter(idx_PrevDistinctKey), smaller);

    // After the entries with the key, and a step to either side.
    wanted = key(number);
    ASSERT_EQ(idx_FindAfterKey(*index, entry, wanted), beyond != model.end());
    ASSERT_EQ(wanted.row, rowOf(beyond));
    ASSERT_EQ(rowAfter(idx_NextKey), beyond == model.end() ? 0 : rowOf(std::next(beyond)));
    ASSERT_EQ(rowAfter(idx_PrevKey), beyond == model.begin() ? 0 : std::prev(beyond)->second);
  }

  std::multimap<int, RowId> model;
};

TEST_P(IndexAgainstModel, GrowsAndShrinks) {
  IndexEntry entry = idx_DefineIndex(*index, ValueKind::Text, GetParam(), false).value();
  std::mt19937 random(7);
  // About one number in five is 50, which builds a long run of equal keys that has to spread over
  // several nodes.
  const auto anyNumber = [&] { return static_cast<int>(random() % 5 == 0 ? 50 : random() % 900); };
  RowId lastRow = 0;

  // Of 2000 steps a round, the first two add about 1600 and 1200 entries net, the third is
  // balanced, the fourth removes about 1200, and the rest empty the tree.
  for (const unsigned insertsInTen : {9, 8, 5, 2, 0, 0}) {
    reopen();
    IndexUse use = idx_Use(*index, FileMode::ReadWrite);
    for (int step = 0; step < 2000; ++step) {
      if (random() % 10 < insertsInTen) {
        const int number = anyNumber();
        ASSERT_TRUE(idx_InsertKey(*index, entry, key(number, ++lastRow)));
        model.emplace(number, lastRow);
      } else if (!model.empty()) {
        const auto victim = std::next(model.begin(), random() % model.size());
        // Equal keys are told apart by row, so deleting with a row that was never used must fail
        // and leave the others in place.
        ASSERT_FALSE(idx_DeleteKey(*index, entry, key(victim->first, lastRow + 1)));
        ASSERT_TRUE(idx_DeleteKey(*index, entry, key(victim->first, victim->second)));
        model.erase(victim);
      }
      if (step % 10 == 0) {
        ASSERT_NO_FATAL_FAILURE(expectSameSearch(entry, anyNumber()));
      }
    }
    ASSERT_NO_FATAL_FAILURE(expectSameWalks(entry));
    ASSERT_TRUE(use.close());
  }
  EXPECT_TRUE(model.empty());
  EXPECT_EQ(stored()[54], 1) << "the depth";
  EXPECT_EQ(err_GetCount(), 0);
}

// Four is exactly the length of the digits; at the other lengths the keys are padded.
INSTANTIATE_TEST_SUITE_P(KeyLengths, IndexAgainstModel, testing::Values(4, 60, 254));

TEST_F(Index, UniqueKeysAndKeysOfAnotherKindOrLength) {
  IndexEntry numbers = fill(100, true);
  IndexEntry texts = idx_DefineIndex(*index, ValueKind::Text, 2, false).value();
  const IndexUse use = idx_Use(*index, FileMode::ReadWrite);
  EXPECT_FALSE(idx_InsertKey(*index, numbers, keyOf(32, 101)));

  // Keys are converted to the kind and length of the index: this text of length 8 goes into an
  // index of length 2 and also finds the integer 32. A longer text is not cut to match, so "321"
  // does not find "32".
  KeyValue asText = keyOf(Value::ofText("32"), 1, 8);
  EXPECT_TRUE(idx_InsertKey(*index, texts, asText));
  EXPECT_TRUE(idx_FindKey(*index, numbers, asText));
  EXPECT_EQ(asText.row, 32);
  KeyValue longer = keyOf(Value::ofText("321"), 0, 8);
  EXPECT_FALSE(idx_FindKey(*index, texts, longer));

  // Only a change to its own index ends a walk.
  EXPECT_TRUE(idx_DeleteKey(*index, texts, keyOf(32, 1)));
  EXPECT_TRUE(idx_NextKey(*index, numbers));
  EXPECT_TRUE(idx_DeleteKey(*index, numbers, keyOf(33, 33)));
  EXPECT_FALSE(idx_NextKey(*index, numbers));
  EXPECT_EQ(err_GetCount(), 0);
}

TEST_F(Index, DroppingFreesEveryNodeAndTheSlot) {
  const IndexEntry first = fill(3000);
  const IndexEntry second = fill(10);
  const std::size_t size = stored().size();
  ASSERT_TRUE(idx_DropIndex(*index, first));
  EXPECT_FALSE(idx_AddKeyIndex(*index, 1, ValueKind::Integer, 0, false));
  // The freed slot is used again, and the unchanged file size shows that the nodes are as well.
  // That is also why first can name the new index when it is dropped below.
  EXPECT_EQ(fill(3000).number, 1);
  EXPECT_EQ(stored().size(), size);

  EXPECT_TRUE(idx_DropIndex(*index, first) && idx_DropIndex(*index, second));
  EXPECT_EQ(stored().size(), 512U);
}

TEST_F(Index, TwentyEightAreMadeAndTwentyNineRead) {
  for (int n = 0; n < 28; ++n) fill(0);
  EXPECT_FALSE(idx_DefineIndex(*index, ValueKind::Integer, 0, false));

  patch(12, std::int16_t{29});
  // Slots take 16 bytes from offset 48, so the 29th begins at 496 and ends with the header at 512.
  // The low half of the value puts its root at 512.
  patch(48 + 16 * 28, std::uint64_t{0x0401'003D'0000'0200});
  patch(4, std::uint16_t{200});
  const std::optional<IndexEntry> last = idx_AddKeyIndex(*index, 29, ValueKind::Integer, 0, false);
  ASSERT_TRUE(last);
  EXPECT_FALSE(idx_DropIndex(*index, *last)) << "version 200";
}

TEST_F(Index, SortOrders) {
  const std::pair<std::array<std::uint16_t, 3>, bool> cases[] = {
      {{0, 0, 0}, true},         {{1234, 11, 24861}, true}, {{1234, 10, 24861}, false},
      {{1234, 11, 4321}, false}, {{1234, 0, 0}, false},     {{65496, 0, 0}, true},
  };
  for (const auto& [signatures, accepted] : cases) {
    patch(14, signatures);
    reopen();
    // A file with signatures that are not accepted gives a null index, but no error is recorded.
    EXPECT_EQ(index != nullptr, accepted) << testing::PrintToString(signatures);
  }
  EXPECT_EQ(err_GetCount(), 0);
}

TEST_F(Index, DamageIsReportedAndAFileChangedOnDiskReadAgain) {
  IndexEntry entry = fill(62);
  const std::string sound = stored();
  const auto walk = [&] {
    err_Clear();
    int count = 0;
    const IndexUse use = idx_Use(*index, FileMode::Read);
    // Testing use keeps the walk from starting when the file could not be opened.
    for (idx_Rewind(entry); use && idx_NextKey(*index, entry);) ++count;
    return count;
  };

  // The magic, the slot count, the root, a leaf's count, a cycle of leaves, an empty root and a child in the header.
  const std::pair<std::size_t, std::uint32_t> damages[] = {{0, 1},      {12, 30},  {48, 4096}, {512, 62},
                                                           {1032, 512}, {1536, 0}, {1552, 8}};
  for (const auto& [position, number] : damages) {
    patch(position, number);
    walk();
    EXPECT_TRUE(err_Holds(msg::IndexFileDamaged)) << position;
    folder.write("T.IND", sound);
    // The same index object is used throughout, so it has to notice that the file was replaced and
    // drop what it had read before.
    EXPECT_EQ(walk(), 62);
  }
}

TEST_F(Index, ACircleOfFreeNodesIsReported) {
  const IndexEntry dropped = fill(3000);
  IndexEntry kept = fill(10);
  ASSERT_TRUE(idx_DropIndex(*index, dropped));

  // The free chain begins with the dropped root, then its first child, which is made to lead back to the root.
  const auto wordAt = [&](std::size_t position) {
    std::uint32_t word = 0;
    std::memcpy(&word, &stored()[position], sizeof word);
    return word;
  };
  // The header holds the start of the free chain at offset 8, and each free node holds its link at
  // the same offset within itself.
  const std::uint32_t root = wordAt(8);
  patch(wordAt(root + 8) + 8, root);

  const IndexUse use = idx_Use(*index, FileMode::ReadWrite);
  bool inserted = true;
  // The first splits need free nodes and so run into the circle; the limit of 200 merely ends the
  // loop if nothing is reported.
  for (int n = 11; n <= 200 && inserted; ++n) inserted = idx_InsertKey(*index, kept, keyOf(n, n));
  EXPECT_FALSE(inserted);
  EXPECT_TRUE(err_Holds(msg::IndexFileDamaged));
}

TEST_F(Index, AFullDiskIsReportedAndLeavesTheOldTree) {
  IndexEntry entry = fill(61);
  const std::string before = stored();
  IndexUse use = idx_Use(*index, FileMode::ReadWrite);
  // The insertion splits the full leaf in memory and succeeds; the failure appears when close
  // writes the nodes. The file must then still hold the tree of 61 keys.
  ASSERT_TRUE(idx_InsertKey(*index, entry, keyOf(62, 62)));
  const test::FailingWrite fullDisk(1);
  EXPECT_FALSE(use.close());
  EXPECT_EQ(stored(), before);

  use = idx_Use(*index, FileMode::Read);
  ASSERT_TRUE(idx_LastKey(*index, entry));
  EXPECT_EQ(entry.key.row, 61);
}

}  // namespace
}  // namespace zeph
