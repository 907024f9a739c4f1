/*
 * Draws pie, bar, symbol and dot themes onto a map and measures the pixels that come out, next to
 * direct tests of the size and wedge arithmetic. The drawing tests build a ThemeBase over a few
 * rows, create a theme from a ThemeRecord and compare inked edges or areas with expected figures.
 * boundsOf and expectAt measure the picture, while chartsOf reads the chart objects back from the
 * theme layer's own table for rowsOf and expectWithinBounds. A check on bitmap() sees the last
 * picture drawn, so it needs a draw of the same theme before it.
 */
#include <gmock/gmock.h>

#include "display/map/map_list.h"
#include "support/objects.h"
#include "support/themes.h"
#include "tables/cursors/object_cursor.h"
#include "themes/charts/chart_table.h"
#include "themes/charts/layout.h"
#include "themes/charts/sizes.h"

namespace zeph::test {
namespace {

using testing::ElementsAre;

const std::vector<ColumnDef> kColumns = {{"a", ValueKind::Float}, {"b", ValueKind::Float}, {"c", ValueKind::Float}};

// Right and bottom are exclusive, one past the last pixel found. A colour that does not occur
// leaves left and top at INT_MAX and right and bottom at 0, so that expectAt fails on it.
DeviceRect boundsOf(const Bitmap& bitmap, Rgb colour) {
  DeviceRect bounds = {INT_MAX, INT_MAX, 0, 0};
  for (int y = 0; y < bitmap.height(); ++y)
    for (int x = 0; x < bitmap.width(); ++x)
      if (bitmap.pixel(x, y) == colour)
        bounds = {std::min(bounds.left, x), std::min(bounds.top, y), std::max(bounds.right, x + 1),
                  std::max(bounds.bottom, y + 1)};
  return bounds;
}

// From the middle of the window, where the one feature lies.
void expectAt(const DeviceRect& ink, const Rect32& expected) {
  EXPECT_NEAR(ink.left - 200, expected.x1, 2);
  EXPECT_NEAR(ink.top - 200, expected.y1, 2);
  EXPECT_NEAR(ink.right - 200, expected.x2, 2);
  EXPECT_NEAR(ink.bottom - 200, expected.y2, 2);
}

// The charts come in the order of the scan, which the test of the stored order relies on.
std::vector<MapObject> chartsOf(ZephLayer theme) {
  ObjectCursor cursor;
  EXPECT_TRUE(cur_BeginObjectScan(cursor, *layer_Find(theme)->table));
  std::vector<MapObject> charts;
  for (MapObject chart; cur_NextObject(cursor, WithCoords::Yes, chart);) charts.push_back(chart);
  return charts;
}

// The user field of a chart object holds the id of the row it was made from.
std::vector<RowId> rowsOf(ZephLayer theme) {
  std::vector<RowId> rows;
  for (const MapObject& chart : chartsOf(theme)) rows.push_back(static_cast<RowId>(chart.user));
  return rows;
}

// What is drawn must lie within the stored bounds, or a partial redraw would miss it.
void expectWithinBounds(const ThemeBase& base, ZephLayer theme) {
  // Only the first chart is looked at, so this suits themes over a single feature. The stored
  // bounds are in map coordinates and go through the layer's converter, and two pixels on each
  // side allow for rounding.
  const Rect32 bounds = xform_SysRectToDeviceInt(chartsOf(theme).front().mbr, layer_Find(theme)->converter);
  const DeviceRect ink = inkBounds(base.map.draw());
  EXPECT_TRUE(rect_Inside32({ink.left, ink.top, ink.right, ink.bottom}, rect_Inflate32(bounds, 2, 2)));
}

// A value of 25 against a largest value of 100 gives, on the linear scale, a quarter of the full
// size: 250 of 1000 pixels for a bar and 10 of 40 for a symbol. A bar keeps the sign of its value
// in its length, and a pie's radius is half that length. Symbols stay between 2 and 48 however
// small or large the value is.
TEST(ChartSizes, FollowTheirScaling) {
  ChartSettings charts;
  charts.sizeMode = SizeMode::ByValue;
  charts.size = 1000.0 / 96;
  charts.largestValue = 100;
  charts.positiveSymbol.size = 40;
  const struct {
    SizeScaling scaling;
    int length, symbol;
  } cases[] = {{SizeScaling::SquareRoot, 453, 18}, {SizeScaling::Linear, 250, 10}, {SizeScaling::Logarithmic, 699, 26}};
  for (const auto& c : cases) {
    charts.scaling = c.scaling;
    EXPECT_EQ(thm_BarLength(charts, 0, -25), -c.length);
    EXPECT_NEAR(thm_PieRadius(charts, 25), c.length / 2.0, 1);
    EXPECT_EQ(thm_GraduatedSymbol(charts, 25).size, c.symbol);
    EXPECT_EQ(thm_GraduatedSymbol(charts, 1e-9).size, 2);
    EXPECT_EQ(thm_GraduatedSymbol(charts, 1e9).size, 48);
  }
  // A negative value gets a symbol of its own, here at the smallest size.
  EXPECT_EQ(thm_GraduatedSymbol(charts, -25), (SymbolStyle{.code = 54, .size = 2}));
  // The scaling is still the logarithmic one of the last case, and the logarithm of 1 is 0, so a
  // plain ratio of logarithms would have no finite result. The radius must still come out as that
  // of a full pie, 1000 / 2.
  charts.largestValue = 1;
  EXPECT_EQ(thm_PieRadius(charts, 1.1), 500);
}

// Sweeps are in tenths of a degree and add up to 3600. The wedges do not come in the order of the
// values: the 2 of 2, 1, 1 is half the circle and stands last.
TEST(Pies, ShareTheirPixelsByValue) {
  std::vector<int> sweeps;
  for (const PieWedge& wedge : thm_MakeWedges({}, std::array{2.0, 1.0, 1.0})) sweeps.push_back(wedge.sweep);
  EXPECT_THAT(sweeps, ElementsAre(900, 900, 1800));

  // Each set adds up to 8, or to within 0.001 of it, once negative values count as nothing, so a
  // value's share of the pie is the value / 8. The sets cover an ordinary pie, a sliver next to a
  // nearly full circle, and a zero and a negative value that must leave no wedge.
  for (const std::array<double, 3>& values : {std::array{1.0, 3.0, 4.0}, {0.001, 8, 0}, {0, -5, 8}}) {
    const ThemeBase base(kColumns, rowsOfSquares({{values[0], values[1], values[2]}}));
    const ZephLayer theme = base.create(themeRecord(ZEPH_THEME_PIES));
    for (int variant = 0; variant < 4; ++variant) {
      ThemeRecord record = themeRecord(ZEPH_THEME_PIES);
      // The low bit of the variant chooses a half pie and the high bit the direction, so variant 3
      // is a clockwise half pie.
      record.as.pies.half = variant & 1;
      record.as.pies.clockwise = variant >> 1;
      record.as.pies.startAngle = 750;
      ASSERT_TRUE(CVSetThemeInfo(base.map, theme, &record));
      // The pie has a radius of 48 pixels, and a half pie has half that area, so the shares hold
      // for both forms.
      const double area = 3.1416 * 48 * 48 / (1 + record.as.pies.half);
      const Bitmap& picture = base.map.draw();
      for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(countPixels(picture, kItemColours[i]) / area, std::max(values[i], 0.0) / 8, 0.03) << variant;
    }
  }
}

// Rectangles are relative to the feature with y growing downwards, so a chart above it has
// negative y. The first of the values 1, 1, 2 takes a quarter of the sweep: 90 degrees of a full
// pie, but 45 of a half one, where the wedge reaches only 48 * sin 45 = 34 pixels along one axis.
TEST(Pies, LieWhereTheyArePlaced) {
  const ThemeBase base(kColumns, rowsOfSquares({{1, 1, 2}}));
  const struct {
    std::uint16_t horizontal, vertical, half, clockwise;
    Rect32 ink, firstWedge;
  } cases[] = {
      {ZEPH_CHART_CENTRED, ZEPH_CHART_CENTRED, 0, 0, {-48, -48, 48, 48}, {0, -48, 48, 0}},
      {ZEPH_CHART_LEFT, ZEPH_CHART_BELOW, 0, 1, {-96, 0, 0, 96}, {-48, 48, 0, 96}},
      {ZEPH_CHART_CENTRED, ZEPH_CHART_ABOVE, 1, 1, {-48, -48, 48, 0}, {-48, -34, 0, 0}},
      {ZEPH_CHART_CENTRED, ZEPH_CHART_BELOW, 1, 0, {-48, 0, 48, 48}, {-48, 0, 0, 34}},
      {ZEPH_CHART_RIGHT, ZEPH_CHART_CENTRED, 1, 0, {0, -48, 48, 48}, {0, 0, 34, 48}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(&c - cases);
    ThemeRecord record = themeRecord(ZEPH_THEME_PIES);
    ZephPieTheme& pies = record.as.pies;
    std::tie(pies.horizontal, pies.vertical, pies.half, pies.clockwise) =
        std::tie(c.horizontal, c.vertical, c.half, c.clockwise);
    const ZephLayer theme = base.create(record);
    expectAt(inkBounds(base.map.draw()), c.ink);
    expectAt(boundsOf(base.map.bitmap(), kItemColours[0]), c.firstWedge);
    expectWithinBounds(base, theme);
    // The cases share one map, so a theme left behind would add its ink to the next picture.
    CVRemoveLayer(base.map, theme, nullptr, nullptr);
  }
}

// Bars are 16 pixels wide, and by value 100 is 96 pixels long, so -25 gives 24 and 50 gives 48. At
// a fixed size the whole chart spans 96 pixels from -25 to 100, which makes them 19 and 38. Per
// item each bar is scaled by itself and reaches 96. Below the feature positive bars grow downwards
// and negative ones upwards. In the stack the third bar starts at -96, right after the first, so
// the negative one takes up no length.
TEST(Bars, AreAsLongAsTheirValues) {
  const ThemeBase base(kColumns, rowsOfSquares({{100, -25, 50}}));
  const struct {
    std::uint16_t horizontal, vertical, sizeMode, stacked;
    Rect32 second, third;
  } cases[] = {
      {ZEPH_CHART_CENTRED, ZEPH_CHART_ABOVE, ZEPH_SIZE_BY_VALUE, 0, {-8, 0, 8, 24}, {8, -48, 24, 0}},
      {ZEPH_CHART_CENTRED, ZEPH_CHART_BELOW, ZEPH_SIZE_FIXED, 0, {-8, -19, 8, 0}, {8, 0, 24, 38}},
      {ZEPH_CHART_CENTRED, ZEPH_CHART_CENTRED, ZEPH_SIZE_BY_VALUE, 0, {-8, 36, 8, 60}, {8, -12, 24, 36}},
      {ZEPH_CHART_RIGHT, ZEPH_CHART_CENTRED, ZEPH_SIZE_PER_ITEM, 0, {-96, -8, 0, 8}, {0, 8, 96, 24}},
      {ZEPH_CHART_LEFT, ZEPH_CHART_ABOVE, ZEPH_SIZE_BY_VALUE, 1, {}, {-144, -48, -96, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(&c - cases);
    ThemeRecord record = themeRecord(ZEPH_THEME_BARS);
    ZephBarTheme& bars = record.as.bars;
    std::tie(bars.horizontal, bars.vertical, bars.sizeMode, bars.stacked) =
        std::tie(c.horizontal, c.vertical, c.sizeMode, c.stacked);
    bars.scaling = ZEPH_SCALE_LINEAR;
    bars.largestValue = 100;
    const ZephLayer theme = base.create(record);
    // This also draws the new theme, and the checks on bitmap() below read that picture.
    expectWithinBounds(base, theme);
    if (!c.stacked) expectAt(boundsOf(base.map.bitmap(), kItemColours[1]), c.second);
    expectAt(boundsOf(base.map.bitmap(), kItemColours[2]), c.third);
    CVRemoveLayer(base.map, theme, nullptr, nullptr);
  }
}

// The map is turned by 60 degrees, yet the ink keeps an upright box. Halving the zoom then doubles
// both sides of it, from 48 by 32 to 96 by 64.
TEST(Charts, GrowWithTheMapAndStayUpright) {
  const ThemeBase base(kColumns, rowsOfSquares({{1, 1, 1}}));
  ThemeRecord record = themeRecord(ZEPH_THEME_BARS);
  record.as.bars.vertical = ZEPH_CHART_ABOVE;
  ASSERT_TRUE(base.map.rotate(60));
  const ZephLayer theme = base.create(record);
  expectAt(inkBounds(base.map.draw()), {-24, -32, 24, 0});

  ASSERT_TRUE(base.map.rotate(0));
  ZephMapView view = base.map.view();
  view.zoom /= 2;
  CVSetMapView(base.map, &view, ZEPH_VIEW_ZOOM);
  expectAt(inkBounds(base.map.draw()), {-48, -64, 48, 0});

  // The size is read back in the map's unit and for the zoom now set: 144 points are two inches.
  // Writing the same record back must therefore leave the picture as it was, not enlarge the
  // charts a second time.
  CVSetMapUnits(base.map, ZEPH_UNIT_POINT);
  record = base.read(theme);
  EXPECT_EQ(record.as.bars.sizeUnit, ZEPH_UNIT_POINT);
  EXPECT_NEAR(record.as.bars.size, 144, 1);
  ASSERT_TRUE(CVSetThemeInfo(base.map, theme, &record));
  expectAt(inkBounds(base.map.draw()), {-48, -64, 48, 0});
}

// Row 3 with 40 comes first, then row 7 with 20, then rows 1 and 4, which are equal and keep their
// row order. Rows 2 with zero, 5 without a number and 6 without an object get no chart.
TEST(Charts, AreStoredLargestFirstAndUpdatedByRow) {
  std::vector<Row> rows = rowsOfSquares({{10}, {0}, {40}, {10}, {kNoNumber}, {30}, {20}});
  rows[5].object = {};
  const ThemeBase base(kColumns, rows);
  for (const int type : {ZEPH_THEME_PIES, ZEPH_THEME_SYMBOLS}) {
    ThemeRecord record = themeRecord(type, 1);
    if (type == ZEPH_THEME_PIES) record.as.pies.sizeMode = ZEPH_SIZE_BY_VALUE;
    const ZephLayer theme = base.create(base.computed(record));
    EXPECT_THAT(rowsOf(theme), ElementsAre(3, 7, 1, 4));

    // The exclusion is set in the theme itself, so it is the update of the single row that has to
    // take the chart of row 3 out, and later put it back in first place rather than at the end.
    themeOf(theme).part.exclusion = Value::ofFloat(40);
    EXPECT_TRUE(thm_UpdateChartRow(*layer_Find(theme), 3));
    EXPECT_THAT(rowsOf(theme), ElementsAre(7, 1, 4));
    themeOf(theme).part.exclusion.reset();
    EXPECT_TRUE(thm_UpdateChartRow(*layer_Find(theme), 3));
    EXPECT_THAT(rowsOf(theme), ElementsAre(3, 7, 1, 4));
  }
}

TEST(Dots, RepeatAndStayInsideTheirRegion) {
  const MapObject triangle = region({{{0, 0}, {4'000'000, 0}, {0, 4'000'000}}});
  const ThemeBase base(kColumns, {{{1234}, triangle}});
  // With the region itself hidden, the dots are the only ink, and each pixel that is not white can
  // be taken for one.
  base.layer.displayMode = DisplayMode::Hidden;
  ThemeRecord record = base.computed(themeRecord(ZEPH_THEME_DOTS));
  EXPECT_EQ(record.as.dots.dotValue, 30);
  record.as.dots.smallDots = 1;
  const ZephLayer theme = base.create(record);
  // The conversion yields a bitmap of its own, so the first picture outlasts the later draws and
  // can be compared with them.
  const Bitmap first = base.map.draw().converted(PixelFormat::TrueColour);
  EXPECT_EQ(countDifferences(first, base.map.draw()), 0);

  const PointD top = base.map.toWindow({0, 4});
  const PointD right = base.map.toWindow({4, 0});
  for (int y = 0; y < first.height(); ++y)
    for (int x = 0; x < first.width(); ++x)
      if (first.pixel(x, y) != kWhite) {
        // Checks the slanting side only. Measured from the top corner to the right one, both
        // fractions are equal along that side, for instance 0.5 and 0.5 at its middle, and inside
        // the triangle the one across is the smaller.
        EXPECT_LE((x - top.x) / (right.x - top.x), (y - top.y) / (right.y - top.y) + 0.01);
      }

  // One dot for the whole value gives the ink of a single dot. At 30 per dot 1234 makes 41 dots,
  // and the total may differ by one dot's ink. If no dot were drawn the comparison could pass on
  // zeros, hence the assertion before it.
  record.as.dots.dotValue = 1234;
  ASSERT_TRUE(CVSetThemeInfo(base.map, theme, &record));
  const int oneDot = countPixels(base.map.draw(), kBlack);
  ASSERT_GT(oneDot, 0);
  EXPECT_NEAR(countPixels(first, kBlack), 41 * oneDot, oneDot);
}

}  // namespace
}  // namespace zeph::test
