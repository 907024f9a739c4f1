// Finding the rows of a table by where their objects lie. The rows come in no order; nothing means failure.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "csys/rect.h"
#include "frame/row_id_list.h"

namespace zeph {

class MapObject;
struct Layer;
struct TableRecord;

using FoundRows = std::optional<std::vector<RowId>>;

// Hosts know these numbers. Any other counts as CentreWithin.
enum class SearchType : std::int16_t { CentreWithin = 0, Intersects = 1, Within = 2 };

// The shape is in the table's system.
[[nodiscard]] FoundRows api_SearchShape(TableRecord& table, const MapObject& shape, SearchType type);

// Every row that has an object.
[[nodiscard]] FoundRows api_SearchAll(TableRecord& table);

enum class Nearest : bool { No, Only };

// In the table that the layer is on, the areas that hold a point of the window and the other objects that are within
// half the size of `rect` from it.
[[nodiscard]] FoundRows api_SearchAtPoint(const Layer& layer, PointD point, const RectD& rect, Nearest nearest);

}  // namespace zeph
