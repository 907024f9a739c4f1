// Reading a data source into the side columns of a table.
#pragma once

#include <string>

#include "geodata/binding/row_matching.h"

namespace zeph {

enum class BindKind : std::uint8_t {
  Match = ZEPH_BIND_MATCH,
  Coordinates = ZEPH_BIND_COORDINATES,
  Lookup = ZEPH_BIND_LOOKUP,
};

struct BindRequest {
  MatchedSource matched;
  BindKind kind = BindKind::Match;
  BoundColumnId x = kNoBoundColumn;  // Or the name to look up.
  BoundColumnId y = kNoBoundColumn;
  std::string lookupFile;
};

// Fills the source's columns that are new or marked. After a failure or a cancel they hold what was read so far, and
// stay marked.
[[nodiscard]] bool bind_BindLayer(MapInstance& map, TableRecord& table, const BindRequest& request);

}  // namespace zeph
