/*
 * Fills a table with one pie, bar chart or sized symbol per row of the theme's base table, and
 * keeps it current when a row changes. Work goes in two passes: rows are read into flat arrays of
 * values and anchors, then objects are made from them and stored under the ids of their rows.
 * Sizes are worked out in pixels for the current view and converted to units of the chart table's
 * coordinate system. Changing one row replaces its object, unless bars are scaled per item, in
 * which case a new table takes the place of the old.
 */
#include "themes/charts/chart_table.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "display/map/map_bounds.h"
#include "display/map/map_instance.h"
#include "messages/themes.h"
#include "platform/scope_exit.h"
#include "platform/system/log.h"
#include "tables/cursors/object_cursor.h"
#include "tables/cursors/row_cursor.h"
#include "tables/registry/registry.h"
#include "themes/charts/drawing.h"
#include "themes/charts/sizes.h"
#include "themes/entries/rows.h"

namespace zeph {
namespace {

// Makes the objects of rows. It sees all the rows before it makes any, since a bar may be measured against the largest
// value of its item.
class ChartMaker {
 public:
  // The chart settings are copied and then fitted to the view, so the theme's own stay unchanged.
  // The scale is measured over the map window and serves for objects anywhere in it.
  ChartMaker(const MapInstance& map, const Theme& theme, const CoordSys& chartSystem)
      : theme_(theme),
        charts_(theme.part.charts),
        chartSystem_(chartSystem),
        toDisplay_(xform_BuildConverter(map.view.display, chartSystem)),
        scale_(thm_PixelsPerUnit(xform_DeviceRectToSysInt(map_GetWindowRect32(map), toDisplay_), toDisplay_)),
        largest_(theme.part.items.size()) {
    thm_SetSizeReference(charts_, thm_GetViewReference(map));
  }

  // Must succeed before the first readRow, which depends on the cursor and on the conversion set
  // up here. A table without a coordinate system leaves the conversion at its default.
  [[nodiscard]] bool begin() {
    TableRecord& table = *theme_.part.table;
    if (const CoordSys* system = tab_GetCoordSys(table)) fromBase_ = xform_BuildConverter(*system, chartSystem_);
    return cur_BeginObjectScan(cursor_, table);
  }

  // The table must be on the row.
  void readRow(RowId row) {
    const std::size_t start = values_.size();
    // Values are appended before it is known whether the row counts. Where items are added up,
    // negative ones become 0: values of -3 and 0 then drop the row, but otherwise they keep it,
    // and the first item's largest becomes 3.
    for (const ThemeChartItem& item : theme_.part.items) {
      const double value = thm_GetItemValue(theme_.part, item).value_or(0);
      values_.push_back(thm_AddsUpItems(theme_) ? std::max(value, 0.0) : value);
    }

    const auto values = std::span(values_).subspan(start);
    const bool allZero = std::all_of(values.begin(), values.end(), [](double value) { return value == 0; });
    // Cutting the values back keeps the rule that makeObjects relies on, one full set of values
    // per entry in rows_. A theme without items drops each row here, as no values count as all
    // zero.
    if (allZero || !cur_ReadRowObject(cursor_, row, WithCoords::No, feature_) || feature_.kind() == ObjType::None) {
      values_.resize(start);
      return;
    }
    for (std::size_t i = 0; i < values.size(); ++i) largest_[i] = std::max(largest_[i], std::abs(values[i]));
    rows_.push_back({row, xform_Sys1ToSys2Int(obj_GetRefPoint(feature_), fromBase_)});
  }

  // In the order of the rows, each with its row as its `user` word.
  std::vector<MapObject> makeObjects() const {
    std::vector<MapObject> objects;
    objects.reserve(rows_.size());
    for (const Row& row : rows_) {
      // The number of objects made so far is the index of the current row: with two items, the
      // third row's values start at 2 * 2 = 4.
      const auto values = std::span(values_).subspan(objects.size() * largest_.size(), largest_.size());
      objects.push_back(makeObject(row.anchor, values));
      objects.back().user = static_cast<std::uint32_t>(row.id);
    }
    return objects;
  }

  std::int32_t fullLength() const { return lengthInUnits(thm_ChartSizePixels(charts_)); }

 private:
  struct Row {
    RowId id;
    Point32 anchor;
  };

  MapObject makeObject(Point32 anchor, std::span<const double> values) const {
    const double total = std::accumulate(values.begin(), values.end(), 0.0);
    if (theme_.type == ThemeType::PieCharts) return makePie(anchor, values, total);
    if (theme_.type == ThemeType::BarCharts) return makeBars(anchor, values, total);
    MapObject point = obj_NewPoint(anchor);
    // Graduated symbols use the first item alone. There is at least one, since readRow keeps no
    // row without values.
    point.point().symbol = thm_GraduatedSymbol(charts_, values.front());
    return point;
  }

  MapObject makePie(Point32 anchor, std::span<const double> values, double total) const {
    const int radius = thm_PieRadius(charts_, total);
    MapObject chart(ObjType::PieChart);
    chart.pen = charts_.outline;
    chart.pie() = {charts_.half, anchor, thm_MakeWedges(charts_, values)};
    // The layout is measured in pixels, where the horizontal radius may differ from the vertical
    // one, and boundsAt then turns it into map units.
    chart.mbr = boundsAt(anchor, thm_LayOutPie(charts_, rect_Point32ToD({gdi_ToHorizontal(radius), radius})).bounds);
    return chart;
  }

  MapObject makeBars(Point32 anchor, std::span<const double> values, double total) const {
    const int width = thm_BarWidthPixels(charts_);
    MapObject chart(ObjType::BarChart);
    chart.pen = charts_.outline;
    chart.bar() = {.barWidth = rect_CoordDTo32(width / scale_.x), .anchor = anchor, .bars = {}};

    std::vector<double> lengths(values.size());
    chart.bar().bars.reserve(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
      // For bars scaled per item the reference is the largest absolute value among the rows read
      // so far, so the result is right just when all the rows have been read.
      const int length = thm_BarLength(charts_, charts_.sizeMode == SizeMode::PerItem ? largest_[i] : total, values[i]);
      // The layout gets the length with its sign, to know on which side the bar lies. The stored
      // bar has the absolute length and a flag for negative values.
      lengths[i] = length;
      chart.bar().bars.push_back({lengthInUnits(std::abs(length)), values[i], values[i] < 0});
    }
    chart.mbr = boundsAt(anchor, BarLayout(charts_, lengths, width, thm_ChartSizePixels(charts_)).bounds());
    return chart;
  }

  std::int32_t lengthInUnits(int pixels) const {
    // Uses the scale of the axis along which the bars grow. At 2 pixels per unit, 40 pixels become
    // 20 units.
    return rect_CoordDTo32(pixels / (thm_HasUprightBars(charts_) ? scale_.y : scale_.x));
  }

  Rect32 boundsAt(Point32 anchor, const RectD& pixels) const {
    // The rectangle is relative to the anchor. It is moved to the anchor's place on screen, and
    // just its centre is converted back; the extent comes from the scale, as the lengths of bars
    // do. At 2 pixels per unit both ways, 30 by 20 pixels reach 7.5 and 5 units from the centre.
    const RectD onScreen = thm_MovedBy(pixels, xform_SysIntToDeviceD(anchor, toDisplay_));
    const PointD size = rect_SizeD(pixels);
    return rect_RectDTo32(rect_AroundPointD(xform_DeviceToSysD(rect_CenterD(onScreen), toDisplay_),
                                            size.x / 2 / scale_.x, size.y / 2 / scale_.y));
  }

  // Held by reference, like the chart system below, so both must outlive the maker.
  const Theme& theme_;
  ChartSettings charts_;  // for the current view
  const CoordSys& chartSystem_;
  // Must stay declared before scale_, whose initial value is computed with it.
  CSysConverter toDisplay_;
  PointD scale_;  // pixels per unit
  CSysConverter fromBase_;
  ObjectCursor cursor_;
  MapObject feature_;

  std::vector<Row> rows_;
  std::vector<double> values_;   // of each item, row after row
  std::vector<double> largest_;  // of each item
};

bool scalesPerItem(const Theme& theme) {
  return theme.type == ThemeType::BarCharts && theme.part.charts.sizeMode == SizeMode::PerItem;
}

bool isStoredBySize(const Theme& theme) {
  // Graduated symbols are ordered by size whatever the mode. Charts are not when their size is
  // fixed or when bars are scaled per item.
  return !theme.isChart() || (theme.part.charts.sizeMode != SizeMode::Fixed && !scalesPerItem(theme));
}

double measureOf(const MapObject& object) {
  if (object.kind() == ObjType::Point) return object.point().symbol.size;
  const Point32 size = rect_Size32(object.mbr);
  // The cast comes before the product, which could overflow 32 bits: 100000 by 100000 units is
  // 10000000000.
  return static_cast<double>(size.x) * size.y;
}

MapStore& storeOf(TableRecord& table) { return tab_GetObjectDescriptor(table)->mapStore; }

bool add(MapStore& store, const MapObject& object, ListPosition position) {
  if (mapf_AddObject(store, object, static_cast<RowId>(object.user), position)) return true;
  log_Debug(res_GetString(msg::ChartsNotStored));
  return false;
}

bool addAll(MapStore& store, const std::vector<MapObject>& objects, bool largestFirst) {
  std::vector<std::pair<double, std::size_t>> order(objects.size());
  // Negating the measure makes an ascending sort put the largest first, and the index settles ties
  // in row order. Measures 4, 9, 9 give the order 1, 2, 0. Without sorting by size the first
  // members are all 0 and the row order remains.
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = {largestFirst ? -measureOf(objects[i]) : 0, i};
  std::sort(order.begin(), order.end());
  return std::all_of(order.begin(), order.end(),
                     [&](const auto& next) { return add(store, objects[next.second], kPlaceLast); });
}

// Finds the first stored object that is smaller, so one of equal size goes behind its equals. In a
// store of 9, 9, 4 a new 9 lands before the 4, and a new 3 goes last.
ListPosition positionBySize(MapStore& store, double measure) {
  ObjectIterator iterator;
  MapObject stored;
  if (!mapf_IterBegin(iterator, store)) return kPlaceLast;
  while (mapf_IterNext(iterator, store, WithCoords::No, stored))
    if (measureOf(stored) < measure) return mapf_IterPosition(iterator);
  return kPlaceLast;
}

}  // namespace

TableRef thm_BuildChartTable(const MapInstance& map, Theme& theme) {
  TableRef table = tab_CreateTableOfKind(TableKind::Thematic, map_GetDisplayCoordSys(map, map.view.display));
  if (!table) return {};
  // Declared before the store access, so that on an early return the access is destroyed first and
  // the table is closed after it.
  ScopeExit closeOnFailure([&] { tab_Close(*table); });

  MapStore& store = storeOf(*table);
  ChartMaker maker(map, theme, mapf_GetCoordSys(store));
  MapStoreAccess access(store, FileMode::ReadWrite);
  // The chain stops at the first failure. Objects are made after the scan has seen each row, and
  // the end of the access counts as a step that can fail.
  const bool built = access && maker.begin() && thm_ForEachRow(theme.part, [&](RowId row) { maker.readRow(row); }) &&
                     addAll(store, maker.makeObjects(), isStoredBySize(theme)) && access.end();
  if (!built) return {};

  closeOnFailure.dismiss();
  // Set just on success, so a failed build leaves the theme as it was.
  theme.part.charts.storedSize = maker.fullLength();
  return table;
}

bool thm_UpdateChartRow(Layer& layer, RowId row) {
  Theme& theme = *thm_OfLayer(layer);
  if (scalesPerItem(theme)) {
    // The row may change the scale of all the others.
    const TableRef table = thm_BuildChartTable(layer.map, theme);
    if (!table) return false;
    layer_SetTable(layer, table.get());
    layer_RebuildConverter(layer);
    return true;
  }

  MapStore& store = storeOf(*layer.table);
  // Here the maker sees one row at most, which is enough because the sizes that depend on other
  // rows were dealt with above.
  ChartMaker maker(layer.map, theme, mapf_GetCoordSys(store));
  const TableLock lock(*theme.part.table);
  MapStoreAccess access(store, FileMode::ReadWrite);
  if (!lock || !access || !maker.begin() || !mapf_DeleteObject(store, row)) return false;

  // The old object is already deleted. If the row has left the theme, cannot be reached or has
  // nothing but zeros, no object is made and the row simply stays without one.
  if (thm_HoldsRow(theme.part, row) && cur_GotoRow(*theme.part.table, row)) maker.readRow(row);
  for (const MapObject& object : maker.makeObjects())
    if (!add(store, object, isStoredBySize(theme) ? positionBySize(store, measureOf(object)) : kPlaceLast))
      return false;
  return access.end();
}

}  // namespace zeph
