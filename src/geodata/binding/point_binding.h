// Making and filling point tables from the host's rows.
#pragma once

#include <memory>
#include <string_view>

#include "geodata/binding/host_data.h"
#include "geodata/geodict/geotable.h"

namespace zeph {

// Empties an existing table, and gives it the points of all rows.
[[nodiscard]] bool bind_FillPointTable(const MapInstance& map, std::string_view file, const PointSource& source);

// These leave the table open, with one use for the host, and give its geotable. Null on failure.

// Creates the table or empties it. With `readRows` it gets a point for each key that the lookup table has.
std::shared_ptr<GeoTable> bind_MakeLookupPointTable(const MapInstance& map, std::string_view file,
                                                    const LookupTable& lookup, BoundColumnId key, bool readRows);

// Fails, without a message, when the file exists. Without a system it has the default one.
std::shared_ptr<GeoTable> bind_MakeEmptyPointTable(std::string_view file, std::string_view description,
                                                   const CoordSys* system, int keyWidth);

}  // namespace zeph
