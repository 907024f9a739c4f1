/*
 * Covers how rows become selected and how the selection is shown: by click, rectangle, radius,
 * distance and region, by row or list, and through geotables, with searches that return rows
 * without selecting them. The Selection fixture holds two layers on one map, and its click and
 * drag helpers turn map positions into window pixels as a host's mouse handling would. Most tests
 * act and then compare selected(), which merges both layers into one list. Steps within a test
 * build on the selection that the steps before it left.
 */
#include <gmock/gmock.h>

#include "support/host_map.h"

namespace zeph::test {
namespace {

// Ten pixels to a degree. Two areas below, and a point, a line and a turned text above.
class Selection : public testing::Test {
 protected:
  Selection() {
    map.add(areas, map.box({-18, -10, 0, 10}, 0xC0E0C0));
    map.add(areas, map.box({5, -10, 15, 10}, 0xC0C0E0));
    map.show({-20, -15, 20, 15});
    map.add(marks, map.point({-5, 5}));
    map.add(marks, map.polyline({{{-15, -5}, {-5, -5}}}));
    Feature text = map.text({8, -5}, "Upwards");
    text.shape.text.angle = 90;
    map.add(marks, std::move(text));
  }

  // The selected rows of the areas, and those of the marks plus ten.
  RowIds selected() const {
    RowIds rows = idsOf(CVGetLayerSelectionList(map, areas));
    // Adding ten keeps the two layers apart in one list: row 3 of the marks appears as 13, row 2
    // of the areas as 2.
    for (const std::int32_t row : idsOf(CVGetLayerSelectionList(map, marks))) rows.push_back(row + 10);
    return rows;
  }

  bool click(ZephPointD at, bool add = false, std::int16_t mode = ZEPH_SELECT_NEW) const {
    const auto [x, y] = map.toWindow(at);
    return CVSelectAtPoint(map, x, y, add, mode);
  }

  bool drag(ZephPointD from, ZephPointD to, std::int16_t mode = ZEPH_SELECT_NEW) const {
    const ZephPoint16 a = map.toWindow(from);
    const ZephPoint16 b = map.toWindow(to);
    return CVSelectWithinRect(map, a.x, a.y, b.x, b.y, 0, mode);
  }

  // Drags from the lower right to the upper left, so the corners are accepted in this order too.
  void selectEverything() const { ASSERT_TRUE(drag({20, -15}, {-20, 15})); }

  HostMap map;
  ZephLayer areas = map.newLayer("areas");
  ZephLayer marks = map.newLayer("marks");
};

TEST_F(Selection, AClickPicksTheTopmostFeature) {
  // At ten pixels to a degree, 0.3 degrees off the point still hits its symbol, and 1.2 do not.
  // For the line at -5, a click 2 pixels away hits and one 5 pixels away falls through to the area
  // below. The last position lies in the gap between the areas.
  const std::pair<ZephPointD, RowIds> cases[] = {
      {{-10, 0}, {1}},    {{-5.3, 5.3}, {11}}, {{-5, 6.2}, {1}}, {{-10, -4.8}, {12}},
      {{-10, -4.5}, {1}}, {{9, -1}, {13}},     {{11, -6}, {2}},  {{2, 0}, {}},
  };
  for (const auto& [at, rows] : cases) {
    EXPECT_EQ(click(at), !rows.empty());
    EXPECT_EQ(selected(), rows) << at.x << ' ' << at.y;
  }

  // With the areas moved to the top, the same click no longer reaches the point beneath them.
  CVMoveLayer(map, areas, nullptr);
  click({-5, 5});
  EXPECT_EQ(selected(), RowIds{1});

  // A selection layer narrows both the picking and the clearing.
  CVSetSelectionLayer(map, marks, 0);
  click({-5, 5});
  // Row 1 stays although the click starts a new selection, because just the marks are cleared now.
  EXPECT_EQ(selected(), (RowIds{1, 11}));
  CVClearSelection(map);
  EXPECT_EQ(selected(), RowIds{1});
}

TEST_F(Selection, ModesAddRemoveAndToggle) {
  click({-10, 0});
  click({-10, 0}, false, ZEPH_SELECT_ADD);
  click({14, 9}, false, ZEPH_SELECT_ADD);
  // An unknown mode changes nothing.
  click({-5, 5}, false, 7);
  EXPECT_EQ(selected(), (RowIds{1, 2}));
  // With add set, a click toggles and the mode is ignored: the selected area 1 is dropped here,
  // and the next click selects the point although it asks for removal.
  click({-10, 0}, true);
  click({-5, 5}, true, ZEPH_SELECT_REMOVE);
  EXPECT_EQ(selected(), (RowIds{2, 11}));
  EXPECT_TRUE(drag({1, -12}, {19, 12}, ZEPH_SELECT_REMOVE));
  // A layer without selected rows has no list at all, rather than an empty one.
  EXPECT_EQ(CVGetLayerSelectionList(map, areas), nullptr);

  EXPECT_TRUE(CVAddToSelection(map, marks, 3));
  // The list passed in is the selection's own, which a new selection replaces; its rows must
  // survive that.
  EXPECT_TRUE(CVAddListToSelection(map, marks, CVGetLayerSelectionList(map, marks), ZEPH_SELECT_NEW));
  EXPECT_FALSE(CVRemoveFromSelection(map, marks, 2));
  EXPECT_TRUE(CVRemoveFromSelection(map, marks, 1));
  EXPECT_EQ(selected(), RowIds{13});
  const auto [x, y] = map.toWindow({9, -1});
  // A circle without a radius is refused and leaves the selection alone, whereas the empty
  // rectangle below clears it.
  EXPECT_FALSE(CVSelectWithinRadius(map, x, y, x, y, 0, ZEPH_SELECT_NEW));
  EXPECT_EQ(selected(), RowIds{13});
  EXPECT_FALSE(drag({3, 3}, {3, 3}));
  EXPECT_EQ(selected(), RowIds{});

  CVAddToSelection(map, marks, 1);
  CVRemoveLayer(map, marks, nullptr, nullptr);
  ASSERT_TRUE(CVAddLayer(map, "marks", &marks, 0));
  // The selection goes with the layer and does not return when the same table is added again.
  EXPECT_EQ(selected(), RowIds{});
}

// A row that is no row, such as the answer to a key that no feature has, and a layer that has no rows, are refused.
TEST_F(Selection, AddingWhatIsNoRowFailsWithAMessage) {
  std::int32_t missing = 0;
  // The search succeeds even when no feature has the key, and reports -1 as the row.
  ASSERT_TRUE(CVGetFeatureIDFromKeyValue(marks, "Nowhere", &missing));
  ZephLayer drawnByHost = nullptr;
  ASSERT_TRUE(CVAddUserDrawLayer(map, nullptr, &drawnByHost));
  const std::tuple<ZephLayer, std::int32_t, std::string> cases[] = {
      {marks, missing, "The table marks has no row -1. "},
      {marks, 0, "The table marks has no row 0. "},
      {areas, INT32_MIN, "The table areas has no row -2147483648. "},
      {drawnByHost, 1, "The layer given is missing or not valid. "}};
  for (const auto& [layer, row, told] : cases) {
    EXPECT_FALSE(CVAddToSelection(map, layer, row)) << row;
    EXPECT_EQ(map.takeErrors(), told);
  }
  EXPECT_EQ(selected(), RowIds{});
  EXPECT_TRUE(CVAddToSelection(map, marks, 2));
  // Adding a row that is already selected succeeds and does not list it twice.
  EXPECT_TRUE(CVAddToSelection(map, marks, 2));
  EXPECT_EQ(map.takeErrors(), "");
  EXPECT_EQ(selected(), RowIds{12});
}

TEST_F(Selection, ShapesTakeTheCentroidsWithinThem) {
  const auto [x, y] = map.toWindow({-9, 0});
  // The offsets of 36 and 48 pixels make a radius of 60, or 6 degrees. The line's middle is 5.1
  // degrees away and inside, the point 6.4 and outside. The 750 km below are about 6.7 degrees,
  // which takes in the point as well.
  EXPECT_TRUE(CVSelectWithinRadius(map, x, y, x + 36, y + 48, 0, ZEPH_SELECT_NEW));
  EXPECT_EQ(selected(), (RowIds{1, 12}));
  EXPECT_TRUE(CVSelectWithinDistance(map, x, y, 750, ZEPH_UNIT_KILOMETRE, ZEPH_SELECT_NEW));
  EXPECT_EQ(selected(), (RowIds{1, 11, 12}));
  EXPECT_FALSE(CVSelectWithinDistance(map, x, y, 1, ZEPH_UNIT_METRE, ZEPH_SELECT_ADD));
  EXPECT_TRUE(CVSelectWithinRegion(map, x, y, 0, ZEPH_SELECT_NEW));
  // The area that does the selecting is left out, though its own centroid lies within it.
  EXPECT_EQ(selected(), (RowIds{11, 12}));

  Feature triangle = map.region({{{-12, 8}, {19, 8}, {12, -9}}});
  EXPECT_TRUE(CVSelectWithinFeature(map, &triangle, 0, ZEPH_SELECT_NEW));
  EXPECT_EQ(selected(), (RowIds{2, 11, 13}));
  const ZephPoint16 onText = map.toWindow({9, -1});
  EXPECT_FALSE(CVSelectWithinRegion(map, onText.x, onText.y, 1, ZEPH_SELECT_NEW));

  CVSetCancelCallback(map, [](std::int16_t) -> ZephBool { return 1; });
  selectEverything();
  // The callback asks to stop, and the one row selected up to then is kept.
  EXPECT_EQ(selected().size(), 1);
}

TEST_F(Selection, MarksComeAndGoWithoutRedrawingTheMap) {
  const Pixels plain = map.draw();
  for (const ZephPointD at : {ZephPointD{-10, 0}, {-5, 5}, {-10, -5}, {9, -1}}) {
    const Pixels before = map.pixels();
    // No drawing follows the click, so the marks must reach the picture by themselves.
    click(at, true);
    EXPECT_TRUE(map.pixels() != before) << at.x << ' ' << at.y;
  }
  const Pixels marked = map.pixels();
  map.savePicture("selection");
  EXPECT_TRUE(map.draw() == marked);

  CVEnableSelectionHighlighting(map, 0);
  EXPECT_TRUE(map.pixels() == plain);
  EXPECT_TRUE(map.draw() == plain);
  CVEnableSelectionHighlighting(map, 1);
  // Switching on twice must not paint the marks a second time.
  CVEnableSelectionHighlighting(map, 1);
  EXPECT_TRUE(map.pixels() == marked);

  const ZephRect32 part{50, 60, 210, 220};
  // The host may change the context between drawings, and the marks must not depend on the pen it
  // leaves.
  zeph_context_set_pen(map.context(), ZEPH_DEVICE_PEN_NONE, 0, 0);
  CVDrawMap(map, map.context(), map.context(), 0, 0, &part, ZEPH_DRAW_ALL, 1);
  EXPECT_TRUE(map.pixels() == marked) << "the marks outside a part that is drawn again must stay";

  CVClearSelection(map);
  EXPECT_TRUE(map.pixels() == plain);
  CVEnableSelectionRendering(map, 0);
  selectEverything();
  EXPECT_TRUE(map.pixels() == plain);
}

TEST_F(Selection, MarksUseTheHostsTools) {
  ZephSelectionTools tools;
  CVGetSelectionDrawTools(map, &tools);
  EXPECT_EQ(std::tuple(tools.linePen.width, tools.borderPen.style, tools.brush.pattern),
            std::tuple(4, ZEPH_PEN_NONE, ZEPH_BRUSH_DIAGONAL_CROSS));
  tools.brush = {.pattern = ZEPH_BRUSH_SOLID, .foreColour = 0xFF00FF};
  CVSetSelectionDrawTools(map, &tools);

  CVSetDrawingContexts(map, map.context(), map.context());
  click({-10, 0});
  EXPECT_EQ(map.pixelAt({-10, 0}), 0xFF00FF);
  map.draw();
  // The mark is the complement of ground XOR brush: C0E0C0 XOR FF00FF is 3FE03F, and its
  // complement C01FC0. White ground gives the plain brush colour, as above. Applied twice, the
  // rule restores the ground, so marks can go without a redraw.
  EXPECT_EQ(map.pixelAt({-10, 0}), 0xC01FC0);

  CVSetSelectionLayer(map, areas, 0);
  CVSetSelectionDisplay(map, 0);
  map.draw();
  EXPECT_EQ(map.pixelAt({-10, 0}), 0xC0E0C0);
}

TEST_F(Selection, GeotablesNameTheTable) {
  const ZephGeoTable geotable = CVgeotable_New();
  CVgeotable_SetTableName(geotable, "marks");
  const ZephSelectionTarget target{geotable, 0};
  // Selects all three marks and still returns 0, so the count below has to show that it worked.
  EXPECT_FALSE(CVSelectAll(map, geotable, ZEPH_SELECT_NEW));
  EXPECT_EQ(CVGetSelectionCount(map, &target), 3);

  // The selection may change, and even go, during an enumeration.
  ZephFeatureRef feature{.sourceRow = 5};
  ASSERT_TRUE(CVFetchSelection(map, &geotable, 1, &feature));
  EXPECT_EQ(std::pair(feature.sourceRow, feature.row), std::pair(0, 1));
  // Row 2 would have come next; the enumeration goes on with row 3.
  CVRemoveFromSelection(map, marks, 2);
  ASSERT_TRUE(CVFetchSelection(map, &geotable, 0, &feature));
  feature.sourceRow = ZEPH_NO_SOURCE_ROW;
  EXPECT_TRUE(CVRecordIsSelected(map, &target, &feature));
  EXPECT_FALSE(CVFetchSelection(map, &geotable, 0, &feature));
  // The end of the enumeration leaves the feature at the last row it gave.
  EXPECT_EQ(feature.row, 3);
  ASSERT_TRUE(CVFetchSelection(map, &geotable, 1, &feature));
  CVClearSelection(map);
  EXPECT_FALSE(CVFetchSelection(map, &geotable, 0, &feature));

  // Row 2 of the marks is a line, which encloses nothing; row 2 of the areas does.
  EXPECT_FALSE(CVSelectWithinRegionID(map, &geotable, 2, marks, 0, ZEPH_SELECT_NEW));
  CVgeotable_SetTableName(geotable, "areas");
  EXPECT_TRUE(CVSelectWithinRegionID(map, &geotable, 2, areas, 0, ZEPH_SELECT_NEW));
  EXPECT_EQ(selected(), RowIds{13});
  CVgeotable_Free(geotable);
}

TEST_F(Selection, SearchesAtAPointAndWithinADistance) {
  map.add(marks, map.polyline({{{-15, -4}, {-5, -4}}}));
  const auto at = [&](ZephLayer layer, ZephPointD position, double reach, bool nearest) {
    CVNumericToSys(map, &position);
    const auto [x, y] = position;
    return takeIds(CVLayerSearchAtPoint(map, layer, x, y, x - reach, y - reach, x + reach, y + reach, nearest));
  };
  EXPECT_EQ(at(areas, {-10, 0}, 0, false), RowIds{1});
  EXPECT_EQ(at(areas, {0.2, 0}, 9, false), RowIds{});
  EXPECT_EQ(at(marks, {-10, -4.7}, 0, false), RowIds{});
  // The lines lie 3 and 7 pixels away, so a reach of 5 finds one and a reach of 9 both. At -4.5
  // they are equally far, and a search for the nearest gives both.
  EXPECT_EQ(at(marks, {-10, -4.7}, 5, false), RowIds{2});
  EXPECT_EQ(at(marks, {-10, -4.7}, 9, false), (RowIds{2, 4}));
  EXPECT_EQ(at(marks, {-10, -4.3}, 9, true), RowIds{4});
  EXPECT_EQ(at(marks, {-10, -4.5}, 9, true), (RowIds{2, 4}));
  EXPECT_EQ(at(marks, {-5.5, 5}, 4, true), RowIds{1});

  const auto around = [&](double kilometres, std::int16_t type) {
    return takeIds(CVLayerSearchWithinDistance(map, marks, -6, -5.5, kilometres, ZEPH_UNIT_KILOMETRE, type));
  };
  EXPECT_EQ(around(100, ZEPH_SEARCH_CENTRE_WITHIN), RowIds{});
  EXPECT_EQ(around(100, ZEPH_SEARCH_INTERSECTS), RowIds{2});
  // An unknown type works like the test of centres: the middles lie about 447 and 474 km away, so
  // 460 takes the first line alone. For the test below, 1008 lies between the distances to the far
  // ends, about 999 and 1011 km.
  EXPECT_EQ(around(460, 9), RowIds{2});
  EXPECT_EQ(around(1008, ZEPH_SEARCH_WITHIN), RowIds{2});
  EXPECT_EQ(CVLayerSearchAll(map, nullptr), nullptr);
}

}  // namespace
}  // namespace zeph::test
