/*
 * Binds table columns to the host so that each value is fetched when a row is read.
 * bind_BindDynamicColumns works out the key expressions once and stores them in a source for each
 * column. When the table wants a value, the supplier calls bind_FetchBoundValue, which evaluates
 * the keys for the row and passes them to the host's callback. Nothing fetched is kept here.
 */
#include "geodata/binding/dynamic_columns.h"

#include "display/map/map_instance.h"
#include "geodata/binding/table_columns.h"
#include "geometry/relations/containment.h"
#include "language/evaluation/evaluator.h"
#include "messages/tables.h"
#include "tables/cursors/object_cursor.h"
#include "tables/cursors/row_cursor.h"
#include "tables/registry/table_record.h"
#include "tables/search/expr_index.h"

namespace zeph {
namespace {

std::optional<std::string> evaluateKey(const CompiledExpr& expr) {
  // A missing expression and a failed evaluation look the same to the callers: for the key that is
  // a failure, for the refining key an empty text.
  const std::optional<Value> value = expr.missing() ? std::nullopt : eval_Evaluate(expr);
  return value ? std::optional(val_ToText(*value)) : std::nullopt;
}

// The reference point of a row's object, in another system.
std::optional<Point32> referencePoint(TableRecord& table, RowId row, const CoordSys& system) {
  MapStore& store = tab_GetMainDescriptor(table)->mapStore;
  const MapStoreAccess access(store, FileMode::Read);
  MapObject object;
  if (!access || !mapf_FetchObject(store, row, WithCoords::Yes, object)) return std::nullopt;
  // The refining table may use another coordinate system, and its search and its point test both
  // need the point in that one.
  return xform_Sys1ToSys2Int(obj_GetRefPoint(object), xform_BuildConverter(mapf_GetCoordSys(store), system));
}

// The key of the first refining feature that holds the row's; empty when none does.
std::string findRefineKey(const MatchedKeys& keys, RowId row) {
  TableRecord& refine = *keys.refineTable;
  const CoordSys* system = tab_GetCoordSys(refine);
  const std::optional<Point32> point = system ? referencePoint(*keys.table, row, *system) : std::nullopt;
  ObjectCursor cursor;
  // The search rectangle is the point itself, with no width or height. It only narrows the
  // candidates, and the test in the loop decides.
  if (!point || !cur_BeginObjectRect(cursor, refine, {point->x, point->y, point->x, point->y})) return {};

  for (MapObject feature; cur_NextObject(cursor, WithCoords::Yes, feature);) {
    // The refining table must stand on the found row before its key is evaluated, as the
    // expression is given no row.
    if (!obj_PointInObject(*point, feature) || !cur_GotoRow(refine, cursor.row)) continue;
    return evaluateKey(keys.refineKey).value_or("");
  }
  return {};
}

Value nullValue(Combine code) { return code == Combine::Text ? Value::ofText("") : Value::ofFloat(kNoNumber); }

std::optional<Value> askHost(const DynamicColumnSource& source, const HostRow& row) {
  // Stays Failed for any other combine code, which therefore gives no value.
  HostAnswer answer = HostAnswer::Failed;
  if (source.code == Combine::Text) {
    const HostValue<std::string> text = api_FetchSourceText(source.map, row, source.id);
    if (text) return Value::ofText(text.value);
    answer = text.answer;
  } else if (source.code == Combine::Presence) {
    const HostValue<double> number = api_FetchSourceNumber(source.map, row, source.id);
    if (number) return Value::ofFloat(number.value);
    answer = number.answer;
  }
  // A row that the host skips or does not know gives a null value; only a failed callback gives an
  // error.
  return answer == HostAnswer::Failed ? std::nullopt : std::optional(nullValue(source.code));
}

// Once the map or its column is gone, the table's column is empty.
ColumnSupplier supplierOf(const std::shared_ptr<DynamicColumnSource>& source) {
  // The weak pointer keeps the table's column from holding the source alive. The code is copied,
  // since it still decides between an empty text and a null number when the source is gone.
  return [weak = std::weak_ptr(source), code = source->code](RowId row, Value& value) {
    const auto live = weak.lock();
    std::optional<Value> fetched = live ? bind_FetchBoundValue(*live, row) : nullValue(code);
    if (fetched) value = std::move(*fetched);
    return fetched.has_value();
  };
}

bool prepare(MapInstance& map, BoundColumn& column, TableRecord& table, const MatchedKeys& keys) {
  const Combine code = column.kind == BoundKind::None ? Combine::Text : column.code;
  if (!column.dynamicSource) {
    // Made once and reused when the column is bound again: a supplier already in the table refers
    // to this object, and sees the new keys through it.
    column.dynamicSource = std::make_shared<DynamicColumnSource>(DynamicColumnSource{map, column.id, code});
  }
  DynamicColumnSource& source = *column.dynamicSource;
  source.keys = keys;
  // An empty hold also tells bind_FetchBoundValue that it need not move the key table.
  source.keyTable = keys.table && keys.table.get() != &table ? TableHold(*keys.table) : TableHold();
  source.refineTable = keys.refineTable ? TableHold(*keys.refineTable) : TableHold();

  if (bind_NeedsTableColumn(column, table)) return bind_AddTableColumn(column, table, supplierOf(column.dynamicSource));
  // The column was there before, and an index on it could hold values fetched by the earlier keys.
  if (!column.expr.missing()) idx_DropExprIndex(table, column.expr);
  return true;
}

}  // namespace

bool bind_BindDynamicColumns(MapInstance& map, TableRecord& table, const MatchedSource& source) {
  RowMatcher rows(map, source);
  if (!rows) return false;
  // A trial match on the first host row, made only when the table is not in write mode. An end or
  // a skip is no obstacle, so a host without rows can be bound too.
  if (!tab_GetMainDescriptor(table)->writeMode && rows.match(0, MatchMode::Column).answer == HostAnswer::Failed) {
    return false;
  }
  if (!TableRef(table)) return fail(msg::TableNotOpen, table.name);
  geomatch_AssumeFirstKeys(rows.matcher());
  const MatchedKeys keys = geomatch_MatchedKeys(rows.matcher());

  const DataSource ids = source.source;
  bind_AddKeyColumns(map.boundColumns, ids);
  for (BoundColumn& column : map.boundColumns) {
    if (column.kind == BoundKind::Table || !bind_ColumnRefersTo(column, ids)) continue;
    if (column.id == ids.key) column.source = ids;
    // Set for the key and the refining key alone.
    if (column.id == ids.key || column.id == ids.refine) column.hostFetch = true;
    if (!prepare(map, column, table, keys)) return false;
  }
  return true;
}

std::optional<Value> bind_FetchBoundValue(const DynamicColumnSource& source, RowId row) {
  const MatchedKeys& keys = source.keys;
  if (!keys.table) return std::nullopt;
  // Only a key table apart from the feature table is moved to the row; otherwise the key is
  // evaluated where the table stands.
  if (source.keyTable && !cur_GotoRow(*keys.table, row)) return std::nullopt;
  const std::optional<std::string> key = evaluateKey(keys.key);
  if (!key) return std::nullopt;

  const std::string refineKey = keys.refineTable ? findRefineKey(keys, row) : evaluateKey(keys.refineKey).value_or("");
  // The row carries plain pointers into the two local strings, which live until the host has
  // answered. Its index keeps the default that means a row by key.
  return askHost(source, {.key = key->c_str(), .refineKey = refineKey.c_str()});
}

}  // namespace zeph
