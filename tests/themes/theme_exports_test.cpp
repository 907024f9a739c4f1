/*
 * Exercises themes through the exported functions, on a real map whose pixels are read back. A
 * record is filled with defaults, computed from the table, turned into a theme layer above its
 * base layer, and then read, changed or recalculated. The Themes fixture holds four squares with
 * one row each, chosen to include a null, an empty text, a negative number and repeats.
 * ThemesOfViews does the same on a join in which two of the squares have no values.
 */
#include <gmock/gmock.h>

#include <cmath>
#include <span>
#include <string_view>

#include "messages/themes.h"
#include "support/themes.h"
#include "tables/definition/statements.h"
#include "tables/registry/registry.h"

namespace zeph::test {
namespace {

using testing::ElementsAre;

class Themes : public testing::Test, protected ThemeBase {
 protected:
  // Numbered from 1, as the columns of a record are.
  enum Column { A = 1, B, C, Name, Day, Flag };

  Themes()
      : ThemeBase({{"a", ValueKind::Float},
                   {"b", ValueKind::Integer},
                   {"c", ValueKind::Integer},
                   {"name", ValueKind::Text, 8},
                   {"day", ValueKind::Date},
                   {"flag", ValueKind::Logical}},
                  rowsOfSquares({{0.123456789, 600, -5, "pine", Date{2001, 2, 3}, 1},
                                 {-1234.0, 300, 700, "Ash", Date{1999, 12, 31}, 0},
                                 {0.123456789, 20, 1, "PINE", Date{2001, 2, 3}, 1},
                                 {kNoNumber, 1, 1, "", Date{2001, 2, 3}, 1}})) {}

  // Of the four rows.
  std::vector<Rgb> colours() const {
    const Bitmap& picture = map.draw();
    std::vector<Rgb> found;
    // The squares are one unit wide and stand side by side, so these are their middles.
    for (const double x : {0.5, 1.5, 2.5, 3.5}) {
      const Point32 pixel = rect_PointDTo32(map.toWindow({x, 0.5}));
      found.push_back(picture.pixel(pixel.x, pixel.y));
    }
    return found;
  }

  ThemeRecord valuesOf(Column column) const {
    ThemeRecord record = themeRecord(ZEPH_THEME_VALUES);
    record.columns[0] = column;
    return computed(record);
  }

  static constexpr Rgb kGreen = 0x00FF00;
};

TEST_F(Themes, OfEveryTypeComeBackAsTheyWereGiven) {
  // Goes through the theme types by number, so they must stay consecutive from ranges to values.
  for (int type = ZEPH_THEME_RANGES; type <= ZEPH_THEME_VALUES; ++type) {
    SCOPED_TRACE(type);
    ThemeRecord record = computed(themeRecord(type));
    // These fields are changed after computing, which would otherwise be free to overwrite them.
    // Being non-zero, they show up in the comparison if a conversion loses them.
    if (type == ZEPH_THEME_RANGES) record.as.ranges.spread = record.as.ranges.spreadMode = 1;
    if (type == ZEPH_THEME_BARS) record.as.bars.stacked = record.as.bars.vertical = record.as.bars.sizeMode = 1;
    if (type == ZEPH_THEME_PIES) record.as.pies.half = record.as.pies.clockwise = record.as.pies.startAngle = 1;
    if (type == ZEPH_THEME_SYMBOLS) record.as.symbols.showNegative = record.as.symbols.fixedSize = 1;
    if (type == ZEPH_THEME_DOTS) record.as.dots.smallDots = 1;
    if (type == ZEPH_THEME_VALUES) std::strcpy(record.as.values.entries[0].value, "0");

    ZephLayer theme = nullptr;
    ASSERT_TRUE(CVCreateTheme(map, layer.handle, &record, &theme));
    EXPECT_TRUE(CVIsLayerKind(map, theme, ZEPH_LAYER_THEME));
    ThemeRecord back = read(theme);
    // Set by hand, so this field takes no part in the comparison of bytes.
    back.fromTable = 1;
    EXPECT_EQ(std::memcmp(&back, &record, sizeof(ZephThemeRecord)), 0);

    // Converted to a bitmap of its own, because draw gives a reference and the map is drawn again
    // below.
    const Bitmap before = map.draw().converted(PixelFormat::TrueColour);
    EXPECT_LT(countPixels(before, kWhite), 400 * 400);
    // Giving a theme its own record back must not change a pixel.
    ASSERT_TRUE(CVSetThemeInfo(map, theme, &back));
    EXPECT_EQ(countDifferences(before, map.draw()), 0);
    EXPECT_TRUE(CVRecalcThemeRanges(map, theme, &back));
    // Each type is drawn alone on the base layer, so the last theme must go first.
    CVRemoveLayer(map, theme, nullptr, nullptr);
  }
}

TEST_F(Themes, FindTheirScaleInTheTableOrInTheRecord) {
  // Negative numbers have no part in bars or pies: the longest bar is 700 and the fullest pie 300
  // + 700, both from the row that also holds -1234. Symbols go by size without sign, and 1234 is
  // rounded up to 1300.
  EXPECT_EQ(computed(themeRecord(ZEPH_THEME_BARS)).as.bars.largestValue, 700);
  EXPECT_EQ(computed(themeRecord(ZEPH_THEME_PIES)).as.pies.largestValue, 1000);
  EXPECT_EQ(computed(themeRecord(ZEPH_THEME_SYMBOLS)).as.symbols.largestValue, 1300);

  ThemeRecord record = themeRecord(ZEPH_THEME_BARS);
  record.fromTable = 0;
  record.dataMaximum = 1234;
  // Creating a theme without a place for its handle is allowed, and the scale it found is still
  // written back to the record.
  ASSERT_TRUE(CVCreateTheme(map, layer.handle, &record, nullptr));
  EXPECT_EQ(record.as.bars.largestValue, 1300);

  record = themeRecord(ZEPH_THEME_DOTS);
  record.fromTable = 0;
  EXPECT_EQ(read(create(record)).as.dots.dotValue, 1);
}

TEST_F(Themes, OfIndividualValuesMatchEveryKindOfColumn) {
  const struct {
    Column column;
    const char* second;
    Rgb lastRow;
  } cases[] = {{A, "0.123456789", kWhite}, {Name, "pine", kWhite}, {Day, "20010203", kGreen}, {Flag, "T", kGreen}};
  // Two entries are expected for each column, sorted, so the second row is red and the repeated
  // value green. Texts match without regard to case and keep the spelling found first: "pine" also
  // takes "PINE". Dates are written as year, month and day, and logicals as a letter. The null and
  // the empty text get no entry and stay white.
  for (const auto& c : cases) {
    const ThemeRecord record = valuesOf(c.column);
    EXPECT_EQ(record.as.values.numeric, c.column != Name);
    EXPECT_EQ(record.as.values.lastEntry, 2);
    EXPECT_STREQ(record.as.values.entries[2].value, c.second);
    EXPECT_EQ(record.as.values.entries[2].rowCount, c.lastRow == kWhite ? 2 : 3);
    const ZephLayer theme = create(record);
    EXPECT_THAT(colours(), ElementsAre(kGreen, kRed, kGreen, c.lastRow)) << c.column;
    CVRemoveLayer(map, theme, nullptr, nullptr);
  }
}

TEST_F(Themes, KeepTheHostsOwnValuesInItsOrder) {
  ThemeRecord record = themeRecord(ZEPH_THEME_VALUES);
  record.columns[0] = B;
  // Without the table the call fills in styles for three entries but no values, so the host's own
  // can be written in afterwards. They must keep their order, not be sorted: 600 is red, 20 green
  // and 1 blue, while 300 has no entry.
  record.fromTable = 0;
  record.dataMaximum = -1;
  record.as.values.lastEntry = 3;
  record = computed(record);
  for (int i = 1; i <= 3; ++i) std::strcpy(record.as.values.entries[i].value, std::array{"600", "20", "1"}[i - 1]);
  const ZephLayer theme = create(record);
  EXPECT_THAT(colours(), ElementsAre(kRed, kWhite, kGreen, 0x0000FF));

  // Cuts three entries down to one and then grows to five. The values cut away do not come back,
  // so just the first row keeps its colour, but new entries do get a palette style. More than 230
  // entries are refused, and so is a layer without a theme.
  EXPECT_TRUE(CVModifyIndRanges(nullptr, theme, 3, 1));
  EXPECT_TRUE(CVModifyIndRanges(nullptr, theme, 1, 5));
  EXPECT_FALSE(CVModifyIndRanges(nullptr, theme, 5, 231));
  EXPECT_FALSE(CVModifyIndRanges(nullptr, layer.handle, 0, 1));
  EXPECT_THAT(colours(), ElementsAre(kRed, kWhite, kWhite, kWhite));
  EXPECT_EQ(read(theme).as.values.entries[5].brush.foreColour, 0xFFFF00);
}

TEST_F(Themes, TakeInNewValuesUpToTheLimit) {
  ThemeRecord record = valuesOf(B);
  const ZephLayer theme = create(record);
  // The column already has four values, and 226 more make exactly 230, the limit.
  for (int value = 1000; value < 1226; ++value) appendRows(*table, {{{0, value}}});
  ASSERT_TRUE(CVRecalcThemeRanges(map, theme, &record));
  EXPECT_STREQ(read(theme).as.values.entries[230].value, "1225");
  EXPECT_EQ(record.as.values.entries[230].brush.pattern, ZEPH_BRUSH_SOLID);

  // One value too many fails the recalculation as a whole: the message names both numbers, and the
  // theme keeps the entries it had.
  appendRows(*table, {{{0, 5000}}});
  EXPECT_FALSE(CVRecalcThemeRanges(map, theme, &record));
  EXPECT_THAT(err_GetText(), testing::ContainsRegex("231.*230"));
  EXPECT_EQ(read(theme).as.values.lastEntry, 230);
}

TEST_F(Themes, StackAboveTheirBaseByRank) {
  const ZephLayer dots = create(themeRecord(ZEPH_THEME_DOTS));
  const ZephLayer pies = create(themeRecord(ZEPH_THEME_PIES));
  const ZephLayer ranges = create(computed(themeRecord(ZEPH_THEME_RANGES)));
  const ZephLayer values = create(valuesOf(Name));
  // The order comes from the type of theme, not from the order of creation, with the base layer at
  // the bottom.
  EXPECT_THAT(map.layers(), ElementsAre(pies, dots, values, ranges, layer.handle));

  ZephLayer named = nullptr;
  // The number in a name follows the order of creation: the ranges were made third, though they
  // lie fourth in the list.
  EXPECT_TRUE(CVFindLayerByName(map, "areas(3)", &named));
  EXPECT_EQ(named, ranges);
}

TEST_F(Themes, SurviveAChangeThatFails) {
  ThemeRecord record = themeRecord(ZEPH_THEME_PIES, 2);
  const ZephLayer theme = create(record);
  const Bitmap before = map.draw().converted(PixelFormat::TrueColour);

  // A third column is added that the table does not have. The change must be refused as a whole,
  // so the picture still shows the first two items.
  record.as.pies.itemCount = 3;
  record.columns[2] = 99;
  EXPECT_FALSE(CVSetThemeInfo(map, theme, &record));
  EXPECT_FALSE(CVSetThemeInfo(map, theme, nullptr));
  EXPECT_EQ(countDifferences(before, map.draw()), 0);

  // A record of another type cannot recalculate the pie theme. A base layer has no theme to set,
  // and a theme layer cannot be the base of another theme.
  record = computed(themeRecord(ZEPH_THEME_RANGES));
  EXPECT_FALSE(CVRecalcThemeRanges(map, theme, &record));
  EXPECT_FALSE(CVSetThemeInfo(map, layer.handle, &record));
  EXPECT_TRUE(err_Holds(msg::LayerHasNoTheme));
  EXPECT_FALSE(CVCreateTheme(map, theme, &record, nullptr));
  EXPECT_TRUE(err_Holds(msg::NoThemeBase));

  // The theme still refers to this column, so reading its columns must report failure.
  bind_RemoveColumn(map.instance().boundColumns, B);
  EXPECT_FALSE(CVGetThemeInfoByMask(map, theme, ZEPH_THEME_INFO_COLUMNS, &record));
}

TEST_F(Themes, RefuseFieldsThatAreOutOfRange) {
  // Values have no branch here; any type not named falls to the check for dots.
  const auto isValid = [](const ThemeRecord& record, std::uint32_t mask) {
    switch (record.type) {
      case ZEPH_THEME_RANGES: return CVValidateRangeTheme(&record, mask);
      case ZEPH_THEME_BARS: return CVValidateBarTheme(&record, mask);
      case ZEPH_THEME_PIES: return CVValidatePieTheme(&record, mask);
      case ZEPH_THEME_SYMBOLS: return CVValidateSymbolTheme(&record, mask);
      default: return CVValidateDotTheme(&record, mask);
    }
  };
  // Each case spoils one field and names the mask bit whose check covers it.
  const struct {
    int type;
    std::uint32_t bit;
    void (*spoil)(ThemeRecord&);
  } cases[] = {
      {ZEPH_THEME_RANGES, 0x1, [](auto& r) { r.as.ranges.method = 5; }},
      {ZEPH_THEME_RANGES, 0x2, [](auto& r) { r.as.ranges.lastEntry = 17; }},
      {ZEPH_THEME_RANGES, 0x4, [](auto& r) { r.as.ranges.spread = 2; }},
      {ZEPH_THEME_RANGES, 0x10, [](auto& r) { r.columns[0] = 0; }},
      {ZEPH_THEME_BARS, 0x1, [](auto& r) { r.as.bars.itemCount = 21; }},
      {ZEPH_THEME_BARS, 0x1, [](auto& r) { r.columns[2] = 0; }},
      {ZEPH_THEME_BARS, 0x2, [](auto& r) { r.as.bars.largestValue = NAN; }},
      {ZEPH_THEME_BARS, 0x4, [](auto& r) { r.as.bars.horizontal = 0; }},
      {ZEPH_THEME_BARS, 0x100, [](auto& r) { r.as.bars.size = 0; }},
      {ZEPH_THEME_BARS, 0x200, [](auto& r) { r.as.bars.width = -1; }},
      {ZEPH_THEME_BARS, 0x400, [](auto& r) { r.as.bars.sizeUnit = ZEPH_UNIT_MILE; }},
      {ZEPH_THEME_PIES, 0x8, [](auto& r) { r.as.pies.vertical = 4; }},
      {ZEPH_THEME_PIES, 0x10, [](auto& r) { r.as.pies.sizeMode = 3; }},
      {ZEPH_THEME_PIES, 0x100, [](auto& r) { r.as.pies.startAngle = 3601; }},
      {ZEPH_THEME_PIES, 0x200, [](auto& r) { r.as.pies.size = 0; }},
      {ZEPH_THEME_PIES, 0x800, [](auto& r) { r.as.pies.scaling = 1; }},
      {ZEPH_THEME_SYMBOLS, 0x4, [](auto& r) { r.as.symbols.largestValue = -1; }},
      {ZEPH_THEME_SYMBOLS, 0x8, [](auto& r) { r.as.symbols.scaling = 64; }},
      {ZEPH_THEME_DOTS, 0x2, [](auto& r) { r.as.dots.smallDots = 2; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(&c - cases);
    // A fresh record each time, so that one field alone is wrong. It must fail with all checks on
    // and pass once its bit is cleared: a method of 5 fails under 0x1 and is accepted under
    // 0xFFFFFFFE. Creating a theme takes no mask and must refuse it in any case.
    ThemeRecord record = themeRecord(c.type);
    c.spoil(record);
    EXPECT_FALSE(isValid(record, kAllChecks));
    EXPECT_TRUE(isValid(record, ~c.bit));
    EXPECT_FALSE(CVCreateTheme(map, layer.handle, &record, nullptr));
  }

  ThemeRecord record = themeRecord(ZEPH_THEME_VALUES);
  record.as.values.lastEntry = 231;
  EXPECT_FALSE(CVCreateTheme(map, layer.handle, &record, nullptr));
  EXPECT_FALSE(CVComputeThemeInfo(map, layer.handle, &record));
  // The base layer is still alone, so none of the refused themes left a layer behind.
  EXPECT_EQ(map.layers().size(), 1);
}

// A join of four squares to the sizes of two of them: "b" and "d" have no partner, and so no values.
class ThemesOfViews : public testing::Test {
 protected:
  // The members below are ready before this body runs, so the view is on the map when its column
  // is joined to it.
  ThemesOfViews() {
    ZephGeoTable geotable = CVgeotable_New();
    CVgeotable_SetTableName(geotable, "v");
    EXPECT_TRUE(CVAddCVDataColumn(map, 1, geotable, 1, "n", 0));
    CVgeotable_Free(geotable);
  }

  // Where in the window the middle of each square lies.
  std::vector<Point32> middles() const {
    std::vector<Point32> found;
    for (const double x : {0.5, 1.5, 2.5, 3.5}) found.push_back(rect_PointDTo32(map.toWindow({x, 0.5})));
    return found;
  }

  // The order of these members matters. The tables are made in the folder, the view from the
  // tables, and the layer from the view. They are destroyed in reverse, so the map goes before the
  // tables and the folder last.
  TempFolder folder;
  const TestTable areas{folder / "areas", {{"name", ValueKind::Text, 8}}, rowsOfSquares({{"a"}, {"b"}, {"c"}, {"d"}})};
  // Listed in another order than the areas, so a match by row number instead of by name would give
  // wrong colours.
  const TestTable sizes{folder / "sizes",
                        {{"name", ValueKind::Text, 8}, {"n", ValueKind::Integer}},
                        {{{"c", 5}}, {{"a", 7}}},
                        std::nullopt};
  // EXPECT is used because ASSERT returns without a value, which a lambda with a result does not
  // allow.
  const TableRef view = [] {
    EXPECT_TRUE(cmd_RunStatementText("Create View v As Select n From sizes, areas Where sizes.name = areas.name"))
        << err_GetText();
    return tab_FindByName("v");
  }();
  const TestMap map{400, 100};
  const Layer& layer = map.add(*view);
};

// They are drawn in their own style, and the objects after them still are.
TEST_F(ThemesOfViews, DrawTheRowsOfAJoinThatHaveNoPartnerInTheirOwnStyle) {
  constexpr Rgb kBlue = 0x0000FF;
  ThemeRecord record = themeRecord(ZEPH_THEME_VALUES);
  ASSERT_TRUE(CVComputeThemeInfo(map, layer.handle, &record));
  ASSERT_EQ(record.as.values.lastEntry, 2);
  // Starts at entry 1, as 0 is for all others. The colour is chosen by value, so the test does not
  // depend on the order of the entries.
  for (ZephThemeValue& entry : std::span(record.as.values.entries + 1, 2)) {
    entry.brush = {.pattern = ZEPH_BRUSH_SOLID, .foreColour = std::string_view(entry.value) == "5" ? kRed : kBlue};
  }
  ASSERT_TRUE(CVCreateTheme(map, layer.handle, &record, nullptr));

  const Bitmap& picture = map.draw();
  std::vector<Rgb> colours;
  for (const Point32 middle : middles()) colours.push_back(picture.pixel(middle.x, middle.y));
  // The squares are a, b, c and d: a has 7 and is blue, c has 5 and is red. The white after blue
  // and red shows that no brush is carried over to the next object.
  EXPECT_THAT(colours, ElementsAre(kBlue, kWhite, kRed, kWhite));
  EXPECT_FALSE(CVHasErrors(map));
}

// A dot density gives them no dots, and goes on to the next square.
TEST_F(ThemesOfViews, PutNoDotsInTheRowsOfAJoinThatHaveNoPartner) {
  // A copy of the picture without dots, to compare with after the theme is added.
  const Bitmap plain = map.draw().converted(PixelFormat::TrueColour);
  ThemeRecord record = themeRecord(ZEPH_THEME_DOTS);
  // One dot for each unit, so 7 and 5 are enough to leave a mark.
  record.as.dots.dotValue = 1;
  record.as.dots.smallDots = 1;
  ASSERT_TRUE(CVCreateTheme(map, layer.handle, &record, nullptr));
  const Bitmap& dotted = map.draw();

  // The distance between two middles is the width of a square in pixels. The strips scanned below
  // reach half of it to each side and leave out their right edge, so they do not overlap and a dot
  // counts for one square.
  const int side = middles()[1].x - middles()[0].x;
  std::vector<bool> changed;
  for (const Point32 middle : middles()) {
    bool differs = false;
    for (int x = middle.x - side / 2; x < middle.x + side / 2; ++x) {
      for (int y = 0; y < dotted.height(); ++y) differs = differs || dotted.pixel(x, y) != plain.pixel(x, y);
    }
    changed.push_back(differs);
  }
  // The third square has dots again, so the row without a value before it did not end the drawing.
  EXPECT_THAT(changed, ElementsAre(true, false, true, false));
  EXPECT_FALSE(CVHasErrors(map));
}

}  // namespace
}  // namespace zeph::test
