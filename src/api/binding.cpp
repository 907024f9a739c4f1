/*
 * Lets the host attach columns to a map, join them to geotables and read the joined values back.
 * Columns live in the map's `boundColumns` and are found by id, so a column has to be added before
 * it can be renamed, invalidated, read or enumerated. The bind calls first resolve geotable
 * handles into a MatchedSource, then find the open table, and only then hand over to the binding
 * code. Reads go through one helper that separates a failure from a missing row. The enumeration
 * cursor is a single variable shared by all maps, so one enumeration must finish before another
 * starts.
 */
#include "zeph/binding.h"

#include "api/arguments.h"
#include "api/map_guard.h"
#include "display/map/null_values.h"
#include "geodata/binding/binding_pass.h"
#include "geodata/binding/dynamic_columns.h"
#include "geodata/binding/table_columns.h"
#include "geodata/handles.h"
#include "messages/geodata.h"
#include "messages/tables.h"
#include "tables/registry/table_record.h"

using namespace zeph;

namespace {

// Where CVEnumSourceRows goes on.
std::size_t nextSourceRow = 0;

// Adding and renaming both cut names here, so they keep the same limit. The result is a new
// string, so a column doesn't depend on the host's text after the call.
std::string columnName(const char* name) { return std::string(str_Truncate(textOrEmpty(name), kMaxBoundColumnName)); }

// Resolves both geotables up front and carries the results along with the key columns, so callers
// needn't look the handles up again.
std::optional<MatchedSource> matchedSource(ZephGeoTable geotable, ZephGeoTable refine, DataSource source,
                                           const char* defaultRefineKey) {
  MatchedSource matched = {source, std::string(textOrEmpty(defaultRefineKey)), geo_Handles().geotables.find(geotable),
                           geo_Handles().geotables.find(refine)};
  // A null `refine` is allowed and leaves the field empty. A non-null one that isn't found fails
  // the whole match, so it can't pass for a binding without a refining geotable.
  if (!matched.geotable || (refine && !matched.refine)) return std::nullopt;
  return matched;
}

// The open table that the geotable names. A null or unknown handle is passed over without a message.
TableRef openTableOf(const GeoTable* geotable) {
  if (!geotable) return {};
  TableRef table = geotable_FindTable(*geotable);
  if (!table) {
    // The message gives the table's name, or the geotable's path when the name field is empty.
    const std::string_view name = str_FieldText(geotable->info.tableName);
    err_Push(Severity::Error, msg::TableNotOpen, name.empty() ? geotable->path() : name);
  }
  return table;
}

// The temporary that `find` returns lasts until the end of this full expression, so the raw
// pointer taken from it is used only while that temporary exists.
TableRef openTableOf(ZephGeoTable geotable) { return openTableOf(geo_Handles().geotables.find(geotable).get()); }

// Reads a value and has `write` give it to the host.
template <class Write>
ZephBool readComputed(ZephMap map, ZephGeoTable geotable, BoundColumnId id, RowId row, ZephBool* end, Write write) {
  return guardedMap(map, MapSetup::Store, [&](MapInstance& instance) {
    const TableRef table = openTableOf(geotable);
    const BoundColumn* column = bind_FindColumn(instance.boundColumns, id);
    // A table that isn't open, an unknown column id and a failed read all end up as nullopt, and
    // `end` is then left unwritten.
    const std::optional<Value> value = table && column ? bind_ReadValue(*column, *table, row) : std::nullopt;
    if (!value) return false;

    // A value of kind None means that there is no such row. With `end` given, that is a success
    // with `*end` set to 1 and `write` not called. Without `end` the call returns 0, since the
    // host would have no other way to learn of it.
    const bool noRow = value->kind() == ValueKind::None;
    if (end) *end = noRow;
    return noRow ? end != nullptr : write(*value);
  });
}

}  // namespace

ZephMap CVSetDataSourceCallbacks(ZephMap map, ZephTextCallback text, ZephNumberCallback number,
                                 ZephUnmatchedCallback unmatched, ZephUserDrawCallback userDraw) {
  return guardedMap(map, MapSetup::None, [&](MapInstance& instance) {
    // All four pointers are replaced on each call, so passing null for one drops the callback set
    // earlier.
    instance.fetchText = text;
    instance.fetchNumber = number;
    instance.unmatchedKey = unmatched;
    instance.userDraw = userDraw;
    return map;
  });
}

ZephBool CVAddDynamicColumn(ZephMap map, uint32_t id, uint32_t keyColumn, uint32_t refineColumn, const char* name,
                            int16_t combine, ZephBool dynamic) {
  return guardedMap(map, MapSetup::Store, [&](MapInstance& instance) {
    bind_AddColumn(instance.boundColumns, {.id = id,
                                           .kind = BoundKind::Host,
                                           .name = columnName(name),
                                           .code = static_cast<Combine>(combine),
                                           .source = {keyColumn, refineColumn},
                                           .hostFetch = dynamic != 0});
    return true;
  });
}

ZephBool CVAddCVDataColumn(ZephMap map, uint32_t id, ZephGeoTable geotable, int16_t field, const char* name,
                           int16_t /*unused*/) {
  return guardedMap(map, MapSetup::Store, [&](MapInstance& instance) {
    // An id that is already bound counts as success and keeps its column, whatever geotable or
    // field is passed now. Because this comes before the table lookup, repeating the call works
    // even when the table isn't open.
    if (bind_FindColumn(instance.boundColumns, id)) return true;
    const TableRef table = openTableOf(geotable);
    if (!table) return false;
    const bool added = bind_AddOwnColumn(instance.boundColumns, id, *table, field, columnName(name));
    // Only the field number is reported here; `openTableOf` has its own message for a table that
    // isn't open.
    if (!added) err_Push(Severity::Error, msg::ColumnNumberOutOfRange, std::to_string(field), table->name);
    return added;
  });
}

ZephBool CVNameDataColumn(ZephMap map, uint32_t id, const char* name) {
  return guardedMap(map, MapSetup::Store, [&](MapInstance& instance) {
    BoundColumn* column = bind_FindColumn(instance.boundColumns, id);
    if (column) column->name = columnName(name);
    return column != nullptr;
  });
}

ZephBool CVInvalidateDataColumn(ZephMap map, uint32_t id) {
  return guardedMap(map, MapSetup::Store,
                    [&](MapInstance& instance) { return bind_InvalidateColumn(instance.boundColumns, id); });
}

void CVDeleteColumn(ZephMap map, ZephGeoTable geotable, uint32_t id, ZephBool fromTable) {
  guardedMap(map, MapSetup::Store, [&](MapInstance& instance) {
    // With `fromTable` zero only the map's column goes and `geotable` isn't looked at. Otherwise
    // the table must be open, and nothing is deleted when it isn't.
    if (!fromTable) return bind_RemoveColumn(instance.boundColumns, id);
    if (const TableRef table = openTableOf(geotable)) bind_DeleteTableColumn(instance, *table, id);
  });
}

ZephBool CVBindLayer(ZephMap map, ZephGeoTable geotable, ZephGeoTable refine, const void* /*unused*/,
                     uint32_t keyColumn, uint32_t refineColumn, const char* defaultRefineKey, uint32_t xColumn,
                     uint32_t yColumn, const char* lookupFile, int16_t kind) {
  return guardedMap(map, MapSetup::Store, [&](MapInstance& instance) {
    const auto source = matchedSource(geotable, refine, {keyColumn, refineColumn}, defaultRefineKey);
    // When the match failed, the table stays empty and `openTableOf` isn't called, so no second
    // message follows about a table.
    const TableRef table = source ? openTableOf(source->geotable.get()) : TableRef();
    // The range check has to come before the cast to BindKind in the next operand; both end values
    // are accepted.
    return table && given(kind >= ZEPH_BIND_MATCH && kind <= ZEPH_BIND_LOOKUP, "kind of binding") &&
           bind_BindLayer(
               instance, *table,
               {*source, static_cast<BindKind>(kind), xColumn, yColumn, std::string(textOrEmpty(lookupFile))});
  });
}

ZephBool CVBindDynamicColumns(ZephMap map, ZephGeoTable geotable, ZephGeoTable refine, uint32_t keyColumn,
                              uint32_t refineColumn, const char* defaultRefineKey) {
  return guardedMap(map, MapSetup::Store, [&](MapInstance& instance) {
    const auto source = matchedSource(geotable, refine, {keyColumn, refineColumn}, defaultRefineKey);
    const TableRef table = source ? openTableOf(source->geotable.get()) : TableRef();
    return table && bind_BindDynamicColumns(instance, *table, *source);
  });
}

ZephBool CVGetComputedNumericValue(ZephMap map, ZephGeoTable geotable, uint32_t id, int32_t row, double* number,
                                   int32_t* isNull, ZephBool* end) {
  return readComputed(map, geotable, id, row, end, [&](const Value& value) {
    if (!given(number != nullptr, "number")) return false;
    if (isNull) *isNull = api_IsNullValue(value);
    // A null value leaves `*number` as the host had it, so the host should look at `isNull` first.
    // A non-null value that has no numeric form is stored as 0.
    if (!api_IsNullValue(value)) *number = val_ToFloat(value).value_or(0);
    return true;
  });
}

ZephBool CVGetComputedStringValue(ZephMap map, ZephGeoTable geotable, uint32_t id, int32_t row, char* buffer,
                                  int32_t size, ZephBool* end) {
  return readComputed(map, geotable, id, row, end, [&](const Value& value) {
    if (!given(buffer && size > 0, "buffer")) return false;
    // The limit is one less than the size but at least 1: a size of 10 gives 9, while 2 and 1 both
    // give 1. The check above keeps zero and negative sizes out.
    copyToHost(api_IsNullValue(value) ? "" : val_ToText(value), buffer, std::max(size - 1, 1));
    return true;
  });
}

int32_t CVGetNumRows(ZephGeoTable geotable) {
  return guarded([&] {
    // This skips `openTableOf` and its message; a geotable without an open table counts as 0 rows.
    const TableRef table = geotable_FindTable(geotable);
    return table ? tab_GetRowCount(*table) : 0;
  });
}

ZephBool CVEnumSourceRows(ZephMap map, uint32_t keyColumn, int32_t row, ZephBool first, int32_t* hostRow) {
  return guardedMap(map, MapSetup::None, [&](MapInstance& instance) {
    // Later calls pass zero for `first` and carry on from the cursor, with the same map, key
    // column and row.
    if (first) nextSourceRow = 0;
    const BoundColumn* column = bind_FindColumn(instance.boundColumns, keyColumn);
    // `rowMap` is indexed by host row and holds table rows. With {5, 2, 5} and `row` 5, the first
    // call gives 0, the next gives 2 and the third returns 0 for no more.
    while (column && hostRow && nextSourceRow < column->rowMap.size()) {
      // The cursor moves on before the comparison, so a hit isn't found again by the next call.
      const std::size_t index = nextSourceRow++;
      if (column->rowMap[index] != row) continue;
      *hostRow = static_cast<int32_t>(index);
      return true;
    }
    return false;
  });
}
