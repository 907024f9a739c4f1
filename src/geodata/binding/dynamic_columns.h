// Columns whose values stay with the host, which is asked for each by the keys of the feature that is being read.
#pragma once

#include <memory>
#include <optional>

#include "geodata/binding/row_matching.h"

namespace zeph {

// The map's column owns it, so it never outlives the map.
struct DynamicColumnSource {
  const MapInstance& map;
  BoundColumnId id;
  Combine code;
  MatchedKeys keys;
  TableHold keyTable;  // Unless it is the feature table, which must stay free to close.
  TableHold refineTable;
};

// Prepares all columns of the source, and gives a dynamic column of the table to the host columns that have none.
[[nodiscard]] bool bind_BindDynamicColumns(MapInstance& map, TableRecord& table, const MatchedSource& source);

// The value for a row of the key table's main base table. Only texts and Combine::Presence can be fetched.
[[nodiscard]] std::optional<Value> bind_FetchBoundValue(const DynamicColumnSource& source, RowId row);

}  // namespace zeph
