/*
 * Reads what a picked feature holds, and finds a feature's row from its key. For a point, the
 * layer is first made the only pickable one, the pick is made, and the layer's state is put back
 * before the table is locked and read. The text then comes from the bound column's value or,
 * failing that and where allowed, from the label expression evaluated on the feature's row. The
 * key lookup is separate: it runs an index search over the table's first column while holding the
 * table and search locks.
 */
#include "geodata/find/info_tool.h"

#include "display/binding/bound_columns.h"
#include "display/labels/label_settings.h"
#include "display/map/layer.h"
#include "display/map/map_instance.h"
#include "display/selection/picking.h"
#include "language/evaluation/evaluator.h"
#include "tables/cursors/row_cursor.h"
#include "tables/data/side_column.h"
#include "tables/registry/locks.h"
#include "tables/registry/table_record.h"
#include "tables/search/index_search.h"
#include "themes/numbers.h"

namespace zeph {
namespace {

// Gives nothing for an unbound column, a row that cannot be read, a missing value or an empty
// text, so the caller has one case to handle.
std::optional<std::string> boundText(const Layer& layer, const PickHit& hit, std::uint32_t id) {
  // Only stored host columns have side columns; the field of another kind counts something else.
  const BoundColumn* bound = bind_FindColumn(layer.map.boundColumns, id);
  TableDescriptor* base = layer.descriptor;
  if (!bound || bound->kind != BoundKind::Host || bound->hostFetch || bound->field < 0 || !base ||
      static_cast<std::size_t>(bound->field) >= base->sideColumns.size()) {
    return std::nullopt;
  }
  // The bound column's field number doubles as the index into the side columns, which is why its
  // bounds are checked above.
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
  // Changes the layers' real flags, so it should live no longer than the pick itself.
  OnlyLayerPicked(MapInstance& map, Layer& layer) : layer_(layer), mode_(layer.displayMode) {
    for (const auto& each : map.view.layers) {
      // The old flag is saved before it is overwritten, for each layer, including the chosen one.
      saved_.emplace_back(each.get(), has(each->flags, LayerFlags::Selectable));
      each->setFlags(LayerFlags::Selectable, each.get() == &layer);
    }
    layer.displayMode = DisplayMode::OwnStyles;
  }
  // Runs on every way out of the scope. The saved layer pointers are not owned, so no layer may be
  // removed from the map in the meantime.
  ~OnlyLayerPicked() {
    layer_.displayMode = mode_;
    for (auto& [each, selectable] : saved_) each->setFlags(LayerFlags::Selectable, selectable);
  }
  // A copy would restore the same state a second time.
  OnlyLayerPicked(const OnlyLayerPicked&) = delete;
  OnlyLayerPicked& operator=(const OnlyLayerPicked&) = delete;

 private:
  Layer& layer_;
  DisplayMode mode_;
  std::vector<std::pair<Layer*, bool>> saved_;
};

}  // namespace

std::optional<std::string> find_FeatureInfoAt(MapInstance& map, Point32 point, Layer& layer, std::uint32_t column,
                                              bool boundOnly) {
  std::optional<PickHit> hit;
  {
    // The inner scope ends the override right after the pick, before anything below can return
    // early or evaluate an expression.
    const OnlyLayerPicked only(map, layer);
    hit = map_PickAtPoint(map, point);
  }
  if (!hit || hit->layer != &layer || !hit->table) return std::nullopt;
  const TableLock lock(*hit->table);
  if (!lock) return std::nullopt;

  if (std::optional<std::string> bound = column != 0 ? boundText(layer, *hit, column) : std::nullopt) return bound;
  if (boundOnly) return std::nullopt;
  // A column that the map knows but that gave no text ends here, so its missing value is not
  // mistaken for the label. Column 0 or an unknown id goes on to the label.
  if (column != 0 && bind_GetColumnKind(map.boundColumns, column) != BoundKind::None) return std::nullopt;
  TableRecord& table = *hit->table;
  // The expression is evaluated without being told a row, so the table has to stand on the
  // feature's row first.
  if (!cur_GotoRow(table, static_cast<RowId>(hit->object.user))) return std::nullopt;
  const std::shared_ptr<CompiledExpr> expr = lbl_GetExpression(layer, &table);
  const std::optional<Value> value = expr ? eval_Evaluate(*expr) : std::nullopt;
  // An empty text means that the feature was found but has no label value, unlike the empty
  // optional.
  return value ? val_ToText(*value) : std::string();
}

std::optional<RowId> find_RowOfKey(TableRecord& table, std::string_view key) {
  if (table.columns.empty()) return std::nullopt;
  const TableLock lock(table);
  if (!lock) return std::nullopt;
  std::optional<SearchState> search = idx_SearchStart(table, table.columns.front());
  if (!search) return std::nullopt;
  // Declared after the table lock, and so released before it.
  const SearchLock held(*search);
  const TableColumn& column = table.columns.front();
  const Value value = val_FromField(key, column.type, static_cast<std::size_t>(std::max(column.width, 1)));
  KeyValue wanted = key_InitForSearch(*search);
  // A key that cannot be turned into a value of the column matches no row. That is an answer, not
  // a failure to search.
  if (!key_SetFromColumn(wanted, value, search->decimals)) return kNoFeature;
  return idx_SearchNext(*search, SearchStep::Find, &wanted).value_or(kNoFeature);
}

}  // namespace zeph
