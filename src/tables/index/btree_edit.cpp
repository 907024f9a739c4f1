// Inserting into a tree and deleting from it.

#include <utility>

#include "tables/index/btree.h"

namespace zeph {

// Makes the node's right neighbour point back at it.
bool BTree::linkBack(const IndexNode& node) const {
  if (node.next == 0) return true;
  IndexNode neighbour(keyLength());
  if (!read(neighbour, node.next)) return false;
  neighbour.previous = node.position;
  return neighbour.write(*index_);
}

// Moves the upper half of the overfull working node into a new neighbour.
bool BTree::split(IndexNode& right) {
  const std::optional<std::uint32_t> position = allocateNode(*index_);
  if (!position) return false;

  right = IndexNode(keyLength(), *position);
  node_.shareWith(right, node_.count() / 2);
  right.previous = node_.position;
  right.next = std::exchange(node_.next, right.position);
  return linkBack(right) && right.write(*index_) && node_.write(*index_);
}

bool BTree::growRoot(const IndexNode& right) {
  if (slot_.depth == UINT8_MAX) return failDamaged(*index_);
  const std::optional<std::uint32_t> position = allocateNode(*index_);
  if (!position) return false;

  IndexNode root(keyLength(), *position);
  root.insert(0, Bytes(keyLength()), slot_.root);
  root.insert(1, right.key(0), right.position);
  slot_.root = root.position;
  ++slot_.depth;
  return root.write(*index_) && writeSlot(*index_, number_, slot_);
}

bool BTree::insert(ByteSpan key, RowId row) {
  Path path;
  const std::optional<std::size_t> entry = descend(key, Side::AfterEqual, &path);
  if (!entry) return false;

  ++changeCount();
  node_.insert(*entry, key, static_cast<std::uint32_t>(row));
  while (node_.count() > slot_.maxEntries) {
    IndexNode right(keyLength());
    if (!split(right)) return false;
    if (path.empty()) return growRoot(right);

    if (!readAgain(node_, path.back())) return false;
    node_.insert(path.back().entry + 1, right.key(0), right.position);
    path.pop_back();
  }
  return node_.write(*index_);
}

// Evens out the underfull working node and a sibling, or merges the two. The parent, not yet written, becomes the
// working node.
bool BTree::refill(Path& path) {
  const Turn turn = path.back();
  const bool amongLeaves = path.size() + 1 == slot_.depth;
  path.pop_back();

  const bool isLastChild = turn.entry + 1 == turn.count;
  IndexNode parent(keyLength());
  IndexNode sibling(keyLength());
  if (!readAgain(parent, turn) || !read(sibling, parent.link(isLastChild ? turn.entry - 1 : turn.entry + 1))) {
    return false;
  }
  if (sibling.position == node_.position || (!amongLeaves && sibling.count() == 0)) return failDamaged(*index_);

  IndexNode& left = isLastChild ? sibling : node_;
  IndexNode& right = isLastChild ? node_ : sibling;
  const std::size_t rightEntry = isLastChild ? turn.entry : turn.entry + 1;
  if (!amongLeaves) right.setKey(0, parent.key(rightEntry));  // It is about to matter.

  const std::size_t total = left.count() + right.count();
  if (total > slot_.maxEntries) {
    left.shareWith(right, total / 2);
    parent.setKey(rightEntry, right.key(0));
    if (!left.write(*index_) || !right.write(*index_)) return false;
  } else {
    left.shareWith(right, total);
    left.next = right.next;
    parent.erase(rightEntry);
    if (!linkBack(left) || !left.write(*index_) || !freeNode(*index_, right.position)) return false;
  }
  node_ = std::move(parent);
  return true;
}

bool BTree::erase(ByteSpan key, RowId row) {
  Path path;
  const std::optional<std::size_t> entry = locate(key, row, path);
  if (!entry) return false;

  ++changeCount();
  node_.erase(*entry);
  if (*entry == 0 && node_.count() > 0 && !path.empty() && path.back().entry > 0) {
    IndexNode parent(keyLength());
    if (!readAgain(parent, path.back())) return false;
    parent.setKey(path.back().entry, node_.key(0));
    if (!parent.write(*index_)) return false;
  }

  while (!path.empty() && path.back().count > 1 && node_.count() <= slot_.maxEntries / 2) {
    if (!refill(path)) return false;
  }
  if (!path.empty() || slot_.depth == 1 || node_.count() > 1) return node_.write(*index_);

  // The root is down to one child, which takes its place.
  slot_.root = node_.link(0);
  --slot_.depth;
  return writeSlot(*index_, number_, slot_) && freeNode(*index_, node_.position);
}

// The nodes of each level are chained already, so it is enough to join the levels, and the leaves to the free list.
bool BTree::freeAllNodes() {
  std::optional<IndexHeader> header = readHeader(*index_);
  if (!header) return false;

  std::vector<IndexNode> levelEnds;
  std::int64_t nodesLeft = nodeLimit(*index_);
  std::uint32_t first = slot_.root;
  for (int level = 1; level <= slot_.depth; ++level) {
    const bool isInner = level < slot_.depth;
    if (!(isInner ? readInner(node_, first) : read(node_, first))) return false;
    first = isInner ? node_.link(0) : header->firstFreeNode;
    while (node_.next != 0) {
      if (--nodesLeft < 0) return failDamaged(*index_);
      if (!read(node_, node_.next)) return false;
    }
    node_.next = first;
    levelEnds.push_back(node_);
  }

  for (const IndexNode& node : levelEnds) {
    if (!node.write(*index_)) return false;
  }
  header->firstFreeNode = slot_.root;
  return writeHeader(*index_, *header);
}

}  // namespace zeph
