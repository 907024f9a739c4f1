// Reading and editing the features of a layer. To edit a table that no layer shows, see tables/edits/row_edits.h.
#pragma once

#include <optional>
#include <string>

#include "display/features/feature_record.h"
#include "frame/row_id_list.h"
#include "tables/map_store/object_storage.h"

namespace zeph {

struct Layer;
struct TableRecord;

// ---- Reading

// An object and the system of its coordinates, which for a seamless table is that of the current member.
struct RowObject {
  MapObject object;
  CoordSys system;
};

// Nothing, without a message, for no table and for a row without an object.
[[nodiscard]] std::optional<RowObject> api_ReadRowObject(TableRecord* table, RowId row,
                                                         WithCoords coords = WithCoords::Yes);

// A column's value as hosts get it. Nothing when there is no such row or column.
[[nodiscard]] std::optional<std::string> api_ReadFieldText(TableRecord& table, RowId row, std::size_t column);

// ---- Editing. A failure changes nothing. The record's window rectangle becomes what must be drawn again.

[[nodiscard]] std::optional<RowId> api_AddFeature(Layer& layer, FeatureRecord& record);
[[nodiscard]] bool api_ModifyFeature(Layer& layer, FeatureRecord& record);

// False too when the row was deleted but had no object.
[[nodiscard]] bool api_DeleteFeature(Layer& layer, RowId row);

}  // namespace zeph
