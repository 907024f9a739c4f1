/*
 * Checks the list of layers in a map: where a new layer goes, how layers move, are found and are
 * removed, and what this does to their themes, tables and handles. The tests go through the
 * exported calls, which take handles, and compare with the Layer objects behind them. The list
 * runs from top to bottom, and a theme is a layer of its own tied to a base layer. The last tests
 * cover the list of maps, the number settings and the table of coordinate systems.
 */
#include <random>

#include "display/map/map_list.h"
#include "display/map_fixture.h"
#include "messages/runtime.h"
#include "messages/tables.h"
#include "tables/lifecycle/open.h"
#include "tables/lifecycle/save.h"

namespace zeph::test {
namespace {

using testing::ElementsAre;

class Layers : public MapFixture {
 protected:
  // With place set the map chooses the position; without it the layer goes to the bottom of the
  // list.
  Layer& addRegion(const std::string& name, const Path& ring = degreeBox(0, 0, 1, 1), bool place = false) {
    return map.add(table(name, {filled({ring}, kRed)}), place);
  }

  std::vector<std::string> names() const {
    std::vector<std::string> result;
    for (const ZephLayer layer : map.layers()) result.push_back(layer_GetDisplayName(*layer_Find(layer)));
    return result;
  }
};

TEST_F(Layers, ArePlacedWhereTheyHideLeast) {
  const MapObject road = polyline({{degrees(0, 0), degrees(5, 5)}});
  addRegion("country", degreeBox(0, 0, 9, 9), true);
  map.add(table("towns", {obj_NewPoint({1, 1}), road}), true);
  addRegion("world", degreeBox(-90, -80, 90, 80), true);
  map.add(table("roads", {road, filled({degreeBox(0, 0, 1, 1)}, kRed)}), true);
  addRegion("county", degreeBox(1, 1, 2, 2), true);
  addRegion("elsewhere", degreeBox(20, 20, 80, 70), true);
  ZephLayer own = nullptr;
  ASSERT_TRUE(CVAddUserDrawLayer(map, nullptr, &own));
  map.add(table("last", {obj_NewPoint({1, 1})}));

  // Tables with points come first, then the one with lines, then regions. "elsewhere" is larger
  // than "county" and "country" but covers neither, so it may lie above them, while "world"
  // contains it and lies below. The nameless user-draw layer is on top, and "last" was added
  // without a choice of place.
  EXPECT_THAT(names(), ElementsAre("", "towns", "roads", "elsewhere", "county", "country", "world", "last"));
  EXPECT_TRUE(CVIsLayerKind(map, own, ZEPH_LAYER_USER_DRAW));
  EXPECT_FALSE(CVIsLayerKind(map, own, ZEPH_LAYER_ORDINARY));
  EXPECT_FALSE(CVRefreshLayer(map, own));
}

TEST_F(Layers, MoveWithTheirValueThemes) {
  const Layer& a = addRegion("a");
  Layer& b = addRegion("b");
  const Layer& c = addRegion("c");
  const Layer& ranges = addTheme(b, ThemeType::Ranges);
  addTheme(b, ThemeType::DotDensity);
  addTheme(b, ThemeType::PieCharts);
  // The layers of b's themes are passed over in the search, and a theme has no layer above it to
  // report.
  EXPECT_EQ(CVFindAboveLayer(map, b.handle), a.handle);
  EXPECT_EQ(CVFindAboveLayer(map, ranges.handle), nullptr);

  // The second handle names the layer to go under. The ranges b(1) and the dots b(2) travel with
  // b, while the pie charts b(3) stay between a and c.
  ASSERT_TRUE(CVMoveLayer(map, b.handle, c.handle));
  EXPECT_THAT(names(), ElementsAre("a", "b(3)", "c", "b(2)", "b(1)", "b"));
  // Null means the top. Moving b under its own theme then changes nothing, and c goes directly
  // under a, which puts it above b(3).
  ASSERT_TRUE(CVMoveLayer(map, b.handle, nullptr));
  ASSERT_TRUE(CVMoveLayer(map, b.handle, ranges.handle));
  ASSERT_TRUE(CVMoveLayer(map, c.handle, a.handle));
  EXPECT_THAT(names(), ElementsAre("b(2)", "b(1)", "b", "a", "c", "b(3)"));
}

TEST_F(Layers, AreFoundByNameAndByTable) {
  Layer& states = addRegion("STATES");
  addTheme(states, ThemeType::Ranges);
  const Layer& second = addTheme(states, ThemeType::Ranges);

  ZephLayer found = nullptr;
  // Names match without regard to case but must be complete: "state" fails and sets the result to
  // null.
  EXPECT_TRUE(CVFindLayerByName(map, "states(2)", &found));
  EXPECT_EQ(found, second.handle);
  EXPECT_TRUE(CVIsLayerKind(map, found, ZEPH_LAYER_THEME));
  EXPECT_FALSE(CVFindLayerByName(map, "state", &found));
  EXPECT_EQ(found, nullptr);
  // The limit of five characters cuts the table name, not the theme number.
  EXPECT_EQ(layer_GetDisplayName(second, 5), "ST(2)");
  EXPECT_THAT(api_GetLayerFilePath(second), testing::EndsWith("/STATES.TAB"));

  const MapInstance& instance = map.instance();
  // The search runs from the top, so it meets the newest theme first. The base lies lowest of the
  // three, hence there is no next one after it.
  EXPECT_EQ(map_FindLayerOfTable(instance, *states.table, LayerFilter::Any), &second);
  EXPECT_EQ(map_FindLayerOfTable(instance, *states.table, LayerFilter::NoTheme), &states);
  EXPECT_EQ(map_NextLayerOfTable(instance, *states.table, &states, LayerFilter::Any), nullptr);
  // The cosmetic layer is held apart from the list but is still found by its table.
  EXPECT_EQ(map_FindLayerOfTable(instance, *map_GetCosmeticTable(instance), LayerFilter::Visible),
            instance.view.cosmetic.get());
}

TEST_F(Layers, TakeTheirThemesAndEveryPointerAway) {
  const ZephLayer other = addRegion("other").handle;
  Layer& base = addRegion("base");
  addTheme(base, ThemeType::Ranges);
  addTheme(base, ThemeType::BarCharts);
  ASSERT_TRUE(CVSetSelectionLayer(map, base.handle, 1));
  ASSERT_TRUE(CVSetSelectionDisplay(map, 0));
  EXPECT_FALSE(api_IsSelectionShown(map.instance(), base));

  // Both flags start with the opposite of the expected answer, so the call has to write them.
  ZephBool hadTheme = 0;
  ZephBool nowEmpty = 1;
  CVRemoveLayer(map, base.handle, &hadTheme, &nowEmpty);
  EXPECT_TRUE(hadTheme && !nowEmpty);
  EXPECT_THAT(names(), ElementsAre("other"));
  EXPECT_EQ(map.instance().selectionLayer, nullptr);

  CVRemoveLayer(map, other, &hadTheme, &nowEmpty);
  EXPECT_TRUE(!hadTheme && nowEmpty);
  EXPECT_EQ(map.view().layerCount, 0);

  // Once the map has been emptied, the next layer sets the view as a first layer does: 50 to 52
  // gives the centre 51.
  addRegion("next", degreeBox(50, 0, 52, 1));
  EXPECT_NEAR(map.view().centre.x, 51, 1e-6);
}

TEST_F(Layers, KeepTheirTableOpen) {
  const std::string path =
      writeTable(folder / "land", {{"id", ValueKind::Integer}}, {{{}, filled({degreeBox(0, 0, 2, 1)}, kRed)}});
  const TableRef land = tab_OpenTable(path);
  const ZephLayer layer = map.add(*land).handle;
  EXPECT_FALSE(tab_DeleteTable("land"));

  // A layer still needs the table, so closing by name merely hides it and the map can go on
  // drawing it. Removing that layer closes it for good, and the reference, which does not keep a
  // table open, then tests false.
  EXPECT_TRUE(tab_CloseByName("land"));
  EXPECT_TRUE(land->hidden);
  EXPECT_EQ(map.draw().pixel(200, 100), kRed);

  CVRemoveLayer(map, layer, nullptr, nullptr);
  EXPECT_FALSE(land);
}

TEST_F(Layers, NeedAnOpenTableWithObjects) {
  const TestTable plain(folder / "plain", {{"id", ValueKind::Integer}}, {}, std::nullopt);
  ZephLayer layer = nullptr;
  for (const char* name : {"plain", "missing", static_cast<const char*>(nullptr)}) {
    // Clearing on each turn ties the error to this call and not to the one before. The names stand
    // for a table without objects, one that is not open, and none at all.
    CVClearErrors(map);
    EXPECT_FALSE(CVAddLayer(map, name, &layer, 0));
    EXPECT_TRUE(CVHasErrors(map));
  }
  EXPECT_FALSE(CVGetLayerList(map, &layer, 1));
}

TEST_F(Layers, StaleAndForeignHandlesFail) {
  const Layer& own = addRegion("own");
  const ZephMap gone = CVCreateMap(10, 10);
  ZephLayer foreign = nullptr;
  ASSERT_TRUE(CVAddLayer(gone, "own", &foreign, 0));
  // The handle is still valid here, but it belongs to another map.
  EXPECT_FALSE(CVIsLayerKind(map, foreign, ZEPH_LAYER_ANY));
  EXPECT_FALSE(CVMoveLayer(map, own.handle, foreign));
  EXPECT_FALSE(CVSetSelectionLayer(map, foreign, 0));

  CVDestroyMap(gone);
  // A map created right after the other is destroyed could take over its place, which must not
  // bring the old handle back to life.
  const TestMap successor(10, 10);
  EXPECT_FALSE(CVAddLayer(gone, "own", nullptr, 0));
  EXPECT_TRUE(err_Holds(msg::InvalidHandle));
  EXPECT_FALSE(CVIsServerLayer(foreign));
  EXPECT_FALSE(CVSetSelectionDisplay(nullptr, 1));
  // These calls return nothing, so the empty bitmap at the end shows that they drew nothing.
  // Destroying the map a second time must also pass without harm.
  CVDrawMap(gone, map.context(), map.context(), 0, 0, nullptr, ZEPH_DRAW_ALL, 1);
  CVDrawLayer(map, foreign, map.context(), map.context(), 0, 0, nullptr, 0);
  CVDestroyMap(gone);
  EXPECT_TRUE(inkBounds(map.bitmap()).empty());
}

TEST_F(Layers, SurviveAnySequenceOfChanges) {
  std::vector<std::string> paths;
  for (int i = 0; i < 4; ++i) {
    const MapObject object = i % 2 ? obj_NewPoint(degrees(i, i)) : filled({degreeBox(0, 0, i + 1, 2)}, kRed);
    // "t3" has no rows, so a layer without any object takes part as well.
    paths.push_back(writeTable(folder / ("t" + std::to_string(i)), {{"id", ValueKind::Integer}},
                               i == 3 ? std::vector<Row>{} : std::vector<Row>{{{}, object}}));
  }

  std::mt19937 random(7);
  for (int step = 0; step < 1500; ++step) {
    // Taken afresh at each step, since closing a table or removing a layer may have ended handles
    // from the step before. An empty list gives a null handle, which the calls must bear.
    const std::vector<ZephLayer> layers = map.layers();
    const auto anyLayer = [&] { return layers.empty() ? nullptr : layers[random() % layers.size()]; };
    const std::size_t which = random() % paths.size();
    const std::string name = "t" + std::to_string(which);
    switch (random() % 12) {
      case 0: ASSERT_TRUE(tab_OpenTable(paths[which])); break;
      case 1: CVAddLayer(map, name.c_str(), nullptr, static_cast<ZephBool>(random() % 2)); break;
      case 2: CVAddUserDrawLayer(map, nullptr, nullptr); break;
      case 3:
        // Themes go on base layers alone; a user-draw layer has no table and is left out.
        if (Layer* base = layer_Find(anyLayer()); base && base->table && !base->theme)
          addTheme(*base, ThemeType::Ranges);
        break;
      case 4: CVMoveLayer(map, anyLayer(), anyLayer()); break;
      case 5:
      case 6: CVRemoveLayer(map, anyLayer(), nullptr, nullptr); break;
      case 7: tab_CloseByName(name); break;
      case 8:
        // Closes the table itself, even under layers that use it. One time in four keeps this
        // rare: about 31 of the 1500 steps choose it, fewer if the table is not open.
        if (const TableRef open = tab_FindByName(name); open && random() % 4 == 0) tab_Close(*open);
        break;
      case 9: CVViewEntireMap(map); break;
      default: map.draw();
    }
  }

  while (!map.layers().empty()) CVRemoveLayer(map, map.layers().front(), nullptr, nullptr);
  // With the layers gone nothing should hold a table any more, so a table still open after this
  // would mean a reference left behind.
  for (const char* name : {"t0", "t1", "t2", "t3"}) tab_CloseByName(name);
  EXPECT_TRUE(tab_OpenTables().empty());
}

TEST(MapList, HasTheLatestMapFirst) {
  const TestMap older(1, 1);
  {
    const TestMap newer(1, 1);
    EXPECT_EQ(map_FirstInList(), &newer.instance());
    // Removing a map twice does no harm, and adding it again puts it back at the front.
    MapIDListRemove(newer);
    MapIDListRemove(newer);
    EXPECT_EQ(map_FirstInList(), &older.instance());
    MapIDListAdd(newer);
    EXPECT_EQ(map_FirstInList(), &newer.instance());
  }
  EXPECT_EQ(map_FirstInList(), &older.instance());
}

TEST(MapSettings, KeepNothingOfTheHosts) {
  const TestMap map(1, 1);
  std::string separator = ",";
  const ZephNumberFormat number = {2, 1, 3, separator.c_str(), nullptr, 1};
  CVInitDrawParams(map, 1031, &number, nullptr);
  // Changes the caller's buffer after the call; the map must have kept its own copy of the text.
  separator[0] = '!';
  EXPECT_EQ(map.instance().numberFormats.number.decimalSeparator, ",");
}

TEST(CoordSysTable, KeepsEachSystemOnceAndInPlace) {
  CoordSysTable systems;
  ASSERT_EQ(systems.enter(csys_InitDefaultPlane()), 0);
  const CoordSys* first = systems.find(0);
  for (int i = 1; i < 50; ++i) {
    // Each scale differs, so each system gets the next index, 1 to 49. Entering an equal one again
    // returns its old index, and the pointer taken before the table grew must still hold.
    EXPECT_EQ(systems.enter(csys_InitWithScale(ZEPH_PROJ_LONLAT, {}, {1.0 * i, 1}, {0, 0})), i);
  }
  EXPECT_EQ(systems.enter(csys_InitDefaultPlane()), 0);
  EXPECT_EQ(systems.find(0), first);
  EXPECT_EQ(systems.find(50), nullptr);
  EXPECT_EQ(systems.find(-1), nullptr);
}

}  // namespace
}  // namespace zeph::test
