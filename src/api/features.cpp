/*
 * Turns the host's feature records into map objects and back, to store, edit, measure, buffer,
 * combine and draw them. withObject reads a record in the system that it names and runs the
 * export's computation on the object; writeResult then fills the result record in that record's
 * own system. Exports that take a layer without its map reach the table through tableOf and work
 * with whatever error store is current.
 */
#include "zeph/features.h"

#include "api/arguments.h"
#include "api/map_guard.h"
#include "csys/spaces.h"
#include "display/drawing/text_objects.h"
#include "display/features/combine.h"
#include "display/features/draw_feature.h"
#include "display/features/layer_features.h"
#include "display/labels/label_settings.h"
#include "frame/values/convert.h"
#include "geometry/measures/measures.h"
#include "language/evaluation/evaluator.h"
#include "platform/scope_exit.h"
#include "tables/cursors/row_cursor.h"
#include "tables/registry/locks.h"
#include "tables/registry/table_record.h"

using namespace zeph;

namespace {

constexpr MapSetup kSetup = MapSetup::StoreAndResolution;

// Null for a null record too.
const CoordSys* systemOf(const MapInstance& map, const FeatureRecord* record) {
  return given(record, "feature") ? api_GetFeatureSystem(map, *record) : nullptr;
}

// Runs `body` on the object of a record, in the record's own system.
template <class Body>
ZephBool withObject(ZephMap handle, FeatureRecord* record, Body body) {
  // The object belongs to this call, so `body` may change it or move it away, as
  // CVFinishStandaloneFeature does. Without a system or an object `body` does not run and the
  // export gives 0.
  return guardedMap(handle, kSetup, [&](MapInstance& map) {
    const CoordSys* system = systemOf(map, record);
    auto object = system ? api_FeatureToObject(map, *record, *system) : std::nullopt;
    return object && body(map, *object, *system);
  });
}

// Fills a record in the system that it names.
bool writeResult(MapInstance& map, std::optional<MapObject> object, const CoordSys& source, FeatureRecord* result) {
  // An empty object ends here with false, so callers can pass on a computation that gave nothing.
  // `source` is the system of the object's coordinates. The target comes from what `result`
  // already names, so the host must have set that before the call.
  const CoordSys* target = object ? systemOf(map, result) : nullptr;
  return object && target && api_FeatureFromObject(map, std::move(*object), *result, source, *target);
}

// For the exports that take a layer without its map. Null for a layer without a table too.
TableRecord* tableOf(ZephLayer handle) {
  const Layer* layer = layer_Find(handle);
  if (!layer) return fail(msg::InvalidHandle, "layer");
  return layer->table;
}

int16_t classOf(const MapObject& object) {
  // The order decides: an object with an interior is an area before the linear test is asked, and
  // what passes none of the tests is ZEPH_CLASS_OTHER.
  if (obj_HasInterior(object)) return ZEPH_CLASS_AREA;
  if (obj_IsLinearKind(object)) return ZEPH_CLASS_LINE;
  return object.kind() == ObjType::Point ? ZEPH_CLASS_POINT : ZEPH_CLASS_OTHER;
}

}  // namespace

int32_t CVLayerAddObject(ZephMap map, ZephLayer layer, ZephFeature* feature) {
  return guardedLayer(map, layer, kSetup, [&](Layer& found) {
    // 0 stands for no row: the feature was null or the add failed.
    return given(feature, "feature") ? api_AddFeature(found, *feature).value_or(0) : 0;
  });
}

ZephBool CVLayerGetObject(ZephMap map, ZephLayer layer, int32_t row, ZephFeature* feature) {
  return guardedLayer(map, layer, kSetup, [&](Layer& found) {
    auto read = given(feature, "feature") ? api_ReadRowObject(found.table, row) : std::nullopt;
    // The row's own system is both source and target, so the feature comes back in the table's
    // system and not in one that the host's record named before.
    return read && api_FeatureFromObject(found.map, std::move(read->object), *feature, read->system, read->system);
  });
}

ZephBool CVLayerModifyObject(ZephMap map, ZephLayer layer, ZephFeature* feature) {
  return guardedLayer(map, layer, kSetup,
                      [&](Layer& found) { return given(feature, "feature") && api_ModifyFeature(found, *feature); });
}

ZephBool CVLayerDeleteObject(ZephMap map, ZephLayer layer, const ZephFeature* feature) {
  return guardedLayer(map, layer, kSetup, [&](Layer& found) {
    return given(feature, "feature") && api_DeleteFeature(found, feature->row);
  });
}

ZephMemHandle CVLayerGetObjectKeyValue(ZephLayer layer, int32_t row, int16_t field) {
  return guarded([&] {
    TableRecord* table = tableOf(layer);
    const auto text = table && field >= 0 ? api_ReadFieldText(*table, row, field) : std::nullopt;
    return text ? mem_NewText(*text) : nullptr;
  });
}

int16_t CVLayerGetFieldIDFromName(ZephLayer layer, const char* name) {
  // The failure value is spelled out because 0 is a valid field, the first column.
  return guardedOr(int16_t{ZEPH_NO_FIELD}, [&]() -> int16_t {
    TableRecord* table = tableOf(layer);
    if (!table || !given(name, "name") || !TableLock(*table)) return ZEPH_NO_FIELD;
    for (std::size_t field = 0; field < table->columns.size(); ++field) {
      // Case is ignored and the first match wins: with the columns ID and Name, a search for NAME
      // gives 1.
      if (str_EqualNoCase(table->columns[field].name, name)) return static_cast<int16_t>(field);
    }
    return ZEPH_NO_FIELD;
  });
}

ZephMemHandle CVLayerGetFieldNameFromID(ZephLayer layer, int16_t field) {
  return guarded([&] {
    TableRecord* table = tableOf(layer);
    // Fields count from 0, so a table with 3 columns has the fields 0 to 2. std::ssize keeps the
    // comparison signed.
    const bool exists = table && TableLock(*table) && field >= 0 && field < std::ssize(table->columns);
    return exists ? mem_NewText(table->columns[field].name) : nullptr;
  });
}

void CVFinishStandaloneFeature(ZephMap map, ZephFeature* feature) {
  withObject(map, feature, [&](MapInstance& instance, MapObject& object, const CoordSys& system) {
    // Source and result are the same record: it is read into an object and filled again from that
    // object. The outcome is dropped, as the export returns nothing.
    return writeResult(instance, std::move(object), system, feature);
  });
}

void CVCreatePositionedTextObject(ZephMap map, ZephFeature* feature, int16_t position) {
  // A feature of another type is left as it is. Null passes this test and is turned down in
  // withObject.
  if (feature && api_GetFeatureType(*feature) != ObjType::Text) return;
  withObject(map, feature, [&](MapInstance& instance, const MapObject& object, const CoordSys& system) {
    // The anchor is taken from the record before writeResult fills that same record.
    const TextPlacement placement{.anchor = feature->position, .position = static_cast<TextPosition>(position)};
    return writeResult(instance, api_PlaceText(instance, *feature, object, system, placement), system, feature);
  });
}

void CVDrawObject(ZephMap map, ZephLayer /*layer*/, ZephContext output, ZephContext attribute, ZephFeature* feature) {
  guarded([&] {
    // With no map given, the first map in the list serves; with an empty list, a temporary map is
    // created for this one drawing. At most one of `first` and `temporary` is set, and neither is
    // when the host names a map.
    const MapInstance* first = map ? nullptr : map_FirstInList();
    MapInstance* temporary = map || first ? nullptr : &map_Create(0, 0);
    // Set up before the drawing, so that the temporary map goes even when the drawing throws.
    const ScopeExit destroy([&] {
      if (temporary) map_Destroy(*temporary);
    });

    // The temporary map skips enterMap, so its error store does not become current and is not left
    // selected after the map is destroyed.
    MapInstance* instance = temporary ? temporary : enterMap(first ? first->handle : map, MapSetup::Store);
    if (instance && given(feature, "feature")) api_DrawFeature(*instance, output, attribute, *feature);
  });
}

ZephBool CVGetObjLen(ZephMap map, ZephFeature* feature, int16_t unit, double* length) {
  return withObject(map, feature, [&](MapInstance&, const MapObject& object, const CoordSys& system) {
    // An object with an interior is measured round its boundary, another one along its length.
    if (!given(length, "result")) return false;
    *length = (obj_HasInterior(object) ? obj_Perimeter : obj_Length)(object, system, DistanceUnit{unit});
    return true;
  });
}

ZephBool CVGetObjArea(ZephMap map, ZephFeature* feature, int16_t areaUnit, double* area) {
  return withObject(map, feature, [&](MapInstance&, const MapObject& object, const CoordSys& system) {
    if (!given(area, "result")) return false;
    *area = obj_Area(object, system, DistanceUnit{areaUnit});
    return true;
  });
}

ZephBool CVBufferObject(ZephMap map, ZephFeature* feature, ZephFeature* result, double distance, int16_t unit,
                        int16_t segments) {
  return withObject(map, feature, [&](MapInstance& instance, const MapObject& object, const CoordSys& system) {
    // The buffer is computed in the system of the source feature; writeResult then brings it to
    // the system of `result`.
    const BufferRequest request{{distance, DistanceUnit{unit}}, segments};
    return writeResult(instance, api_BufferObject(object, system, request), system, result);
  });
}

ZephBool CVCombineObjects(ZephMap map, int16_t operation, ZephFeature* first, ZephFeature* second,
                          ZephFeature* result) {
  return guardedMap(map, kSetup, [&](MapInstance& instance) {
    // Both operands are read in one common system, since the comparison and the overlay take no
    // system of their own. A null `result` is allowed at this point, because a test needs none;
    // the map's numeric system then serves.
    const CoordSys* system = result ? systemOf(instance, result) : &instance.numeric;
    if (!system || !given(first && second, "feature")) return false;
    const auto a = api_FeatureToObject(instance, *first, *system);
    const auto b = api_FeatureToObject(instance, *second, *system);
    if (!a || !b) return false;

    // A test operation gives its answer here and leaves `result` alone. For other operations the
    // answer is empty and the overlay runs; there a null `result` makes writeResult fail.
    if (const auto answer = api_TestObjects(operation, *a, *b)) return *answer;
    return writeResult(instance, api_OverlayObjects(operation, *a, *b), *system, result);
  });
}

ZephBool CVCombineObjectList(ZephMap map, ZephLayer layer, ZephRowList rows, int16_t operation, ZephFeature* result,
                             double distance, int16_t unit, int16_t segments, ZephBool buffer) {
  return guardedLayer(map, layer, kSetup, [&](Layer& found) {
    const CoordSys* system = found.table ? tab_GetCoordSys(*found.table) : nullptr;
    // The result record is checked before the rows are combined, so a record without a system
    // costs no overlay work.
    if (!system || !systemOf(found.map, result)) return false;
    // Stays empty when `buffer` is 0; distance, unit and segments are then ignored.
    std::optional<BufferRequest> request;
    if (buffer) request = {{distance, DistanceUnit{unit}}, segments};
    return writeResult(found.map, api_CombineRows(*found.table, rows_Ids(rows), operation, request), *system, result);
  });
}

ZephBool CVGetObjCentroid(ZephLayer layer, int32_t row, double* longitude, double* latitude) {
  return guarded([&] {
    const auto read = api_ReadRowObject(tableOf(layer), row, WithCoords::No);
    if (!read || !given(longitude && latitude, "result")) return false;
    // What the host gets is the object's reference point, converted from the table's system to
    // longitude and latitude. Neither output is written on failure.
    const PointD centroid = xform_SysIntToLonLat(obj_GetRefPoint(read->object), read->system);
    *longitude = centroid.x;
    *latitude = centroid.y;
    return true;
  });
}

ZephBool CVGetObjName(ZephLayer layer, int32_t row, char* name) {
  return guarded([&] {
    const TableRef table = tableOf(layer);
    if (!table || !given(name, "result")) return false;
    // The layer needs no second null check: tableOf gave a table, so the handle was found.
    const auto expression = lbl_GetExpression(*layer_Find(layer), table.get());
    // The expression reads the current row, so the cursor must move before eval_Evaluate.
    if (!expression || !cur_GotoRow(*table, row)) return false;
    // An expression without a value leaves `name` as it was, and the call still succeeds.
    if (const auto value = eval_Evaluate(*expression)) copyToHost(val_ToText(*value), name, ZEPH_OBJECT_NAME_SIZE);
    return true;
  });
}

ZephBool CVGetObjType(ZephLayer layer, int32_t row, int16_t* objectClass) {
  return guarded([&] {
    const auto read = api_ReadRowObject(tableOf(layer), row, WithCoords::No);
    if (!read || !given(objectClass, "result")) return false;
    *objectClass = classOf(read->object);
    return true;
  });
}
