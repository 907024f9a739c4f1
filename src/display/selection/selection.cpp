/*
 * Keeps a map's selection and the marks on its output in step. Changes to given rows go through
 * sel_ChangeRows, which reduces them to the rows whose state really changes, then updates the set
 * and toggles their marks. sel_ChangeWithin finds rows by shape in each pickable table and hands
 * them to it, while sel_Clear takes out whole tables. In all of them, marks are drawn while the
 * rows are in the set.
 */
#include "display/selection/selection.h"

#include <algorithm>
#include <cmath>

#include "display/map/layer_list.h"
#include "display/selection/highlight.h"
#include "display/selection/picking.h"
#include "frame/cancel.h"
#include "geometry/convert.h"
#include "geometry/outline.h"
#include "geometry/relations/containment.h"
#include "tables/cursors/object_cursor.h"

namespace zeph {
namespace {

// A text or a frame is replaced by its bounding rectangle, and other shapes are converted
// directly. The result is empty when no region can be made of the shape.
std::optional<MapObject> asRegion(const MapObject& shape) {
  if (shape.kind() == ObjType::Region) return shape;
  const bool isBox = shape.kind() == ObjType::Text || shape.kind() == ObjType::Frame;
  return obj_ToPolygon(isBox ? obj_NewFramed(ObjType::Rectangle, shape.mbr) : shape, ObjType::Region);
}

// Appends the rows whose reference points lie in the region. False when the host cancels.
bool findRowsWithin(TableRecord& table, const MapObject& region, std::vector<RowId>& rows) {
  ObjectCursor cursor;
  if (!cur_BeginObjectRect(cursor, table, region.mbr)) return true;
  for (MapObject object; cur_NextObject(cursor, WithCoords::No, object);) {
    if (obj_ObjectInObject(object, region)) rows.push_back(cursor.row);
    // Polled after the row is stored, so a cancel keeps the current object too.
    if (map_PollCancel()) return false;
  }
  return true;
}

}  // namespace

bool sel_ChangeRows(MapInstance& map, TableRecord& table, std::vector<RowId> rows, SelectionChange change,
                    const Layer* layer) {
  const bool adding = change == SelectionChange::Add;
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  const RowIdList selected = map.selection.rowsOf(table);
  // Marks are toggles, so drawing a row that is already in the wanted state would reverse its
  // mark. With rows 2 and 3 selected, adding 1, 2, 2 leaves just 1.
  std::erase_if(rows, [&](RowId row) { return rows_IsMember(selected, row) == adding; });
  if (rows.empty()) return true;

  // A member may close with its last row, so marks are drawn while the rows are selected.
  TableRecord* seamless = layer && layer->table != &table ? layer->table : nullptr;
  if (adding && !map.selection.add(table, rows, seamless)) return false;
  const TableRef kept = table;
  sel_RedrawRows(map, table, rows);
  return adding || map.selection.remove(table, std::move(rows));
}

void sel_Clear(MapInstance& map) {
  const TableRef only = map.selectionLayer ? map.selectionLayer->table : nullptr;
  // tables() returns a list of its own, so entries can be removed from the set inside the loop.
  for (const TableRef& table : map.selection.tables()) {
    if (only && only.get() != &map.selection.layerTableOf(*table)) continue;
    // Must come before the removal: the rows passed here lie in the set's own list, and
    // findMarkedLayer needs the entry to get from a member to its seamless table.
    sel_RedrawRows(map, *table, rows_Ids(map.selection.rowsOf(*table)));
    map.selection.removeTable(*table);
  }
}

bool sel_ChangeWithin(MapInstance& map, const MapObject& shape, const CoordSys& system, SelectionChange change,
                      const TableRecord* ownTable) {
  const auto region = asRegion(shape);
  if (!region) return false;
  const Rect32 window = xform_SysRectToDeviceInt(region->mbr, xform_BuildConverter(map.view.display, system));
  map_ActivateCancelCallback(map);

  bool found = false;
  map_ForEachPickTarget(map, window, PickScope::Layers, [&](const PickTarget& target) {
    // Each table starts again from the original region, so conversions do not build on one
    // another.
    MapObject converted = *region;
    xform_ConvertObject(converted, xform_BuildConverter(system, target.system));

    std::vector<RowId> rows;
    const bool finished = findRowsWithin(target.table, converted, rows);
    if (&target.table == ownTable) std::erase(rows, static_cast<RowId>(shape.user));
    // Counts rows that were found, even if all of them already had the wanted state.
    found = found || !rows.empty();
    // The change stands first so that rows found before a cancel are still applied. `finished`
    // then ends the walk.
    return sel_ChangeRows(map, target.table, std::move(rows), change, &target.layer) && finished;
  });
  return found;
}

MapObject sel_CircleThrough(const MapInstance& map, Point32 centre, Point32 rim) {
  const double aspect = static_cast<double>(map.draw.resolution.y) / map.draw.resolution.x;
  const PointD offset = rect_VecDiff32(rim, centre);
  // Measures the radius in horizontal pixels. With resolutions of 100 across and 50 down, the
  // aspect is 0.5, and an offset of 30, 20 gives hypot(30, 40) = 50, so the ellipse has half sizes
  // of 50 and 25.
  const double radius = std::hypot(offset.x, offset.y / aspect);
  return obj_NewFramed(ObjType::Ellipse,
                       rect_AroundPoint32(centre, util_Round32(radius), util_Round32(aspect * radius)));
}

}  // namespace zeph
