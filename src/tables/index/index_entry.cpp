// The entries of an index as typed keys.

#include <algorithm>
#include <array>

#include "tables/index/btree.h"
#include "tables/index/index_file.h"

namespace zeph {
namespace {

using Direction = BTree::Direction;

// A key's bytes, cut or padded to the length that a tree stores.
class StoredKey {
 public:
  // Copies at most the tree's key length and leaves the rest of the zeroed array as padding. With
  // a tree key length of 128, a key of 200 bytes keeps its first 128 and one of 20 gets 108 zeros.
  // BTree::open refuses a length above the array's size.
  StoredKey(const KeyValue& key, const BTree& tree) : length_(tree.keyLength()) {
    std::copy_n(key.bytes.begin(), std::min(length_, key.bytes.size()), bytes_.begin());
  }

  ByteSpan bytes() const { return ByteSpan(bytes_).first(length_); }
  // Compares stored bytes only, so longer keys that agree up to the tree's key length count as
  // equal.
  bool isAt(const BTree& tree, const IndexCursor& cursor) const {
    return std::ranges::equal(bytes(), tree.keyAt(cursor));
  }

 private:
  std::array<std::uint8_t, IndexSlot::kMaxKeyLength> bytes_{};
  std::size_t length_;
};

// Encodes a key as the index's kind, leaving the entry's own key alone.
std::optional<StoredKey> encodeFor(const IndexEntry& entry, const BTree& tree, const KeyValue& key) {
  // The copy carries the index's kind, and converting into it keeps the key that the entry's
  // cursor last reached.
  KeyValue converted = entry.key;
  if (!key_Assign(converted, key)) return std::nullopt;
  return StoredKey(converted, tree);
}

void takeKey(KeyValue& key, const BTree& tree, const IndexCursor& cursor) {
  ByteWriter(key.bytes).text(asText(tree.keyAt(cursor)), key.bytes.size());
  key_Decode(key);
  key.row = tree.rowAt(cursor);
}

// Before the first of the entries with the key the cursor lands on the first of them; after the last, on the entry
// that follows them, which is then what is found.
bool find(IndexFile& index, IndexEntry& entry, KeyValue& key, BTree::Side side) {
  // A failure before the seek thus leaves the cursor at the end and the row 0, not at some earlier
  // place.
  idx_WindToEnd(entry);
  if (key.value.kind() == entry.key.value.kind() && key.value.text().size() > entry.key.bytes.size()) return false;
  std::optional<BTree> tree = BTree::open(index, entry.number);
  if (!tree || !key_Assign(entry.key, key)) return false;

  // Has to be built before takeKey overwrites the entry's key with the one that was reached.
  const StoredKey wanted(entry.key, *tree);
  if (!tree->seek(entry.cursor, wanted.bytes(), side)) return false;
  // Only a copy steps onto the entry, so that after a miss the entry's cursor still rests between
  // two entries. Looking for 25 among 10, 20 and 30 leaves it between 20 and 30, from where a step
  // gives either neighbour.
  IndexCursor reached = entry.cursor;
  if (!tree->step(reached, Direction::Forwards)) return false;

  takeKey(entry.key, *tree, reached);
  if (side == BTree::Side::BeforeEqual && !wanted.isAt(*tree, reached)) {
    // The entry's key now holds the next greater key, 30 in that example, though the cursor is not
    // on it. Row 0 tells the distinct steps so.
    entry.key.row = 0;
    return false;
  }
  entry.cursor = reached;
  key.row = entry.key.row;
  return true;
}

enum class Stride { Entry, DistinctKey };

bool step(IndexFile& index, IndexEntry& entry, Direction direction, Stride stride) {
  // Read before the row is cleared. After a missed find the entry's key may equal the one just
  // ahead, and passing equal keys would skip an entry never visited.
  const bool passEqual = stride == Stride::DistinctKey && entry.key.row != 0;
  entry.key.row = 0;
  std::optional<BTree> tree = BTree::open(index, entry.number);
  if (!tree) return false;

  const StoredKey current(entry.key, *tree);
  // From the first 5 in 5, 5, 5, 7 a distinct step forwards moves three times and stops on 7.
  // Backwards from 7 it stops on the last 5, the nearest one.
  do {
    if (!tree->step(entry.cursor, direction)) return false;
  } while (passEqual && current.isAt(*tree, entry.cursor));
  takeKey(entry.key, *tree, entry.cursor);
  return true;
}

// Uses a cursor of its own, so the check does not move the entry's.
bool holds(BTree& tree, const StoredKey& key) {
  IndexCursor cursor;
  return tree.seek(cursor, key.bytes(), BTree::Side::BeforeEqual) && tree.step(cursor, Direction::Forwards) &&
         key.isAt(tree, cursor);
}

}  // namespace

bool idx_InsertKey(IndexFile& index, IndexEntry& entry, const KeyValue& key) {
  std::optional<BTree> tree = BTree::open(index, entry.number);
  const std::optional<StoredKey> stored = tree ? encodeFor(entry, *tree, key) : std::nullopt;
  if (!stored) return false;
  if (entry.unique && holds(*tree, *stored)) {
    // Row 0 marks the refusal, and nothing has been written.
    entry.key.row = 0;
    return false;
  }
  // The row comes from the caller's key, not from the converted copy. Inserting raises the change
  // count, so a cursor already placed in this index no longer steps.
  return tree->insert(stored->bytes(), key.row);
}

bool idx_DeleteKey(IndexFile& index, IndexEntry& entry, const KeyValue& key) {
  std::optional<BTree> tree = BTree::open(index, entry.number);
  const std::optional<StoredKey> stored = tree ? encodeFor(entry, *tree, key) : std::nullopt;
  if (!stored || !tree->erase(stored->bytes(), key.row)) return false;
  // The row last found is gone, so the entry must not go on naming it.
  if (entry.key.row == key.row) entry.key.row = 0;
  return true;
}

bool idx_FindKey(IndexFile& index, IndexEntry& entry, KeyValue& key) {
  return find(index, entry, key, BTree::Side::BeforeEqual);
}

bool idx_FindAfterKey(IndexFile& index, IndexEntry& entry, KeyValue& key) {
  return find(index, entry, key, BTree::Side::AfterEqual);
}

bool idx_NextKey(IndexFile& index, IndexEntry& entry) { return step(index, entry, Direction::Forwards, Stride::Entry); }

bool idx_PrevKey(IndexFile& index, IndexEntry& entry) {
  return step(index, entry, Direction::Backwards, Stride::Entry);
}

bool idx_NextDistinctKey(IndexFile& index, IndexEntry& entry) {
  return step(index, entry, Direction::Forwards, Stride::DistinctKey);
}

bool idx_PrevDistinctKey(IndexFile& index, IndexEntry& entry) {
  return step(index, entry, Direction::Backwards, Stride::DistinctKey);
}

// A step from the start seeks afresh and takes the current change count, so this works even after
// a change has ended the walk.
bool idx_FirstKey(IndexFile& index, IndexEntry& entry) {
  idx_Rewind(entry);
  return idx_NextKey(index, entry);
}

bool idx_LastKey(IndexFile& index, IndexEntry& entry) {
  idx_WindToEnd(entry);
  return idx_PrevKey(index, entry);
}

void idx_Rewind(IndexEntry& entry) {
  entry.cursor = {.place = IndexCursor::Place::Start};
  entry.key.row = 0;
}

void idx_WindToEnd(IndexEntry& entry) {
  // Replaces the whole cursor, which also resets its count of leaves passed.
  entry.cursor = {.place = IndexCursor::Place::End};
  entry.key.row = 0;
}

}  // namespace zeph
