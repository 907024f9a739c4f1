/*
 * Converts R-tree nodes and object blocks between their bytes in a block and the structs used in
 * memory. Decoding checks the block type and the counts before it trusts the rest, and reports
 * damage otherwise. A node is written anew as a whole, whereas for a leaf only the header is
 * filled in, in front of the records already in the buffer.
 */
#include "tables/map_file/tree_blocks.h"

namespace zeph {
namespace {

constexpr std::size_t kNodeHeaderSize = 4;
constexpr std::size_t kNodeEntrySize = 20;

}  // namespace

// A block of 512 bytes, say, holds 25 entries and leaves 8 bytes over.
std::size_t rtree_NodeCapacity(const MapFile& file) { return (file.blockSize - kNodeHeaderSize) / kNodeEntrySize; }

bool rtree_DecodeNode(const MapFile& file, const BlockBuffer& buffer, RTreeNode& node) {
  ByteReader in(buffer.bytes);
  const auto type = static_cast<BlockType>(in.u16());
  const std::size_t count = in.u16();
  if (type != BlockType::Node || count == 0 || count > rtree_NodeCapacity(file)) return mapf_FailDamaged(file);

  node.resize(count);
  for (RTreeEntry& entry : node) {
    ByteReader fields(in.bytes(kNodeEntrySize));
    entry = {.bounds = fields.rect32(), .block = fields.u32()};
  }
  return true;
}

bool rtree_WriteNode(MapFile& file, BlockBuffer& buffer, const RTreeNode& node, std::uint32_t position) {
  blk_InitBuffer(file, buffer, BlockType::Node);
  ByteWriter out(buffer.bytes);
  out.skip(sizeof(BlockType));
  out.u16(static_cast<std::uint16_t>(node.size()));
  for (const RTreeEntry& entry : node) {
    out.rect32(entry.bounds);
    out.u32(entry.block);
  }
  return blk_Write(file, buffer, position);
}

std::optional<LeafHeader> rtree_DecodeLeaf(const MapFile& file, ByteSpan block) {
  ByteReader in(block);
  const auto type = static_cast<BlockType>(in.u16());
  // Items in braces are evaluated from left to right, so the reads follow the order of the stored
  // fields.
  const LeafHeader leaf{.used = in.u16(), .base = in.point32(), .coords = {in.u32(), in.u32()}};
  if (type != BlockType::Objects || leaf.used > in.remaining()) return mapf_FailDamaged(file);
  return leaf;
}

CoordDataEnd rtree_DataEndOf(const MapFile& file, ByteSpan block, const LeafHeader& leaf, std::uint32_t offset) {
  for (std::uint32_t at = offset; at < leaf.end();) {
    const ByteSpan bytes = rtree_RecordAt(file, block, leaf, at);
    // A record of unknown kind may have data of its own, so the end cannot be told.
    if (bytes.empty() || !mapf_IsKnownRecordCode(bytes[0])) return {};
    if (mapf_HasCoordData(mapf_RecordKind(bytes[0]))) {
      Record next;
      mapf_DecodeRecord(bytes, leaf.base, next);
      return {CoordDataEnd::NextRecord, next.dataPosition};
    }
    at += bytes.size();
  }
  // No later record has data and the leaf has no chain, so there is no end to give.
  if (leaf.coords.last == 0) return {};
  return {CoordDataEnd::ChainEnd, leaf.coords.last};
}

bool rtree_WriteLeaf(MapFile& file, BlockBuffer& buffer, const LeafHeader& leaf, std::uint32_t position) {
  ByteWriter out(buffer.bytes);
  // The type is not written, so the buffer must already hold an object block.
  out.skip(sizeof(BlockType));
  out.u16(static_cast<std::uint16_t>(leaf.used));
  out.point32(leaf.base);
  out.u32(leaf.coords.first);
  out.u32(leaf.coords.last);
  return blk_Write(file, buffer, position);
}

}  // namespace zeph
