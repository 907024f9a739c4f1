// A table that turns a name into a position.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "csys/coord_sys.h"
#include "geodata/table_hold.h"
#include "tables/data/compressed_points.h"

namespace zeph {

inline constexpr int kMaxKeyWidth = 254;

// Either compressed points, found by number, or a map table, searched in its indexed columns.
struct LookupTable {
  std::unique_ptr<CpfFile> points;
  TableHold table;
  std::string searchFormat;     // Compressed points only.
  int keyWidth = kMaxKeyWidth;  // For a column that holds its names.
};

// The file is looked for along the search path. Null on failure.
std::shared_ptr<LookupTable> lookup_Open(std::string_view file);

// In the native coordinates of the system. Nothing, without a message, for a name that is not there.
std::optional<PointD> lookup_Find(const LookupTable& lookup, std::string_view name, const CoordSys& system);

}  // namespace zeph
