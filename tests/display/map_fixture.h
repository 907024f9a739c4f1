// Small tables in degrees, and a theme that needs no expression.
#pragma once

#include <gmock/gmock.h>

#include <list>
#include <map>

#include "display/map/layer_list.h"
#include "display/map/layer_theme.h"
#include "support/maps.h"
#include "support/objects.h"
#include "support/tables.h"
#include "support/temp_folder.h"

namespace zeph::test {

inline constexpr Colour kBlue = 0x0000FF;
inline constexpr Colour kGreen = 0x00FF00;

// Coordinates are held in millionths of a degree, so degrees(1.5, -2) gives {1500000, -2000000}.
inline Point32 degrees(double x, double y) { return rect_PointDTo32({x * 1e6, y * 1e6}); }

inline Path degreeBox(double x1, double y1, double x2, double y2) {
  return box(degrees(x1, y1).x, degrees(x1, y1).y, degrees(x2, y2).x, degrees(x2, y2).y);
}

// Without a border.
inline MapObject filled(const std::vector<Path>& rings, Colour colour) {
  MapObject object = region(rings);
  object.pen = kNullPen;
  object.brush.foreColour = colour;
  return object;
}

inline MapObject stroked(const Path& path, const PenStyle& pen) {
  MapObject object = polyline({path});
  object.pen = pen;
  return object;
}

// A row's value is the colour that it fills the row with, or its number of dots.
class FixedTheme : public LayerTheme {
 public:
  // Only the pointer is kept, so the table must outlive the theme.
  FixedTheme(ThemeType type, TableRecord* table, std::map<RowId, double> values)
      : type_(type), table_(table), values_(std::move(values)) {}

  ThemeType themeType() const override { return type_; }
  TableRecord* themeTable() const override { return table_; }
  // Fails the test unless the caller has already moved the table to this row. A row without an
  // entry gives no value.
  std::optional<Value> valueForRow(RowId row) override {
    EXPECT_EQ(table_->currentRow, row);
    // The check comes first because operator[] would add a 0 for a row that is not there.
    return values_.contains(row) ? std::optional(Value::ofFloat(values_[row])) : std::nullopt;
  }
  void applyEntryStyles(const MapObject&, const Value& value, StyleBlock& style) const override {
    style.brush = {.pattern = kBrushSolid, .foreColour = static_cast<Colour>(value.number())};
  }
  DotStyle dotStyle() const override { return {.value = 3, .colour = kGreen, .small = true}; }
  void drawChart(MapInstance&, const MapObject&, const CSysConverter&) const override {}

 private:
  ThemeType type_;
  TableRecord* table_;
  std::map<RowId, double> values_;
};

class MapFixture : public testing::Test {
 protected:
  // The rows get an object each and no column values. The result stays valid while more tables are
  // added, as a std::list does not move its elements.
  TableRecord& table(const std::string& name, const std::vector<MapObject>& objects,
                     const CoordSys& system = microdegrees()) {
    std::vector<Row> rows;
    for (const MapObject& object : objects) rows.push_back({{}, object});
    return *tables.emplace_back(folder / name, std::vector<ColumnDef>{{"id", ValueKind::Integer}}, rows, system);
  }

  // Above the base and its earlier themes.
  static Layer& addTheme(Layer& base, ThemeType type, std::map<RowId, double> values = {}) {
    auto layer = layer_Duplicate(base);
    layer->theme = std::make_unique<FixedTheme>(type, base.table, std::move(values));
    layer->displayMode = DisplayMode::Theme;
    layer->base = &base;
    // Counting up first gives a base's themes different numbers, each one higher than the last.
    layer->themeNumber = ++base.themeCounter;
    // Has to be found before the new layer goes in. Without an earlier theme, the index of the
    // base itself is used.
    const Layer* top = map_FindThemeOn(base.map, base);
    return map_InsertLayer(base.map, std::move(layer), map_GetLayerIndex(base.map, top ? *top : base));
  }

  Rgb colourAt(PointD numeric) const {
    const Point32 pixel = rect_PointDTo32(map.toWindow(numeric));
    // A place outside the picture gives kNoColour instead of a read beyond the bitmap.
    return map.bitmap().bounds().contains({pixel.x, pixel.y}) ? map.bitmap().pixel(pixel.x, pixel.y) : kNoColour;
  }

  // Members are destroyed from last to first: the map goes before the tables that its layers use,
  // and the tables before their folder.
  TempFolder folder;
  std::list<TestTable> tables;
  TestMap map{400, 200};
};

}  // namespace zeph::test
