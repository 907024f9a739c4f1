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

// Where the data of a record end. The data of an object block's records follow one another through its chain in the
// order of the records, so that those of a record end where those of the next record that has any begin, or at the
// start of the block after, and those of the last at the end of the chain. A link that leads anywhere else, into the
// blocks of another object block or past or back over blocks of its own, makes them end elsewhere.
struct CoordDataEnd {
  enum Kind : std::uint8_t {
    Unknown,     // nothing is checked
    NextRecord,  // `position` is where the next record's data begin
    ChainEnd,    // `position` is the chain's last block
  };

  Kind kind = Unknown;
  std::uint32_t position = 0;
};

// Fills in an object that is already of the record's type. Data that do not end where `end` says are damage.
[[nodiscard]] bool mapf_ReadCoordData(const MapFile& file, BlockBuffer& buffer, const Record& record, MapObject& object,
                                      const CoordDataEnd& end = {});

// Appends the object's data to the chain, and notes their position in the record.
[[nodiscard]] bool mapf_WriteCoordData(MapFile& file, BlockBuffer& buffer, CoordChain& chain, const MapObject& object,
                                       Record& record);

[[nodiscard]] bool mapf_FreeCoordChain(MapFile& file, BlockBuffer& buffer, const CoordChain& chain);

}  // namespace zeph
