// Finding keys in a tree and stepping through them.

#include <algorithm>
#include <cstdlib>

#include "tables/index/btree.h"

namespace zeph {

using Place = IndexCursor::Place;

std::optional<BTree> BTree::open(IndexFile& index, int number) {
  if (number < 1 || number > IndexFile::kMaxSlots) return failDamaged(index);
  const std::optional<IndexSlot> slot = readSlot(index, number);
  if (!slot) return std::nullopt;

  const bool sound = slot->root != 0 && slot->depth >= 1 && slot->keyLength >= 1 &&
                     slot->keyLength <= IndexSlot::kMaxKeyLength && slot->maxEntries >= 2 &&
                     slot->maxEntries <= IndexNode::capacity(index.nodeSize, slot->keyLength);
  if (!sound) return failDamaged(index);
  return BTree(index, number, *slot);
}

bool BTree::readInner(IndexNode& node, std::uint32_t position) const {
  if (!read(node, position)) return false;
  if (node.count() == 0) return failDamaged(*index_);
  return true;
}

// In a damaged file one node can be on the path twice, and so have changed since it was passed.
bool BTree::readAgain(IndexNode& node, const Turn& turn) const {
  if (!read(node, turn.position)) return false;
  if (node.count() != turn.count) return failDamaged(*index_);
  return true;
}

// Reads the leaf where the key belongs, and gives the number of its entries that lie before that place.
std::optional<std::size_t> BTree::descend(ByteSpan key, Side side, Path* path) {
  const bool passEqual = side == Side::AfterEqual;
  std::uint32_t position = slot_.root;
  for (int level = 1; level < slot_.depth; ++level) {
    if (!readInner(node_, position)) return std::nullopt;
    const std::size_t entry = node_.search(key, 1, passEqual) - 1;
    if (path) path->push_back({position, entry, node_.count()});
    position = node_.link(entry);
  }
  if (!read(node_, position)) return std::nullopt;
  return node_.search(key, 0, passEqual);
}

bool BTree::seek(IndexCursor& cursor, ByteSpan key, Side side) {
  const std::optional<std::size_t> entry = descend(key, side, nullptr);
  if (!entry) return false;
  cursor = {.place = Place::BeforeEntry, .leaf = node_.position, .entry = *entry, .changeCount = changeCount()};
  return true;
}

// Moves a cursor that is between entries over leaf boundaries until an entry lies next to it in the direction.
bool BTree::crossTo(IndexCursor& cursor, Direction direction) {
  const bool forwards = direction == Direction::Forwards;
  while (cursor.entry == (forwards ? node_.count() : 0)) {
    const std::uint32_t neighbour = forwards ? node_.next : node_.previous;
    if (neighbour == 0) return false;
    cursor.leavesPassed += forwards ? 1 : -1;
    if (std::abs(cursor.leavesPassed) > nodeLimit(*index_)) return failDamaged(*index_);
    if (!read(node_, neighbour)) return false;
    cursor.leaf = neighbour;
    cursor.entry = forwards ? 0 : node_.count();
  }
  return true;
}

bool BTree::step(IndexCursor& cursor, Direction direction) {
  const bool forwards = direction == Direction::Forwards;
  const Place behind = forwards ? Place::Start : Place::End;
  const Place ahead = forwards ? Place::End : Place::Start;
  if (cursor.place == ahead) return false;
  if (cursor.place == behind) {
    const Bytes extreme(keyLength(), forwards ? 0 : UINT8_MAX);
    if (!seek(cursor, extreme, forwards ? Side::BeforeEqual : Side::AfterEqual)) return false;
  }
  if (cursor.changeCount != changeCount()) return false;
  if (node_.position != cursor.leaf && !read(node_, cursor.leaf)) return false;

  if (forwards && cursor.place == Place::OnEntry) ++cursor.entry;
  cursor.entry = std::min(cursor.entry, node_.count());
  if (!crossTo(cursor, direction)) {
    cursor.place = ahead;
    return false;
  }
  if (!forwards) --cursor.entry;
  cursor.place = Place::OnEntry;
  return true;
}

// Goes through the parents, not along the chain of leaves, because deleting needs the path.
bool BTree::advanceToNextLeaf(Path& path) {
  while (!path.empty() && path.back().entry + 1 == path.back().count) path.pop_back();
  if (path.empty() || !readAgain(node_, path.back())) return false;

  std::uint32_t position = node_.link(++path.back().entry);
  while (path.size() + 1 < slot_.depth) {
    if (!readInner(node_, position)) return false;
    path.push_back({position, 0, node_.count()});
    position = node_.link(0);
  }
  return read(node_, position);
}

// Reads the leaf that has the key with the row, and gives the entry.
std::optional<std::size_t> BTree::locate(ByteSpan key, RowId row, Path& path) {
  std::optional<std::size_t> entry = descend(key, Side::BeforeEqual, &path);
  if (!entry) return std::nullopt;

  for (std::int64_t leavesLeft = nodeLimit(*index_); leavesLeft > 0; --leavesLeft) {
    for (; *entry < node_.count(); ++*entry) {
      if (!std::ranges::equal(node_.key(*entry), key)) return std::nullopt;
      if (node_.link(*entry) == static_cast<std::uint32_t>(row)) return entry;
    }
    if (!advanceToNextLeaf(path)) return std::nullopt;
    entry = 0;
  }
  return failDamaged(*index_);
}

}  // namespace zeph
