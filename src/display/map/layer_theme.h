// What maps and the drawing loop need of a theme. Themes themselves are in themes/.
#pragma once

#include <cstdint>
#include <optional>

#include "frame/row_id_list.h"
#include "frame/styles/style_records.h"
#include "frame/values/value.h"

namespace zeph {

class MapObject;
struct CSysConverter;
struct MapInstance;
struct TableRecord;

enum class ThemeType : std::uint8_t {
  Ranges = 0,
  BarCharts = 1,
  PieCharts = 2,
  GraduatedSymbols = 3,
  DotDensity = 4,
  IndividualValues = 5,
};

struct DotStyle {
  double value = 1;  // what one dot stands for
  Colour colour = kBlack;
  bool small = false;
};

class LayerTheme {
 public:
  virtual ~LayerTheme() = default;

  [[nodiscard]] virtual ThemeType themeType() const = 0;

  // The table whose rows it classifies: that of its base layer. May be null while the theme is being built.
  [[nodiscard]] virtual TableRecord* themeTable() const = 0;

  // The value of the row, on which the table has been positioned. Nothing for a row that the theme leaves out.
  [[nodiscard]] virtual std::optional<Value> valueForRow(RowId row) = 0;

  // Ranges and individual values: gives `style` what the value's entry has for that kind of object.
  virtual void applyEntryStyles(const MapObject& object, const Value& value, StyleBlock& style) const = 0;

  // Dot density.
  [[nodiscard]] virtual DotStyle dotStyle() const = 0;

  // Bars and pies: draws one object of the theme layer's own table.
  virtual void drawChart(MapInstance& map, const MapObject& chart, const CSysConverter& converter) const = 0;
};

}  // namespace zeph
