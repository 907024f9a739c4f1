/*
 * Checks address searching and the lookup of a feature under a point, from text helpers up to the
 * exported calls. The first tests run the steps of a find alone: scoring names, splitting off a
 * house number, shortening words and placing a number along a line. The map fixtures then write
 * small tables, open them as layers and take a record from CVInitFindInfo through CVFind to
 * CVReleaseFindInfo, with one score code for the outcome. A record serves one successful setup and
 * one search, so the helpers make a new one for each find.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <tuple>

#include "frame/errors.h"
#include "geodata/find/abbreviations.h"
#include "geodata/find/find.h"
#include "geodata/find/fuzzy_score.h"
#include "messages/geodata.h"
#include "messages/runtime.h"
#include "places.h"
#include "support/maps.h"
#include "support/temp_folder.h"
#include "tables/lifecycle/open.h"

namespace zeph::test {
namespace {

// Coordinates are stored in microdegrees, so this many units make one degree; results of CVFind
// come back in whole degrees instead.
constexpr int kDegree = 1'000'000;

// Scores run from 0 to 100 and ignore case. The same words in another order lose ten points, one
// matching word of two gives 50, and text made up only of separators has no words and scores 0.
TEST(FindWords, FuzzyScoresWordByWord) {
  const struct {
    const char *a, *b;
    int score;
  } cases[] = {{"MAN STREET", "MAIN STREET", 94},
               {"Main Street", "MAIN STREET", 100},
               {"OAK AVENUE", "AVENUE OAK", 90},
               {"XY QQ", "AB XY", 50},  // QQ has nothing in common with AB, so no order is broken
               {"MAIN", "", 0},
               {" .,;", "MAIN", 0}};
  for (const auto& c : cases) EXPECT_EQ(find_FuzzyScore(c.a, c.b), c.score) << c.a << " / " << c.b;
}

// The text is cut in place and the number handed back beside it. A letter or a second number
// joined to the first is dropped, as in 123A or 12-14, while a number with nothing after it stays
// as the name, so "42" is left whole and gives false and 0.
TEST(FindWords, SplitsLeadingHouseNumbers) {
  const struct {
    const char* text;
    const char* rest;
    std::int64_t number;
  } cases[] = {{"123 MAIN ST", "MAIN ST", 123},
               {"123A MAIN ST", "MAIN ST", 123},
               {"12-14 MAIN ST", "MAIN ST", 12},
               {"  7   OAK", "OAK", 7},
               {"42", "42", 0},
               {"MAIN ST", "MAIN ST", 0}};
  for (const auto& c : cases) {
    std::string text = c.text;
    std::int64_t number = 0;
    EXPECT_EQ(find_SplitHouseNumber(text, number), c.number != 0) << c.text;
    EXPECT_EQ(text, c.rest);
    EXPECT_EQ(number, c.number);
  }
}

std::optional<AbbreviationTable> abbreviationsOf(std::string_view file) {
  // The folder is local to this function, so the table has to hold all it needs by the time it is
  // returned.
  const TempFolder folder;
  return find_LoadAbbreviations(folder.write("words.abb", file));
}

TEST(FindWords, RewritesByTheFourSections) {
  // INSIDE replaces within a word, CUTWORD and CUTPART drop everything from the match on, as a
  // whole word or as part of one, and WORD replaces whole words. Quotes keep a phrase of two words
  // together. LOOSE has no replacement and so acts as a cut, which turns "A LOOSE END" into "A".
  // The entry under !ORD, which is none of the four names, has no effect, nor has a line that
  // starts with a tab.
  const std::optional<AbbreviationTable> table = abbreviationsOf(
      "STREET ST\n"  // before any section: whole words
      "!INSIDE\nBURGH BG\n"
      "!CUTWORD\nAPT\n"
      "!CUTPART\nXX\n"
      "!WORD\n\"NORTH EAST\" NE\nLOOSE\n"
      "!ORD\nAVENUE AVE\n"
      "\tSKIPPED LINE\n");
  ASSERT_TRUE(table);
  const struct {
    const char *text, *rewritten;
    bool changed;
  } cases[] = {{"12 Main Street", "12 Main St", true},
               {"STREETS", "STREETS", false},
               {"EDINBURGH ROAD", "EDINBG ROAD", true},
               {"HIGH ST APT 4", "HIGH ST", true},
               {"CAPTAIN ST", "CAPTAIN ST", false},
               {"OAKXX LANE", "OAK", true},
               {"NORTH EAST ROAD", "NE ROAD", true},
               {"A LOOSE END", "A", true},
               {"AVENUE", "AVENUE", false},
               {"SKIPPED", "SKIPPED", false}};
  // The returned flag must agree with the text. "Street" becoming "St" also shows that matching
  // ignores case and that the replacement takes on the case of the word it replaces.
  for (const auto& c : cases) {
    std::string text = c.text;
    EXPECT_EQ(find_RewriteAbbreviations(*table, text), c.changed) << c.text;
    EXPECT_EQ(text, c.rewritten);
  }
  const std::optional<AbbreviationTable> none = abbreviationsOf("! only a comment\n\tand a skipped line\n");
  ASSERT_TRUE(none);
  EXPECT_TRUE(none->cuts.empty() && none->pairs.empty());
}

TEST(FindWords, ReadTheirFileByLines) {
  // Lines end in CR, LF or both, a last Ctrl-Z ends the file, and a line goes on as another after 79 characters.
  const std::string longLine = "LANE" + std::string(75, ' ') + "LN X";
  // LANE and 75 spaces fill exactly 79 characters, so "LN X" is read as a line of its own. That
  // makes four pairs: STREET, ROAD, LANE with nothing after it, and LN. Without the split there
  // would be three, and LN in the text below would not turn into X.
  const auto table = abbreviationsOf("STREET ST\rROAD RD\r\n" + longLine + "\n\x1A");
  ASSERT_TRUE(table);
  EXPECT_EQ(table->pairs.size(), 4);
  std::string text = "HIGH STREET LN ROAD";
  EXPECT_TRUE(find_RewriteAbbreviations(*table, text));
  EXPECT_EQ(text, "HIGH ST X RD");

  // An empty file gives a table without entries, which is not the same as no table: rewriting with
  // it returns false and leaves the text alone.
  const auto empty = abbreviationsOf("");
  ASSERT_TRUE(empty) << "an empty file is read all the same";
  text = "HIGH STREET";
  EXPECT_FALSE(find_RewriteAbbreviations(*empty, text));
  EXPECT_EQ(text, "HIGH STREET");
}

TEST(FindWords, GrowingRewritesStayBounded) {
  // The replacement contains the very letter that it replaces, and each of the 200 letters is a
  // match, so only a limit on the length keeps the text from growing with every replacement.
  const auto table = abbreviationsOf("!INSIDE\nA AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA\n");
  std::string text(200, 'A');
  find_RewriteAbbreviations(*table, text);
  EXPECT_LE(text.size(), kMaxFindText);
}

// Until the file is there a find goes without it and leaves the record's flag as it was; once found, it is read once.
TEST(FindWords, AreLookedForUntilTheirFileIsFound) {
  const TempFolder folder;
  // Makes a new record and run for each call, so that only the file object carries state from one
  // use to the next. It returns the flag after the call and whether the run was given a table; the
  // braces turn the flag into an int to match the expected pairs.
  const auto use = [](AbbreviationFile& file, std::uint16_t flag) {
    ZephFindInfo info{};
    info.abbreviationsLoaded = flag;
    FindRun run;
    run.info = &info;
    find_UseAbbreviations(run, file);
    return std::pair(int{info.abbreviationsLoaded}, run.abbreviations != nullptr);
  };
  AbbreviationFile later(folder / "later.abb");
  // With no file the flag stays 0 or 1 as the caller set it, so a flag of 1 alone does not mean
  // that this run has a table.
  EXPECT_EQ(use(later, 0), std::pair(0, false));
  EXPECT_EQ(use(later, 1), std::pair(1, false));

  folder.write("later.abb", "STREET ST\n");
  EXPECT_EQ(use(later, 0), std::pair(1, true));
  folder.write("later.abb", "");
  EXPECT_EQ(use(later, 0), std::pair(1, true)) << "read once";

  // An empty file is read too, and its table is empty.
  AbbreviationFile empty(folder.write("empty.abb", ""));
  EXPECT_EQ(use(empty, 0), std::pair(1, true));
  EXPECT_EQ(use(empty, 0), std::pair(1, true));
}

TEST(FindHouses, PlacesTheNumberAlongTheSegment) {
  // The side follows from odd or even: 124 fits 100 to 198, the second range, and 125 fits the
  // first. Once the even range is 0 to 0, no side is left for 124 and the answer is 0.
  const HouseRanges ranges{.first = {101, 199}, .second = {100, 198}};
  EXPECT_EQ(find_HouseSide(124, ranges), 2);
  EXPECT_EQ(find_HouseSide(125, ranges), 1);
  EXPECT_EQ(find_HouseSide(124, {.first = {101, 199}, .second = {0, 0}}), 0);
  // Numbers are spread over the middle 70 percent of a segment, from 15 to 85. For 124 in 100 to
  // 198 that is 15 + 70 * 24 / 98, about 32; with the range running down from 198 it is 15 + 70 *
  // 74 / 98, about 68. A range with equal ends has no length to divide by and gives the middle,
  // 50.
  EXPECT_EQ(find_HousePercentage(124, ranges, 2), 32);
  EXPECT_EQ(find_HousePercentage(124, {.first = {0, 0}, .second = {198, 100}}, 2), 68);
  EXPECT_EQ(find_HousePercentage(124, {.first = {0, 0}, .second = {124, 124}}, 2), 50);

  // Eastward, the even side is to the south, 10 metres off the street.
  const CoordSys system = microdegrees();
  // 32 percent of one degree is 320,000 units, and 10 metres at about 111 kilometres to a degree
  // are 90 units. South is negative.
  const Point32 house = find_PlaceHouse(obj_NewLine({0, 0}, {kDegree, 0}), 124, ranges, system);
  EXPECT_NEAR(house.x, 320'000, 2);
  EXPECT_NEAR(house.y, -90, 3);
  const Point32 reversed =
      find_PlaceHouse(obj_NewLine({0, 0}, {kDegree, 0}), 124, {.first = {0, 0}, .second = {198, 100}}, system);
  EXPECT_NEAR(reversed.x, 680'000, 2);

  // 65 percent of three segments is the second one, which begins the second section.
  MapObject street =
      untidied(ObjType::Polyline, {{{0, 0}, {kDegree, 0}}, {{kDegree, 0}, {2 * kDegree, 0}, {3 * kDegree, 0}}});
  // 170 lies at 15 + 70 * 70 / 98 = 65 percent, which is 1.95 of the three degrees. The place must
  // be measured over both sections together, not within the first one.
  const Point32 along = find_PlaceHouse(street, 170, ranges, system);
  EXPECT_NEAR(along.x, 1'950'000, 2);
  EXPECT_LT(along.y, 0);
}

// Main Street runs east along the equator in two blocks with a gap in their numbers, Oak Avenue crosses it at half a
// degree, Elm Street has no numbers, and Park Road is stored under the words that the abbreviations shorten.
class FindOnMap : public Places {
 protected:
  FindOnMap() {
    // The numbers of a row are in the order from left, to left, from right, to right, and a range
    // of 0 to 0 means no numbers. Oak Avenue ends at 0.9 degrees north, just short of Elm Street
    // at 1 degree, so these two do not meet; the tests of crossings depend on that gap.
    streets = streetLayer(
        "streets", {{{"MAIN ST", 101, 199, 100, 198}, obj_NewLine({0, 0}, {kDegree, 0})},
                    {{"MAIN ST", 301, 399, 300, 398}, obj_NewLine({kDegree, 0}, {2 * kDegree, 0})},
                    {{"OAK AVE", 1, 99, 2, 98}, obj_NewLine({kDegree / 2, -kDegree}, {kDegree / 2, kDegree * 9 / 10})},
                    {{"ELM ST", 0, 0, 0, 0}, obj_NewLine({0, kDegree}, {kDegree, kDegree})},
                    {{"PARK ROAD", 1, 99, 2, 98}, obj_NewLine({0, 5 * kDegree}, {kDegree, 5 * kDegree})}});
  }

  // A layer of the table, opened through the exports as a host would.
  ZephLayer layerOf(const std::string& path) {
    // The table has to be opened first, because CVAddLayer finds it by the alias that CVOpenTable
    // writes into this buffer.
    char alias[ZEPH_ALIAS_SIZE];
    ZephLayer layer = nullptr;
    EXPECT_TRUE(CVOpenTable(path.c_str(), alias, sizeof alias)) << err_GetText();
    EXPECT_TRUE(CVAddLayer(map, alias, &layer, 0)) << err_GetText();
    return layer;
  }

  // A layer of named street segments with their four house-number ranges, the name indexed.
  ZephLayer streetLayer(const std::string& name, const std::vector<Row>& rows, ValueKind kind = ValueKind::Integer) {
    // A find looks for the four range columns after the name, and it needs the index on the name,
    // column 0 here. The kind can be changed so that a test can leave range ends empty.
    return layerOf(indexColumns(writeTable(folder / name,
                                           {{"name", ValueKind::Text, 20},
                                            {"FromLeft", kind},
                                            {"ToLeft", kind},
                                            {"FromRight", kind},
                                            {"ToRight", kind}},
                                           rows),
                                {0}));
  }

  // Starts with row -1, so that a row of 0 is known to have been written by the find. The record
  // is held as a copy, since the original is released before a test reads it.
  struct Found {
    int score;
    double x = 0, y = 0;
    std::int32_t row = -1;
    ZephFindInfo info;
  };

  // Runs one find on the street layer, or on the layer given. The adjustment comes before the
  // request is built, because the request takes its matching options from the record, and a change
  // made later would not reach it.
  Found find(const char* text, const std::function<void(ZephFindInfo&)>& adjust = {}, ZephLayer layer = nullptr) {
    ZephMemHandle handle = CVInitFindInfo(layer ? layer : streets);
    auto& info = *static_cast<ZephFindInfo*>(handle);
    if (adjust) adjust(info);
    const ZephFindRequest request = {.info = handle,
                                     .column = -1,
                                     .nearMatch = info.nearMatch,
                                     .singleCandidate = info.singleCandidate,
                                     .abbreviations = info.abbreviations};
    Found found{};
    // The latitude comes before the longitude in the arguments, hence y before x.
    found.score = CVFind(map, text, nullptr, &found.y, &found.x, &found.row, &request);
    // Copied before the second call, so that the result codes are those of the first find. That
    // second call is refused with 0 and leaves x, y and row as they were, which the tests rely on
    // when they read them.
    found.info = *static_cast<ZephFindInfo*>(handle);
    EXPECT_EQ(CVFind(map, text, nullptr, &found.y, &found.x, &found.row, &request), 0) << "one find per record";
    CVReleaseFindInfo(&handle);
    return found;
  }

  ZephLayer streets = nullptr;
};

TEST_F(FindOnMap, CodesOfTheResult) {
  // In the positive codes the last digit tells how the name was matched, 1 as typed and 2 after
  // abbreviations, and the tens tell how the number fared: 2 in a gap, 3 beyond the street, 4 none
  // given. Negative codes give no match: -3 for an unknown name, -4 for blank text and -51 for
  // streets that do not cross.
  const struct {
    const char* text;
    int score;
  } cases[] = {
      {"124 MAIN ST", 1},      // exact, on its side
      {"125 main st", 1},      // the other side; case does not matter
      {"124 MAIN STREET", 2},  // after the abbreviations
      {"12 PARK ROAD", 1},     // as typed: the abbreviations are tried only on what the number leaves
      {"250 MAIN ST", 21},     // between the blocks: the nearest one
      {"900 MAIN ST", 31},     // beyond the street
      {"MAIN ST", 41},         // no number, with ranges
      {"KING ST", -3},        {"   ", -4}, {"MAIN ST && OAK AVE", 1}, {"ELM ST && OAK AVE", -51},
  };
  for (const auto& c : cases) EXPECT_EQ(find(c.text).score, c.score) << c.text;
}

// A wrong column is refused before the search begins, so setUp stays 1 and the same record can
// still be used for a corrected request.
TEST_F(FindOnMap, AColumnOfNoneOfTheTablesIsNamed) {
  ZephMemHandle handle = CVInitFindInfo(streets);
  const ZephFindRequest request = {.info = handle, .column = 99, .nearMatch = 1, .singleCandidate = 1};
  err_Clear();
  EXPECT_EQ(CVFind(map, "MAIN ST", nullptr, nullptr, nullptr, nullptr, &request), 0);
  EXPECT_TRUE(err_Holds(msg::FindColumnUnknown)) << err_GetText();
  EXPECT_EQ(static_cast<ZephFindInfo*>(handle)->setUp, 1U) << "the record is not used up";
  CVReleaseFindInfo(&handle);
}

// A layer that the host draws itself has no table to search.
TEST_F(FindOnMap, ALayerWithoutATableIsNamed) {
  ZephLayer own = nullptr;
  ASSERT_TRUE(CVAddUserDrawLayer(map, nullptr, &own));
  err_Clear();
  // Starts at 5 to show that a failed lookup sets the row to -1 itself.
  std::int32_t row = 5;
  EXPECT_FALSE(CVGetFeatureIDFromKeyValue(own, "MAIN ST", &row));
  EXPECT_EQ(row, -1);
  EXPECT_TRUE(err_Holds(msg::InvalidArgument)) << err_GetText();

  // A record can be made for such a layer all the same; the missing table is reported only when
  // the find runs.
  ZephMemHandle handle = CVInitFindInfo(own);
  ASSERT_TRUE(handle);
  const ZephFindRequest request = {.info = handle, .column = -1, .nearMatch = 1, .singleCandidate = 1};
  err_Clear();
  EXPECT_EQ(CVFind(map, "MAIN ST", nullptr, nullptr, nullptr, nullptr, &request), 0);
  EXPECT_TRUE(err_Holds(msg::InvalidArgument)) << err_GetText();
  CVReleaseFindInfo(&handle);
}

TEST_F(FindOnMap, HousesLieOnTheirSideOfTheBlock) {
  // 124 lies 32 percent along the first block, which is one degree long. In the second block, 327
  // is 26 of 98 numbers past 301, so it lies near 1 + 0.15 + 0.186 = 1.336 degrees, on the north
  // side as an odd number.
  const Found even = find("124 MAIN ST");
  EXPECT_NEAR(even.x, 0.32, 1e-5);
  EXPECT_NEAR(even.y, -0.00009, 2e-5);
  EXPECT_EQ(even.row, 0) << "street ranges give no row";
  const Found odd = find("327 MAIN ST");
  EXPECT_NEAR(odd.x, 1 + 0.15 + 70.0 * 26 / 98 / 100, 0.01);
  EXPECT_GT(odd.y, 0);

  // The same number scores 31 when near matches are allowed; without them the code turns negative.
  const Found far = find("900 MAIN ST", [](ZephFindInfo& info) { info.nearMatch = 0; });
  EXPECT_EQ(far.score, -31) << "without near matches";
}

TEST_F(FindOnMap, CrossingsAreComputed) {
  // Elm Street crosses neither of the others, yet the find succeeds with the one crossing there
  // is, that of Main Street and Oak Avenue.
  const Found crossing = find("MAIN ST && ELM ST && OAK AVE");
  EXPECT_EQ(crossing.score, 1);
  EXPECT_NEAR(crossing.x, 0.5, 1e-6);
  EXPECT_NEAR(crossing.y, 0, 1e-6);
}

TEST_F(FindOnMap, NearSpellingsNeedFuzzyMatching) {
  EXPECT_EQ(find("MAN ST").score, -3);
  const Found near = find("MAN ST", [](ZephFindInfo& info) { info.fuzzy = 1; });
  EXPECT_EQ(near.info.result, ZEPH_FIND_FUZZY);
  EXPECT_GT(near.score, 0);
}

TEST_F(FindOnMap, NamesWithoutRangesGiveTheirRow) {
  const std::string path =
      indexColumns(writeTable(folder / "places", {{"name", ValueKind::Text, 10}},
                              {{{"Newport"}, town(5, 5)}, {{"Wick"}, town(25, 5)}, {{"Newport"}, town(15, 5)}}),
                   {0});
  const ZephLayer places = layerOf(path);

  // Rows count from 1, so Wick is row 2. A name held by two rows is not settled by taking the
  // first: without a region to choose by, Newport is refused.
  const Found wick = find("Wick", {}, places);
  EXPECT_EQ(wick.score, 1) << "a lone unrefined candidate";
  EXPECT_EQ(wick.row, 2);
  EXPECT_NEAR(wick.x, 25, 1e-6);
  EXPECT_EQ(find("Newport", {}, places).score, -401) << "two candidates, no region";

  std::int32_t row = 0;
  EXPECT_TRUE(CVGetFeatureIDFromKeyValue(places, "wick", &row));
  EXPECT_EQ(row, 2);
  // An unknown key is no error: the call succeeds and the row is -1. It returns false only where
  // the lookup itself cannot be made, as with a layer that has no table.
  EXPECT_TRUE(CVGetFeatureIDFromKeyValue(places, "Ayr", &row));
  EXPECT_EQ(row, -1);
}

// A segment whose odd side has no numbers: its empty ends count as 0.
TEST_F(FindOnMap, EmptyRangeEndsCountAsNought) {
  // With the empty side counted as 0, the even number 150 fits 100 to 198 and 151 finds no range
  // on its side, which gives 11. 50 lies between 0 and 100 and is treated as in a gap, 21, while
  // 500 is beyond all the numbers, 31.
  const ZephLayer layer = streetLayer(
      "pine", {{{"PINE ST", kNoNumber, kNoNumber, 100, 198}, obj_NewLine({0, 0}, {kDegree, 0})}}, ValueKind::Float);
  const struct {
    const char* text;
    int score;
  } cases[] = {{"150 PINE ST", 1}, {"151 PINE ST", 11}, {"50 PINE ST", 21}, {"500 PINE ST", 31}};
  for (const auto& c : cases) EXPECT_EQ(find(c.text, {}, layer).score, c.score) << c.text;
}

// The block in which 124 lies has lost its line, and the other block is drawn: without near matches the find says
// that an object could not be read rather than where the number lies.
TEST_F(FindOnMap, AnUnreadableSegmentIsReported) {
  // The first row is written without an object, so the block that fits 124 is found by its numbers
  // but has no line to place the house on.
  const ZephLayer layer =
      streetLayer("birch", {{{"BIRCH ST", 101, 199, 100, 198}},
                            {{"BIRCH ST", 301, 399, 300, 398}, obj_NewLine({kDegree, 0}, {2 * kDegree, 0})}});
  const auto withoutNearMatches = [](ZephFindInfo& info) { info.nearMatch = 0; };
  const Found strict = find("124 BIRCH ST", withoutNearMatches, layer);
  EXPECT_EQ(strict.info.range, ZEPH_FIND_OBJECT_UNREADABLE);
  EXPECT_EQ(strict.score, -61);
  // With near matches the find falls back on the drawn block from 301 to 399. As 124 is outside
  // it, the result is the middle of that block, 1.5 degrees, rather than a place worked out from
  // the number.
  const Found near = find("124 BIRCH ST", {}, layer);
  EXPECT_EQ(near.score, 31) << "the drawn block, outside whose numbers 124 lies";
  EXPECT_NEAR(near.x, 1.5, 1e-6);
}

// Ranges need all four columns after the name: three are only columns of the table.
TEST_F(FindOnMap, ThreeRangeColumnsAreNoRanges) {
  const std::string path = indexColumns(writeTable(folder / "short",
                                                   {{"name", ValueKind::Text, 20},
                                                    {"FromLeft", ValueKind::Integer},
                                                    {"ToLeft", ValueKind::Integer},
                                                    {"FromRight", ValueKind::Integer}},
                                                   {{{"MAIN ST", 101, 199, 100}, obj_NewLine({0, 0}, {kDegree, 0})}}),
                                        {0});
  const ZephLayer layer = layerOf(path);
  // With no ranges to use it in, the number is not split off, and no street is called "124 MAIN
  // ST". The plain name then scores 1 and gives its row, where a table with ranges answers 41 for
  // a missing number.
  const Found found = find("124 MAIN ST", {}, layer);
  EXPECT_EQ(found.score, -3) << "the number is part of the name";
  EXPECT_EQ(found.info.streetRange, 0);
  const Found street = find("MAIN ST", {}, layer);
  EXPECT_EQ(street.score, 1);
  EXPECT_EQ(street.row, 1);
}

}  // namespace
}  // namespace zeph::test

namespace zeph::test {
namespace {

// The regions lie under the towns; Newport is in the West.
class InfoTool : public Places {
 protected:
  InfoTool() {
    // The towns are added second, so they lie on top. Showing 30 by 10 degrees in a window of 300
    // by 100 gives ten pixels to a degree, and the positions used below fall well inside their
    // regions.
    regions = &drawn.add(*TableRef(tab_OpenTable(writeRegions())));
    towns = &drawn.add(*TableRef(tab_OpenTable(writeTowns())), true);
    drawn.project(microdegrees());
    drawn.show({0, 0, 30, 10});
    drawn.draw();
  }

  // Asks at a place given in degrees, turned into window pixels first. Column 0 asks for the
  // label; with boundOnly set, a column that is not bound gives nothing instead of the label. The
  // starting text shows up in a failure if the call wrote none.
  std::pair<ZephBool, std::string> infoAt(PointD lonLat, Layer& layer, std::uint32_t column = 0,
                                          bool boundOnly = false) {
    const PointD at = drawn.toWindow(lonLat);
    char text[32] = "untouched";
    const ZephBool found = CVGetFeatureInfoAtPoint(drawn, static_cast<int16_t>(at.x), static_cast<int16_t>(at.y),
                                                   layer.handle, column, boundOnly, text, sizeof text);
    return {found, text};
  }

  TestMap drawn{300, 100};
  Layer* regions = nullptr;
  Layer* towns = nullptr;
};

// There is a Newport in the West and one in the Middle.
TEST_F(InfoTool, RegionsTellCandidatesApart) {
  const TableRef names(tab_OpenTable(
      indexColumns(writeTable(folder / "names", {{"name", ValueKind::Text, 10}},
                              {{{"Newport"}, town(5, 5)}, {{"Newport"}, town(15, 5)}, {{"Wick"}, town(25, 5)}}),
                   {0})));
  const ZephLayer layer = drawn.add(*names).handle;
  // Both Newports match the name, and the region decides: the first town is in the West at 5
  // degrees, the second in the Middle at 15. The x is rounded so that the tuples can be compared
  // exactly.
  const auto find = [&](const char* region) {
    ZephMemHandle info = CVInitFindInfo(layer);
    const ZephFindRequest request = {.info = info,
                                     .column = -1,
                                     .refineLayer = regions->handle,
                                     .refineColumn = -1,
                                     .nearMatch = 1,
                                     .singleCandidate = 1};
    double x = 0, y = 0;
    std::int32_t row = 0;
    const int score = CVFind(drawn, "Newport", region, &y, &x, &row, &request);
    CVReleaseFindInfo(&info);
    return std::tuple(score, std::round(x), row);
  };
  // Region names are matched without regard to case, too.
  EXPECT_EQ(find("middle"), std::tuple(1, 15.0, 2));
  EXPECT_EQ(find("West"), std::tuple(1, 5.0, 1));
  EXPECT_EQ(std::get<0>(find("East")), -201) << "neither lies in the East";
  EXPECT_EQ(std::get<0>(find(nullptr)), -401) << "no region named";
}

// The towns' first column holds numbers: their names are found through a bound column that names the second.
TEST_F(InfoTool, SearchesTheColumnThatABoundColumnNames) {
  const OwnedGeoTable geotable = openGeoTable(folder / "towns.tab");
  ASSERT_TRUE(CVAddCVDataColumn(drawn, 7, geotable.get(), 2, "name", 0)) << err_GetText();
  // A column of -1 searches the table's first column, while other values are ids of bound columns:
  // 7 leads to the second column of the table, and 8 was never added, so that find is refused with
  // 0.
  const auto find = [&](std::int32_t column) {
    ZephMemHandle info = CVInitFindInfo(towns->handle);
    const ZephFindRequest request = {.info = info, .column = column, .singleCandidate = 1};
    std::int32_t row = 0;
    double x = 0, y = 0;
    const int score = CVFind(drawn, "Wick", nullptr, &y, &x, &row, &request);
    CVReleaseFindInfo(&info);
    return std::pair(score, row);
  };
  EXPECT_EQ(find(7), std::pair(1, 4));
  EXPECT_EQ(find(8).first, 0) << "no such bound column";
  EXPECT_EQ(find(-1).first, -3) << "the first column holds no Wick";
}

TEST_F(InfoTool, GivesTheLabelOfTheFeatureOfThatLayerOnly) {
  // The towns are made unselectable so that the test can tell two things: they still answer when
  // asked, and the flags of both layers are the same after the calls as before.
  towns->setFlags(LayerFlags::Selectable, false);
  EXPECT_EQ(infoAt({12, 8}, *regions), std::pair(ZephBool{1}, std::string("Middle")));
  EXPECT_EQ(infoAt({5, 5}, *regions).second, "West") << "the town on top is passed over";
  EXPECT_EQ(infoAt({5, 5}, *towns).first, 1);
  EXPECT_EQ(infoAt({12, 8}, *towns).first, 0) << "no town there";
  EXPECT_EQ(infoAt({12, 8}, *regions, 9, true).first, 0) << "no bound column of that id";
  EXPECT_FALSE(has(towns->flags, LayerFlags::Selectable));
  EXPECT_TRUE(has(regions->flags, LayerFlags::Selectable));

  regions->displayMode = DisplayMode::Hidden;
  EXPECT_EQ(infoAt({12, 8}, *regions).second, "Middle") << "a hidden layer takes part";
  EXPECT_EQ(regions->displayMode, DisplayMode::Hidden);
}

// The host's numbers for two of the regions, summed into a stored column.
TEST_F(InfoTool, GivesTheBoundValueOfTheFeature) {
  const OwnedGeoTable geotable = openGeoTable(folder / "regions.tab");
  // East gets no row here, so that a feature without a value can be told from one whose column
  // does not exist.
  const HostData data(drawn, {{"West", "12.5"}, {"Middle", "3"}});
  ASSERT_TRUE(CVAddDynamicColumn(drawn, 2, 1, 0, "amount", ZEPH_COMBINE_SUM, 0));
  ASSERT_TRUE(CVBindLayer(drawn, geotable.get(), nullptr, nullptr, 1, 0, nullptr, 0, 0, nullptr, ZEPH_BIND_MATCH))
      << err_GetText();

  EXPECT_EQ(infoAt({5, 5}, *regions, 2, true), std::pair(ZephBool{1}, std::string("12.5")));
  EXPECT_EQ(infoAt({12, 8}, *regions, 2), std::pair(ZephBool{1}, std::string("3")));
  // A bound column without a value for the feature does not fall back on the label. Only an
  // unknown column does, and only while boundOnly is off; with it on, the call finds nothing.
  EXPECT_EQ(infoAt({25, 5}, *regions, 2).first, 0) << "no value, and the column is bound";
  EXPECT_EQ(infoAt({25, 5}, *regions, 3).second, "East") << "no such column: the label";
}

}  // namespace
}  // namespace zeph::test
