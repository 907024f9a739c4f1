// Inserting and deleting objects. A failure may leave the work half done: run each within a MapFileEdit.
#pragma once

#include <optional>
#include <vector>

#include "tables/map_file/rtree_search.h"

namespace zeph {

// Working storage, kept from one edit to the next.
struct RTreeEditCursor {
  // A node on the way from the root to the leaf.
  struct Step {
    RTreeEntry self;
    RTreeNode node;
    std::size_t taken = 0;  // the entry that was followed
  };

  std::vector<Step> path;
  RTreeReadCursor read;
  std::array<BlockBuffer, 2> halves;  // of a leaf that is being split
  BlockBuffer coords;
  MapObject moved;
};

// Returns the bounds under which the object is filed.
[[nodiscard]] std::optional<Rect32> rtree_InsertObject(MapFile& file, RTreeEditCursor& cursor, const MapObject& object,
                                                       std::int32_t rowId);

// Marks the row's record, which stays in its block until that is split. Returns the type it had; None for no record.
[[nodiscard]] std::optional<ObjType> rtree_DeleteObject(MapFile& file, RTreeEditCursor& cursor, std::int32_t rowId);

}  // namespace zeph
