/*
 * Checks the legends of themes: the texts of their rows, the size they report and the pixels they
 * draw. The Legends fixture is itself a ThemeBase over three rows, and its helpers follow the path
 * a host takes: create a theme, fetch a LegendInfo, change it, then measure or draw with it.
 * Drawing clears the map's context first, so pixel counts see the legend alone, and the next draw
 * replaces the picture. Further tests call the number and text functions directly, and one
 * compares the growth of legend swatches with that of the features on the map.
 */
#include <gmock/gmock.h>

#include "support/themes.h"
#include "themes/legend/legend_info.h"
#include "themes/legend/row_text.h"
#include "themes/legend/texts.h"
#include "themes/numbers.h"

namespace zeph::test {
namespace {

using testing::ElementsAre;

// Columns are counted from 1 in the tests: 1 is oak, 2 ash, 3 elm, 4 day and 5 wet. They differ in
// kind so that ranges and single values can be named from numbers, dates and logical values.
class Legends : public testing::Test, protected ThemeBase {
 protected:
  Legends()
      : ThemeBase({{"oak", ValueKind::Float},
                   {"ash", ValueKind::Integer},
                   {"elm", ValueKind::Integer},
                   {"day", ValueKind::Date},
                   {"wet", ValueKind::Logical}},
                  rowsOfSquares({{1.5, 30, 7, Date{1999, 12, 31}, 1},
                                 {10.0, 2000, 9, Date{2000, 3, 1}, 0},
                                 {100.25, 5, 1, Date{2000, 3, 1}, 0}}),
                  1300, 1300) {}

  // The column is set before the record is computed, because ranges and sizes are worked out from
  // its values.
  ZephLayer themeOver(std::uint32_t column, ThemeRecord record) const {
    record.columns[0] = column;
    return create(computed(record));
  }

  LegendInfo infoOf(ZephLayer theme, bool currency = false) const {
    LegendInfo info{};
    EXPECT_TRUE(CVGetLegendInfo(map, theme, currency, 0, &info));
    return info;
  }

  // Only rows marked as shown are returned, so positions in the result can differ from indexes
  // into info.rows.
  std::vector<std::string> rowsOf(ZephLayer theme, bool currency = false) const {
    std::vector<std::string> texts;
    for (const ZephLegendRow& row : infoOf(theme, currency).rows)
      if (row.shown != 0) texts.emplace_back(row.text);
    return texts;
  }

  // The call takes the height before the width. Both start at zero, so a call that measures
  // nothing reads as an empty legend.
  DeviceSize measure(ZephLayer theme, const LegendInfo& info) const {
    DeviceSize size{};
    CVMeasureLegend(map, map.context(), map.context(), theme, &info, &size.height, &size.width);
    return size;
  }

  // The legend's top left corner is at (50, 60), which the tests on its box and edges count from.
  // The result refers to the map's own bitmap, not to a copy.
  Bitmap& draw(ZephLayer theme, const LegendInfo& info) const {
    zeph_context_clear(map.context(), kWhite);
    CVDrawLegend(map, map.context(), map.context(), 50, 60, theme, &info);
    return map.bitmap();
  }
};

// Up means towards the larger number, not away from zero, so -1234 becomes -1200. A date made from
// a number is rounded to the nearest day: 0.6 past 29 February 2024 is 1 March. Zero stands for
// the empty date.
TEST(ThemeNumbers, RoundAndConvert) {
  EXPECT_EQ(thm_RoundToDigits(1234, 2, Rounding::Up), 1300);
  EXPECT_EQ(thm_RoundToDigits(1234, 2, Rounding::Down), 1200);
  EXPECT_EQ(thm_RoundToDigits(-1234, 2, Rounding::Up), -1200);
  EXPECT_TRUE(num_DoubleToValue(0, ValueKind::Date).date().isEmpty());
  EXPECT_EQ(num_DoubleToValue(*num_ValueToDouble(Value::ofDate({2024, 2, 29})) + 0.6, ValueKind::Date).date(),
            (Date{2024, 3, 1}));
}

// Nine digits are the result even for a bound as short as 1, and 123.45678901 raises it to its own
// eleven. Of the sizes tried, 1e10 and 1e-10 need an exponent, while 1e8 and zero do not.
TEST_F(Legends, ChooseTheFormOfTheirNumbers) {
  Theme theme(*table, 1);
  ThemeRange& range = theme.part.entries[1];
  range.low = Value::ofInteger(1);
  EXPECT_EQ(num_RangeBoundDigits(theme.part), 9);
  range.high = Value::ofFloat(123.45678901);
  EXPECT_EQ(num_RangeBoundDigits(theme.part), 11);
  for (const double high : {1e10, 1e-10, 1e8, 0.0}) {
    range.high = Value::ofFloat(high);
    EXPECT_EQ(num_UseExponent(theme), high == 1e10 || high == 1e-10);
  }
}

// Row 0 of the info is the one for all other values and the ranges follow in ascending order, but
// the legend lists them the other way round, as 2, 1, 0. The theme holds one title, "areas by
// ash", which the info splits into title and subtitle.
TEST_F(Legends, NameTheirRowsByType) {
  const ZephLayer ranges = themeOver(2, rangeRecord(ZEPH_RANGES_EQUAL_WIDTH, 2));
  EXPECT_THAT(rowsOf(ranges), ElementsAre("all others", "0 to 1000", "1000 to 2000"));
  EXPECT_THAT(leg_EntriesInRowOrder(themeOf(ranges)), ElementsAre(2, 1, 0));
  EXPECT_STREQ(infoOf(ranges).title, "areas");
  EXPECT_STREQ(infoOf(ranges).subtitle, "by ash");
  EXPECT_EQ(themeOf(ranges).legend.title.text, "areas by ash");

  EXPECT_THAT(rowsOf(themeOver(4, rangeRecord(ZEPH_RANGES_EQUAL_WIDTH, 1))),
              ElementsAre("all others", "12/31/1999 to 03/01/2000"));
  EXPECT_THAT(rowsOf(themeOver(5, themeRecord(ZEPH_THEME_VALUES))), ElementsAre("all others", "Not (wet)", "(wet)"));
  EXPECT_THAT(rowsOf(themeOver(1, themeRecord(ZEPH_THEME_PIES))), ElementsAre("", "oak", "ash", "elm"));
  // The samples stand for a tenth, a half and the whole of the largest value, which is 9 in elm.
  EXPECT_THAT(rowsOf(themeOver(3, themeRecord(ZEPH_THEME_SYMBOLS))), ElementsAre("0.9", "4.5", "9"));
  ThemeRecord fixedSymbols = computed(themeRecord(ZEPH_THEME_SYMBOLS));
  fixedSymbols.as.symbols.fixedSize = 1;
  const ZephLayer fixed = create(fixedSymbols);
  EXPECT_THAT(rowsOf(fixed), ElementsAre("")) << "a symbol of one size still has its sample";
  EXPECT_GT(countPixels(draw(fixed, infoOf(fixed)), kRed), 0);
  EXPECT_THAT(rowsOf(themeOver(2, themeRecord(ZEPH_THEME_DOTS))), ElementsAre("1 dot = 40"));

  // The theme is the one that gave "1000 to 2000" above. The new locale and the request for
  // currency change its texts without a new theme being made.
  map.instance().numberFormats.locale = 1;
  EXPECT_EQ(rowsOf(ranges, true).back(), "$1,000 to $2,000");
}

// Drawing with a changed info leaves the title in the theme, but not the choice of rows: the next
// info shows row 2 again and measures the full height.
TEST_F(Legends, KeepTheHostsTextsOnlyInWhatItDraws) {
  const ZephLayer theme = themeOver(1, rangeRecord(ZEPH_RANGES_EQUAL_COUNT, 2));
  LegendInfo info = infoOf(theme);
  const DeviceSize full = measure(theme, info);
  info.rows[2].shown = 0;
  // This fills the array to its last byte and leaves no terminator, so measuring and drawing have
  // to stop at the array's size.
  std::memset(info.title, 'x', sizeof info.title);
  EXPECT_LT(measure(theme, info).height, full.height);
  EXPECT_EQ(countPixels(draw(theme, info), 0x00FF00), 0);
  EXPECT_GT(countPixels(map.bitmap(), kRed), 0);

  // Rebuilding with Keep must not replace the title that the draw took over, which is as long as
  // the whole array.
  leg_Build(themeOf(theme), HostTexts::Keep);
  EXPECT_EQ(themeOf(theme).legend.title.text.size(), sizeof info.title);
  EXPECT_EQ(measure(theme, infoOf(theme)).height, full.height);
  // The handle of an ordinary layer has no legend to measure.
  EXPECT_EQ(measure(layer.handle, info).width, 0);

  // A range names its column below the title each time; a chart keeps what it was drawn with.
  const ZephLayer pies = themeOver(1, themeRecord(ZEPH_THEME_PIES));
  for (const ZephLayer each : {theme, pies}) {
    LegendInfo drawn = infoOf(each);
    std::strcpy(drawn.subtitle, "in spring");
    draw(each, drawn);
    EXPECT_EQ(std::string(infoOf(each).subtitle), each == pies ? "in spring" : "by oak");
  }
}

// The values 5, 30 and 2000 leave the middle one of three equally wide ranges empty. That range is
// the green one, so green appears only once empty ranges are asked for.
TEST_F(Legends, ShowEmptyRangesOnRequest) {
  ThemeRecord record = rangeRecord(ZEPH_RANGES_EQUAL_WIDTH, 3);
  record.as.ranges.keepEmpty = 1;
  const ZephLayer theme = themeOver(2, record);
  LegendInfo info = infoOf(theme);
  EXPECT_EQ(countPixels(draw(theme, info), 0x00FF00), 0);
  info.showEmptyRanges = 1;
  EXPECT_GT(countPixels(draw(theme, info), 0x00FF00), 0);
}

TEST_F(Legends, ShowBothEndsOnOneLineWhenCompact) {
  const ZephLayer theme = themeOver(2, rangeRecord(ZEPH_RANGES_EQUAL_WIDTH, 2));
  LegendInfo info = infoOf(theme);
  EXPECT_STREQ(info.caption, "ash");
  const int full = measure(theme, info).height;
  info.compact = 1;
  EXPECT_LT(2 * measure(theme, info).height, full);

  const Bitmap& picture = draw(theme, info);
  // Scans column by column, so the first hit is the leftmost one. A missing colour gives -1, which
  // fails the comparisons below for either colour.
  const auto leftmost = [&](Rgb colour) {
    for (int x = 0; x < picture.width(); ++x)
      for (int y = 0; y < picture.height(); ++y)
        if (picture.pixel(x, y) == colour) return x;
    return -1;
  };
  EXPECT_GT(leftmost(kRed), leftmost(0x00FF00)) << "the last entry stands first";
  EXPECT_GE(leftmost(0x00FF00), 50);
}

// Without title, subtitle, counts and the first row, the legend is just two rows of equal height,
// so a pixel and the one half the height below it are the same place in each row. The numbers
// before the separator have two and five digits, so the endings match only if the separators are
// lined up.
TEST_F(Legends, LineUpTheirDecimalSeparators) {
  const ZephLayer theme = themeOver(1, rangeRecord(ZEPH_RANGES_EQUAL_COUNT, 2));
  LegendInfo info = infoOf(theme);
  info.title[0] = info.subtitle[0] = '\0';
  info.rows[0].shown = info.showCounts = 0;
  // Where the two rows end in the same digits after the separator, their ink ends in the same column.
  std::strcpy(info.rows[1].text, "1.5 to 10.25");
  std::strcpy(info.rows[2].text, "1000.125 to 77777.25");
  const int height = measure(theme, info).height;
  const Bitmap& picture = draw(theme, info);
  const int right = inkBounds(picture).right;
  for (int y = 60; y < 60 + height / 2; ++y)
    for (int x = right - 18; x < right; ++x) {
      ASSERT_EQ(picture.pixel(x, y), picture.pixel(x, y + height / 2));
    }
}

TEST_F(Legends, KeepTheirInkInTheirBox) {
  std::vector<ThemeRecord> records;
  // The records are indexed by theme type below, which holds only while ZEPH_THEME_RANGES is 0 and
  // the types follow one another without a gap.
  for (int type = ZEPH_THEME_RANGES; type <= ZEPH_THEME_VALUES; ++type) records.push_back(computed(themeRecord(type)));
  records[ZEPH_THEME_SYMBOLS].as.symbols.showNegative = 1;
  // Each size occurs once plain and once stacked or halved, while the horizontal placement runs
  // through 1 to 3. Variant 3, for instance, has size 1.5, is stacked and has placement 1.
  for (int variant = 0; variant < 6; ++variant) {
    ThemeRecord bars = records[ZEPH_THEME_BARS];
    ThemeRecord pies = records[ZEPH_THEME_PIES];
    bars.as.bars.sizeMode = pies.as.pies.sizeMode = ZEPH_SIZE_BY_VALUE;
    bars.as.bars.size = pies.as.pies.size = std::array{0.1, 1.5, 3.0}[variant / 2];
    bars.as.bars.stacked = pies.as.pies.half = variant % 2;
    bars.as.bars.horizontal = variant % 3 + 1;
    records.insert(records.end(), {bars, pies});
  }

  // The map and its context each keep a resolution, and both have to change together for sizes and
  // drawing to agree.
  for (const std::uint16_t dpi : {96, 300}) {
    CVSetMapResolution(map, dpi, dpi);
    zeph_context_set_resolution(map.context(), dpi, dpi);
    // Each record is tried in three forms: as it is, without title and subtitle, and compact. Thus
    // i = 7 is record 2 without its titles.
    for (std::size_t i = 0; i < 3 * records.size(); ++i) {
      const ZephLayer theme = create(records[i / 3]);
      LegendInfo info = infoOf(theme);
      if (i % 3 == 1) info.title[0] = info.subtitle[0] = '\0';
      info.compact = i % 3 == 2;
      const DeviceSize size = measure(theme, info);
      const DeviceRect ink = inkBounds(draw(theme, info));
      EXPECT_TRUE(
          rect_Inside32({ink.left, ink.top, ink.right, ink.bottom}, {50, 60, 50 + size.width, 60 + size.height}))
          << dpi << " dpi, " << i;
      savePicture(map.bitmap(), "legend-" + std::to_string(dpi) + "-" + std::to_string(i));
      CVRemoveLayer(map, theme, nullptr, nullptr);
    }
  }
}

// With row 1 hidden, the red that remains is the sample bar, 96 by 16 pixels. The first zoom step
// makes it 144 by 24. The second would make it 216 long, more than the 192 pixels of two inches,
// so no red is expected.
TEST_F(Legends, ShowChartsAtTheirSizeOnTheMap) {
  ThemeRecord record = computed(themeRecord(ZEPH_THEME_BARS));
  record.as.bars.sizeMode = ZEPH_SIZE_BY_VALUE;
  const ZephLayer theme = create(record);
  LegendInfo info = infoOf(theme);
  info.rows[1].shown = 0;
  EXPECT_NEAR(countPixels(draw(theme, info), kRed), 96 * 16, 20);

  ZephMapView view = map.view();
  for (const int pixels : {144 * 24, 0}) {
    view.zoom /= 1.5;
    CVSetMapView(map, &view, ZEPH_VIEW_ZOOM);
    EXPECT_NEAR(countPixels(draw(theme, info), kRed), pixels, 30) << "above two inches a notice takes its place";
  }
}

// Three features of the same shape, in ranges whose sizes are spread.
TEST(LegendSwatches, GrowLikeThePointsAndLinesOnTheMap) {
  // The values 0, 1,000,000 and 2,000,000 fall into a range each, so one feature on the map
  // answers to each swatch. Points are compared by symbol size and lines by pen width.
  for (const bool points : {true, false}) {
    std::vector<Row> rows;
    for (int y : {0, 1'000'000, 2'000'000})
      rows.push_back({{y}, points ? obj_NewPoint({y, y}) : obj_NewLine({0, y}, {1'000'000, y})});
    const ThemeBase base({{"n", ValueKind::Integer}}, rows);
    base.map.show({-1, -1, 3, 3});
    ThemeRecord record = base.computed(rangeRecord(ZEPH_RANGES_EQUAL_WIDTH, 3));
    ZephRangeTheme& ranges = record.as.ranges;
    ranges.spread = 1;
    ranges.spreadMode = ZEPH_SPREAD_SIZES;
    const ZephLayer theme = base.create(record);

    const auto inkOfMapAndLegend = [&] {
      // The map is counted before the context is cleared, since the legend is drawn into the same
      // bitmap.
      const int onMap = countPixels(base.map.draw(), kRed);
      LegendInfo info{};
      CVGetLegendInfo(base.map, theme, 0, 0, &info);
      info.rows[0].shown = 0;
      zeph_context_clear(base.map.context(), kWhite);
      CVDrawLegend(base.map, base.map.context(), base.map.context(), 0, 0, theme, &info);
      return std::pair<double, double>(onMap, countPixels(base.map.bitmap(), kRed));
    };
    const auto before = inkOfMapAndLegend();
    ranges.entries[3].symbol.size = 40;
    ranges.entries[3].linePen.width = 7;
    ASSERT_TRUE(CVSetThemeInfo(base.map, theme, &record));
    // ranges refers into record, so this reads the record as the call left it: the middle range
    // must fit between its neighbours after the last one was changed.
    EXPECT_EQ(points ? ranges.entries[2].symbol.size : ranges.entries[2].linePen.width, points ? 28 : 4);

    const auto after = inkOfMapAndLegend();
    EXPECT_GT(after.first / before.first, 3);
    EXPECT_NEAR(after.second / before.second, after.first / before.first, 0.5);
  }
}

// The parts are joined as the first number's whole part, its fraction, the text between, and the
// second number's two parts. The second number is the last one in the text, so "(3)" stays in the
// middle, and what follows it, such as "%" or "e+09", goes with its fraction. A text that does not
// begin with a number stays whole in the middle part.
TEST(LegendTexts, SplitAtTheirNumbers) {
  const std::pair<const char*, const char*> cases[] = {
      {"1.5 to 100.25", "1|.5| to| 100|.25"}, {" -$1,200 to (3) 4e+09 $ ", " -$1,200|| to (3)| 4|e+09 $ "},
      {"1 dot = 50%", "1|| dot =| 50|%"},     {"10 and more", "10|| and more||"},
      {"under 10", "||under 10||"},           {"", "||||"},
  };
  for (const auto& [text, expected] : cases) {
    const RowTextParts parts = leg_SplitRowText(text);
    std::string joined(parts.first.integer);
    for (const std::string_view part : {parts.first.fraction, parts.rest, parts.second.integer, parts.second.fraction})
      joined.append("|").append(part);
    EXPECT_EQ(joined, expected);
  }
}

// Neither shortened caption is longer than 24 characters. The months stop after two whole names
// and an ellipsis, while in the last case the second name is cut to "Vill" to end at exactly 24.
TEST(LegendTexts, JoinIntoAShortCaption) {
  using Names = std::vector<std::string>;
  EXPECT_EQ(leg_JoinCaption(Names{"oak", "ash", "elm"}), "oak,ash,elm");
  EXPECT_EQ(leg_JoinCaption(Names{"January", "February", "March", "April", "December"}), "January,February,...");
  EXPECT_EQ(leg_JoinCaption(Names{"Population of towns", "Villages"}), "Population of towns,Vill");
}

}  // namespace
}  // namespace zeph::test
