/*
 * Checks which styles the entries of a theme have and how much of them reaches an object. Default
 * styles come from a palette by entry number, spreads then work out the entries between two ends,
 * and the getters merge an entry's style into the one the object already has. What is merged
 * depends on the dominant class, the style kind and the spread mode, so those tests are tables of
 * combinations. The parts are built by partOf without a map or a table.
 */
#include "themes/entries/styles.h"

#include <gmock/gmock.h>

#include <tuple>

#include "support/themes.h"
#include "themes/entries/spreads.h"

namespace zeph::test {
namespace {

using testing::ElementsAre;

// Makes a part with entries 0 to lastEntry, where 0 stands for all others.
ThemePart partOf(ObjectClass dominant, int lastEntry) {
  ThemePart part;
  part.dominantClass = dominant;
  thm_ResizeEntries(part, lastEntry);
  return part;
}

TEST(EntryStyles, CycleThroughColoursAndPatterns) {
  const auto colour = [](int entry) { return thm_DefaultItemStyles(entry, Palette::Colours).brush.foreColour; };
  // Twelve hues come in three tints, so 1, 13 and 25 are reds and 37 begins again.
  EXPECT_THAT((std::array{colour(1), colour(3), colour(13), colour(25), colour(37)}),
              ElementsAre(0xFF0000, 0x0000FF, 0xFF8080, 0xFFC0C0, 0xFF0000));
  const auto pattern = [](int entry) { return thm_DefaultItemStyles(entry, Palette::Monochrome).brush.pattern; };
  // Entries 1, 9 and 37 have patterns ten above their own number; 38 then goes back to 19, not to
  // 11.
  EXPECT_THAT((std::array{pattern(0), pattern(1), pattern(9), pattern(37), pattern(38)}),
              ElementsAre(1, 11, 19, 47, 19));
  const auto grey = [](int entry) {
    const StyleBlock styles = thm_DefaultItemStyles(entry, Palette::Monochrome);
    return std::tuple<Colour, int, Colour>(styles.linePen.colour, styles.symbol.code, styles.symbol.colour);
  };
  // Three cycles run side by side: pens repeat after four entries, symbol codes after six, and the
  // symbol's colour changes with each round of six. Entry 7 thus has the first code again, but in
  // the second colour.
  EXPECT_THAT(
      (std::array{grey(1), grey(2), grey(4), grey(5), grey(7), grey(25)}),
      ElementsAre(std::tuple(kBlack, 32, kBlack), std::tuple(0x404040, 34, kBlack), std::tuple(kSilver, 36, kBlack),
                  std::tuple(kBlack, 37, kBlack), std::tuple(kGrey, 32, 0x404040), std::tuple(kBlack, 32, kWhite)));

  ZephStyleSet set{};
  // A leftover count, to show that the call clears it.
  set.rowCount = 9;
  EXPECT_EQ(CVGetDefaultStyleSet(&set, 2), 0);
  EXPECT_EQ(set.symbol.colour, 0x00FF00);
  EXPECT_EQ(set.rowCount, 0);
}

TEST(EntryStyles, AreRepairedWhenEntriesAreAdded) {
  ThemePart part = partOf(ObjectClass::Lines, 2);
  // A width of 3000 is not accepted: when entries are added, the pen is replaced by the part's
  // default. Entry 2 is in order and keeps its palette style, while the new entries start from the
  // part's defaults.
  part.entries[1].styles.linePen.width = 3000;
  thm_SetLastEntry(part, 4);
  EXPECT_EQ(part.entries[1].styles.linePen, part.defaultPen);
  EXPECT_EQ(part.entries[2].styles, thm_DefaultItemStyles(2, Palette::Colours));
  EXPECT_EQ(part.entries[4].styles,
            (StyleBlock{part.defaultPen, kDefaultPen, part.defaultBrush, {}, part.defaultSymbol}));
}

TEST(Spreads, RunFromTheFirstToTheLast) {
  // Each component moves evenly between the ends: a quarter of the way down from 255 is 191.25,
  // which comes out as 192, or C0.
  EXPECT_THAT(thm_SpreadColours(0xFF0000, 0x0000FF, 5, ColourSpread::Rgb),
              ElementsAre(0xFF0000, 0xC00040, 0x800080, 0x4000C0, 0x0000FF));
  // The two reds lie on either side of hue 0, and the spread takes the short way across it instead
  // of going round through green and blue.
  EXPECT_THAT(thm_SpreadColours(0xFF002A, 0xFF2A00, 3, ColourSpread::Hsv), ElementsAre(0xFF002A, 0xFF0000, 0xFF2A00));
  EXPECT_THAT(thm_SpreadColours(0xFF0000, 0x00FF00, 3, ColourSpread::Hsv), ElementsAre(0xFF0000, 0xFFFF00, 0x00FF00));
  // The sizes fit the square roots of the positions 1 to 4: the second is 2 + 16 * 0.41 = 8.6,
  // rounded to 9.
  EXPECT_THAT(thm_SpreadSizes(2, 18, 4, SizeScaling::SquareRoot), ElementsAre(2, 9, 14, 18));
  EXPECT_THAT(thm_SpreadSizes(18, 3, 4, SizeScaling::Linear), ElementsAre(18, 13, 8, 3));
  EXPECT_THAT(thm_SpreadSizes(2, 42, 3, SizeScaling::Logarithmic), ElementsAre(2, 23, 42));

  ThemePart part = partOf(ObjectClass::Regions, 5);
  // A middle entry makes two spreads that meet in it. Entry 2 lies halfway between the red of
  // entry 1 and the white of entry 3.
  part.spread = {.mode = SpreadMode::Colours, .middleEntry = 3, .middleStyles = {.brush = kDefaultBrush}};
  part.entries[2].spreadPen = true;
  thm_SpreadStyles(part);
  EXPECT_EQ(part.entries[2].styles.brush.foreColour, 0xFF8080);
  EXPECT_EQ(part.entries[3].styles.brush.foreColour, kWhite);
  EXPECT_TRUE(part.entries[5].spreadBrush);
  EXPECT_FALSE(part.entries[5].spreadPen || part.entries[0].spreadBrush);
  EXPECT_TRUE(part.entries[2].spreadPen) << "a spread of brushes leaves the pens as they were";
}

TEST(EntryStyles, GiveRegionsTheirBrushes) {
  const BrushStyle feature = {3, 0x111111, 0x666666};
  const BrushStyle own = {5, 0x222222, 0x444444};
  const BrushStyle ownColour = {3, 0x222222, 0x666666};
  // A whole style replaces the object's brush, and ColourOnly takes just the foreground colour. In
  // a colour spread the pattern and background come from the part's default brush, except for
  // entry 0. Where just sizes vary, or the entry's pattern is kBrushNone, the object keeps its
  // brush. When lines dominate, a region takes the colour alone, unless the entry's brush is
  // itself part of a spread.
  const struct {
    ObjectClass dominant;
    StyleKind kind;
    SpreadMode spread;
    int entry;
    BrushStyle brush;
  } cases[] = {
      {ObjectClass::Regions, StyleKind::ColourOnly, SpreadMode::None, 1, ownColour},
      {ObjectClass::Regions, StyleKind::Whole, SpreadMode::None, 1, own},
      {ObjectClass::Regions, StyleKind::Whole, SpreadMode::Colours, 1, {7, 0x222222, 0x555555}},
      {ObjectClass::Regions, StyleKind::Whole, SpreadMode::Colours, 0, own},
      {ObjectClass::Regions, StyleKind::Whole, SpreadMode::Sizes, 1, feature},
      {ObjectClass::Regions, StyleKind::SizeOnly, SpreadMode::None, 1, feature},
      {ObjectClass::Regions, StyleKind::Whole, SpreadMode::None, 2, feature},
      {ObjectClass::Lines, StyleKind::Whole, SpreadMode::None, 1, ownColour},
      {ObjectClass::Lines, StyleKind::Whole, SpreadMode::Colours, 3, own},
  };
  for (const auto& c : cases) {
    ThemePart part = partOf(c.dominant, 3);
    part.styleKind = c.kind;
    part.spread.mode = c.spread;
    part.defaultBrush = {7, 0x333333, 0x555555};
    for (ThemeRange& entry : part.entries) entry.styles.brush = own;
    part.entries[2].styles.brush.pattern = kBrushNone;
    part.entries[3].spreadBrush = true;
    // The brush goes in as the object's own and is changed in place, so whatever the theme does
    // not vary must still be there afterwards.
    BrushStyle brush = feature;
    thm_GetRangeBrush(part, c.entry, brush);
    EXPECT_EQ(brush, c.brush) << &c - cases;
  }

  ThemePart part = partOf(ObjectClass::Regions, 1);
  EXPECT_EQ(thm_GetRangeColour(part, 0), kWhite) << "all others have no fill";
  part.dominantClass = ObjectClass::Lines;
  part.styleKind = StyleKind::SizeOnly;
  EXPECT_EQ(thm_GetRangeColour(part, 1), kBlack);
}

TEST(EntryStyles, ChangeWhatTheThemeVaries) {
  const PenStyle feature = {1, 5, 0, 0x111111};
  const PenStyle own = {2, 6, 0, 0x222222};
  // A spread takes what it varies from the entry and the rest from the default pen. ColourOnly and
  // SizeOnly limit this further and leave the other fields as the object had them. For a class
  // that is not dominant just the colour changes, even with SizeOnly.
  const struct {
    ObjectClass dominant;
    StyleKind kind;
    SpreadMode spread;
    PenStyle pen;
  } cases[] = {
      {ObjectClass::Lines, StyleKind::Whole, SpreadMode::None, own},
      {ObjectClass::Lines, StyleKind::Whole, SpreadMode::Colours, {3, 7, 0, 0x222222}},
      {ObjectClass::Lines, StyleKind::Whole, SpreadMode::Sizes, {2, 7, 0, 0x333333}},
      {ObjectClass::Lines, StyleKind::ColourOnly, SpreadMode::Sizes, {1, 5, 0, 0x222222}},
      {ObjectClass::Lines, StyleKind::SizeOnly, SpreadMode::None, {2, 5, 0, 0x111111}},
      {ObjectClass::Points, StyleKind::SizeOnly, SpreadMode::Sizes, {1, 5, 0, 0x222222}},
  };
  for (const auto& c : cases) {
    ThemePart part = partOf(c.dominant, 1);
    part.styleKind = c.kind;
    part.spread.mode = c.spread;
    part.defaultPen = {3, 7, 0, 0x333333};
    part.entries[1].styles.linePen = own;
    PenStyle pen = feature;
    thm_GetRangePen(part, 1, pen);
    EXPECT_EQ(pen, c.pen) << &c - cases;
  }
}

TEST(EntryStyles, ReachEveryKindOfObject) {
  const ThemePart part = partOf(ObjectClass::Regions, 1);
  const auto styled = [&](ObjType kind, int entry) {
    // The starting style differs from the entry's, so what the theme leaves alone can be told from
    // what it sets.
    StyleBlock style = {.brush = {.pattern = kBrushCross}, .font = {.box = true}, .symbol = kDefaultSymbol};
    thm_ApplyEntryStyles(part, entry, MapObject(kind), style);
    return style;
  };
  // Ellipses count as regions and take the whole brush. The other kinds are not dominant here and
  // show the red of entry 1 in a field of their own: the text background, the pen or the symbol.
  EXPECT_EQ(styled(ObjType::Ellipse, 1).brush, part.entries[1].styles.brush);
  EXPECT_EQ(styled(ObjType::Region, 0).brush.pattern, kBrushCross) << "all others have no brush of their own";
  EXPECT_EQ(styled(ObjType::Text, 1).font.backColour, kRed);
  EXPECT_EQ(styled(ObjType::Arc, 1).linePen.colour, kRed);
  EXPECT_EQ(styled(ObjType::Point, 1).symbol, (SymbolStyle{kDefaultSymbolCode, kRed, 9}));
}

}  // namespace
}  // namespace zeph::test
