// The two kinds of block that make up the R-tree: nodes, and object blocks as its leaves.
#pragma once

#include <vector>

#include "tables/map_file/coord_data.h"
#include "tables/map_file/map_file.h"

namespace zeph {

struct RTreeEntry {
  Rect32 bounds = kEmptyRect32;
  std::uint32_t block = 0;

  bool operator==(const RTreeEntry&) const = default;
};

// In descending order of the x of their centres.
using RTreeNode = std::vector<RTreeEntry>;

std::size_t rtree_NodeCapacity(const MapFile& file);

// Of the block in the buffer. A node has at least one entry.
[[nodiscard]] bool rtree_DecodeNode(const MapFile& file, const BlockBuffer& buffer, RTreeNode& node);
[[nodiscard]] bool rtree_WriteNode(MapFile& file, BlockBuffer& buffer, const RTreeNode& node, std::uint32_t position);

struct LeafHeader {
  static constexpr std::uint32_t kSize = 20;

  std::uint32_t used = 0;  // bytes of records behind the header
  Point32 base{};          // from which compact records count
  CoordChain coords;

  std::uint32_t end() const { return kSize + used; }
};

[[nodiscard]] std::optional<LeafHeader> rtree_DecodeLeaf(const MapFile& file, ByteSpan block);
// Of the block in the buffer.
[[nodiscard]] inline std::optional<LeafHeader> rtree_DecodeLeaf(const MapFile& file, const BlockBuffer& buffer) {
  return rtree_DecodeLeaf(file, ByteSpan(buffer.bytes));
}
[[nodiscard]] bool rtree_WriteLeaf(MapFile& file, BlockBuffer& buffer, const LeafHeader& leaf, std::uint32_t position);

// The bytes of the record at an offset in the block; none when it does not lie among the block's records.
[[nodiscard]] inline ByteSpan rtree_RecordAt(const MapFile& file, ByteSpan block, const LeafHeader& leaf,
                                             std::uint32_t offset) {
  if (offset < LeafHeader::kSize || offset >= leaf.end()) return {};
  const std::uint32_t length = file.recordLengths.of(block[offset]);
  if (length < kRecordHeaderSize || offset + length > leaf.end()) return {};
  return block.subspan(offset, length);
}
[[nodiscard]] inline ByteSpan rtree_RecordAt(const MapFile& file, const BlockBuffer& buffer, const LeafHeader& leaf,
                                             std::uint32_t offset) {
  return rtree_RecordAt(file, ByteSpan(buffer.bytes), leaf, offset);
}

// Whether a record begins at the offset: records are packed from the block's header on, so only stepping over those
// before it tells one that begins there from a position inside another.
[[nodiscard]] inline bool rtree_IsRecordStart(const MapFile& file, ByteSpan block, const LeafHeader& leaf,
                                              std::uint32_t offset) {
  std::uint32_t at = LeafHeader::kSize;
  while (at < offset && at < leaf.end()) {
    const std::uint32_t length = file.recordLengths.of(block[at]);
    if (length < kRecordHeaderSize) return false;
    at += length;
  }
  return at == offset;
}

// Where the data of the record that ends at the offset must end: where those of the next record that has any begin,
// or, behind the last, at the end of the leaf's chain. Records of a later version may have data too, and behind one
// nothing is known.
CoordDataEnd rtree_DataEndOf(const MapFile& file, ByteSpan block, const LeafHeader& leaf, std::uint32_t offset);
inline CoordDataEnd rtree_DataEndOf(const MapFile& file, const BlockBuffer& buffer, const LeafHeader& leaf,
                                    std::uint32_t offset) {
  return rtree_DataEndOf(file, ByteSpan(buffer.bytes), leaf, offset);
}

inline std::uint32_t rtree_RowWord(ByteSpan record) { return ByteReader(record.subspan(kRecordRowAt)).u32(); }
inline bool rtree_IsDeleted(ByteSpan record) { return (rtree_RowWord(record) & kRecordDeleted) != 0; }

}  // namespace zeph
