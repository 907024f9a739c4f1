// Address and name find, the info tool and the lookup of a feature by its key.
#include "zeph/find.h"

#include <cstring>

#include "api/arguments.h"
#include "api/map_guard.h"
#include "display/binding/bound_columns.h"
#include "display/labels/label_settings.h"
#include "display/map/layer.h"
#include "display/selection/picking.h"
#include "frame/memory.h"
#include "geodata/find/find.h"
#include "language/evaluation/evaluator.h"
#include "tables/cursors/row_cursor.h"
#include "tables/data/side_column.h"
#include "tables/registry/registry.h"
#include "themes/numbers.h"

using namespace zeph;

namespace {

ZephFindInfo* recordOf(ZephMemHandle handle) {
  if (mem_Size(handle) < sizeof(ZephFindInfo)) return fail(msg::InvalidHandle, "find record");
  return static_cast<ZephFindInfo*>(handle);
}

// The first column of the table with the bound column's expression; a negative id stands for the first column.
std::optional<std::size_t> searchColumn(const MapInstance& map, const TableRecord& table, std::int32_t id) {
  if (id < 0) return table.columns.empty() ? std::nullopt : std::optional<std::size_t>(0);
  const auto bound = static_cast<BoundColumnId>(id);
  if (bind_GetColumnField(map.boundColumns, bound) < 0) return std::nullopt;
  const CompiledExpr* expr = bind_GetColumnExpr(map.boundColumns, bound);
  if (!expr) return std::nullopt;
  for (std::size_t i = 0; i < table.columns.size(); ++i) {
    if (expr_Equal(table.columns[i].expr, *expr)) return i;
  }
  return std::nullopt;
}

std::int32_t runFind(MapInstance& map, const char* text, const char* refineText, double* y, double* x,
                     std::int32_t* row, const ZephFindRequest& request) {
  ZephFindInfo* info = recordOf(request.info);
  if (!info) return 0;
  info->nearMatch = request.nearMatch;
  info->singleCandidate = request.singleCandidate;
  info->abbreviations = request.abbreviations;

  const TableRef table = tab_FindById(info->table);
  if (!table) return 0;
  const std::optional<std::size_t> column = searchColumn(map, *table, request.column);
  TableRecord* refineTable = nullptr;
  std::optional<std::size_t> refineColumn;
  if (request.refineLayer && refineText && *refineText) {
    const Layer* refineLayer = layer_Find(request.refineLayer);
    refineTable = refineLayer ? layer_GetTable(*refineLayer) : nullptr;
    if (refineTable) refineColumn = searchColumn(map, *refineTable, request.refineColumn);
  }
  if (!column) return 0;

  if (!info->setUp) return 0;
  info->setUp = 0;
  FindRun run;
  run.info = info;
  run.text = std::string(str_Truncate(textOrEmpty(text), kMaxFindText));
  run.refineText = std::string(str_Truncate(textOrEmpty(refineText), kMaxFindText));
  if (!find_Prepare(run, *table, *column, refineTable, refineColumn)) return 0;
  if (info->abbreviations) {
    run.abbreviations = find_SharedAbbreviations();
    info->abbreviationsLoaded = run.abbreviations ? 1 : 0;
  }

  find_Step(run);
  find_Reset(run);
  if (static_cast<std::int16_t>(info->score) > 0) {
    if (y) *y = info->y;
    if (x) *x = info->x;
    if (row) *row = info->streetRange ? 0 : info->row;
  }
  return info->score;
}

std::optional<std::string> boundText(const Layer& layer, const PickHit& hit, std::uint32_t id) {
  // Only stored host columns have side columns; the field of another kind counts something else.
  const BoundColumn* bound = bind_FindColumn(layer.map.boundColumns, id);
  TableDescriptor* base = layer.descriptor;
  if (!bound || bound->kind != BoundKind::Host || bound->hostFetch || bound->field < 0 || !base ||
      static_cast<std::size_t>(bound->field) >= base->sideColumns.size()) {
    return std::nullopt;
  }
  SideColumn& side = *base->sideColumns[static_cast<std::size_t>(bound->field)];
  if (!dat_SideRead(side, static_cast<RowId>(hit.object.user))) return std::nullopt;
  const Value& value = side.def().value;
  if (value.kind() == ValueKind::None || (value.isNumeric() && value.number() == kNoNumber)) return std::nullopt;
  std::string text = val_IsNumericKind(value.kind())
                         ? num_FormatValue(value, {.precision = 15, .currency = false, .exponent = false})
                         : val_ToText(value);
  if (text.empty()) return std::nullopt;
  return text;
}

// Makes one layer the only one that can be picked, for as long as it lives.
class OnlyLayerPicked {
 public:
  OnlyLayerPicked(MapInstance& map, Layer& layer) : layer_(layer), mode_(layer.displayMode) {
    for (const auto& each : map.view.layers) {
      saved_.emplace_back(each.get(), has(each->flags, LayerFlags::Selectable));
      each->setFlags(LayerFlags::Selectable, each.get() == &layer);
    }
    layer.displayMode = DisplayMode::OwnStyles;
  }
  ~OnlyLayerPicked() {
    layer_.displayMode = mode_;
    for (auto& [each, selectable] : saved_) each->setFlags(LayerFlags::Selectable, selectable);
  }
  OnlyLayerPicked(const OnlyLayerPicked&) = delete;
  OnlyLayerPicked& operator=(const OnlyLayerPicked&) = delete;

 private:
  Layer& layer_;
  DisplayMode mode_;
  std::vector<std::pair<Layer*, bool>> saved_;
};

bool featureInfo(MapInstance& map, Point32 point, Layer& layer, std::uint32_t column, bool boundOnly, char* buffer,
                 std::int32_t size) {
  std::optional<PickHit> hit;
  {
    const OnlyLayerPicked only(map, layer);
    hit = map_PickAtPoint(map, point);
  }
  if (!hit || hit->layer != &layer || !hit->table) return false;
  const TableLock lock(*hit->table);
  if (!lock) return false;

  const std::optional<std::string> bound = column != 0 ? boundText(layer, *hit, column) : std::nullopt;
  if (bound) {
    copyToHost(*bound, buffer, size);
    return true;
  }
  if (boundOnly) return false;
  if (column != 0 && bind_GetColumnKind(map.boundColumns, column) != BoundKind::None) return false;
  TableRecord& table = *hit->table;
  if (!cur_GotoRow(table, static_cast<RowId>(hit->object.user))) return false;
  const std::shared_ptr<CompiledExpr> expr = lbl_GetExpression(layer, &table);
  const std::optional<Value> value = expr ? eval_Evaluate(*expr) : std::nullopt;
  copyToHost(value ? val_ToText(*value) : std::string(), buffer, size);
  return true;
}

}  // namespace

ZephMemHandle CVInitFindInfo(ZephLayer layer) {
  return guarded([&]() -> ZephMemHandle {
    const Layer* found = layer_Find(layer);
    if (!found) return fail(msg::InvalidHandle, "layer");
    const TableRecord* table = layer_GetTable(*found);
    MemBlock block(mem_New(sizeof(ZephFindInfo)));
    if (!block) return nullptr;
    auto& info = *static_cast<ZephFindInfo*>(block.handle());
    info.setUp = 1;
    info.table = table ? table->id : 0;
    info.abbreviations = 1;
    info.nearMatch = 1;
    info.singleCandidate = 1;
    return block.release();
  });
}

ZephBool CVSetFindInfo(ZephMemHandle /*info*/) {
  return guarded([] { return ZephBool{1}; });
}

int32_t CVFind(ZephMap map, const char* text, const char* refineText, double* y, double* x, int32_t* row,
               const ZephFindRequest* request) {
  return guardedMap(map, MapSetup::Resolution, [&](MapInstance& instance) -> std::int32_t {
    return request ? runFind(instance, text, refineText, y, x, row, *request) : 0;
  });
}

ZephBool CVGetFeatureIDFromKeyValue(ZephLayer layer, const char* key, int32_t* row) {
  return guarded([&] {
    if (row) *row = -1;
    const Layer* found = layer_Find(layer);
    TableRecord* table = found ? layer_GetTable(*found) : nullptr;
    if (!table || table->columns.empty()) return false;
    const TableLock lock(*table);
    if (!lock) return false;
    std::optional<SearchState> search = idx_SearchStart(*table, table->columns.front());
    if (!search) return false;
    const SearchLock held(*search);
    const TableColumn& column = table->columns.front();
    const Value value =
        val_FromField(textOrEmpty(key), column.type, static_cast<std::size_t>(std::max(column.width, 1)));
    KeyValue wanted = key_InitForSearch(*search);
    if (!key_SetFromColumn(wanted, value, search->decimals)) return true;
    const std::optional<RowId> hit = idx_SearchNext(*search, SearchStep::Find, &wanted);
    if (hit && row) *row = *hit;
    return true;
  });
}

ZephBool CVGetFeatureInfoAtPoint(ZephMap map, int16_t x, int16_t y, ZephLayer layer, uint32_t column, int16_t boundOnly,
                                 char* buffer, int32_t size) {
  return guardedLayer(map, layer, MapSetup::StoreAndResolution, [&](Layer& found) {
    return featureInfo(found.map, {x, y}, found, column, boundOnly != 0, buffer, size);
  });
}
