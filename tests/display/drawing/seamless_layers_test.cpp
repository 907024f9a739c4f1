/*
 * Drives a seamless table, an index whose rows pair a tile outline with the path of a member
 * table, through opening, drawing, labelling, picking and closing. The fixture writes three tiles
 * side by side and an index that names them. A test opens the index, adds it to a map, moves the
 * view and draws, because drawing is what opens the members in view and releases the others. Pixel
 * colours then show which members were painted, and the names of the hidden open tables show which
 * are still held.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "csys/spaces.h"
#include "display/labels/label_manager.h"
#include "display/map/layer_list.h"
#include "display/selection/picking.h"
#include "display/selection/selection.h"
#include "messages/tables.h"
#include "support/coord_systems.h"
#include "support/maps.h"
#include "support/objects.h"
#include "support/rasters.h"
#include "support/tables.h"
#include "tables/lifecycle/open.h"
#include "tables/seamless/seamless.h"

namespace zeph::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

constexpr Rgb kRed = 0xFF0000;
constexpr Rgb kGreen = 0x00FF00;
constexpr Rgb kBlue = 0x0000FF;

// Tile n runs from 10n to 10n + 8 degrees east, and from the equator to 8 degrees north.
RectD tileArea(int tile) { return {10.0 * tile, 0, 10.0 * tile + 8, 8}; }
PointD tileCentre(int tile) { return rect_CenterD(tileArea(tile)); }

// The corners go through the projection of the given system before they become integers, so one
// tile can be stored in different systems and still cover the same ground.
MapObject tileRegion(int tile, const CoordSys& system) {
  Path ring;
  for (const PointD corner : rect_CornersD(tileArea(tile))) {
    ring.push_back(xform_ProjectedToSysInt(xform_LonLatToProjected(corner, system), system));
  }
  return region({ring});
}

// Members opened on behalf of an index carry the hidden flag. The index itself, and a member that
// a test opens by its own path, do not appear here.
std::vector<std::string> hiddenTables() {
  std::vector<std::string> names;
  for (const auto& table : tab_OpenTables()) {
    if (table->hidden) names.push_back(table->name);
  }
  return names;
}

class SeamlessLayers : public testing::Test {
 protected:
  void SetUp() override {
    writeTile("west", 0, kRed, microdegrees());
    // The middle tile is stored in Mercator while its neighbours and the index are in
    // microdegrees, so one drawing has to convert member by member.
    writeTile("middle", 1, kGreen, earthSystem(ZEPH_PROJ_MERCATOR, {0}));
    writeTile("east", 2, kBlue, microdegrees());
  }
  // This runs before the fixture's fields are destroyed, so the tables are closed while their
  // folder and the map still exist.
  void TearDown() override { tab_CloseAll(); }

  void writeTile(const std::string& name, int tile, Rgb colour, const CoordSys& system) {
    MapObject object = tileRegion(tile, system);
    object.brush = {.pattern = 2, .foreColour = colour};
    writeTable(folder / name, {{"name", ValueKind::Text, 10}}, {{{name}, object}}, system);
  }

  // Writes an ordinary table of paths and outlines first, then rewrites its definition with a
  // metadata block at the end. That block alone makes the table seamless.
  std::string writeIndex(const std::string& name, const std::vector<std::pair<std::string, int>>& members) {
    std::vector<Row> rows;
    rows.reserve(members.size());
    for (const auto& [path, tile] : members) rows.push_back({{path}, tileRegion(tile, microdegrees())});
    writeTable(folder / name, {{"path", ValueKind::Text, 100}}, rows);
    return folder.write(name + ".TAB",
                        folder.read(name + ".TAB") + "begin_metadata\n\"\\IsSeamless\" = \"TRUE\"\nend_metadata\n");
  }

  // The three paths are spelt differently on purpose: in lower case with an extension, in capitals
  // without one, and with a leading dot and backslash. Each has to find its tile.
  TableRef openAll() { return tab_OpenTable(writeIndex("all", {{"west.tab", 0}, {"MIDDLE", 1}, {".\\east.TAB", 2}})); }

  // The rectangle stays inside the tiles, so that one tile can fill the window: tile 2 covers 20
  // to 28 degrees east, and the view asks for 21 to 27.
  static void showTiles(const TestMap& map, int first, int last) {
    map.show({10.0 * first + 1, 3, 10.0 * last + 7, 5});
  }

  static Point32 pixelOfTile(const TestMap& map, int tile) {
    const PointD p = map.toWindow(tileCentre(tile));
    return {static_cast<int>(p.x), static_cast<int>(p.y)};
  }

  // Reads the bitmap of the last drawing, so the map must be drawn before this is called.
  static Rgb colourOfTile(const TestMap& map, int tile) {
    const Point32 p = pixelOfTile(map, tile);
    return map.bitmap().pixel(p.x, p.y);
  }

  TempFolder folder;
  TestMap map{300, 90};
};

TEST_F(SeamlessLayers, PanningOpensAndReleasesMembers) {
  const TableRef all = openAll();
  ASSERT_TRUE(all) << err_GetText();
  // Opening the index opens its first usable member at once, before any map shows it.
  EXPECT_THAT(hiddenTables(), ElementsAre("west"));
  const Layer& layer = map.add(*all);
  EXPECT_TRUE(CVIsLayerKind(map, layer.handle, ZEPH_LAYER_SEAMLESS));

  savePicture(map.draw(), "seamless");
  EXPECT_THAT((std::array{colourOfTile(map, 0), colourOfTile(map, 1), colourOfTile(map, 2)}),
              ElementsAre(kRed, kGreen, kBlue));
  // The green tile comes from another projection, so its edges may round differently. The counts
  // may differ by 170 pixels.
  EXPECT_NEAR(countPixels(map.bitmap(), kGreen), countPixels(map.bitmap(), kRed), 170);
  const TableRef middle = tab_FindByName("middle");
  EXPECT_EQ(map_FindLayerOfTable(map.instance(), *middle, LayerFilter::Any), &layer);
  // The layer is found through a member's table unless the search leaves members out.
  EXPECT_EQ(map_FindLayerOfTable(map.instance(), *middle, LayerFilter::NoMembers), nullptr);

  showTiles(map, 2, 2);
  EXPECT_EQ(countPixels(map.draw(), kBlue), 300 * 90);
  // The middle tile was out of view in the last drawing and is released. West is out of view as
  // well, but the index keeps its first member open.
  EXPECT_THAT(hiddenTables(), UnorderedElementsAre("west", "east"));
  showTiles(map, 1, 1);
  EXPECT_EQ(countPixels(map.draw(), kGreen), 300 * 90);
  EXPECT_THAT(hiddenTables(), UnorderedElementsAre("west", "middle"));

  ZephBool hadTheme = 0;
  ZephBool empty = 0;
  CVRemoveLayer(map, layer.handle, &hadTheme, &empty);
  // Without the layer just the index's own hold on west is left.
  EXPECT_THAT(hiddenTables(), ElementsAre("west"));
  tab_CloseByName("all");
  // Closing the index lets go of west too, although the references all and middle are still in
  // scope: a reference does not keep its table open.
  EXPECT_THAT(tab_OpenTables(), IsEmpty());
  EXPECT_EQ(err_GetText(), "");
}

TEST_F(SeamlessLayers, LabelsGoWithTheirMemberUnlessTheyAreCustom) {
  Layer& layer = map.add(*openAll());
  layer.labels->autoLabel = true;
  const auto labels = [&] {
    std::vector<std::string> texts;
    for (const PlacedLabel& label : map.instance().view.labels->current()) {
      texts.push_back(label.object.text().string);
      // The tiles share one latitude range, so the centre of tile 0 gives the expected height for
      // the labels of the other tiles too.
      EXPECT_NEAR(rect_Center32(label.object.mbr).y, pixelOfTile(map, 0).y, 30);
    }
    return texts;
  };
  map.draw();
  EXPECT_THAT(labels(), UnorderedElementsAre("west", "middle", "east"));

  CVSetSelectionLayer(map, layer.handle, 1);
  const Point32 middle = pixelOfTile(map, 1);
  // Placing the middle label by hand makes it custom, which the next drawing has to respect.
  ASSERT_TRUE(CVLabelAtPoint(map, static_cast<std::int16_t>(middle.x), static_cast<std::int16_t>(middle.y), nullptr));
  // This small rectangle lies over the west tile. East is not needed for it and goes with its
  // automatic label, while middle stays open for its custom label.
  const Rect32 corner = {20, 40, 30, 50};
  CVDrawMap(map, map.context(), map.context(), 0, 0, &corner, ZEPH_DRAW_ALL, 1);
  EXPECT_THAT(labels(), UnorderedElementsAre("west", "middle"));
  EXPECT_THAT(hiddenTables(), UnorderedElementsAre("west", "middle"));

  ASSERT_TRUE(CVClearCustomLabels(map, layer.handle));
  // Clearing the custom labels releases middle straight away, with no drawing in between.
  EXPECT_THAT(hiddenTables(), ElementsAre("west"));
}

TEST_F(SeamlessLayers, MemberStaysOpenForWhoeverElseHoldsIt) {
  const TableRef all = openAll();
  // East is opened here by its own path, so it is not hidden, and no map's release may close it.
  const TableRef east = tab_OpenTable(folder / "east");
  const TestMap other(300, 90);
  other.add(*all);
  showTiles(other, 1, 2);
  other.draw();

  map.add(*all);
  map.draw();
  showTiles(map, 0, 0);
  map.draw();
  // This map has moved to west, but the other map last drew tiles 1 and 2 and still needs middle.
  EXPECT_THAT(hiddenTables(), UnorderedElementsAre("west", "middle"));
  showTiles(other, 0, 0);
  other.draw();
  // Once the other map has drawn without middle too, nobody holds it.
  EXPECT_THAT(hiddenTables(), ElementsAre("west"));
  EXPECT_TRUE(east);
}

TEST_F(SeamlessLayers, SkipsMembersThatAreMissingDamagedOrSeamless) {
  folder.write("damaged.TAB", "nonsense");
  // The index named nested refers to all, and all refers to nested, so following seamless members
  // would go round in a circle.
  writeIndex("nested", {{"all", 0}, {"middle", 1}});
  // Five of the seven rows cannot serve: a missing file, an empty path, the index itself, a nested
  // index and a damaged definition. The last two rows name one table in two spellings.
  const TableRef all = tab_OpenTable(writeIndex(
      "all", {{"absent", 0}, {"", 0}, {"all", 0}, {"nested", 1}, {"damaged", 1}, {"east", 2}, {"EAST.tab", 2}}));
  ASSERT_TRUE(all) << err_GetText();
  EXPECT_EQ(all->layerKind, TableKind::Seamless);

  const Layer& layer = map.add(*all);
  map.draw();
  EXPECT_THAT((std::array{colourOfTile(map, 0), colourOfTile(map, 1), colourOfTile(map, 2)}),
              ElementsAre(kRgbWhite, kRgbWhite, kBlue));
  EXPECT_THAT(hiddenTables(), ElementsAre("east"));
  EXPECT_THAT(layer.members->members(), ElementsAre(layer_GetTable(layer)));
  // Two rows lead to east, yet it is listed once and counted once.
  EXPECT_EQ(layer_GetTable(layer)->refCount, 1U);
  EXPECT_EQ(err_GetText(), "");
}

TEST_F(SeamlessLayers, WithoutMembersItIsAnOrdinaryTable) {
  const TableRef lonely = tab_OpenTable(writeIndex("lonely", {{"absent", 0}}));
  ASSERT_TRUE(lonely);
  // With no usable member the table still opens, but as a plain one, and a message says so.
  // Skipping some members, as in the test above, reports nothing.
  EXPECT_EQ(lonely->layerKind, TableKind::Table);
  EXPECT_TRUE(err_Holds(msg::SeamlessWithoutMembers));
}

TEST_F(SeamlessLayers, AnswersForItsIndexUnlessToldOtherwise) {
  const TableRef all = openAll();
  {
    // Inside this scope a question to the index is answered by its first member. The end of the
    // block restores the usual answer.
    const IndexOnlyScope forMember(*all, false);
    EXPECT_EQ(tab_GetObjectDescriptor(*all)->name, "west");
  }
  EXPECT_EQ(tab_GetObjectDescriptor(*all)->name, "all");
  EXPECT_EQ(seam_MemberTable(*all, "east")->name, "east");
}

TEST_F(SeamlessLayers, OutlivesTheClosingOfItsTables) {
  const TableRef all = openAll();
  map.add(*all);
  map.draw();
  tab_Close(*tab_FindByName("west"));
  tab_Close(*tab_FindByName("east"));
  // The members were closed behind the layer's back, and this drawing has to open them again.
  map.draw();
  EXPECT_THAT((std::array{colourOfTile(map, 0), colourOfTile(map, 2)}), ElementsAre(kRed, kBlue));

  // Closing the index takes the reopened members with it, and the layer then paints nothing.
  tab_Close(*all);
  EXPECT_THAT(tab_OpenTables(), IsEmpty());
  EXPECT_EQ(countPixels(map.draw(), kRgbWhite), 300 * 90);
}

TEST_F(SeamlessLayers, RasterMembersFormAMosaic) {
  for (const int tile : {0, 2}) {
    const std::string name = "scan" + std::to_string(tile);
    // Both counts are odd, 3 by 3 and 3 by 7, so the centre falls in an even square: row 1 and
    // column 1, or row 3 and column 1, counted from 0.
    folder.write(name + ".png", checkerboardFile(3, 3 + 2 * tile));
    folder.write(name + ".tab", rasterDefinition(name + ".png", {3, 3 + 2 * tile}, tileArea(tile)));
  }
  map.add(*tab_OpenTable(writeIndex("scans", {{"scan0", 0}, {"scan2", 2}})));
  savePicture(map.draw(), "seamless_rasters");
  EXPECT_THAT((std::array{colourOfTile(map, 0), colourOfTile(map, 1), colourOfTile(map, 2)}),
              ElementsAre(kEvenSquare, kRgbWhite, kEvenSquare));
  for (const int tile : {0, 2}) {
    // A point 0.3 degrees inside the top left corner is in the first square, whose shorter side is
    // 8 / 7 degrees. An image that was shifted or upside down could not hide behind the centre
    // test alone.
    const PointD corner = map.toWindow({tileArea(tile).x1 + 0.3, 7.7});
    EXPECT_EQ(map.bitmap().pixel(static_cast<int>(corner.x), static_cast<int>(corner.y)), kEvenSquare);
  }
  EXPECT_NE(CVQueryRasterLibrary(map), nullptr);
}

TEST_F(SeamlessLayers, MembersArePickedOnRequestAndStayOpenWhileSelected) {
  const Layer& layer = map.add(*openAll());
  EXPECT_FALSE(map_PickAtPoint(map.instance(), pixelOfTile(map, 1)));
  CVSetSelectionLayer(map, layer.handle, 1);
  TableRef picked;
  {
    const auto hit = map_PickAtPoint(map.instance(), pixelOfTile(map, 1));
    ASSERT_TRUE(hit);
    picked = hit->table;
    EXPECT_EQ(picked->name, "middle");
    ASSERT_TRUE(sel_ChangeRows(map.instance(), *picked, {1}, SelectionChange::Add, &layer));
  }
  const int unmarked = countPixels(map.draw(), kRed);
  // The unselected red tile is the measure for an unmarked one. The selection marks must cover
  // more than a tenth of the green.
  EXPECT_LT(countPixels(map.bitmap(), kGreen), unmarked * 9 / 10);

  showTiles(map, 0, 0);
  map.draw();
  // Drawing tile 0 alone would release middle, as panning does, but a selected row holds it until
  // the selection is cleared. The reference then turns false by itself.
  EXPECT_TRUE(picked);
  sel_Clear(map.instance());
  EXPECT_FALSE(picked);
}

}  // namespace
}  // namespace zeph::test
