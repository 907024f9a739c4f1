// The info tool, which tells what a feature under the cursor holds, and the lookup of a feature by its key.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "csys/rect.h"
#include "frame/row_id_list.h"

namespace zeph {

struct Layer;
struct MapInstance;
struct TableRecord;

// The text of the feature of `layer` at a window point: its value in the bound column `column` when it has one there,
// else, unless `boundOnly` or `column` names some other column of the map, the layer's label text. Nothing when no
// feature of the layer lies there. The layer takes part even when hidden or not selectable, and the others do not.
std::optional<std::string> find_FeatureInfoAt(MapInstance& map, Point32 point, Layer& layer, std::uint32_t column,
                                              bool boundOnly);

inline constexpr RowId kNoFeature = -1;

// The row of the first feature whose first column equals `key`, or kNoFeature. Nothing when the table cannot be
// searched.
std::optional<RowId> find_RowOfKey(TableRecord& table, std::string_view key);

}  // namespace zeph
