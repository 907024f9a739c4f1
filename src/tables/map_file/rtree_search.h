// Finding objects in a map file: by area through the R-tree, and by row through the .ID file.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <vector>

#include "tables/map_file/tree_blocks.h"
#include "tables/map_store/object_storage.h"

namespace zeph {

// What reading needs besides the file. Keeping it from one object to the next saves reading blocks again.
struct RTreeReadCursor {
  BlockBuffer block;
  BlockBuffer coords;
  Record record;
  CoordDataEnd dataEnd;  // of the record's data
};

// The object blocks that one walk through a tree has entered, so that damage that leads back to one is seen. A set by
// open addressing, which allocates nothing for the first few.
class VisitedBlocks {
 public:
  // False when the block has been entered before.
  [[nodiscard]] bool enter(std::uint32_t position);

 private:
  static constexpr std::size_t kFewSlots = 64;  // a power of two, as every size is

  std::span<std::uint32_t> slots() { return many_.empty() ? std::span(few_) : std::span(many_); }
  void grow();

  // 0 marks a free slot: it is the front of the file, where no block lies.
  std::array<std::uint32_t, kFewSlots> few_{};
  std::vector<std::uint32_t> many_;
  std::size_t count_ = 0;
};

// Depth first over the objects whose bounds meet an area. Records of a later version are passed over.
//
// A damaged tree is walked as far as it holds: an object block reached a second time is passed over, and one above the
// depth of the tree is read for what it holds; a node where object blocks belong is passed over; an entry whose
// rectangle is inverted is followed whatever the area, for it says nothing of where its objects lie. Each pushes
// DamagedMapFile, once a walk, and the walk goes on with the rest.
class RTreeSearch final : public ObjectWalk {
 public:
  RTreeSearch(const MapFile& file, const std::optional<Rect32>& area, WalkOrder order);

  WalkStep next(WithCoords coords, MapObject& object) override;

 private:
  struct Pending {
    RTreeEntry entry;
    int level;  // 0 at the root
  };

  [[nodiscard]] bool enter(const Pending& child);
  bool meets(const Rect32& bounds) const { return !area_ || rect_Overlap32(bounds, *area_); }
  void reportDamage();

  const MapFile& file_;
  std::optional<Rect32> area_;
  WalkOrder order_;
  std::vector<Pending> pending_;  // the next block to visit is last
  std::uint32_t blocksLeft_;
  VisitedBlocks visitedLeaves_;
  bool reported_ = false;
  RTreeNode node_;
  RTreeReadCursor cursor_;
  LeafHeader leaf_;
  std::uint32_t offset_ = LeafHeader::kSize;  // of the leaf's next record
};

// False when the row has no object, and on failure.
[[nodiscard]] bool rtree_FetchByRow(const MapFile& file, RTreeReadCursor& cursor, std::int32_t rowId, WithCoords coords,
                                    MapObject& object);

// Where a row's .ID entry leads.
struct RowRecord {
  enum Kind : std::uint8_t {
    None,   // the entry is 0, or names a record of a later version
    Found,  // the row's own record, which is left in the cursor
    Stray,  // into the middle of a block, past its records, or at a deleted or another row's record
  };

  Kind kind = None;
  std::uint32_t position = 0;
};

// Nothing on failure, or when the entry leads out of the file or to a block that holds no objects. A stray entry pushes
// nothing: no writer leaves one, but an edit can still clear it.
[[nodiscard]] std::optional<RowRecord> rtree_LocateRecord(const MapFile& file, RTreeReadCursor& cursor,
                                                          std::int32_t rowId);

// Leaves the row's record in the cursor and returns its position; 0 when the row has none. An entry that does not lead
// to the row's own record is damage.
[[nodiscard]] std::optional<std::uint32_t> rtree_FindRecord(const MapFile& file, RTreeReadCursor& cursor,
                                                            std::int32_t rowId);

// Whether the tree agrees with the header that was read: there is a tree exactly when there is a root, and no live
// object lies outside the bounds of all objects, which a search takes on trust. Only the entries that reach outside the
// bounds are followed down, so a sound tree costs the root block alone.
[[nodiscard]] bool rtree_CheckRoot(const MapFile& file, const Rect32& bounds);

// The bounds of the object block in the middle of the tree.
Rect32 rtree_SampleBounds(const MapFile& file);

}  // namespace zeph
