#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>

#include "display/labels/label_edits.h"
#include "display/labels/label_manager.h"
#include "display/map/map_instance.h"
#include "frame/errors.h"
#include "geodata/drilldown/drilldown.h"
#include "messages/geodata.h"
#include "messages/runtime.h"
#include "places.h"
#include "support/maps.h"
#include "tables/cursors/row_cursor.h"
#include "tables/lifecycle/open.h"
#include "tables/memory/memory_storages.h"
#include "tables/metadata/key_tree.h"

namespace zeph::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

constexpr int kDegree = 1'000'000;

MapObject square(int west, int south, int side) {
  return region({box(west * kDegree, south * kDegree, (west + side) * kDegree, (south + side) * kDegree)});
}

// A land of two states of ten degrees, the western one of two counties, which are stored in another projection.
class Drilldown : public Places {
 protected:
  Drilldown() {
    indexColumns(writeTable(folder / "countries", {{"id", ValueKind::Text, 4}, {"name", ValueKind::Text, 10}},
                            {{{"C1", "Land"}, region({box(0, 0, 20 * kDegree, 10 * kDegree)})}}),
                 {0});
    indexColumns(writeTable(folder / "states", {{"id", ValueKind::Text, 4}, {"name", ValueKind::Text, 10}},
                            {{{"S1", "West"}, square(0, 0, 10)}, {{"S2", "East"}, square(10, 0, 10)}}),
                 {0});
    const CoordSys mercator = earthSystem(ZEPH_PROJ_MERCATOR, {0});
    const auto projected = [&](MapObject object) {
      xform_ConvertObject(object, xform_BuildConverter(microdegrees(), mercator));
      return object;
    };
    indexColumns(
        writeTable(folder / "counties", {{"name", ValueKind::Text, 10}, {"code", ValueKind::Text, 4}},
                   {{{"Alpha", "K1"}, projected(square(0, 0, 5))}, {{"Beta", "K2"}, projected(square(5, 0, 5))}},
                   mercator),
        {1});
    const std::string path =
        folder.write("drill.tab",
                     "!table\n!version 300\nDefinition Table\nType NATIVE\nFields 3\nid char (10);\nlevel char (10);\n"
                     "caption char (20);\nbegin_metadata\n\"\\IsDrilldown\" = \"TRUE\"\n"
                     "\"\\DDMap\\HierarchyManager\\InitialLevel\" = \"country\"\n"
                     "\"\\DDMap\\ComponentMaps\\A\\File\" = \"countries.tab\"\n"
                     "\"\\DDMap\\ComponentMaps\\A\\LevelID\" = \"Country\"\n"
                     "\"\\DDMap\\ComponentMaps\\A\\FeatureCaptionCol\" = \"2\"\n"
                     "\"\\DDMap\\ComponentMaps\\B\\File\" = \"missing.tab\"\n"
                     "\"\\DDMap\\ComponentMaps\\B\\LevelID\" = \"Missing\"\n"
                     "\"\\DDMap\\ComponentMaps\\C\\File\" = \"states\"\n"
                     "\"\\DDMap\\ComponentMaps\\C\\LevelID\" = \"State\"\n"
                     "\"\\DDMap\\ComponentMaps\\C\\FeatureIDCol\" = \"-2\"\n"
                     "\"\\DDMap\\ComponentMaps\\C\\FeatureCaptionCol\" = \"2\"\n"
                     "\"\\DDMap\\ComponentMaps\\D\\File\" = \"counties.tab\"\n"
                     "\"\\DDMap\\ComponentMaps\\D\\LevelID\" = \"County\"\n"
                     "\"\\DDMap\\ComponentMaps\\D\\FeatureIDCol\" = \"2\"\n"
                     "end_metadata\n");
    table = tab_OpenTable(path);
    EXPECT_TRUE(table) << err_GetText();
    layer = &drawn.add(*table);
  }

  ~Drilldown() override { layer = nullptr; }

  ZephTable handle() const { return reinterpret_cast<ZephTable>(table.get()); }

  // Begins a change that copies from a level, or from none.
  ZephDrillContext modify(const char* levelId) {
    ZephTable drill = nullptr, level = nullptr;
    ZephDrillLevel record = nullptr;
    EXPECT_TRUE(CVOpenDrillDownTables(layer->handle, levelId, &drill, &level, &record));
    ZephDrillContext context = nullptr;
    EXPECT_TRUE(CVBeginDrilldownModify(drill, levelId ? level : nullptr, record, &context)) << err_GetText();
    CVCloseDrillDownTables(0, &drill, &level);
    return context;
  }

  std::vector<std::string> rows() const { return rowTexts(*table); }

  TestMap drawn{200, 100};
  TableRef table;
  Layer* layer = nullptr;
};

TEST_F(Drilldown, ShowsTheInitialLevelAndDropsTheLevelKeys) {
  EXPECT_THAT(rows(), ElementsAre("C1|Country|Land"));
  ASSERT_TRUE(table->drilldown);
  EXPECT_EQ(table->drilldown->levels.size(), 3u) << "the missing table is skipped";
  EXPECT_EQ(drill_FindLevel(*table, "state")->featureIdColumn, 1u);
  EXPECT_FALSE(meta_FirstChild(*meta_TreeOfTable(*table), "\\DDMap\\ComponentMaps"));
  EXPECT_TRUE(meta_GetValue(*meta_TreeOfTable(*table), "\\DDMap\\HierarchyManager\\InitialLevel"));
}

TEST_F(Drilldown, ExpandsContractsAndResets) {
  drawn.show({0, 0, 20, 10});
  const DeviceRect whole = inkBounds(drawn.draw());

  ZephDrillContext context = modify("State");
  EXPECT_TRUE(CVDrillDownRemoveFeature(context, "COUNTRY", "c1"));
  EXPECT_TRUE(CVDrillDownAddFeature(context, "S1"));
  EXPECT_TRUE(CVDrillDownAddFeature(context, "S2"));
  EXPECT_FALSE(CVDrillDownAddFeature(context, "S3"));
  EXPECT_TRUE(CVEndDrilldownModify(&context));
  EXPECT_FALSE(context);
  EXPECT_THAT(rows(), ElementsAre("S1|State|West", "S2|State|East"));

  // Into the western state: its counties, converted from their projection.
  context = modify("County");
  EXPECT_TRUE(CVDrillDownRemoveFeature(context, "", "S1"));
  EXPECT_TRUE(CVDrillDownAddFeature(context, "K2"));
  EXPECT_TRUE(CVEndDrilldownModify(&context));
  EXPECT_THAT(rows(), ElementsAre("S2|State|East", "K2|County|Beta"));
  const DeviceRect beta = inkBounds(drawn.draw());
  EXPECT_NEAR(beta.left, whole.left + (whole.right - whole.left) / 4, 1) << "Beta begins at 5 degrees east";
  EXPECT_EQ(beta.right, whole.right);

  // Back up: only the East state is left.
  context = modify(nullptr);
  EXPECT_TRUE(CVDrillDownRemoveFeature(context, "County", "K2"));
  EXPECT_FALSE(CVDrillDownRemoveFeature(context, "County", "K2"));
  EXPECT_TRUE(CVEndDrilldownModify(&context));
  const DeviceRect east = inkBounds(drawn.draw());
  savePicture(drawn.bitmap(), "drilldown_east");
  EXPECT_GT(east.left, whole.left + (whole.right - whole.left) / 3);
  EXPECT_EQ(east.right, whole.right);

  context = modify(nullptr);
  EXPECT_TRUE(CVDrilldownReset("state", &context));
  EXPECT_THAT(rows(), ElementsAre("S1|State|West", "S2|State|East"));
  EXPECT_FALSE(CVDrilldownReset("Nowhere", &context)) << "an unknown level only empties the table";
  EXPECT_THAT(rows(), IsEmpty());
  EXPECT_TRUE(CVDrilldownReset("", &context));
  EXPECT_TRUE(CVEndDrilldownModify(&context));
}

// A reset starts the table again: rows from 1, as many as the level has, and objects in longitude and latitude even
// when the store held another system before.
TEST_F(Drilldown, ResettingMakesTheTableAnew) {
  ZephDrillContext context = modify("State");
  EXPECT_TRUE(CVDrillDownRemoveFeature(context, "", "C1"));
  EXPECT_TRUE(CVDrillDownAddFeature(context, "S2"));
  EXPECT_TRUE(CVDrillDownAddFeature(context, "S1"));
  EXPECT_TRUE(CVEndDrilldownModify(&context));

  context = modify(nullptr);
  ASSERT_TRUE(CVDrilldownReset("", &context));
  TableDescriptor& own = *tab_GetMainDescriptor(*table);
  ASSERT_TRUE(mapf_SetCoordSys(own.mapStore, earthSystem(ZEPH_PROJ_MERCATOR, {0})));
  for (int reset = 1; reset <= 2; ++reset) {
    EXPECT_TRUE(CVDrilldownReset("County", &context)) << reset;
    EXPECT_THAT(rows(), ElementsAre("K1|County|Alpha", "K2|County|Beta")) << reset;
  }
  EXPECT_TRUE(CVEndDrilldownModify(&context));

  ASSERT_EQ(tab_GetRowCount(*table), 2);
  for (RowId row = 1; row <= 2; ++row) {
    ASSERT_TRUE(cur_Fetch(*table, RowMove::To, row)) << row;
    EXPECT_EQ(rowText(*table), row == 1 ? "K1|County|Alpha" : "K2|County|Beta");
  }
  ASSERT_TRUE(CVBeginDrilldownSearch(handle(), 0, 0, &context));
  ZephRowList list = nullptr;
  EXPECT_TRUE(CVGetDrilldownFeatureByID(context, "County", "K1", &list));
  EXPECT_TRUE(CVGetDrilldownFeatureByID(context, "County", "K2", &list));
  EXPECT_THAT(rows_Ids(list), ElementsAre(1, 2));
  EXPECT_TRUE(CVEndDrilldownSearch(&context));
  CVMemFree(&list);

  EXPECT_TRUE(csys_Equal(*tab_GetCoordSys(*table), csys_InitDefaultLonLat()));
  MapObject beta;
  ASSERT_TRUE(mtab_FetchObject(*mtab_GetRows(own.dataFile), 2, beta));
  xform_ConvertObject(beta, xform_BuildConverter(csys_InitDefaultLonLat(), microdegrees()));
  const Rect32 expected = square(5, 0, 5).mbr;
  for (const auto& [got, want] : {std::pair(beta.mbr.x1, expected.x1), std::pair(beta.mbr.y1, expected.y1),
                                  std::pair(beta.mbr.x2, expected.x2), std::pair(beta.mbr.y2, expected.y2)}) {
    EXPECT_NEAR(got, want, 2);
  }
}

// The rows of a reset are other features under the numbers of those that went: the map labels them afresh, a label
// that the host placed on a row that went does not come back, and bound values are those of the new rows.
TEST_F(Drilldown, AfterAResetTheRowsShowTheirOwnLabelsAndValues) {
  drawn.show({0, 0, 20, 10});
  ZephLayerInfo info{};
  info.autoLabel = 1;
  ASSERT_TRUE(CVSetLabelInfo(drawn, layer->handle, ZEPH_LABEL_INFO_AUTOMATIC, &info));
  const auto labels = [&] {
    drawn.draw();
    std::vector<std::string> texts;
    for (const PlacedLabel& label : drawn.instance().view.labels->current()) {
      texts.push_back(label.object.text().string);
    }
    return texts;
  };
  const OwnedGeoTable geotable = openGeoTable(folder / "drill.tab");
  HostData data(drawn, {{"S1", "State", "west"}, {"K1", "County", "alpha"}});
  ASSERT_TRUE(CVAddDynamicColumn(drawn, 3, 1, 2, "", ZEPH_COMBINE_TEXT, 1));
  ASSERT_TRUE(CVBindDynamicColumns(drawn, geotable.get(), nullptr, 1, 2, nullptr)) << err_GetText();
  const auto valueOfRow1 = [&] {
    char text[32] = "?";
    EXPECT_TRUE(CVGetComputedStringValue(drawn, geotable.get(), 3, 1, text, sizeof text, nullptr));
    return std::string(text);
  };

  ZephDrillContext context = modify(nullptr);
  ASSERT_TRUE(CVDrilldownReset("State", &context));
  EXPECT_TRUE(CVEndDrilldownModify(&context));
  EXPECT_THAT(labels(), UnorderedElementsAre("S1", "S2"));
  LabelInfo own;
  own.text = "Mine";
  ASSERT_TRUE(lbl_EditLabel(*layer, *table, 1, own));
  EXPECT_THAT(labels(), UnorderedElementsAre("Mine", "S2"));
  EXPECT_EQ(valueOfRow1(), "west");

  context = modify(nullptr);
  ASSERT_TRUE(CVDrilldownReset("County", &context));
  EXPECT_TRUE(CVEndDrilldownModify(&context));
  EXPECT_THAT(labels(), UnorderedElementsAre("K1", "K2"));
  EXPECT_EQ(valueOfRow1(), "alpha");
}

// Through the exports, as a host that shows the table in a second map and reads its rows by number.
class DrilldownInTwoMaps : public Drilldown {
 protected:
  ~DrilldownInTwoMaps() override { CVDestroyMap(second); }

  static std::vector<std::int32_t> rowsOf(ZephMap map, ZephLayer shown) {
    ZephRowList list = CVLayerSearchAll(map, shown);
    std::vector<std::int32_t> ids = rows_Ids(list);
    CVMemFree(&list);
    return ids;
  }

  // Takes a feature of any level out, unless it is empty, and copies others in from the level.
  void change(const char* levelId, const char* removed, std::initializer_list<const char*> added) {
    ZephDrillContext context = modify(levelId);
    if (*removed) {
      EXPECT_TRUE(CVDrillDownRemoveFeature(context, "", removed)) << removed;
    }
    for (const char* id : added) EXPECT_TRUE(CVDrillDownAddFeature(context, id)) << id;
    EXPECT_TRUE(CVEndDrilldownModify(&context));
  }

  std::uint32_t rowCount() const {
    ZephTableInfo info{};
    EXPECT_TRUE(CVGetTableInfo("drill", ZEPH_TABLE_INFO_ROW_COUNT, &info)) << err_GetText();
    return info.rowCount;
  }

  ZephMap second = CVCreateMap(200, 100);
};

TEST_F(DrilldownInTwoMaps, TheInitialLevelGoesOnlyIntoAnEmptyTable) {
  change("County", "C1", {"K1", "K2"});

  ZephLayer shown = nullptr;
  ASSERT_TRUE(CVAddLayer(second, "drill", &shown, 0)) << err_GetText();
  EXPECT_THAT(rows(), ElementsAre("K1|County|Alpha", "K2|County|Beta"));
  EXPECT_THAT(rowsOf(second, shown), ElementsAre(2, 3));
  EXPECT_THAT(rowsOf(drawn, layer->handle), ElementsAre(2, 3));

  // Emptied by the host, the table shows the initial level again in the next map.
  ZephDrillContext context = modify(nullptr);
  EXPECT_TRUE(CVDrilldownReset("", &context));
  EXPECT_TRUE(CVEndDrilldownModify(&context));
  ASSERT_TRUE(CVAddLayer(second, "drill", &shown, 0));
  EXPECT_THAT(rows(), ElementsAre("C1|Country|Land"));
}

// The ids run higher than the count once a row has gone, so the rows are listed, not counted up to.
TEST_F(DrilldownInTwoMaps, TheRowCountIsTheNumberOfRowsHeld) {
  change("State", "", {"S1", "S2"});
  change("County", "C1", {"K1", "K2"});

  ZephLayer shown = nullptr;
  ASSERT_TRUE(CVAddLayer(second, "drill", &shown, 0));
  EXPECT_THAT(rowsOf(second, shown), ElementsAre(2, 3, 4, 5));
  EXPECT_EQ(rowCount(), 4u);

  change(nullptr, "S1", {});
  EXPECT_THAT(rowsOf(second, shown), ElementsAre(3, 4, 5));
  EXPECT_EQ(rowCount(), 3u);
  ZephDrillContext context = modify(nullptr);
  EXPECT_TRUE(CVDrilldownReset("State", &context));
  EXPECT_TRUE(CVEndDrilldownModify(&context));
  EXPECT_EQ(rowCount(), 2u);
}

TEST_F(Drilldown, AnIdColumnWithoutAnIndexIsNamed) {
  drill_FindLevel(*table, "State")->featureIdColumn = 2;
  ZephDrillContext context = modify("State");
  err_Clear();
  EXPECT_FALSE(CVDrillDownAddFeature(context, "West"));
  EXPECT_TRUE(err_Holds(msg::IdColumnNotIndexed));
  EXPECT_NE(err_GetText().find("name"), std::string::npos) << err_GetText();
  EXPECT_TRUE(CVEndDrilldownModify(&context));
}

// An index file that a level's table names but that cannot be opened is named, not its id column.
TEST_F(Drilldown, AnIdIndexFileThatCannotBeOpenedIsNamed) {
  const struct {
    const char* table;
    std::optional<std::string> index;
    const char* named;
  } cases[] = {
      {"emptied", "", "The file emptied.IND is not an index file of a known version, or is damaged."},
      {"missing", std::nullopt, "The file missing.IND or its folder was not found"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.table);
    indexColumns(writeTable(folder / c.table, {{"id", ValueKind::Text, 4}}, {{{"P1"}, square(0, 0, 10)}}), {0});
    std::filesystem::remove(folder / (std::string(c.table) + ".IND"));
    if (c.index) folder.write(std::string(c.table) + ".IND", *c.index);
    // A drilldown table of its own, of which it is the second level.
    const std::string text = std::string("!table\n!version 300\nDefinition Table\nType NATIVE\nFields 3\n") +
                             "id char (10);\nlevel char (10);\ncaption char (20);\nbegin_metadata\n"
                             "\"\\IsDrilldown\" = \"TRUE\"\n\"\\DDMap\\HierarchyManager\\InitialLevel\" = \"country\"\n"
                             "\"\\DDMap\\ComponentMaps\\A\\File\" = \"countries.tab\"\n"
                             "\"\\DDMap\\ComponentMaps\\A\\LevelID\" = \"Country\"\n"
                             "\"\\DDMap\\ComponentMaps\\B\\File\" = \"" +
                             c.table +
                             ".tab\"\n"
                             "\"\\DDMap\\ComponentMaps\\B\\LevelID\" = \"Province\"\nend_metadata\n";
    const TableRef other = tab_OpenTable(folder.write(std::string(c.table) + "drill.tab", text));
    ASSERT_TRUE(other) << err_GetText();
    ZephTable drilldown = nullptr, level = nullptr;
    ZephDrillLevel record = nullptr;
    ASSERT_TRUE(CVOpenDrillDownTables(drawn.add(*other).handle, "Province", &drilldown, &level, &record));
    ZephDrillContext context = nullptr;
    ASSERT_TRUE(CVBeginDrilldownModify(drilldown, level, record, &context)) << err_GetText();
    CVCloseDrillDownTables(0, &drilldown, &level);

    err_Clear();
    EXPECT_FALSE(CVDrillDownAddFeature(context, "P1"));
    EXPECT_THAT(err_GetText(), testing::HasSubstr(c.named));
    EXPECT_FALSE(err_Holds(msg::IdColumnNotIndexed)) << err_GetText();
    EXPECT_TRUE(CVEndDrilldownModify(&context));
    EXPECT_THAT(rowTexts(*other), ElementsAre("C1|Country|C1")) << "nothing was added";
  }
}

// A null context is refused as one that has ended is, with a message, and changes nothing.
TEST_F(Drilldown, ANullOrEndedContextFailsWithAMessage) {
  ZephDrillContext ended = modify("State");
  const ZephDrillContext stale = ended;
  ASSERT_TRUE(CVEndDrilldownModify(&ended));
  for (const ZephDrillContext given : {static_cast<ZephDrillContext>(nullptr), stale}) {
    ZephRowList list = nullptr;
    const std::function<bool()> calls[] = {[&] { return CVDrillDownAddFeature(given, "S1"); },
                                           [&] { return CVDrillDownRemoveFeature(given, "", "C1"); },
                                           [&] { return CVGetDrilldownFeatureByID(given, "Country", "C1", &list); },
                                           [copy = given]() mutable { return CVDrilldownReset("State", &copy); },
                                           [copy = given]() mutable { return CVEndDrilldownModify(&copy); },
                                           [copy = given]() mutable { return CVEndDrilldownSearch(&copy); }};
    for (std::size_t i = 0; i < std::size(calls); ++i) {
      err_Clear();
      EXPECT_FALSE(calls[i]()) << i;
      EXPECT_EQ(err_GetText(),
                "The drilldown context handle is not valid: it is null, was freed or did not come from "
                "this library. ")
          << i;
    }
    EXPECT_FALSE(list);
  }
  err_Clear();
  EXPECT_FALSE(CVDrilldownReset("State", nullptr));
  EXPECT_TRUE(err_Holds(msg::InvalidArgument));
  EXPECT_THAT(rows(), ElementsAre("C1|Country|Land"));
}

TEST_F(Drilldown, FindsFeaturesById) {
  ZephDrillContext context = nullptr;
  ASSERT_TRUE(CVBeginDrilldownSearch(handle(), 0, 0, &context));
  ZephRowList list = nullptr;
  EXPECT_TRUE(CVGetDrilldownFeatureByID(context, "Country", "C1", &list));
  EXPECT_FALSE(CVGetDrilldownFeatureByID(context, "State", "C1", &list));
  EXPECT_THAT(rows_Ids(list), ElementsAre(1));
  EXPECT_TRUE(CVEndDrilldownSearch(&context));
  CVMemFree(&list);
}

TEST_F(Drilldown, OpeningAndClosingTheTablesBalancesTheLocks) {
  for (const char* levelId : {"State", "", "Nowhere", static_cast<const char*>(nullptr)}) {
    ZephTable drill = nullptr, level = nullptr;
    ZephDrillLevel record = nullptr;
    EXPECT_TRUE(CVOpenDrillDownTables(layer->handle, levelId, &drill, &level, &record));
    EXPECT_EQ(drill, handle());
    EXPECT_EQ(record != nullptr, levelId && *levelId == 'S') << levelId;
    CVCloseDrillDownTables(0, &drill, &level);
    EXPECT_FALSE(drill || level);
    EXPECT_EQ(table->lockCount, 0) << (levelId ? levelId : "null");
    EXPECT_EQ(drill_FindLevel(*table, "State")->table->lockCount, 0);
  }
}

TEST_F(Drilldown, ClosingLetsGoOnlyOfWhatOpeningTook) {
  const auto open = [&](const char* levelId) {
    std::pair<ZephTable, ZephTable> tables{};
    ZephDrillLevel record = nullptr;
    EXPECT_TRUE(CVOpenDrillDownTables(layer->handle, levelId, &tables.first, &tables.second, &record));
    return tables;
  };
  // Twice without a level name: each gives the drilldown table as both tables, locked once.
  auto first = open(nullptr);
  auto second = open("");
  EXPECT_EQ(first.second, handle());
  EXPECT_EQ(table->lockCount, 2);
  CVCloseDrillDownTables(0, &first.first, &first.second);
  EXPECT_EQ(table->lockCount, 1);
  CVCloseDrillDownTables(0, &second.first, &second.second);
  EXPECT_EQ(table->lockCount, 0);

  // A level table that cannot be locked gives back neither table, and the close that follows takes no lock of
  // another open.
  auto held = open(nullptr);
  TableDescriptor& states = *drill_FindLevel(*table, "State")->table->bases[0];
  states.dataFile.accessRefused = true;
  auto refused = open("State");
  states.dataFile.accessRefused = false;
  EXPECT_FALSE(refused.first || refused.second);
  CVCloseDrillDownTables(0, &refused.first, &refused.second);
  EXPECT_EQ(table->lockCount, 1);
  CVCloseDrillDownTables(0, &held.first, &held.second);
  EXPECT_EQ(table->lockCount, 0);

  // A table whose levels are all gone is given back unlocked, and closing it leaves another's lock alone.
  EXPECT_FALSE(drill_LoadComponentMaps(*table));
  const TableLock other(*table);
  auto bare = open("State");
  EXPECT_EQ(bare.first, handle());
  EXPECT_FALSE(bare.second);
  CVCloseDrillDownTables(0, &bare.first, &bare.second);
  EXPECT_EQ(table->lockCount, 1);
}

// Each close lets go of what its own open took, whichever other opens hold the same tables.
TEST_F(Drilldown, ClosingMatchesTheOpenThatGaveTheTables) {
  const auto open = [](const Layer& on, const char* levelId) {
    std::pair<ZephTable, ZephTable> tables{};
    ZephDrillLevel record = nullptr;
    EXPECT_TRUE(CVOpenDrillDownTables(on.handle, levelId, &tables.first, &tables.second, &record));
    return tables;
  };
  const TableRecord& states = *drill_FindLevel(*table, "State")->table;

  // A layer of the level table itself is no drilldown layer: its table comes back unlocked, and closing it leaves
  // the lock that the drilldown open holds on it as a level.
  auto drilling = open(*layer, "State");
  auto plain = open(drawn.add(states), nullptr);
  EXPECT_EQ(plain.first, reinterpret_cast<ZephTable>(const_cast<TableRecord*>(&states)));
  EXPECT_EQ(states.lockCount, 1);
  CVCloseDrillDownTables(0, &plain.first, &plain.second);
  EXPECT_EQ(states.lockCount, 1);
  CVCloseDrillDownTables(0, &drilling.first, &drilling.second);
  EXPECT_EQ(states.lockCount, 0);
  EXPECT_EQ(table->lockCount, 0);

  // A level kept in the drilldown table itself is locked twice by its open, and both go with the close.
  KeyTree& tree = *meta_TreeOfTable(*table);
  ASSERT_TRUE(meta_SetValue(tree, "\\DDMap\\ComponentMaps\\S\\File", "drill.tab"));
  ASSERT_TRUE(meta_SetValue(tree, "\\DDMap\\ComponentMaps\\S\\LevelID", "Self"));
  ASSERT_TRUE(drill_LoadComponentMaps(*table));
  auto self = open(*layer, "Self");
  EXPECT_EQ(self.second, handle());
  EXPECT_EQ(table->lockCount, 2);
  CVCloseDrillDownTables(0, &self.first, &self.second);
  EXPECT_EQ(table->lockCount, 0);

  // Words that no one open gave back each let go of the lock taken on their table in the same role.
  auto first = open(*layer, nullptr);
  auto second = open(*layer, "Self");
  EXPECT_EQ(table->lockCount, 3);
  CVCloseDrillDownTables(0, &first.first, nullptr);
  CVCloseDrillDownTables(0, nullptr, &second.second);
  EXPECT_EQ(table->lockCount, 1);
  CVCloseDrillDownTables(0, &second.first, nullptr);
  EXPECT_EQ(table->lockCount, 0);
  EXPECT_FALSE(drill_LoadComponentMaps(*table));  // Lets go of the level kept in the table itself.
}

// A file name is never made into a statement: one with a quote is a name that no table has.
TEST_F(Drilldown, QuotesInAFileNameRunNothing) {
  KeyTree& tree = *meta_TreeOfTable(*table);
  ASSERT_TRUE(meta_SetValue(tree, "\\DDMap\\ComponentMaps\\Q\\File", "states\" Hide"));
  ASSERT_TRUE(meta_SetValue(tree, "\\DDMap\\ComponentMaps\\Q\\LevelID", "Quoted"));
  const auto before = tab_OpenTables().size();
  EXPECT_FALSE(drill_LoadComponentMaps(*table));
  EXPECT_FALSE(drill_FindLevel(*table, "Quoted"));
  EXPECT_LE(tab_OpenTables().size(), before);
}

}  // namespace
}  // namespace zeph::test
