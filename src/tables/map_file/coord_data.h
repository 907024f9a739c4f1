// The points, string or chart items of a record, which lie in its object block's chain of coordinate blocks.
// Strings pass through in the file's character set.
#pragma once

#include "tables/map_file/map_file.h"
#include "tables/map_file/record.h"

namespace zeph {

// Both ends of a chain; 0 while it has no block.
struct CoordChain {
  std::uint32_t first = 0;
  std::uint32_t last = 0;
};

// Fills in an object that is already of the record's type.
[[nodiscard]] bool mapf_ReadCoordData(const MapFile& file, BlockBuffer& buffer, const Record& record,
                                      MapObject& object);

// Appends the object's data to the chain, and notes their position in the record.
[[nodiscard]] bool mapf_WriteCoordData(MapFile& file, BlockBuffer& buffer, CoordChain& chain, const MapObject& object,
                                       Record& record);

[[nodiscard]] bool mapf_FreeCoordChain(MapFile& file, BlockBuffer& buffer, const CoordChain& chain);

}  // namespace zeph
