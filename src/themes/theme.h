// What a theme layer owns. It is a plain value: a change is made on a copy, which then takes the place of the theme.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "display/map/layer.h"
#include "display/map/layer_theme.h"
#include "frame/units.h"
#include "language/expressions/byte_code.h"
#include "tables/registry/table_ref.h"
#include "zeph/themes.h"

namespace zeph {

// ---- Entries

// A text of the legend.
struct LegendText {
  std::string text;
  bool fromHost = false;
};

// A range, an individual value, or just a row of the legend.
struct ThemeRange {
  std::uint32_t rowCount = 0;
  Value low;   // of an individual value, the value
  Value high;  // of kind None unless this is a range
  StyleBlock styles{};

  // A style that a spread has set is used whole, even for objects that are not of the table's dominant class.
  bool spreadBrush = false;
  bool spreadPen = false;
  bool spreadSymbol = false;

  LegendText label;
  bool shown = false;
};

// ---- Ranges

enum class RangeMethod : std::uint8_t {
  Custom = ZEPH_RANGES_CUSTOM,
  EqualCount = ZEPH_RANGES_EQUAL_COUNT,
  EqualRanges = ZEPH_RANGES_EQUAL_WIDTH,
  NaturalBreaks = ZEPH_RANGES_NATURAL_BREAKS,
  StandardDeviation = ZEPH_RANGES_STANDARD_DEVIATION,
  EqualSums = 5,  // of a weight
};

// Equal counts and equal ranges can have a bound at a chosen value.
enum class SplitMode : std::uint8_t { None, Mean, Midpoint, Given };

struct RangeRule {
  RangeMethod method = RangeMethod::EqualCount;
  double step = 0;  // bounds are rounded to it; 0 for none
  SplitMode splitMode = SplitMode::None;
  double splitValue = 0;
};

// ---- Styles

// What the entries differ by.
enum class StyleKind : std::uint8_t { ColourOnly, SizeOnly, Whole };

enum class SpreadMode : std::uint8_t { None = 0, Colours = ZEPH_SPREAD_COLOURS, Sizes = ZEPH_SPREAD_SIZES };

enum class ColourSpread : std::uint8_t { Rgb, Hsv, HsvOfBackColours };

enum class SizeScaling : std::uint8_t {
  SquareRoot = ZEPH_SCALE_SQUARE_ROOT,
  Linear = ZEPH_SCALE_LINEAR,
  Logarithmic = ZEPH_SCALE_LOGARITHMIC,
};

struct SpreadRule {
  SpreadMode mode = SpreadMode::None;
  ColourSpread colours = ColourSpread::Rgb;
  SizeScaling sizes = SizeScaling::SquareRoot;
  int middleEntry = 0;  // which takes the colour of `middleStyles`; 0 for none
  StyleBlock middleStyles{};
};

enum class Palette : std::uint8_t { Monochrome, Colours };

// ---- Charts and graduated symbols

// One expression of a theme. Charts have several, every other theme has one.
struct ThemeChartItem {
  CompiledExpr expr;
  BrushStyle brush{};
};

// Along one axis of the screen: before is to the left or above.
enum class ChartSide : std::uint8_t {
  Before = ZEPH_CHART_LEFT,
  After = ZEPH_CHART_RIGHT,
  Centred = ZEPH_CHART_CENTRED,
};

enum class SizeMode : std::uint8_t {
  Fixed = ZEPH_SIZE_FIXED,
  ByValue = ZEPH_SIZE_BY_VALUE,
  PerItem = ZEPH_SIZE_PER_ITEM,
};

// The scale of a view: so many ground units to one paper unit.
struct SizeReference {
  double scale = 0;
  DistanceUnit groundUnit = DistanceUnit::Mile;
  DistanceUnit paperUnit = DistanceUnit::Inch;
};

struct ChartSettings {
  ChartSide horizontal = ChartSide::Centred;
  ChartSide vertical = ChartSide::Centred;
  SizeMode sizeMode = SizeMode::Fixed;
  SizeScaling scaling = SizeScaling::SquareRoot;
  double largestValue = 0;
  PenStyle outline{};

  // On paper, in a view of the reference scale.
  double size = 0;  // the length of a full bar, or the diameter of a full pie
  double barWidth = 0;
  DistanceUnit sizeUnit = DistanceUnit::Inch;
  SizeReference reference;
  std::int32_t storedSize = 0;  // `size` in the integer units of the chart table

  bool stacked = false;
  bool framed = false;
  BrushStyle frameBrush{};

  bool half = false;
  bool clockwise = false;
  int startAngle = 0;  // degrees

  SymbolStyle positiveSymbol{};
  SymbolStyle negativeSymbol{};
  bool showNegative = false;
};

// ---- The theme

// All that classifies and draws rows.
struct ThemePart {
  [[nodiscard]] int lastEntry() const { return static_cast<int>(entries.size()) - 1; }
  [[nodiscard]] const CompiledExpr& expr() const { return items.front().expr; }

  TableRef table;  // of the base layer
  ObjectClass dominantClass = ObjectClass::Unknown;
  std::vector<ThemeChartItem> items{1};  // never empty

  std::optional<std::vector<RowId>> rowList;  // ascending; when there is one, only its rows belong to the theme
  std::optional<Value> exclusion;             // rows with this value do not

  // Never empty. Of ranges and individual values, entry 0 takes the rows that match no other. The other types have
  // entries only for the rows of their legend.
  std::vector<ThemeRange> entries{1};
  bool valuesFromTable = false;  // the entries are kept sorted, and their rows counted
  std::int32_t totalRows = 0;
  RangeRule ranges;

  StyleKind styleKind = StyleKind::Whole;
  Palette palette = Palette::Colours;
  SpreadRule spread;
  // These replace styles that are out of range, and supply what a spread does not vary.
  PenStyle defaultPen = {.width = 1, .pattern = kPenSolid, .colour = kWhite};
  BrushStyle defaultBrush = kDefaultBrush;
  SymbolStyle defaultSymbol = {.code = 35, .size = 24};

  ChartSettings charts;
  DotStyle dots;
};

struct LegendSettings {
  LegendText title;
  LegendText subtitle;
  FontStyle titleFont{};
  FontStyle subtitleFont{};
  FontStyle rowFont{};
  bool ascending = false;
  bool showCounts = false;
  bool currency = false;
};

struct Theme final : LayerTheme {
  // Ranges of equal count, with entries 0 to `lastEntry` in their default styles.
  explicit Theme(TableRecord& table, int lastEntry = 4);

  [[nodiscard]] bool isChart() const { return type == ThemeType::BarCharts || type == ThemeType::PieCharts; }
  [[nodiscard]] bool classifiesRows() const { return type == ThemeType::Ranges || type == ThemeType::IndividualValues; }
  // Its layer draws objects of its own, and not those of its base.
  [[nodiscard]] bool hasChartTable() const { return isChart() || type == ThemeType::GraduatedSymbols; }

  [[nodiscard]] ThemeType themeType() const override { return type; }
  [[nodiscard]] TableRecord* themeTable() const override { return part.table.get(); }
  [[nodiscard]] std::optional<Value> valueForRow(RowId row) override;
  void applyEntryStyles(const MapObject& object, const Value& value, StyleBlock& style) const override;
  [[nodiscard]] DotStyle dotStyle() const override { return part.dots; }
  void drawChart(MapInstance& map, const MapObject& chart, const CSysConverter& converter) const override;

  ThemeType type = ThemeType::Ranges;
  LegendSettings legend;
  ThemePart part;
};

// Of a flag in a host's record only the lowest bit counts.
[[nodiscard]] constexpr bool api_IsFlagSet(std::uint16_t field) { return (field & 1U) != 0; }

// Null for a layer that is no theme.
[[nodiscard]] inline Theme* thm_OfLayer(const Layer& layer) { return dynamic_cast<Theme*>(layer.theme.get()); }

// Drops the entries after `lastEntry`, or adds empty ones in the theme's default pen, brush and symbol.
void thm_SetLastEntry(ThemePart& part, int lastEntry);

// The same, but each new entry has the default styles of its number.
void thm_ResizeEntries(ThemePart& part, int lastEntry);

// The kind of the theme's values; None when its expression is not sound.
[[nodiscard]] ValueKind thm_GetValueKind(const ThemePart& part);

}  // namespace zeph
