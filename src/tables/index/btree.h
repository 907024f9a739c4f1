// One index of a file as a B+-tree of key bytes and rows, for the length of one operation.
//
// Equal keys may span several leaves, so a separator is no less than any key to its left and no greater than any to its
// right. The first key of an inner node means nothing.
#pragma once

#include <optional>
#include <vector>

#include "tables/index/index_node.h"

namespace zeph {

class BTree {
 public:
  enum class Direction { Forwards, Backwards };
  // Where among the entries with equal keys.
  enum class Side { BeforeEqual, AfterEqual };

  // Nothing, with a message, when the slot is free or makes no sense.
  static std::optional<BTree> open(IndexFile& index, int number);

  // Keys are exactly this long.
  std::size_t keyLength() const { return slot_.keyLength; }

  // Puts the cursor between two entries.
  [[nodiscard]] bool seek(IndexCursor& cursor, ByteSpan key, Side side);
  // Moves the cursor onto the next entry in the direction, which the two calls below then give.
  [[nodiscard]] bool step(IndexCursor& cursor, Direction direction);
  ByteSpan keyAt(const IndexCursor& cursor) const { return node_.key(cursor.entry); }
  RowId rowAt(const IndexCursor& cursor) const { return static_cast<RowId>(node_.link(cursor.entry)); }

  [[nodiscard]] bool insert(ByteSpan key, RowId row);
  [[nodiscard]] bool erase(ByteSpan key, RowId row);
  // Puts every node on the free list.
  [[nodiscard]] bool freeAllNodes();

 private:
  // An inner node on the way from the root to a leaf, and which of its entries was followed.
  struct Turn {
    std::uint32_t position;
    std::size_t entry;
    std::size_t count;
  };
  using Path = std::vector<Turn>;

  BTree(IndexFile& index, int number, const IndexSlot& slot)
      : index_(&index), number_(number), slot_(slot), node_(slot.keyLength) {}

  std::uint64_t& changeCount() const { return index_->changeCounts[static_cast<std::size_t>(number_ - 1)]; }
  bool read(IndexNode& node, std::uint32_t position) const { return node.read(*index_, position, slot_.maxEntries); }
  bool readInner(IndexNode& node, std::uint32_t position) const;
  bool readAgain(IndexNode& node, const Turn& turn) const;

  std::optional<std::size_t> descend(ByteSpan key, Side side, Path* path);
  bool crossTo(IndexCursor& cursor, Direction direction);
  bool advanceToNextLeaf(Path& path);
  std::optional<std::size_t> locate(ByteSpan key, RowId row, Path& path);

  bool linkBack(const IndexNode& node) const;
  bool split(IndexNode& right);
  bool growRoot(const IndexNode& right);
  bool refill(Path& path);

  IndexFile* index_;
  int number_;
  IndexSlot slot_;
  IndexNode node_;  // The one being worked on.
};

}  // namespace zeph
