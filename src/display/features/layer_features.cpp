/*
 * Reads single rows of a table for hosts, and edits features through a layer. To add or modify,
 * readEdit turns the record into an object in the layer's system and at most one key field, a row
 * edit stores them, and relabel updates the labels and widens the record's window rectangle to
 * cover them. A deletion needs no record and goes straight to the row edit.
 */
#include "display/features/layer_features.h"

#include <vector>

#include "display/labels/label_edits.h"
#include "display/map/map_instance.h"
#include "frame/errors.h"
#include "frame/text/strings.h"
#include "frame/values/convert.h"
#include "messages/features.h"
#include "messages/runtime.h"
#include "platform/scope_exit.h"
#include "tables/cursors/object_cursor.h"
#include "tables/cursors/row_cursor.h"
#include "tables/edits/row_edits.h"
#include "tables/registry/table_record.h"

namespace zeph {
namespace {

constexpr std::size_t kMaxFieldText = 255;
// Numbers are written with all the digits that their binary value has, up to this many.
constexpr int kFieldNumberDigits = 255;

// What a record asks to be stored.
struct FeatureEdit {
  MapObject object;
  std::vector<FieldText> fields;  // They point into the host's block.
};

bool hasTable(const Layer& layer) {
  if (!layer.table) return fail(msg::InvalidArgument, "layer");
  return true;
}

std::optional<FeatureEdit> readEdit(Layer& layer, FeatureRecord& record) {
  if (!hasTable(layer)) return std::nullopt;
  // Converting a text record brings in fonts through the map's drawing state, so the release has
  // to happen on failures too.
  const ScopeExit release([&] { api_ReleaseDrawingObjects(layer.map); });
  auto object = api_FeatureToObject(layer.map, record, layer_GetCoordSys(layer));
  if (!object) return std::nullopt;

  FeatureEdit edit{std::move(*object), {}};
  if (record.keyValue) {
    const std::size_t size = mem_Size(record.keyValue);
    // A negative column would become a huge index in the cast below.
    if (size == 0 || record.keyColumn < 0) return fail(msg::InvalidFeature, "key");
    edit.fields.push_back({.column = static_cast<std::size_t>(record.keyColumn),
                           .text = str_FieldText({static_cast<const char*>(record.keyValue), size})});
  }
  return edit;
}

void relabel(Layer& layer, RowId row, Rect32* redraw = nullptr) {
  const ScopeExit release([&] { api_ReleaseDrawingObjects(layer.map); });
  const auto changed = lbl_RelabelFeature(layer.map, *layer.table, row);
  // Widens the rectangle that the conversion has already set to the feature's own. Deletion passes
  // none.
  if (changed && redraw) *redraw = rect_Union32(*redraw, *changed);
}

}  // namespace

std::optional<RowObject> api_ReadRowObject(TableRecord* table, RowId row, WithCoords coords) {
  TableDescriptor* base = table ? tab_GetObjectDescriptor(*table) : nullptr;
  if (!base) return std::nullopt;

  RowObject read{{}, mapf_GetCoordSys(base->mapStore)};
  const MapStoreAccess access(base->mapStore, FileMode::Read);
  if (!access || !mapf_FetchObject(base->mapStore, row, coords, read.object)) return std::nullopt;
  return read;
}

std::optional<std::string> api_ReadFieldText(TableRecord& table, RowId row, std::size_t column) {
  // Held to the end, because the column is evaluated on the row that cur_GotoRow makes current.
  const TableLock lock(table);
  if (!lock || column >= table.columns.size() || !cur_GotoRow(table, row)) return std::nullopt;
  const auto value = tab_EvalColumn(table.columns[column]);
  if (!value) return std::nullopt;

  // Real numbers skip the cut to kMaxFieldText below. The kNoNumber mark is not written as digits
  // but goes the general way.
  if (val_IsRealKind(value->kind()) && value->number() != kNoNumber) {
    return num_GeneralText(value->number(), kFieldNumberDigits);
  }
  return std::string(str_Truncate(val_ToText(*value), kMaxFieldText));
}

std::optional<RowId> api_AddFeature(Layer& layer, FeatureRecord& record) {
  const auto edit = readEdit(layer, record);
  // The fields still point into the host's block, which must therefore stay allocated until the
  // row is stored.
  const auto row = edit ? tab_AddRow(*layer.table, edit->fields, edit->object) : std::nullopt;
  if (row) relabel(layer, *row, &record.windowRect);
  return row;
}

bool api_ModifyFeature(Layer& layer, FeatureRecord& record) {
  const auto edit = readEdit(layer, record);
  if (!edit || !tab_ModifyRow(*layer.table, record.row, edit->fields, edit->object)) return false;
  relabel(layer, record.row, &record.windowRect);
  return true;
}

bool api_DeleteFeature(Layer& layer, RowId row) {
  if (!hasTable(layer) || tab_DeleteRow(*layer.table, row) != RowDeletion::WithObject) return false;
  // The row can no longer be read, so this takes its label away and makes no new one.
  relabel(layer, row);
  return true;
}

}  // namespace zeph
