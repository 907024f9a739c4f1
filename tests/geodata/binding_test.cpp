/*
 * Checks how rows supplied by a host are bound to the features of a table, by key, refining key,
 * coordinates or lookup, and what columns, themes and labels then read. A test opens a geotable,
 * declares the host columns, binds and only then reads the results. HostData supplies the rows;
 * changing them between calls shows what is read again and what is kept. Bound columns keep their
 * values until CVInvalidateDataColumn marks them, while dynamic ones ask the host at each read.
 * Many tests also check that failures leave the right message and close the tables they opened.
 */
#include <gmock/gmock.h>
#include <sqlite3.h>

#include <cstring>
#include <filesystem>
#include <random>

#include "csys/spaces.h"
#include "display/labels/label_settings.h"
#include "display/map/map_list.h"
#include "frame/errors.h"
#include "messages/geodata.h"
#include "messages/tables.h"
#include "places.h"
#include "support/themes.h"
#include "tables/cursors/object_cursor.h"
#include "tables/cursors/row_cursor.h"

namespace zeph::test {
namespace {

using Texts = std::vector<std::string>;
constexpr auto kSkip = std::nullopt;

class Binding : public Places {
 protected:
  // Host columns of the source whose key is column 1.
  void declare(std::initializer_list<std::pair<std::uint32_t, std::int16_t>> columns, std::uint32_t refine = 0,
               bool dynamic = false) {
    // ASSERT_TRUE leaves only this helper, so a test goes on after a declaration that failed.
    for (const auto& [id, combine] : columns) ASSERT_TRUE(CVAddDynamicColumn(map, id, 1, refine, "", combine, dynamic));
  }

  bool bind(ZephGeoTable refine = nullptr, std::uint32_t refineColumn = 0, const char* defaultRefineKey = nullptr) {
    // Column 1 is the key here as in declare, and the two must agree. A null refine table and a
    // refine column of 0 mean that the key alone decides.
    return CVBindLayer(map, table.get(), refine, nullptr, 1, refineColumn, defaultRefineKey, 0, 0, nullptr,
                       ZEPH_BIND_MATCH);
  }

  // The column's texts in all rows that exist; "?" for one that cannot be read.
  Texts values(std::uint32_t id) const {
    Texts texts;
    for (int row = 1; row <= CVGetNumRows(table.get()); ++row) {
      // A row that no longer exists sets end and is left out. A failed read leaves end at 0 and
      // the "?" in the buffer, so it still takes its place in the list.
      char text[300] = "?";
      ZephBool end = 0;
      CVGetComputedStringValue(map, table.get(), id, row, text, sizeof text, &end);
      if (!end) texts.emplace_back(text);
    }
    return texts;
  }

  std::vector<int> hostRowsOf(int row) const {
    std::vector<int> rows;
    // The fourth argument is true only for the first call, while rows is empty. After that index
    // carries the position from call to call, which is why the loop has no step of its own. The
    // host rows count from 0.
    for (std::int32_t index = 0; CVEnumSourceRows(map, 1, row, rows.empty(), &index);) rows.push_back(index);
    return rows;
  }

  // Each point of a table as "key x y", by row.
  static Texts pointsOf(const std::string& alias) {
    const TableRef points = tab_FindByName(alias);
    Texts texts = rowTexts(*points);
    ObjectCursor cursor;
    EXPECT_TRUE(cur_BeginObjectScan(cursor, *points));
    auto text = texts.begin();
    MapObject object;
    for (RowId row = 1; row <= tab_GetRowCount(*points); ++row) {
      // Row numbers may have gaps, but texts holds only rows that exist. The iterator therefore
      // moves on only after a successful read, which keeps the two in step.
      if (!cur_ReadRowObject(cursor, row, WithCoords::Yes, object)) continue;
      // The first column is kept as the key, and everything from the first '|' on gives way to the
      // coordinates.
      const PointD at = xform_SysIntToNative(object.point().position, *tab_GetCoordSys(*points));
      *text = text->substr(0, text->find('|')) + str_Format(" %g %g", at.x, at.y);
      ++text;
    }
    return texts;
  }

  // As a member of the derived class it is released before the map and folder of Places.
  OwnedGeoTable table;
};

TEST_F(Binding, TotalsEqualThoseOfGroupBy) {
  std::vector<Row> features;
  // Key n stands in row n, so the checks below can use one number for both.
  for (int key = 1; key <= 60; ++key) features.push_back({{key}, town(0, 0)});
  table = openGeoTable(indexColumns(writeTable(folder / "keys", {{"id", ValueKind::Integer}}, features), {0}));

  // More rows than features, some with keys that match none, and features that get no row or no value.
  std::mt19937 random(3);
  HostData data(map, {});
  std::string sql = "CREATE TABLE t (k, v);";
  for (int i = 0; i < 4000; ++i) {
    // Keys run from 5 to 74: features 1 to 4 get no row, keys from 61 match no feature, and 7 gets
    // rows but never a value.
    const int key = 5 + static_cast<int>(random() % 70);
    const bool skip = key == 7 || random() % 4 == 0;
    // The values are eighths from -500 to 749.75, which six decimals and a double hold exactly, so
    // both sides add up the same numbers.
    const std::optional<std::string> value =
        skip ? kSkip : std::optional(str_Format("%f", random() % 9999 / 8.0 - 500));
    // One value fills host columns 2 to 6, so each way of combining works on the same data.
    data.rows.push_back({std::to_string(key), value, value, value, value, value});
    sql += str_Format("INSERT INTO t VALUES (%d, %s);", key, value.value_or("NULL").c_str());
  }
  declare({{2, ZEPH_COMBINE_AVERAGE},
           {3, ZEPH_COMBINE_COUNT},
           {4, ZEPH_COMBINE_SUM},
           {5, ZEPH_COMBINE_AVERAGE},
           {6, ZEPH_COMBINE_PRESENCE}});
  ASSERT_TRUE(bind()) << err_GetText();

  using Totals = std::map<int, std::vector<std::optional<double>>>;
  Totals expected;
  // GROUP BY returns nothing for a key without rows, so every feature first gets five empty
  // totals.
  for (int key = 1; key <= 60; ++key) expected[key].resize(5);
  sqlite3* database = nullptr;
  sqlite3_open(":memory:", &database);
  // count(*) also counts rows without a value. max(v = v) is 1 if the group has a value and NULL
  // if it has none, which is what presence means here.
  sql += "SELECT k, avg(v), count(*), sum(v), avg(v), max(v = v) FROM t WHERE k <= 60 GROUP BY k";
  // Without captures the lambda converts to the C callback that SQLite takes, and expected reaches
  // it through the first argument. A NULL leaves its total empty; returning anything but 0 would
  // stop the query.
  const auto take = [](void* totals, int count, char** texts, char**) {
    for (int i = 1; i < count; ++i) {
      if (texts[i]) (*static_cast<Totals*>(totals))[std::stoi(texts[0])][i - 1] = std::stod(texts[i]);
    }
    return 0;
  };
  ASSERT_EQ(sqlite3_exec(database, sql.c_str(), take, &expected, nullptr), SQLITE_OK);
  sqlite3_close(database);

  for (const auto& [row, totals] : expected) {
    for (std::uint32_t i = 0; i < totals.size(); ++i) {
      double number = 0;
      // Starting from -1, a call that leaves isNull unset fails the comparison.
      std::int32_t isNull = -1;
      ASSERT_TRUE(CVGetComputedNumericValue(map, table.get(), i + 2, row, &number, &isNull, nullptr));
      ASSERT_EQ(isNull, !totals[i]) << row << ' ' << i;
      ASSERT_NEAR(number, totals[i].value_or(0), 1e-9) << row << ' ' << i;
    }
    for (const int hostRow : hostRowsOf(row)) ASSERT_EQ(data.rows[hostRow][0], std::to_string(row));
    // The second total is the row count, so the rows listed for a feature must be as many as were
    // combined. A feature without rows has no total and lists none.
    ASSERT_EQ(hostRowsOf(row).size(), totals[1].value_or(0));
  }
}

TEST_F(Binding, RefillsOnlyWhatIsMarked) {
  table = openGeoTable(writeRegions());
  HostData data(map, {{" we ", "1", "a"}, {kSkip, "9", "x"}, {"East", "2", "b"}, {"West", "4", "c"}});
  // No column is declared yet, so there is nothing to fill, and a key column that the data lacks
  // does no harm.
  EXPECT_TRUE(CVBindLayer(map, table.get(), nullptr, nullptr, 9, 0, nullptr, 0, 0, nullptr, ZEPH_BIND_MATCH));
  declare({{1, ZEPH_COMBINE_TEXT}, {2, ZEPH_COMBINE_SUM}, {3, ZEPH_COMBINE_TEXT}});
  ASSERT_TRUE(bind());
  // " we " finds West by its code despite the blanks and the case. West thus gets host rows 0 and
  // 3, a sum of 1 + 4 = 5, and the text of the later row. The row without a key goes nowhere.
  EXPECT_EQ(values(1), (Texts{"West", "", "East"}));
  EXPECT_EQ(values(2), (Texts{"5", "", "2"}));
  EXPECT_EQ(hostRowsOf(1), (std::vector{0, 3}));

  data.rows = {{"MI", "7", "d"}};
  ASSERT_TRUE(bind());
  // The host's rows have changed, but no column is marked, so the old sums stay.
  EXPECT_EQ(values(2), (Texts{"5", "", "2"}));
  EXPECT_FALSE(CVInvalidateDataColumn(map, 77));
  ASSERT_TRUE(CVInvalidateDataColumn(map, 2) && bind());
  EXPECT_EQ(values(2), (Texts{"", "7", ""}));
  // Only column 2 was marked, so column 3 keeps its old texts, while the list of host rows already
  // follows the new binding.
  EXPECT_EQ(values(3), (Texts{"c", "", "b"}));
  EXPECT_EQ(hostRowsOf(1), std::vector<int>{});
  // Column 1 is the key, and marking it refills the columns that depend on it, column 3 included.
  ASSERT_TRUE(CVInvalidateDataColumn(map, 1) && bind());
  EXPECT_EQ(values(3), (Texts{"", "d", ""}));
}

TEST_F(Binding, AFailureOrACancelKeepsWhatWasReadAndTheMarks) {
  table = openGeoTable(writeRegions());
  HostData data(map, {{"West", "1"}, {"East", "2"}});
  declare({{2, ZEPH_COMBINE_SUM}});
  data.failingRow = 1;
  EXPECT_FALSE(bind());
  EXPECT_TRUE(err_Holds(msg::HostFetchFailed));
  // Host row 0 was read before row 1 failed, and its value stays.
  EXPECT_EQ(values(2), (Texts{"1", "", ""}));

  data.failingRow.reset();
  // The callback cancels only the binding, not other kinds of work.
  CVSetCancelCallback(map, [](std::int16_t work) -> ZephBool { return work == ZEPH_CANCEL_BINDING; });
  EXPECT_FALSE(bind());
  CVSetCancelCallback(map, nullptr);
  EXPECT_TRUE(bind());
  // The column was still marked, so it is read again without another call. West is 1 and not 2,
  // since the new pass starts its sums afresh.
  EXPECT_EQ(values(2), (Texts{"1", "", "2"}));
}

TEST_F(Binding, RefinesAndAsksAboutUnmatchedRows) {
  table = openRefinedTowns();
  const OwnedGeoTable regions = openGeoTable(writeRegions());
  HostData data(map, {{"Newport", "Middle", "1"},
                      {"Newport", kSkip, "2"},
                      {"Air", "", "4"},
                      {"Oz", "", "8"},
                      {"Atlantis", "", "16"},
                      {"Wick", kSkip, "32"}});
  Texts asked;
  data.unmatched = [&](ZephGeoMatcher matcher, char* key, char* refineKey) {
    asked.emplace_back(key);
    // Three bytes take the terminator along with "WE".
    if (asked.size() == 1) std::memcpy(refineKey, "WE", 3);
    // The first candidate of the matcher replaces the key, so the retry looks for a name that
    // exists.
    if (asked.size() == 2) CVgeomatch_FetchKey(matcher, 0, key, 255, 1);
    return asked.size() < 3 ? ZEPH_UNMATCHED_RETRY : ZEPH_UNMATCHED_STOP_ASKING;
  };
  declare({{3, ZEPH_COMBINE_SUM}}, 2);
  ASSERT_TRUE(bind(regions.get(), 2));
  // Newport with Middle finds row 3 and gives 1. Newport alone fits two towns and is settled by
  // the answer "WE", which gives 2 in row 1. Air is replaced by Ayr and gives 4 in row 2. After Oz
  // no more questions come, so Atlantis is passed over, and Wick needs none.
  EXPECT_EQ(values(3), (Texts{"2", "4", "1", "32"}));
  EXPECT_EQ(asked, (Texts{"Newport", "Air", "Oz"}));

  // Without a refine column the host is asked only if there is a default.
  data.unmatched = [](ZephGeoMatcher, char*, char*) { return ZEPH_UNMATCHED_CANCEL; };
  CVDeleteColumn(map, nullptr, 3, 0);
  declare({{3, ZEPH_COMBINE_SUM}});
  // The default settles both Newport rows as West, 1 + 2 = 3. Air then matches nothing, the host
  // is asked, and its answer cancels the binding with the 3 kept.
  EXPECT_FALSE(bind(regions.get(), 0, "West"));
  EXPECT_EQ(values(3), (Texts{"3", "", "", ""}));
  // Without a default the two Newports cannot be told apart and are passed over like the unknown
  // names, so only Wick gets a value.
  EXPECT_TRUE(bind(regions.get()));
  EXPECT_EQ(values(3), (Texts{"", "", "", "32"}));
}

TEST_F(Binding, DynamicColumnsAskByTheKeysOfTheFeature) {
  table = openRefinedTowns();
  const OwnedGeoTable regions = openGeoTable(writeRegions());
  HostData data(map, {{"Newport", "MI", "3.5", "mid"}, {"Newport", "WE", "1.5", "west"}, {"Wick", "EA", kSkip, "far"}});
  declare({{3, ZEPH_COMBINE_PRESENCE}, {4, ZEPH_COMBINE_TEXT}, {5, ZEPH_COMBINE_SUM}}, 2, true);
  ASSERT_TRUE(CVBindDynamicColumns(map, table.get(), regions.get(), 1, 2, nullptr)) << err_GetText();
  // The binding has its own use of regions, so the refining codes can still be read below. The
  // table goes only when the map is destroyed.
  api_CloseTable("regions");

  EXPECT_EQ(values(3), (Texts{"1.5", "", "3.5", ""}));
  // Column 2 was never declared as data; as the refine column it is answered from the feature's
  // own key.
  EXPECT_EQ(values(2), (Texts{"WE", "", "MI", "EA"}));
  EXPECT_EQ(values(5), Texts(4, "?"));
  CVDeleteColumn(map, table.get(), 5, 1);
  CVDeleteColumn(map, table.get(), 3, 1);
  // No binding or marking follows this change, yet the next read of the row shows it.
  data.rows[1][3] = "changed";
  const TableRef towns = tab_FindByName("towns");
  EXPECT_EQ(towns->columns.back().name, "DCOL_1");
  EXPECT_EQ(rowTexts(*towns).front(), "100|Newport|changed");

  // Dynamic values are fetched under this row number, so every read now fails.
  data.failingRow = ZEPH_ROW_BY_KEY;
  EXPECT_EQ(values(4), Texts(4, "?"));
  EXPECT_TRUE(err_Holds(msg::HostFetchFailed));

  CVDestroyMap(map);
  EXPECT_FALSE(tab_FindByName("regions"));
  // The column outlives the map, but with no host to ask it is empty.
  EXPECT_EQ(rowTexts(*towns).front(), "100|Newport|");
}

TEST_F(Binding, DeletingAMiddleColumnLeavesThemesAndLabelsRight) {
  table = openGeoTable(writeRegions());
  HostData data(map, {{"West", "2", "3", "4"}, {"East", "20", "30", "40"}});
  declare({{2, ZEPH_COMBINE_SUM}, {3, ZEPH_COMBINE_SUM}, {4, ZEPH_COMBINE_SUM}});
  ASSERT_TRUE(bind());
  ZephMap other = CVCreateMap(100, 100);
  // The name and the code are columns 1 and 2, so the three bound columns are 3 to 5, and 5 holds
  // host column 4. Deleting the middle one moves it to 4, which this second map has to follow.
  ASSERT_TRUE(CVAddCVDataColumn(other, 9, table.get(), 5, "the last", 0));

  // A layer labelled by a column, and a theme on it.
  const auto show = [](ZephMap on, std::uint32_t column) {
    std::pair<ZephLayer, ZephLayer> layers;
    ThemeRecord record = rangeRecord(ZEPH_RANGES_EQUAL_COUNT, 2);
    record.columns[0] = column;
    const ZephLayerInfo info = {.labelColumn = column};
    // The steps depend on each other: the layer must exist before its theme is computed and
    // created, and && stops at the first failure.
    EXPECT_TRUE(CVAddLayer(on, "regions", &layers.first, 0) && CVComputeThemeInfo(on, layers.first, &record) &&
                CVCreateTheme(on, layers.first, &record, &layers.second) &&
                CVSetLabelInfo(on, layers.first, ZEPH_LABEL_INFO_COLUMN, &info))
        << err_GetText();
    return layers;
  };
  const auto shown = {show(map, 2), show(map, 3), show(map, 4), show(other, 9)};
  CVDeleteColumn(map, table.get(), 3, 1);

  const TableRef regions = tab_FindByName("regions");
  // The label text is evaluated for the table's current row, so the table must stand on row 3,
  // East; the theme is given the row number instead.
  ASSERT_TRUE(cur_GotoRow(*regions, 3));
  Texts texts;
  for (const auto& [base, theme] : shown) {
    const std::optional<Value> value = themeOf(theme).valueForRow(3);
    texts.push_back(lbl_EvaluateText(*layer_Find(base), *regions).value_or("") + '/' +
                    (value ? val_ToText(*value) : ""));
  }
  // The label and theme on the deleted column show nothing. Those on columns 2 and 4 keep their
  // own numbers, in the second map too.
  EXPECT_EQ(texts, (Texts{"20/20", "/", "40/40", "40/40"}));
  EXPECT_EQ(regions->columns.back().name, "CCOL_2");
  CVDestroyMap(other);

  // A new column takes the free name, and is not mistaken for one of the old ones.
  declare({{3, ZEPH_COMBINE_COUNT}});
  ASSERT_TRUE(bind());
  // The new column stands last, after the two that were kept, and counts one host row for West.
  EXPECT_EQ(rowTexts(*regions).front(), "West|WE|2|4|1");
  EXPECT_EQ(values(4), (Texts{"4", "", "40"}));
}

// A failure that the host can mend leaves a message that says what to mend.
TEST_F(Binding, FailuresSayWhatIsMissing) {
  const std::string plain = folder / "plain.tab";
  ASSERT_TRUE(CVCreateTable(plain.c_str(), 20, nullptr, nullptr));
  const OwnedGeoTable towns = openGeoTable(writeTowns());
  // Both helpers change a copy, so towns keeps its keys and its table name for the other cases.
  const auto keyless = [&] {
    OwnedGeoTable copy(CVgeotable_Copy(towns.get()));
    changeInfo(copy.get(), [](ZephGeoTableInfo& info) { info.keys = {}; });
    return copy;
  };
  const auto closed = [&] {
    OwnedGeoTable copy(CVgeotable_Copy(towns.get()));
    changeInfo(copy.get(), [](ZephGeoTableInfo& info) { str_CopyN(info.tableName, "nowhere"); });
    return copy;
  };
  HostData data(map, {{"Ayr", "1"}});
  declare({{2, ZEPH_COMBINE_SUM}});
  const struct {
    const char* what;
    OwnedGeoTable geotable;
    Message message;
    const char* named;
  } cases[] = {
      {"no indexed column", openGeoTable(plain), msg::KeyColumnNotIndexed, "GEONAME"},
      {"no key listed", keyless(), msg::GeoTableWithoutKeys, "towns"},
      {"table not open", closed(), msg::TableNotOpen, "nowhere"},
  };
  for (const auto& c : cases) {
    // Both ways of binding must fail with the same message and name the same thing.
    for (const bool dynamic : {false, true}) {
      err_Clear();
      const ZephBool bound =
          dynamic ? CVBindDynamicColumns(map, c.geotable.get(), nullptr, 1, 0, nullptr)
                  : CVBindLayer(map, c.geotable.get(), nullptr, nullptr, 1, 0, nullptr, 0, 0, nullptr, ZEPH_BIND_MATCH);
      EXPECT_FALSE(bound) << c.what;
      EXPECT_TRUE(CVHasErrors(map)) << c.what;
      EXPECT_TRUE(err_Holds(c.message)) << c.what << ": " << err_GetText();
      EXPECT_NE(err_GetText().find(c.named), std::string::npos) << err_GetText();
    }
  }
  CVClearErrors(map);
  // CVgeomatch_Open takes no map, so its message goes to the default store.
  EXPECT_FALSE(CVgeomatch_Open(cases[0].geotable.get(), nullptr));
  EXPECT_TRUE(err_Holds(msg::KeyColumnNotIndexed)) << "in the default store";

  err_Clear();
  EXPECT_FALSE(CVAddCVDataColumn(map, 7, towns.get(), 9, "none", 0));
  EXPECT_TRUE(err_Holds(msg::ColumnNumberOutOfRange)) << err_GetText();
  err_Clear();
  EXPECT_FALSE(CVGetComputedNumericValue(map, cases[2].geotable.get(), 2, 1, nullptr, nullptr, nullptr));
  EXPECT_TRUE(err_Holds(msg::TableNotOpen));

  // Filling the table as a point table indexes its GEONAME, and then its rows are found by name.
  data.rows = {{"Ayr", "6", "2"}};
  // Column 1 is the key, and columns 2 and 3 are the coordinates.
  ASSERT_TRUE(CVBindByKey(map, plain.c_str(), 1, 0, 2, 3)) << err_GetText();
  table = openGeoTable(plain);
  data.rows = {{"Ayr", "5"}};
  EXPECT_TRUE(bind()) << err_GetText();
  EXPECT_EQ(values(2), Texts{"5"});
}

// An index file that the definition names but that cannot be opened leaves the table without its indexes. Binding and
// looking names up need them, and name the file, not a column without an index.
TEST_F(Binding, NamesAnIndexFileThatCannotBeOpened) {
  const std::string path = writeTowns();
  // The description is taken while the index still opens, so that a geotable listing the key can
  // be made after the file is damaged.
  ZephGeoTableInfo keyed{};
  CVgeotable_GetInfo(openGeoTable(path).get(), &keyed);
  ASSERT_EQ(keyed.keys.count, 1);
  // The table must be closed so that the next opening reads the index file again.
  ASSERT_TRUE(api_CloseTable("towns"));
  const std::string index = folder.read("towns.IND");
  HostData data(map, {{"Ayr", "1"}});
  declare({{2, ZEPH_COMBINE_SUM}});

  constexpr const char* kDamaged = "The file towns.IND is not an index file of a known version, or is damaged.";
  const struct {
    const char* what;
    std::optional<std::string> content;
    const char* named;
  } cases[] = {
      {"a wrong magic number", "\x25" + index.substr(1), kDamaged},
      {"emptied", "", kDamaged},
      {"missing", std::nullopt, "The file towns.IND or its folder was not found"},
      {"another file in its place", folder.read("towns.DAT"), kDamaged},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Removing the file first serves the missing case, which writes nothing in its place.
    std::filesystem::remove(folder / "towns.IND");
    if (c.content) folder.write("towns.IND", *c.content);
    const auto expectNamed = [&](const char* doing) {
      EXPECT_THAT(err_GetText(), testing::HasSubstr(c.named)) << doing;
      EXPECT_THAT(err_GetText(), testing::Not(testing::HasSubstr("has no index"))) << doing;
      // Both stores are emptied, so the next step cannot pass on a message left by this one.
      err_Clear();
      CVClearErrors(map);
    };

    // Its geotable, made now, lists no keys.
    table = openGeoTable(path);
    EXPECT_FALSE(bind());
    expectNamed("binding");
    // One made before lists the key that the definition names.
    const OwnedGeoTable listed(CVgeotable_New());
    CVgeotable_SetInfo(listed.get(), &keyed);
    EXPECT_FALSE(CVBindLayer(map, listed.get(), nullptr, nullptr, 1, 0, nullptr, 0, 0, nullptr, ZEPH_BIND_MATCH));
    expectNamed("binding by a listed key");
    EXPECT_FALSE(CVgeomatch_Open(listed.get(), nullptr));
    expectNamed("matching");
    // A lookup table opens as its table does, and each name looked up in it names the file.
    const ZephLookup lookup = CVOpenLookupTable(path.c_str());
    EXPECT_TRUE(lookup) << err_GetText();
    // Opening leaves a message of its own; without clearing it, the check below could pass even if
    // CVLookupName reported nothing.
    err_Clear();
    PointD at{};
    const CoordSys lonLat = csys_InitDefaultLonLat();
    EXPECT_FALSE(CVLookupName(lookup, std::string("Ayr").data(), &at, &lonLat));
    expectNamed("looking names up");
    CVCloseLookupTable(lookup);
    // The geotable is released and the table closed, so that the next round opens it with its own
    // index file.
    table.reset();
    ASSERT_TRUE(api_CloseTable("towns"));
  }
  // The file is left as it was found.
  EXPECT_EQ(folder.read("towns.IND"), folder.read("towns.DAT"));
}

TEST_F(Binding, ReadsTheTablesOwnColumns) {
  table = openGeoTable(writeTowns());
  EXPECT_FALSE(CVAddCVDataColumn(map, 7, table.get(), 3, "none", 0));
  ASSERT_TRUE(CVAddCVDataColumn(map, 7, table.get(), 2, "name", 0));
  // A number in use is accepted but changes nothing: 7 still reads the name, not column 1.
  EXPECT_TRUE(CVAddCVDataColumn(map, 7, table.get(), 1, "taken", 0));

  char text[6] = "";
  EXPECT_TRUE(CVGetComputedStringValue(map, table.get(), 7, 1, text, sizeof text, nullptr));
  EXPECT_STREQ(text, "Newp");
  ZephBool end = 0;
  // A row after the last of the four is no failure; it only sets end.
  EXPECT_TRUE(CVGetComputedStringValue(map, table.get(), 7, 5, text, sizeof text, &end) && end);

  CVDeleteColumn(map, table.get(), 7, 1);
  EXPECT_FALSE(CVNameDataColumn(map, 7, "gone"));
  // Only the map's column 7 is gone. The table keeps both of its own columns.
  EXPECT_EQ(tab_FindByName("towns")->columns.size(), 2U);
}

TEST_F(Binding, PointsGetTheirOwnValuesDespiteSkipsAndDuplicates) {
  const std::string file = folder / "points";
  table.reset(CVBindByCoordinates(map, file.c_str(), "Shops", -1, 8));
  // The file exists by now, so a second table cannot be made in its place.
  EXPECT_FALSE(CVBindByCoordinates(map, file.c_str(), "Again", -1, 8));
  // Its geosets lie beside it.
  ZephGeosetNameEnum walk;
  char geoset[300] = "";
  ASSERT_TRUE(CVgeotable_AddGeosetName(table.get(), "shops.gst"));
  ASSERT_TRUE(CVgeotable_FirstGeosetName(table.get(), &walk));
  ASSERT_TRUE(CVgeotable_NextGeosetName(&walk, geoset, sizeof geoset));
  EXPECT_EQ(geoset, folder / "shops.gst");
  HostData data(map, {{kSkip, "1", "1", "1"},
                      {"a", "1", "2", "10"},
                      {"b", kSkip, "2", "20"},
                      {"A", "9", "9", "30"},
                      {"c", "3", "4", kSkip},
                      {"d", "5", kSkip, "50"},
                      {"e", "-7", "8", "60"}});
  declare({{4, ZEPH_COMBINE_AVERAGE}});
  ASSERT_TRUE(CVBindLayer(map, table.get(), nullptr, nullptr, 1, 0, nullptr, 2, 3, nullptr, ZEPH_BIND_COORDINATES));
  // The row without a key and those lacking a coordinate, b and d, make no point. "A" is the same
  // key as "a", so the point stays at 1 2 and its average is (10 + 30) / 2 = 20.
  EXPECT_EQ(pointsOf("points"), (Texts{"a 1 2", "c 3 4", "e -7 8"}));
  EXPECT_EQ(values(4), (Texts{"20", "", "60"}));
  EXPECT_EQ(hostRowsOf(1), (std::vector{1, 3}));

  data.rows = {{"f", "2", "", "1"}, {"g", "3", "", "2"}, {"e", "1", "", "3"}};
  CVInvalidateDataColumn(map, 1);
  ASSERT_TRUE(CVBindLayer(map, table.get(), nullptr, nullptr, 1, 0, nullptr, 2, 0, writeCodes("%05s").c_str(),
                          ZEPH_BIND_LOOKUP));
  // Column 2 now holds codes to look up: f has code 2, which lies at 12 21, while g's code 3 is
  // unknown and adds no point. The earlier points remain, but a and c lose their values, since no
  // host row has their keys.
  EXPECT_EQ(pointsOf("points").back(), "f 12 21");
  EXPECT_EQ(values(4), (Texts{"", "", "3", "1"}));
}

TEST_F(Binding, FillsPointTablesAfresh) {
  const std::string file = folder / "points";
  const std::string towns = writeTowns();
  HostData data(map, {{"Wick", "1", "2", "Ayr"}, {"Perth", "3", kSkip, "Wick"}, {kSkip}, {"Wick", "5", "6", "Oz"}});
  table.reset(CVBindByLookup(map, file.c_str(), towns.c_str(), 1, 1));
  ASSERT_TRUE(table) << err_GetText();
  // Wick is found among the towns and makes one point although two rows name it. Perth is not a
  // town there.
  EXPECT_EQ(pointsOf("points"), Texts{"Wick 25 5"});
  // A map table holds names of any width.
  EXPECT_EQ(tab_FindByName("points")->columns[0].width, 254);
  changeInfo(table.get(), [](ZephGeoTableInfo& info) { EXPECT_EQ(info.keys.width[0], 254); });
  declare({{2, ZEPH_COMBINE_SUM}});
  ASSERT_TRUE(bind());
  EXPECT_EQ(values(2), Texts{"6"});

  ASSERT_TRUE(CVBindByKey(map, file.c_str(), 1, 0, 2, 3));
  // The table is emptied first. The first Wick row gives the place, and Perth has no second
  // coordinate.
  EXPECT_EQ(pointsOf("points"), Texts{"Wick 1 2"});
  ASSERT_TRUE(CVBindByGeoname(map, file.c_str(), towns.c_str(), 1, 0, 4));
  // Each key is placed where the town in column 4 lies: Wick at Ayr, Perth at Wick. The second
  // Wick row names an unknown town and changes nothing.
  EXPECT_EQ(pointsOf("points"), (Texts{"Wick 6 2", "Perth 25 5"}));

  // A failure drops the use that the call took, and a table that it made.
  data.failingRow = 1;
  EXPECT_FALSE(CVBindByKey(map, file.c_str(), 1, 0, 2, 3));
  EXPECT_FALSE(CVBindByLookup(map, file.c_str(), towns.c_str(), 1, 1));
  // Only points is open, held by table; the failed calls have let go of towns.
  EXPECT_EQ(tab_OpenTables().size(), 1U);
  api_CloseTable("points");
  const auto before = folder.snapshot();
  EXPECT_FALSE(CVBindByLookup(map, (folder / "new").c_str(), towns.c_str(), 1, 1));
  // The files made for the new table are gone again after the failure.
  EXPECT_EQ(folder.snapshot(), before);
  EXPECT_TRUE(tab_OpenTables().empty());
}

TEST_F(Binding, KeyWidthComesFromTheSearchFormat) {
  // The width in the format is used up to 10, so 15 gives 10. A format without a width gives 2.
  for (const auto& [format, width] : {std::pair("%5s", 5), {"%s", 2}, {"%15s", 10}}) {
    table.reset(CVBindByLookup(map, (folder / "zip").c_str(), writeCodes(format).c_str(), 1, 0));
    changeInfo(table.get(), [expected = std::pair(format, width)](ZephGeoTableInfo& info) {
      EXPECT_STREQ(info.searchFormat, expected.first);
      EXPECT_EQ(info.keys.width[0], expected.second);
    });
    EXPECT_EQ(tab_FindByName("zip")->columns[0].width, width);
    // The table must go before the next round makes one of the same name.
    ASSERT_TRUE(api_DeleteTable("zip"));
  }
}

TEST_F(Binding, LooksNamesUpInAnySystem) {
  const std::string path =
      writeTable(folder / "names", {{"name", ValueKind::Text, 8}}, {{{"Ayr"}, town(6, 2)}, {{"Lost"}}});
  ZephLookup lookup = CVOpenLookupTable(indexColumns(path, {0}).c_str());
  const CoordSys mercator = earthSystem(ZEPH_PROJ_MERCATOR, {0});
  PointD at{};
  char name[] = "\"ayr\"";
  ASSERT_TRUE(CVLookupName(lookup, name, &at, &mercator));
  // The call rewrites the caller's buffer, here without the quotes, so the name must be writable.
  EXPECT_STREQ(name, "ayr");
  // Six degrees of longitude at about 111319.49 metres each make 667916.9.
  EXPECT_NEAR(at.x, 667916.9, 0.1);

  EXPECT_FALSE(CVLookupName(lookup, std::string("Oz").data(), &at, &mercator));
  // A name that is not found is no error and leaves no message, unlike a row that is found but has
  // no object.
  EXPECT_EQ(err_GetCount(), 0);
  EXPECT_FALSE(CVLookupName(lookup, std::string("Lost").data(), &at, &mercator));
  EXPECT_TRUE(err_Holds(msg::ObjectUnreadable));
  CVCloseLookupTable(lookup);
  EXPECT_TRUE(tab_OpenTables().empty());
  EXPECT_FALSE(CVOpenLookupTable((folder / "missing").c_str()));
}

// A host's key that only begins with a number names no point.
TEST_F(Binding, LooksUpCompressedPointsByWholeNumbers) {
  ZephLookup lookup = CVOpenLookupTable(writeCodes("%5s").c_str());
  ASSERT_TRUE(lookup) << err_GetText();
  const CoordSys lonLat = csys_InitDefaultLonLat();
  for (const auto& [key, found] : {std::pair("    2", true),
                                   {"2", true},
                                   {"2B", false},
                                   {"2 MAIN", false},
                                   {"1.5", false},
                                   {"-2", false},
                                   {"3", false}}) {
    // The call needs a writable buffer, so each key is copied.
    std::string name = key;
    PointD at{};
    // Comparing with 0 turns the API's result into a bool that can be compared with found.
    EXPECT_EQ(CVLookupName(lookup, name.data(), &at, &lonLat) != 0, found) << key;
    if (found) {
      EXPECT_EQ(std::pair(at.x, at.y), std::pair(12.0, 21.0)) << key;
    }
  }
  CVCloseLookupTable(lookup);
}

}  // namespace
}  // namespace zeph::test
