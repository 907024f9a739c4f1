/*
 * Stores each label object as two neighbouring rows of a table, the symbol's and the text's, and
 * finds one from the other by adding or subtracting 1. Opening the table sets the map's
 * `labelLayer` and `labelIds`; adding and deleting rely on the latter, so the layer has to be
 * opened here first. Both edits hold a LabelTableEdit from start to end and report to `labelIds`
 * only once it has ended well. Picking takes the nearest object of either kind and reads its
 * partner.
 */
#include "display/annotations/label_objects.h"

#include "display/annotations/free_ids.h"
#include "display/annotations/host_objects.h"
#include "display/features/layer_features.h"
#include "display/map/layer_list.h"
#include "display/map/map_bounds.h"
#include "frame/files/path.h"
#include "frame/files/table_search.h"
#include "frame/text/strings.h"
#include "geometry/measures/distance.h"
#include "messages/labels.h"
#include "messages/runtime.h"
#include "tables/edits/row_edits.h"
#include "tables/lifecycle/create.h"
#include "tables/lifecycle/open.h"
#include "tables/lifecycle/save.h"
#include "tables/registry/locks.h"

namespace zeph {
namespace {

// Both the name given to a new table's column and the mark by which a label table is recognised.
constexpr std::string_view kTextColumn = "GEO_LABEL";
constexpr int kTextWidth = 254;
// Runs of free ids start at 1, 3, 5 and so on, which makes each symbol's id odd.
constexpr RowId kIdsPerLabel = 2;

// A table that is found keeps its own system; a new one gets the system in which the map is
// displayed now.
TableRef openOrCreate(const MapInstance& map, std::string_view path) {
  if (const auto found = path_FindTable(path)) return tab_OpenTable(*found);
  const CoordSys system = map_GetDisplayCoordSys(map, map.view.display);
  return tab_CreateNativeTable(path_ApplyTypeExtension(path, FileType::Table),
                               {ColumnDef(kTextColumn, ValueKind::Text, kTextWidth)}, &system);
}

// For its life the rows and the objects of a label table can be changed.
class LabelTableEdit {
 public:
  // On any failure `access_` stays empty. It is opened only under the lock, so testing it alone
  // tells whether both were obtained.
  explicit LabelTableEdit(const Layer& layer) {
    if (!lbl_IsLabelObjectLayer(layer) || !layer_GetMapStore(layer)) {
      err_Push(Severity::Error, msg::NotALabelTable, layer_GetDisplayName(layer));
      return;
    }
    lock_ = TableLock(*layer.table, FileMode::ReadWrite);
    if (lock_) access_ = MapStoreAccess(*layer_GetMapStore(layer), FileMode::ReadWrite);
  }

  explicit operator bool() const { return static_cast<bool>(access_); }
  // Ends in the reverse of the order of opening, and the lock only if the access ended well.
  [[nodiscard]] bool end() { return access_.end() && lock_.end(); }

 private:
  TableLock lock_;
  MapStoreAccess access_;
};

bool lbl_WriteLabelRows(TableDescriptor& base, RowId first, std::string_view text) {
  // The column definitions double as the buffer for the row, so values left from an earlier row
  // are cleared before the text is set. The cut at the zero turns the single zero byte of an empty
  // label back into an empty text.
  for (ColumnDef& column : base.columnDefs) column.clearValue();
  base.columnDefs.front().value = Value::ofText(text.substr(0, text.find('\0')));
  for (RowId row = first; row < first + kIdsPerLabel; ++row) {
    // Ids freed by a deletion lie within the table and are written over; others are appended. With
    // 4 records, id 3 rewrites rows 3 and 4, while id 5 appends rows 5 and 6. An append that lands
    // on another row is a failure, because objects and rows are matched by number.
    const bool written = row <= base.dataFile.recordCount ? dat_WriteRecord(base.dataFile, base.columnDefs, row)
                                                          : dat_AppendRecord(base.dataFile, base.columnDefs) == row;
    if (!written) return false;
  }
  return true;
}

void lbl_RecordFromObjects(const Layer& layer, const MapObject& anchor, const MapObject& text,
                           LabelObjectRecord& record) {
  record.id = static_cast<RowId>(anchor.user);
  record.anchor = rect_Point16To32(xform_SysToDevicePoint16(anchor.point().position, layer.converter));
  api_SymbolToRecord(record.symbol, anchor.point().symbol);
  record.textPosition = annot_WindowPosition(layer, text);
  record.length = annot_ReadText(layer, text, record.font, record.text);
}

}  // namespace

bool lbl_IsLabelObjectLayer(const Layer& layer) {
  const TableDescriptor* base = layer.table ? tab_GetMainDescriptor(*layer.table) : nullptr;
  return base && !base->columnDefs.empty() && str_EqualNoCase(base->columnDefs.front().name, kTextColumn);
}

Layer* lbl_OpenLabelTable(MapInstance& map, std::string_view path) {
  if (map.labelLayer) return fail(msg::LabelLayerAlreadyOpen);
  const TableRef table = openOrCreate(map, path);
  if (!table) return nullptr;

  Layer* layer = map_AddLayer(map, table.get(), Placement::Automatic);
  if (!layer) {
    // Without a layer nothing else would give back the opening made for the user.
    tab_Release(*table, Release::User);
    return nullptr;
  }
  layer->displayMode = DisplayMode::Hidden;
  layer->setFlags(LayerFlags::Editable | LayerFlags::Selectable, false);
  // A fresh search for each opened table, as what was learnt about the ids of an earlier one does
  // not apply.
  map.labelIds = std::make_unique<FreeIds>(kIdsPerLabel);
  return map.labelLayer = layer;
}

Layer* lbl_RequireLabelLayer(const MapInstance& map) {
  if (!map.labelLayer) return fail(msg::NoLabelLayer);
  return map.labelLayer;
}

bool lbl_CloseLabelLayer(Layer& layer, bool deleteTable) {
  // Keeps the table alive past the removal of the layer, after which `layer` must not be used.
  const TableRef table = layer.table;
  if (table && deleteTable) table->userOpen = true;  // If the host has closed it, it would go with the layer.
  map_RemoveLayer(layer.map, layer);
  if (!table) return !deleteTable;
  if (deleteTable && tab_DeleteTable(table->name)) return true;
  // Also reached when the deletion failed: the table is closed all the same, but the result is
  // then false.
  return tab_Release(*table, Release::User) && !deleteTable;
}

std::optional<RowId> lbl_AddLabelObject(Layer& layer, const LabelObjectRecord& record) {
  LabelTableEdit edit(layer);
  if (!edit) return std::nullopt;

  const MapObject anchor = annot_NewSymbol(layer, record.anchor, record.symbol);
  const MapObject text = annot_NewText(layer, record.textPosition, record.font, record.text, record.length);
  MapStore& store = *layer_GetMapStore(layer);
  const RowId id = layer.map.labelIds->find(store);
  // The rows are written before the objects that belong to them. `id` is the symbol's and `id + 1`
  // the text's.
  if (!lbl_WriteLabelRows(*layer.descriptor, id, text.text().string) || !mapf_AddObject(store, anchor, id)) {
    return std::nullopt;
  }
  if (!mapf_AddObject(store, text, id + 1)) {
    // Takes the symbol back, so that it does not stay without its text.
    std::ignore = mapf_DeleteObject(store, id);
    return std::nullopt;
  }
  if (!edit.end()) return std::nullopt;
  layer.map.labelIds->edited(store, id);
  return id;
}

bool lbl_DeleteLabelObject(Layer& layer, RowId id) {
  // Even ids are those of texts. INT32_MAX is odd but leaves no room for the text at `id + 1`.
  if (id % kIdsPerLabel != 1 || id == INT32_MAX) return fail(msg::InvalidArgument, "id of a label object");
  LabelTableEdit edit(layer);
  if (!edit) return false;

  const MapStore& store = *layer_GetMapStore(layer);
  layer.map.labelIds->check(store);
  // Only Failed stops the deletion; any other result for a row lets it go on.
  if (tab_DeleteRow(*layer.table, id) == RowDeletion::Failed ||
      tab_DeleteRow(*layer.table, id + 1) == RowDeletion::Failed || !edit.end()) {
    return false;
  }
  layer.map.labelIds->edited(store, id);
  return true;
}

std::optional<LabelObjectPick> lbl_PickLabelObject(const Layer& layer, Point16 point, LabelObjectRecord& record) {
  const Point32 at = xform_Device16ToSysInt(point, layer.converter);
  std::optional<MapObject> nearest;
  std::int32_t least = kNoDistance;
  // Texts and symbols compete by distance alone here, and the search always runs to its end,
  // unlike that for annotations.
  annot_ForEachNear(layer, point, [&](const MapObject& object) {
    if (const std::int32_t distance = geom_PointObjectDistance(object, at).distance; distance < least) {
      least = distance;
      nearest = object;
    }
    return true;
  });
  if (!nearest) return std::nullopt;

  const bool isText = nearest->kind() != ObjType::Point;
  // From a text with id 6 this reads row 5, and from a symbol with id 5 row 6.
  const auto partner = api_ReadRowObject(layer.table, static_cast<RowId>(nearest->user) + (isText ? -1 : 1));
  if (!partner) return std::nullopt;
  const MapObject& anchor = isText ? partner->object : *nearest;
  const MapObject& text = isText ? *nearest : partner->object;
  // The ids alone do not prove that the two objects form a label, so their kinds are checked
  // before the record is touched.
  if (anchor.kind() != ObjType::Point || text.kind() != ObjType::Text) return std::nullopt;

  lbl_RecordFromObjects(layer, anchor, text, record);
  // The nearest object may still be missed by the point: a text is hit within its bounds, a symbol
  // within its box.
  return LabelObjectPick{.isText = isText,
                         .hit = isText ? rect_PointIn32(at, text.mbr) : annot_HitsSymbol(layer, at, anchor)};
}

}  // namespace zeph
