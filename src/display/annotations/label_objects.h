// Label objects: labels that a host makes by hand, kept in a table that is one layer of the map. Each is a symbol under
// an odd id and a text under the next; both rows hold the text too. The map's contexts must be set for all that takes
// or gives a record.
#pragma once

#include <optional>
#include <string_view>

#include "csys/rect.h"
#include "frame/row_id_list.h"
#include "zeph/annotations.h"

namespace zeph {

struct Layer;
struct MapInstance;

using LabelObjectRecord = ZephLabelObject;

// By the name of its table's first column.
[[nodiscard]] bool lbl_IsLabelObjectLayer(const Layer& layer);

// Creates the table if the search path has none. Null on failure.
[[nodiscard]] Layer* lbl_OpenLabelTable(MapInstance& map, std::string_view path);

// Null, with an error, when the map has none.
[[nodiscard]] Layer* lbl_RequireLabelLayer(const MapInstance& map);

// The layer is removed and its table closed even when that cannot be deleted.
bool lbl_CloseLabelLayer(Layer& layer, bool deleteTable);

[[nodiscard]] std::optional<RowId> lbl_AddLabelObject(Layer& layer, const LabelObjectRecord& record);
[[nodiscard]] bool lbl_DeleteLabelObject(Layer& layer, RowId id);

struct LabelObjectPick {
  bool isText = false;  // rather than the symbol
  bool hit = false;
};

// Fills the record from the label object that is nearest to the point. Nothing when none is near.
[[nodiscard]] std::optional<LabelObjectPick> lbl_PickLabelObject(const Layer& layer, Point16 point,
                                                                 LabelObjectRecord& record);

}  // namespace zeph
