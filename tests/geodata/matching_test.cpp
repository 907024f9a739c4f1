/*
 * Tests the lookup of keys in geotables at three levels: the search format that rewrites key text,
 * a matcher that finds one key, and a dictionary that proposes geotables for sampled columns. Each
 * fixture writes small tables through Places, adjusts the geotable settings with changeInfo and
 * then opens a matcher or fills a dictionary. A fixture's destructor gives up its matcher or
 * dictionary first, and the base class then closes the remaining tables. Expected rows count from
 * 1.
 */
#include <random>

#include "frame/errors.h"
#include "frame/memory.h"
#include "geodata/handles.h"
#include "geodata/matching/column_matching.h"
#include "geodata/matching/search_format.h"
#include "messages/geodata.h"
#include "places.h"

namespace zeph::test {
namespace {

TEST(SearchFormat, TakesOneTextConversionAndIgnoresAnyOtherFormat) {
  struct Case {
    const char *format, *text, *scanned, *printed;
  };
  // Each case runs one format both ways, and the two differ. "%5s" scans at most five characters,
  // so ABCDEFG becomes ABCDE, but in printing the width is a minimum and the whole text stays.
  // "%-4.2s|" prints ABC as AB, padded to four and followed by the bar. Where a scan finds
  // nothing, as with "Z%s" on 12, the text comes back as it was.
  for (const Case& c : std::initializer_list<Case>{{"%5s", "ABCDEFG", "ABCDE", "ABCDEFG"},
                                                   {"%5s", "AB CD", "AB", "AB CD"},
                                                   {"%05s", "123", "123", "00123"},
                                                   {"%-4.2s|", "ABC", "ABC", "AB  |"},
                                                   {"%3c", "A BC", "A B", "A BC"},
                                                   {"%[0-9]-x", "123-45", "123", "123-45"},
                                                   {"%[^]-]", "a b]c", "a b", "a b]c"},
                                                   {"%*s %s", "St Ives", "Ives", "St Ives"},
                                                   {"Z%%%s", "Z%12", "12", "Z%Z%12"},
                                                   {"Z%s", "12", "12", "Z12"},
                                                   {"%[0-9]", "AB", "AB", "AB"}}) {
    EXPECT_EQ(geo_ScanKey(c.format, c.text), c.scanned) << c.format;
    EXPECT_EQ(geo_PrintKey(c.format, c.text), c.printed) << c.format;
  }
  // These have no text conversion that stores a result, have more than one conversion, or are
  // malformed. The text must come back with its space, where a plain "%s" scan would have stopped
  // after 12.
  for (const char* format : {"", "1", "%", "%d", "%n", "%1s%n", "%1s%1s", "%[1", "%1$s", "%ls", "%*s"}) {
    EXPECT_EQ(geo_ScanKey(format, "12 34"), "12 34") << format;
    EXPECT_EQ(geo_PrintKey(format, "12 34"), "12 34") << format;
  }
  // The width is too large for any integer type, and the printed key ends at 255 characters.
  EXPECT_EQ(geo_PrintKey("%99999999999999999999s", "1").size(), 255U);
}

class Matching : public Places {
 protected:
  // Runs before the destructor of Places, so the matcher has let go of its tables when those still
  // open are closed.
  ~Matching() override { CVgeomatch_Close(matcher); }

  // Takes the keys by value because CVgeomatch_Match trims the key in the caller's buffer. A test
  // that leaves out refineKey passes an empty string, not null.
  int match(std::string key, std::string refineKey = {}, std::uint16_t mode = ZEPH_MATCH_ROW) {
    return CVgeomatch_Match(matcher, key.data(), refineKey.data(), spelling, sizeof spelling, mode);
  }

  ZephGeoMatcher matcher = nullptr;
  char spelling[20] = "";
};

TEST_F(Matching, AgreesWithAScanWhenTheKeysAreNotTheFirstColumns) {
  std::mt19937 random(5);
  // Words have 2 to 6 characters and end in a capital. The longest do not fit the column of five
  // and are stored as xxxxx, so a search for such a word must miss and not settle for the cut
  // form.
  const auto word = [&] { return std::string(1 + random() % 5, 'x') + static_cast<char>('A' + random() % 20); };
  std::vector<Row> rows;
  for (int i = 0; i < 300; ++i) rows.push_back({{"decoy", i, word().substr(0, 5)}, town(0, 0)});
  const std::string path =
      writeTable(folder / "words",
                 {{"other", ValueKind::Text, 8}, {"id", ValueKind::Integer}, {"word", ValueKind::Text, 5}}, rows);
  // Column 2 holds the words and column 1 the numbers, so either can be searched, while column 0
  // has no index. The geotable is a temporary that is gone after this statement, and the matcher
  // has to work without it.
  matcher = CVgeomatch_Open(openGeoTable(indexColumns(path, {2, 1})).get(), nullptr);

  for (int i = 0; i < 300; ++i) {
    const std::string key = word();
    // With 300 rows and at most 81 different stored words there are many duplicates. The scan
    // stops at the first, so the matcher must also return the lowest row, and must do so for a key
    // in lower case.
    const auto found = std::ranges::find(rows, key, [](const Row& row) { return row.cells[2].value.text(); });
    ASSERT_EQ(match(str_Lower(key)), found == rows.end() ? int{ZEPH_MATCH_NOT_FOUND} : found - rows.begin() + 1) << key;
    if (found != rows.end()) {
      ASSERT_EQ(spelling, key);
    }
  }
  EXPECT_EQ(match("0"), 1);
  // The number column is compared by value: 0299 finds id 299 in row 300, and the spelling handed
  // back is the stored one, without the zero.
  EXPECT_EQ(match("0299"), 300);
  EXPECT_STREQ(spelling, "299");
  EXPECT_EQ(match("decoy"), ZEPH_MATCH_NOT_FOUND);
}

TEST_F(Matching, TrimsReformatsAndListsKeys) {
  const OwnedGeoTable regions = openGeoTable(writeRegions());
  // The format cuts the trimmed key Eastern to East, which is row 3. The caller's buffer shows the
  // trimming but not the cut.
  changeInfo(regions.get(), [](ZephGeoTableInfo& info) { str_CopyN(info.searchFormat, "%4s"); });
  matcher = CVgeomatch_Open(regions.get(), nullptr);

  char key[] = "  Eastern ";
  EXPECT_EQ(CVgeomatch_Match(matcher, key, nullptr, nullptr, 0, ZEPH_MATCH_ROW), 3);
  EXPECT_STREQ(key, "Eastern");
  EXPECT_EQ(match(" "), ZEPH_MATCH_NOT_FOUND);
  EXPECT_EQ(CVgeomatch_Match(nullptr, key, nullptr, nullptr, 0, ZEPH_MATCH_ROW), ZEPH_MATCH_FAILED);

  // The last argument restarts the listing, which is wanted just for the first call, while codes
  // is still empty. Key 1 is the code column, and its values come in sorted order, EA, MI, WE, not
  // in row order.
  std::string codes;
  while (CVgeomatch_FetchKey(matcher, 1, spelling, sizeof spelling, codes.empty())) codes += spelling;
  EXPECT_EQ(codes, "EAMIWE");
  EXPECT_FALSE(CVgeomatch_FetchKey(matcher, 2, spelling, sizeof spelling, 1));
}

TEST_F(Matching, RefinesEqualNamesByRegion) {
  matcher = CVgeomatch_Open(openRefinedTowns().get(), openGeoTable(writeRegions()).get());
  EXPECT_EQ(match("Newport", "West"), 1);
  EXPECT_EQ(match("newport", " MI "), 3);
  // The region exists but neither Newport lies in it, which is a different result from a region
  // that is unknown or left blank.
  EXPECT_EQ(match("Newport", "East"), ZEPH_MATCH_FAILED);
  EXPECT_EQ(match("Newport", "Mars"), ZEPH_MATCH_NO_REFINE_KEY);
  EXPECT_EQ(match("Newport"), ZEPH_MATCH_NO_REFINE_KEY);
  EXPECT_EQ(match("Perth", "West"), ZEPH_MATCH_NOT_FOUND);
  // Wick occurs once, so row mode needs no help from the region and returns row 4 although the
  // town lies in East. Column mode asks for the refining key even then.
  EXPECT_EQ(match("Wick", "West"), 4);
  EXPECT_EQ(match("Wick", "", ZEPH_MATCH_COLUMN), ZEPH_MATCH_NO_REFINE_KEY);
  EXPECT_EQ(match("Wick", "EA", ZEPH_MATCH_COLUMN), 1);

  ZephDynamicColumnSource source{};
  ASSERT_EQ(CVgeomatch_BindDynamicColumn(matcher, &source), 0);
  const TableRef regions = tab_FindByName("regions");
  EXPECT_EQ(source.keyTable, tab_FindByName("towns").get());
  EXPECT_EQ(source.refineTable, regions.get());
  // Column 1 is the code column, where EA of the preceding match was found.
  EXPECT_TRUE(std::ranges::equal(mem_Bytes(source.refineExpression), regions->columns[1].expr.block()));
  // Both expressions belong to the caller after binding and have to be freed here.
  EXPECT_TRUE(mem_Free(source.keyExpression) && mem_Free(source.refineExpression));
}

TEST_F(Matching, HoldsItsOwnTableWhateverItsName) {
  const OwnedGeoTable regions = openGeoTable(writeRegions());
  // Closes the table so that another one with the same file name, from a different folder, can be
  // open while the matchers work. They must go by the geotable's own file and not by the name.
  api_CloseTable("regions");
  const TempFolder elsewhere;
  const TestTable namesake(elsewhere / "regions", {{"name", ValueKind::Text, 5}}, {{{"Other"}}});

  ZephGeoMatcher first = CVgeomatch_Open(regions.get(), nullptr);
  matcher = CVgeomatch_Open(regions.get(), nullptr);
  CVgeomatch_Close(first);
  EXPECT_EQ(match("west"), 1);
  EXPECT_STREQ(spelling, "West");
  CVgeomatch_Close(matcher);
  // Both matchers are closed, so just the namesake may be left open. The next step opens a new
  // matcher in place of the closed one, which the destructor then closes.
  EXPECT_EQ(tab_OpenTables().size(), 1U);
  EXPECT_TRUE(namesake);

  matcher = CVgeomatch_Open(regions.get(), nullptr);
  // Takes the table away under an open matcher. A search must then report that nothing was found.
  tab_CloseAll();
  EXPECT_EQ(match("west"), ZEPH_MATCH_NOT_FOUND);
}

TEST_F(Matching, RefusesGeotablesThatItCannotSearch) {
  const OwnedGeoTable regions = openGeoTable(writeRegions());
  const OwnedGeoTable other(CVgeotable_New());
  EXPECT_FALSE(CVgeomatch_Open(other.get(), nullptr));
  EXPECT_FALSE(CVgeomatch_Open(regions.get(), other.get()));
  EXPECT_TRUE(err_Holds(msg::RefinePairUnnamed));
  changeInfo(other.get(), [](ZephGeoTableInfo& info) { info.compressedPoints = 1; });
  EXPECT_FALSE(CVgeomatch_Open(regions.get(), other.get()));
  EXPECT_TRUE(err_Holds(msg::CompressedPointsRefined));

  changeInfo(regions.get(), [](ZephGeoTableInfo& info) { info.keys.indexNumber[0] = 0; });
  EXPECT_FALSE(CVgeomatch_Open(regions.get(), nullptr));
  EXPECT_TRUE(err_Holds(msg::KeyIndexMissing));
  // The changes add up, so the first key still has no index here. With drilldown set the geotable
  // opens nevertheless, but a search finds nothing.
  changeInfo(regions.get(), [](ZephGeoTableInfo& info) { info.drilldown = 1; });
  matcher = CVgeomatch_Open(regions.get(), nullptr);
  EXPECT_EQ(match("West"), ZEPH_MATCH_NOT_FOUND);
}

class ColumnMatching : public Places {
 protected:
  ColumnMatching() {
    // The dictionary takes over each geotable, hence the release. Towns goes in before the regions
    // that refine it have been written, so adding it must not depend on that file.
    CVgeodict_AddGeoTable(dict, openRefinedTowns().release(), 0);
    CVgeodict_AddGeoTable(dict, openGeoTable(writeRegions()).release(), 0);
    ZephGeoTable codes = CVgeotable_New();
    changeInfo(codes, [&](ZephGeoTableInfo& info) {
      str_CopyN(info.tablePath, writeCodes(""));
      info.compressedPoints = 1;
    });
    CVgeodict_AddGeoTable(dict, codes, 0);
  }
  ~ColumnMatching() override { CVgeodict_Free(dict); }

  // The candidates of each column, as "name samples% rows%" and, for a refined one, ">column.candidate".
  std::vector<std::string> match(std::vector<std::vector<std::string>> samples, int threshold, bool noWidthTest = false,
                                 ZephGeoTable only = nullptr) {
    std::vector<std::vector<char*>> texts;
    std::vector<ZephGeoColumnSamples> columns;
    for (std::vector<std::string>& column : samples) {
      texts.emplace_back();
      // The inner list must be complete before its address goes into columns. Later growth of
      // texts moves the inner vectors but not their buffers, so the stored addresses stay valid.
      for (std::string& sample : column) texts.back().push_back(sample.data());
      columns.push_back({texts.back().data(), static_cast<std::int16_t>(column.size()), 7});
    }
    EXPECT_TRUE(CVgeodict_MatchColumns(dict, columns.data(), std::ssize(columns), 60, noWidthTest, only, threshold));

    std::vector<std::string> results;
    for (const ZephGeoColumnSamples& column : columns) {
      std::string& result = results.emplace_back();
      for (const ZephGeoCandidate& c : std::span(column.candidates).first(column.candidateCount)) {
        char name[32];
        // Every candidate carries a geotable handle that the caller owns. The temporary owner
        // frees it once the name has been copied.
        CVgeotable_GetTableName(OwnedGeoTable(c.geotable).get(), name, sizeof name);
        result += str_Format("%s %d %d", name, c.percentOfSamples, c.percentOfRows);
        result += c.unrefined ? ";" : str_Format(">%d.%d;", c.pairedColumn, c.pairedCandidate);
      }
    }
    return results;
  }

  ZephGeoDict dict = CVgeodict_New();
};

using Results = std::vector<std::string>;

TEST_F(ColumnMatching, FindsAndPairsCandidates) {
  // Percentages are truncated: two of three samples are towns, 66, and they cover two of four
  // rows, 50. The pair 3.0 points to candidate 0 of column 3, the regions. In column 2 the blank
  // sample counts, so two of four match.
  EXPECT_EQ(match({{"Ayr", " Wick ", "Perth"}, {}, {"1", "2", "3", ""}, {"WE", "East"}}, 50),
            (Results{"towns 66 50>3.0;", "", " 50 0;", "regions 100 66;"}));
  // A threshold above 100 still admits a column whose samples all match. The second column reaches
  // 50 percent and drops out, which leaves towns without a partner, shown as 65535.
  EXPECT_EQ(match({{"Ayr"}, {"WE", "no"}}, 150), (Results{"towns 100 25>65535.0;", ""}));
  EXPECT_EQ(match({{"no"}}, 0, false, openGeoTable(folder / "regions").get()), Results{"regions 0 0;"});

  const std::vector<std::string> codeLike(6, "West");
  // Six samples of the same length four fail the width test although West is a region. Six times
  // WE passes, being as wide as the code column, and six hits on three rows make 200 percent.
  EXPECT_EQ(match({codeLike, std::vector<std::string>(6, "WE")}, 50), (Results{"", "regions 100 200;"}));
  EXPECT_EQ(match({codeLike}, 50, true), Results{"regions 100 200;"});
}

// A geotable of a table without an indexed column finds nothing, and a call that examined every column is no failure.
TEST_F(ColumnMatching, PassesOverGeotablesWithoutKeysQuietly) {
  const std::string plain = folder / "plain.tab";
  ASSERT_TRUE(CVCreateTable(plain.c_str(), 20, nullptr, nullptr));
  CVgeodict_AddGeoTable(dict, openGeoTable(plain).release(), 0);
  CVClearErrors(nullptr);
  EXPECT_EQ(match({{"Ayr"}}, 0), Results{"towns 100 25>65535.0;regions 0 0; 0 0;"});
  EXPECT_FALSE(CVHasErrors(nullptr)) << err_GetText();
}

TEST_F(ColumnMatching, StopsWhenTheTrialWasTooSlow) {
  GeoDict many;
  // Entry 1 is the regions geotable, the second that the fixture adds.
  many.tables.assign(12, geo_Handles().geodicts.find(dict)->tables[1]);
  // 3 s for 12 geotables allow a trial of 2 columns. At 0.6 s each, the other 3 take just the 1.8 s that are left.
  for (const int trialMilliseconds : {1200, 1220}) {
    std::vector<SampledColumn> columns(5, {.samples = {"West"}, .candidates = {{}}});
    std::int64_t now = 0;
    // Each reading moves the time on by a whole trial. At 1220 ms a column takes 0.61 s, so the
    // other three need 1.83 s when 1.78 s are left, and the search stops.
    const auto clock = [&] { return now += trialMilliseconds; };
    const bool inTime = trialMilliseconds == 1200;
    EXPECT_EQ(geodict_MatchColumns(many, columns, {.seconds = 3, .milliseconds = clock}), inTime);
    // The trial columns keep their results in both cases, at most 10 of the 12 matching geotables.
    // A column that was not reached loses the candidate it started with.
    EXPECT_EQ(columns[1].candidates.size(), 10U);
    EXPECT_EQ(columns[2].candidates.size(), inTime ? 10U : 0U);
  }
  std::vector<SampledColumn> columns(1);
  EXPECT_FALSE(geodict_MatchColumns({}, columns, {.only = many.tables[0]}));
}

}  // namespace
}  // namespace zeph::test
