#include "tables/map_file/rtree_search.h"

#include <algorithm>

#include "tables/map_file/record_objects.h"

namespace zeph {
namespace {

constexpr std::int64_t kBandCount = 4;
// Keys count positions in steps of this many units.
constexpr std::int64_t kBandKeyScale = 10;

// Cuts the node into four bands across its longer side, and runs through them in alternate directions.
std::int64_t bandKey(const Rect32& node, const Rect32& entry) {
  const std::int64_t width = (std::int64_t{node.x2} - node.x1) / kBandCount;
  const std::int64_t height = (std::int64_t{node.y2} - node.y1) / kBandCount;
  if (width == 0 || height == 0) return 0;

  const Point32 centre = rect_Center32(entry);
  const bool tall = width <= height;
  const std::int64_t band =
      tall ? (std::int64_t{centre.y} - node.y1) / height : (std::int64_t{centre.x} - node.x1) / width;
  const std::int64_t length = (tall ? node.x2 : node.y2) / kBandKeyScale;
  const std::int64_t along = (tall ? centre.x : centre.y) / kBandKeyScale;
  if (band % 2 == 0) return band * length + along;
  return (band < 0 ? band - 1 : band + 1) * length - along;
}

bool isInverted(const Rect32& rect) { return rect.x1 > rect.x2 || rect.y1 > rect.y2; }

// Positions of blocks are multiples of the block size, whose low bits say nothing: the high bits of the product are
// folded onto them.
std::size_t hashSlot(std::uint32_t position, std::size_t mask) {
  constexpr std::uint32_t kSpread = 2654435761u;  // the golden ratio's fraction of 2^32
  const std::uint32_t spread = position * kSpread;
  return (spread ^ (spread >> 16)) & mask;
}

// Of the record in the cursor.
bool loadObject(const MapFile& file, RTreeReadCursor& cursor, WithCoords coords, MapObject& object) {
  mapf_ObjectOf(file.styles, cursor.record, object);
  if (coords == WithCoords::No || !object.coordsOmitted) return true;
  if (!mapf_ReadCoordData(file, cursor.coords, cursor.record, object, cursor.dataEnd)) return false;
  if (object.kind() == ObjType::Text) cs_Convert(object.text().string, file.charset, cs_SystemCharset());
  return true;
}

// Of the object block in the buffer.
bool liveRecordsInside(const MapFile& file, const BlockBuffer& buffer, const Rect32& bounds) {
  const auto leaf = rtree_DecodeLeaf(file, buffer);
  if (!leaf) return false;
  Record record;
  for (std::uint32_t offset = LeafHeader::kSize; offset < leaf->end();) {
    const ByteSpan bytes = rtree_RecordAt(file, buffer, *leaf, offset);
    if (bytes.empty()) return mapf_FailDamaged(file);
    offset += bytes.size();
    if (!mapf_IsKnownRecordCode(bytes[0]) || rtree_IsDeleted(bytes)) continue;
    mapf_DecodeRecord(bytes, leaf->base, record);
    if (!rect_Inside32(mapf_RecordBounds(record), bounds)) return mapf_FailDamaged(file);
  }
  return true;
}

}  // namespace

bool VisitedBlocks::enter(std::uint32_t position) {
  if (position == 0) return true;  // no block, which reading it says
  if ((count_ + 1) * 2 > slots().size()) grow();
  const std::span<std::uint32_t> table = slots();
  const std::size_t mask = table.size() - 1;
  for (std::size_t slot = hashSlot(position, mask);; slot = (slot + 1) & mask) {
    if (table[slot] == position) return false;
    if (table[slot] == 0) {
      table[slot] = position;
      ++count_;
      return true;
    }
  }
}

void VisitedBlocks::grow() {
  const std::span<std::uint32_t> old = slots();
  std::vector<std::uint32_t> table(old.size() * 2);
  const std::size_t mask = table.size() - 1;
  for (const std::uint32_t position : old) {
    if (position == 0) continue;
    std::size_t slot = hashSlot(position, mask);
    while (table[slot] != 0) slot = (slot + 1) & mask;
    table[slot] = position;
  }
  many_ = std::move(table);
}

RTreeSearch::RTreeSearch(const MapFile& file, const std::optional<Rect32>& area, WalkOrder order)
    : file_(file), area_(area), order_(order), blocksLeft_(blk_Count(file)) {
  if (file.roots.treeDepth > 0) pending_.push_back({{file.roots.rootRect, file.roots.treeRoot}, 0});
}

void RTreeSearch::reportDamage() {
  if (!std::exchange(reported_, true)) (void)mapf_FailDamaged(file_);
}

bool RTreeSearch::enter(const Pending& child) {
  // Levels only grow on the way down, so a walk cannot go round, but damaged entries can lead to the same nodes again.
  if (blocksLeft_-- == 0) return mapf_FailDamaged(file_);
  if (!blk_Read(file_, cursor_.block, child.entry.block)) return false;
  const bool atLeaves = child.level == file_.roots.treeDepth - 1;

  if (cursor_.block.type() == BlockType::Objects) {
    if (!atLeaves) reportDamage();
    if (!visitedLeaves_.enter(child.entry.block)) {
      reportDamage();
      return true;
    }
    const auto leaf = rtree_DecodeLeaf(file_, cursor_.block);
    if (!leaf) return false;
    leaf_ = *leaf;
    offset_ = LeafHeader::kSize;
    return true;
  }
  // Nothing below a node where object blocks belong lies at the depth of the tree.
  if (cursor_.block.type() == BlockType::Node && child.level >= file_.roots.treeDepth - 1) {
    reportDamage();
    return true;
  }

  if (!rtree_DecodeNode(file_, cursor_.block, node_)) return false;
  if (order_ == WalkOrder::Bands && child.level == file_.roots.treeDepth - 2) {
    std::ranges::stable_sort(node_, {},
                             [&](const RTreeEntry& entry) { return bandKey(child.entry.bounds, entry.bounds); });
  }
  for (auto entry = node_.rbegin(); entry != node_.rend(); ++entry) {
    const bool inverted = isInverted(entry->bounds);
    if (inverted) reportDamage();
    if (inverted || meets(entry->bounds)) pending_.push_back({*entry, child.level + 1});
  }
  return true;
}

WalkStep RTreeSearch::next(WithCoords coords, MapObject& object) {
  for (;;) {
    while (offset_ < leaf_.end()) {
      const ByteSpan bytes = rtree_RecordAt(file_, cursor_.block, leaf_, offset_);
      if (bytes.empty()) {
        (void)mapf_FailDamaged(file_);
        return WalkStep::Failed;
      }
      offset_ += bytes.size();
      if (!mapf_IsKnownRecordCode(bytes[0]) || rtree_IsDeleted(bytes)) continue;
      mapf_DecodeRecord(bytes, leaf_.base, cursor_.record);
      if (!meets(mapf_RecordBounds(cursor_.record))) continue;
      if (coords == WithCoords::Yes && mapf_HasCoordData(cursor_.record.kind)) {
        cursor_.dataEnd = rtree_DataEndOf(file_, cursor_.block, leaf_, offset_);
      }
      return loadObject(file_, cursor_, coords, object) ? WalkStep::Object : WalkStep::Failed;
    }
    if (pending_.empty()) return WalkStep::End;
    const Pending child = pending_.back();
    pending_.pop_back();
    if (!enter(child)) return WalkStep::Failed;
  }
}

std::optional<RowRecord> rtree_LocateRecord(const MapFile& file, RTreeReadCursor& cursor, std::int32_t rowId) {
  const auto position = mapf_IdGet(file, rowId);
  if (!position) return std::nullopt;
  if (*position == 0) return RowRecord{};

  // Only the leaf's header and the one record are wanted, so the block stays where it lies: rows taken one by one
  // reach their leaves in no order, and copying each whole block costs more than the rest.
  const std::uint32_t offset = *position % file.blockSize;
  const std::optional<ByteSpan> block = blk_View(file, cursor.block, *position - offset);
  if (!block) return std::nullopt;
  const auto leaf = rtree_DecodeLeaf(file, *block);
  if (!leaf) return std::nullopt;

  const RowRecord stray{RowRecord::Stray, *position};
  const ByteSpan bytes = rtree_RecordAt(file, *block, *leaf, offset);
  if (bytes.empty() || !rtree_IsRecordStart(file, *block, *leaf, offset)) return stray;
  if (!mapf_IsKnownRecordCode(bytes[0])) return RowRecord{};
  if (rtree_RowWord(bytes) != static_cast<std::uint32_t>(rowId)) return stray;
  mapf_DecodeRecord(bytes, leaf->base, cursor.record);
  if (mapf_HasCoordData(cursor.record.kind)) {
    cursor.dataEnd = rtree_DataEndOf(file, *block, *leaf, offset + static_cast<std::uint32_t>(bytes.size()));
  }
  return RowRecord{RowRecord::Found, *position};
}

std::optional<std::uint32_t> rtree_FindRecord(const MapFile& file, RTreeReadCursor& cursor, std::int32_t rowId) {
  const auto found = rtree_LocateRecord(file, cursor, rowId);
  if (!found) return std::nullopt;
  if (found->kind == RowRecord::Stray) return mapf_FailDamaged(file);
  return found->position;
}

bool rtree_FetchByRow(const MapFile& file, RTreeReadCursor& cursor, std::int32_t rowId, WithCoords coords,
                      MapObject& object) {
  return rtree_FindRecord(file, cursor, rowId).value_or(0) != 0 && loadObject(file, cursor, coords, object);
}

bool rtree_CheckRoot(const MapFile& file, const Rect32& bounds) {
  const MapFileRoots& roots = file.roots;
  if ((roots.treeDepth == 0) != (roots.treeRoot == 0)) return mapf_FailDamaged(file);

  // An entry inside the bounds is taken on trust. One that reaches outside them is followed down, as what lies outside
  // may be deleted records alone: bounds of all zeros with no object counted start again at the next object stored.
  struct Pending {
    std::uint32_t block;
    int level;
  };
  std::vector<Pending> pending;
  if (roots.treeDepth > 0) pending.push_back({roots.treeRoot, 0});
  std::uint32_t blocksLeft = blk_Count(file);
  BlockBuffer buffer;
  RTreeNode node;
  while (!pending.empty()) {
    const Pending next = pending.back();
    pending.pop_back();
    if (next.level >= roots.treeDepth || blocksLeft-- == 0) return mapf_FailDamaged(file);
    if (!blk_Read(file, buffer, next.block)) return false;

    if (buffer.type() == BlockType::Objects) {
      if (!liveRecordsInside(file, buffer, bounds)) return false;
      continue;
    }
    if (!rtree_DecodeNode(file, buffer, node)) return false;
    for (const RTreeEntry& entry : node) {
      if (!rect_Inside32(entry.bounds, bounds)) pending.push_back({entry.block, next.level + 1});
    }
  }
  return true;
}

Rect32 rtree_SampleBounds(const MapFile& file) {
  RTreeEntry entry{file.roots.rootRect, file.roots.treeRoot};
  BlockBuffer buffer;
  RTreeNode node;
  for (int level = 1; level < file.roots.treeDepth; ++level) {
    if (!blk_Read(file, buffer, entry.block) || buffer.type() != BlockType::Node) break;
    if (!rtree_DecodeNode(file, buffer, node)) break;
    entry = node[node.size() / 2];
  }
  return entry.bounds;
}

}  // namespace zeph
