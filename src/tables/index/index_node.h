// The nodes of an index file, and the list of those that are free.
#pragma once

#include <cstdint>
#include <optional>

#include "tables/index/index_header.h"

namespace zeph {

// A copy of one node. While it is edited it may hold more entries than fit in the file.
class IndexNode {
 public:
  static constexpr std::size_t kHeaderSize = 12;  // The count of entries and the two neighbours.
  // The next neighbour, which in a free node is the next free node.
  static constexpr std::size_t kNextAt = 8;

  explicit IndexNode(std::size_t keyLength, std::uint32_t at = 0)
      : position(at), keyLength_(keyLength), image_(kHeaderSize) {}

  static std::size_t capacity(std::size_t nodeSize, std::size_t keyLength) {
    return (nodeSize - kHeaderSize) / (keyLength + kLinkSize);
  }

  // Fails for a position outside the file and for a node of more than `maxEntries`.
  [[nodiscard]] bool read(const IndexFile& index, std::uint32_t at, std::size_t maxEntries);
  [[nodiscard]] bool write(const IndexFile& index) const;

  std::size_t count() const { return count_; }
  ByteSpan key(std::size_t entry) const { return ByteSpan(image_).subspan(offsetOf(entry), keyLength_); }
  // The row in a leaf, the position of the child in any other node.
  std::uint32_t link(std::size_t entry) const {
    return ByteReader(ByteSpan(image_).subspan(offsetOf(entry) + keyLength_)).u32();
  }

  // The first entry from `from` on whose key is greater, or (without `passEqual`) not less.
  std::size_t search(ByteSpan key, std::size_t from, bool passEqual) const;

  void setKey(std::size_t entry, ByteSpan key);
  void insert(std::size_t entry, ByteSpan key, std::uint32_t link);
  void erase(std::size_t entry);
  // Moves entries to or from the front of the node to the right until this one has `count`.
  void shareWith(IndexNode& right, std::size_t count);

  std::uint32_t position;
  std::uint32_t previous = 0;  // The neighbours on the same level.
  std::uint32_t next = 0;

 private:
  static constexpr std::size_t kLinkSize = 4;

  std::size_t offsetOf(std::size_t entry) const { return kHeaderSize + entry * (keyLength_ + kLinkSize); }
  Bytes::iterator startOf(std::size_t entry) { return image_.begin() + static_cast<std::ptrdiff_t>(offsetOf(entry)); }

  std::size_t keyLength_;
  std::size_t count_ = 0;
  Bytes image_;  // Room for the header, then the entries.
};

// How many nodes the file has room for: no sound chain of them is longer.
std::int64_t nodeLimit(const IndexFile& index);

// An empty node, from the free list or else at the end of the file.
std::optional<std::uint32_t> allocateNode(IndexFile& index);
[[nodiscard]] bool freeNode(const IndexFile& index, std::uint32_t position);

}  // namespace zeph
