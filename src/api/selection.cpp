/*
 * Changes, counts and walks the selection that a map keeps for its tables, and sets how it is
 * drawn. Calls that take a mode go through `selecting`, which clears first when a new selection is
 * asked for, then settles whether rows are added or removed, then runs the caller's pick or shape
 * test. The clear stays done when that test finds nothing. `CVFetchSelection` keeps its position
 * between calls in `enumeration`.
 */
#include "zeph/selection.h"

#include <algorithm>

#include "api/arguments.h"
#include "api/map_guard.h"
#include "display/features/combine.h"
#include "display/features/layer_features.h"
#include "display/selection/highlight.h"
#include "display/selection/picking.h"
#include "display/selection/search.h"
#include "display/selection/selection.h"
#include "display/styles/exported_styles.h"
#include "geodata/geodict/geotable.h"
#include "messages/features.h"
#include "tables/registry/registry.h"

using namespace zeph;

namespace {

constexpr MapSetup kSetup = MapSetup::StoreAndResolution;

// The walk of CVFetchSelection.
struct SelectionEnumeration {
  TableRef table;
  std::vector<RowId> remaining;  // from the last to the next
};

// There is one walk for the whole program: starting another, even on a different map, replaces it.
SelectionEnumeration enumeration;

// Null when the table is not open or has no selection.
RowIdList selectedRows(const MapInstance& map, const TableRef& table) {
  return table ? map.selection.rowsOf(*table) : nullptr;
}

// Clears the selection if the mode asks for it, and gives `select` the map and the change to make.
template <class Select>
ZephBool selecting(ZephMap handle, ZephBool add, int16_t mode, Select select) {
  return guardedMap(handle, kSetup, [&](MapInstance& map) -> bool {
    // A nonzero `add` keeps the current selection whatever the mode.
    if (!add && mode == ZEPH_SELECT_NEW) sel_Clear(map);
    // Any mode but ZEPH_SELECT_REMOVE counts as adding here, out of range values included. A
    // caller that cares has to check, as `CVSelectAtPoint` does.
    return select(map, mode == ZEPH_SELECT_REMOVE ? SelectionChange::Remove : SelectionChange::Add);
  });
}

// `rim` is a point on the circle, so its distance from `centre` sets the radius. Equal points are
// turned away before a shape is built.
bool changeWithinCircle(MapInstance& map, Point32 centre, Point32 rim, SelectionChange change) {
  return centre != rim && sel_ChangeWithin(map, sel_CircleThrough(map, centre, rim), map.view.display, change);
}

}  // namespace

ZephBool CVSelectAtPoint(ZephMap map, int16_t x, int16_t y, ZephBool add, int16_t mode) {
  return selecting(map, add, mode, [&](MapInstance& instance, SelectionChange change) {
    const auto hit = map_PickAtPoint(instance, {x, y});
    if (!hit) return false;
    // The picked object carries its row number in `user`.
    const auto row = static_cast<RowId>(hit->object.user);
    if (add) {
      // With `add` the call toggles: a selected row is removed, another is added, and the mode is
      // not looked at. This sees the old contents because `selecting` has not cleared them.
      change = instance.selection.contains(*hit->table, row) ? SelectionChange::Remove : SelectionChange::Add;
    } else if (mode < ZEPH_SELECT_NEW || mode > ZEPH_SELECT_REMOVE) {
      // An unknown mode still reports the hit but leaves the rows alone.
      return true;
    }
    return sel_ChangeRows(instance, *hit->table, {row}, change, hit->layer);
  });
}

ZephBool CVSelectWithinRect(ZephMap map, int16_t x1, int16_t y1, int16_t x2, int16_t y2, ZephBool add, int16_t mode) {
  return selecting(map, add, mode, [&](MapInstance& instance, SelectionChange change) {
    const MapObject box = obj_NewFramed(ObjType::Rectangle, rect_Normalize32({x1, y1, x2, y2}));
    // Only a box whose corners are equal is refused; a flat one with x1 == x2 and y1 != y2 is
    // still tested. The refusal comes after the clear, so ZEPH_SELECT_NEW empties the selection
    // here, unlike in `CVSelectWithinRadius`.
    return (x1 != x2 || y1 != y2) && sel_ChangeWithin(instance, box, instance.view.display, change);
  });
}

ZephBool CVSelectWithinRadius(ZephMap map, int32_t x, int32_t y, int32_t rimX, int32_t rimY, ZephBool add,
                              int16_t mode) {
  // A circle of no size changes nothing, so it does not clear either.
  const bool noSize = x == rimX && y == rimY;
  // Passing `noSize` on as `add` is what holds back the clear. With centre (5, 5) and rim (5, 5),
  // `changeWithinCircle` then returns false and the selection stays as it was.
  return selecting(map, add || noSize, mode, [&](MapInstance& instance, SelectionChange change) {
    return changeWithinCircle(instance, {x, y}, {rimX, rimY}, change);
  });
}

ZephBool CVSelectWithinDistance(ZephMap map, int32_t x, int32_t y, double distance, int16_t unit, int16_t mode) {
  return selecting(map, 0, mode, [&](MapInstance& instance, SelectionChange change) {
    // The distance becomes a rim point along the x axis. If it is too short to move off the
    // centre, the points are equal and nothing is selected.
    const Point32 rim = api_PointAtDistance({x, y}, {distance, DistanceUnit{unit}}, instance.view.display, Axis::X);
    return changeWithinCircle(instance, {x, y}, rim, change);
  });
}

ZephBool CVSelectWithinRegion(ZephMap map, int16_t x, int16_t y, ZephBool add, int16_t mode) {
  return selecting(map, add, mode, [&](MapInstance& instance, SelectionChange change) {
    const auto hit = map_PickAtPoint(instance, {x, y});
    // The object under the point is itself the shape to test with, so one without a brush is
    // refused. It is used in the system that came with the hit, not in the window's.
    return hit && obj_HasBrush(hit->object) &&
           sel_ChangeWithin(instance, hit->object, hit->system, change, hit->table.get());
  });
}

ZephBool CVSelectWithinFeature(ZephMap map, ZephFeature* feature, ZephBool add, int16_t mode) {
  return selecting(map, add, mode, [&](MapInstance& instance, SelectionChange change) {
    const CoordSys& window = instance.view.display;
    // The feature is converted to the window's system, so the test below has to name that same
    // system.
    const auto shape = given(feature, "feature") ? api_FeatureToObject(instance, *feature, window) : std::nullopt;
    return shape && sel_ChangeWithin(instance, *shape, window, change);
  });
}

ZephBool CVAddListToSelection(ZephMap map, ZephLayer layer, ZephRowList rows, int16_t mode) {
  // The list may be the selection's own, which clearing frees.
  std::vector<RowId> ids = guarded([&] { return rows_Ids(rows); });
  return selecting(map, 0, mode, [&](MapInstance& instance, SelectionChange change) {
    const Layer* found = map_RequireLayer(instance, layer);
    TableRecord* table = found ? layer_GetTable(*found) : nullptr;
    // `ids` is moved out, so this body can do its work only once.
    return table && sel_ChangeRows(instance, *table, std::move(ids), change, found);
  });
}

ZephBool CVAddToSelection(ZephMap map, ZephLayer layer, int32_t row) {
  return guardedLayer(map, layer, kSetup, [&](Layer& found) -> bool {
    if (!found.table) return fail(msg::InvalidArgument, "layer");
    // Such as the row that a search for a key that no row has gives.
    if (row < 1) return fail(msg::NoSuchRow, tab_DisplayName(*found.table), std::to_string(row));
    return sel_ChangeRows(found.map, *found.table, {row}, SelectionChange::Add);
  });
}

ZephBool CVRemoveFromSelection(ZephMap map, ZephLayer layer, int32_t row) {
  return guardedLayer(map, layer, kSetup, [&](Layer& found) {
    // Removing a row that is not selected returns false without calling `sel_ChangeRows`.
    return found.table && found.map.selection.contains(*found.table, row) &&
           sel_ChangeRows(found.map, *found.table, {row}, SelectionChange::Remove);
  });
}

void CVClearSelection(ZephMap map) { guardedMap(map, kSetup, sel_Clear); }

ZephRowList CVGetLayerSelectionList(ZephMap map, ZephLayer layer) {
  return guardedLayer(map, layer, MapSetup::None, [](const Layer& found) {
    // No new list is built, unlike in the layer searches. The host gets what `rowsOf` gives, which
    // a later clear may free.
    return found.table ? found.map.selection.rowsOf(*found.table) : nullptr;
  });
}

ZephBool CVSelectAll(ZephMap map, ZephGeoTable geotable, int16_t mode) {
  selecting(map, 0, mode, [&](MapInstance& instance, SelectionChange change) {
    const TableRef table = geotable_FindTable(geotable);
    FoundRows rows = table ? api_SearchAll(*table) : std::nullopt;
    return rows && sel_ChangeRows(instance, *table, std::move(*rows), change);
  });
  return 0;
}

// The layer supplies the coordinate system for the shape, while the shape itself is read from a
// row of `geotable`, which may be a different table. Objects that are not closed are refused.
ZephBool CVSelectWithinRegionID(ZephMap map, const ZephGeoTable* geotable, int32_t row, ZephLayer layer, ZephBool add,
                                int16_t mode) {
  return selecting(map, add, mode, [&](MapInstance& instance, SelectionChange change) {
    const Layer* found = map_RequireLayer(instance, layer);
    if (!found || !given(geotable, "geotable")) return false;
    const TableRef table = geotable_FindTable(*geotable);
    const auto shape = api_ReadRowObject(table.get(), row);
    return shape && obj_IsClosedType(shape->object) &&
           sel_ChangeWithin(instance, shape->object, layer_GetCoordSys(*found), change, table.get());
  });
}

int32_t CVGetSelectionCount(ZephMap map, const ZephSelectionTarget* target) {
  return guardedMap(map, MapSetup::None, [&](const MapInstance& instance) -> int32_t {
    if (!given(target, "target")) return 0;
    const RowIdList selected = selectedRows(instance, geotable_FindTable(target->geotable));
    // Without a bound column the answer is the number of selected rows in the table.
    if (target->column == kNoBoundColumn) return rows_Count(selected);

    const BoundColumn* column = bind_FindColumn(instance.boundColumns, target->column);
    if (!column) return 0;
    // Counts entries of the row map, not distinct rows. With a map of {4, 0, 7, 4} and only row 4
    // selected the result is 2: the 0 is skipped and the 4 counts twice.
    return static_cast<int32_t>(std::count_if(column->rowMap.begin(), column->rowMap.end(),
                                              [&](RowId row) { return row != 0 && rows_IsMember(selected, row); }));
  });
}

ZephBool CVRecordIsSelected(ZephMap map, const ZephSelectionTarget* target, const ZephFeatureRef* feature) {
  return guardedMap(map, MapSetup::Store, [&](const MapInstance& instance) {
    if (!given(target, "target") || !given(feature, "feature")) return false;
    // A negative `sourceRow` means that `row` already names the table's row. Zero and above are
    // looked up through the bound column.
    const RowId row = feature->sourceRow < 0
                          ? feature->row
                          : bind_GetRowMapEntry(instance.boundColumns, target->column, feature->sourceRow);
    return rows_IsMember(selectedRows(instance, geotable_FindTable(target->geotable)), row);
  });
}

ZephBool CVFetchSelection(ZephMap map, const ZephGeoTable* geotable, ZephBool first, ZephFeatureRef* feature) {
  return guardedMap(map, MapSetup::None, [&](const MapInstance& instance) {
    // `geotable` matters on the first call only, so later calls may pass null.
    if (!given(feature, "feature") || !given(geotable || !first, "geotable")) return false;
    std::vector<RowId>& remaining = enumeration.remaining;
    if (first) {
      enumeration.table = geotable_FindTable(*geotable);
      remaining = rows_Ids(selectedRows(instance, enumeration.table));
      // Reversed so that `pop_back` hands out the rows in list order: {2, 5, 9} is kept as 9, 5, 2
      // and gives 2 first.
      std::reverse(remaining.begin(), remaining.end());
    }

    feature->sourceRow = 0;
    // The selection is read anew on each call, so rows deselected since the walk began are
    // skipped. Rows selected since then are not added to the walk.
    const RowIdList selected = selectedRows(instance, enumeration.table);
    while (!remaining.empty() && !rows_IsMember(selected, remaining.back())) remaining.pop_back();
    if (remaining.empty()) return false;
    feature->row = remaining.back();
    remaining.pop_back();
    return true;
  });
}

void CVSetSelectionDrawTools(ZephMap map, const ZephSelectionTools* tools) {
  guardedMap(map, MapSetup::None, [&](MapInstance& instance) {
    if (!given(tools, "record")) return;
    instance.selectionStyles.linePen = api_PenFromRecord(tools->linePen);
    instance.selectionStyles.borderPen = api_PenFromRecord(tools->borderPen);
    instance.selectionStyles.brush = api_BrushFromRecord(tools->brush);
  });
}

void CVGetSelectionDrawTools(ZephMap map, ZephSelectionTools* tools) {
  guardedMap(map, MapSetup::None, [&](const MapInstance& instance) {
    if (!given(tools, "record")) return;
    api_PenToRecord(tools->linePen, instance.selectionStyles.linePen);
    api_PenToRecord(tools->borderPen, instance.selectionStyles.borderPen);
    api_BrushToRecord(tools->brush, instance.selectionStyles.brush);
  });
}

void CVEnableSelectionHighlighting(ZephMap map, ZephBool enabled) {
  guardedMap(map, MapSetup::Resolution, [&](MapInstance& instance) { sel_EnableHighlight(instance, enabled != 0); });
}

ZephBool CVEnableSelectionRendering(ZephMap map, ZephBool enabled) {
  return guardedMap(map, MapSetup::None, [&](MapInstance& instance) {
    // Sets the flag alone, whereas `CVEnableSelectionHighlighting` goes through
    // `sel_EnableHighlight`. The host gets back the value it passed, not the earlier state.
    instance.highlight = enabled != 0;
    return enabled;
  });
}

void CVSetDrawingContexts(ZephMap map, ZephContext output, ZephContext attribute) {
  guardedMap(map, MapSetup::None, [&](MapInstance& instance) { api_SetDrawingContexts(instance, output, attribute); });
}
