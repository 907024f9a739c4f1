/*
 * Draws small maps through a shared fixture and checks which automatic labels get placed, in what
 * order, where, and for how long they are kept. Most tests add layers, set label fields straight
 * on a layer, draw, and compare the label texts in placement order. That order matters because a
 * label placed earlier keeps its room: layers are labelled from the bottom of the list up, and a
 * later addLayer goes below the earlier ones. The window is 400 by 200 pixels, ten to the degree,
 * with the origin at pixel (200, 100).
 */
#include <algorithm>
#include <random>

#include "display/labels/label_fixture.h"
#include "display/selection/picking.h"
#include "geometry/relations/relations.h"

namespace zeph::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using LabelPlacement = LabelFixture;

TEST_F(LabelPlacement, EqualsComparingEachLabelWithAllBeforeIt) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> unit(-1, 1);
  std::vector<Row> rows;
  for (int i = 0; i < 600; ++i) {
    const Point32 from = degrees(19 * unit(random), 9 * unit(random));
    const Point32 step = degrees(unit(random), unit(random));
    rows.push_back({{std::string(1 + random() % 4, static_cast<char>('a' + random() % 26))},
                    i % 40 == 7 ? obj_NewPoint(from) : obj_NewLine(from, {from.x + step.x, from.y + step.y})});
  }
  LabelSettings& settings = *addLayer(rows).labels;

  // With both rules off every row gets its label, which yields the candidates in placement order.
  // The loops below then work out by brute force what each rule should leave of them.
  settings.noOverlap = settings.noDuplicates = false;
  map.draw();
  const std::vector<PlacedLabel> all(manager().current().begin(), manager().current().end());
  ASSERT_EQ(all.size(), rows.size());
  // Rows count from 1, so the points made at i % 40 == 7 are the rows with row % 40 == 8. The key
  // is false for them and sorts first; within each group the row number decides.
  EXPECT_TRUE(std::is_sorted(all.begin(), all.end(), [](const PlacedLabel& a, const PlacedLabel& b) {
    return std::pair(a.row() % 40 != 8, a.row()) < std::pair(b.row() % 40 != 8, b.row());  // points first
  }));

  for (const auto& [noOverlap, noDuplicates] : {std::pair(true, false), {false, true}, {true, true}}) {
    std::vector<RowId> expected;
    std::vector<TextShape> taken;
    for (const PlacedLabel& label : all) {
      const TextShape& text = label.object.text();
      bool free = true;
      // Only accepted labels are in the list, so a rejected one blocks nothing: if B overlaps A,
      // and C overlaps B alone, the result is A and C.
      for (const TextShape& other : taken) {
        free &= !(noDuplicates && text.string == other.string) &&
                !(noOverlap && spat_QuadsIntersect(text.corners, other.corners, /*boundsOnly=*/false));
      }
      if (!free) continue;
      taken.push_back(text);
      expected.push_back(label.row());
    }
    // Guards against a comparison that passes because hardly any label was left.
    EXPECT_GT(expected.size(), 40U);

    settings.noOverlap = noOverlap;
    settings.noDuplicates = noDuplicates;
    // The first pair starts with the labels of the unrestricted draw still held, so they have to
    // be thinned out or built anew. Discarding after each pass makes the following ones start from
    // nothing, and the result must be the same.
    for (const char* how : {"reused or built", "built"}) {
      savePicture(map.draw(), "labels-random");
      std::vector<RowId> actual;
      for (const PlacedLabel& label : manager().current()) actual.push_back(label.row());
      EXPECT_EQ(actual, expected) << how;
      manager().discardAutomaticLabels();
    }
  }
}

TEST_F(LabelPlacement, AHugeLabelKeepsOthersAwayAndIsKeptAway) {
  addLayer({{{"small"}, pointAt(5, 0)}}, "upper");
  Layer& huge = addLayer({{{"HUGE"}, pointAt(-15, 0)}}, "lower");
  huge.labels->font->size = 600;
  // The lower layer is labelled first, so the huge text takes the room. A null second handle then
  // moves that layer to the top, which reverses the order and leaves the huge label without room.
  EXPECT_THAT(drawn(), ElementsAre("HUGE"));
  ASSERT_TRUE(CVMoveLayer(map, huge.handle, nullptr));
  EXPECT_THAT(drawn(), ElementsAre("small"));
}

TEST_F(LabelPlacement, DefaultsSuitTheKindOfFeature) {
  const Layer& points = addLayer({{{"Ayr"}, pointAt(-15, 5)}, {{""}, pointAt(-15, -5)}}, "points");
  const Layer& lines = addLayer({{{"Rising"}, polyline({{degrees(4, 4), degrees(-4, -4)}})},
                                 {{"Upright"}, obj_NewLine(degrees(-8, -9), degrees(-8, -1))}},
                                "lines");
  const Layer& regions = addLayer({{{"Two\rlines"}, region({degreeBox(8, -6, 18, 6)})}}, "regions");
  // The point with an empty text gets no label, and the carriage return in the region's text comes
  // back as a line feed.
  EXPECT_THAT(drawn(), ElementsAre("Two\nlines", "Rising", "Upright", "Ayr"));
  savePicture(map.bitmap(), "labels-defaults");

  const Rect32 beside = labelOf(points, 1).object.mbr;
  // The point at -15, 5 degrees is at pixel (50, 50). Its label begins about three pixels to the
  // right and is centred on it vertically.
  EXPECT_NEAR(beside.x1, 53, 1);
  EXPECT_NEAR(rect_Center32(beside).y, 50, 1);
  // Angles are in tenths of a degree. The rising line runs from upper right to lower left, yet its
  // text reads upwards at 45 degrees, not upside down at 225.
  EXPECT_NEAR(labelOf(lines, 1).object.text().angle, 450, 3);
  EXPECT_EQ(labelOf(lines, 2).object.text().angle, 2700);
  EXPECT_NEAR(rect_Center32(labelOf(regions, 1).object.mbr).x, 330, 1);
}

TEST_F(LabelPlacement, ATableWithNothingToLabelWithLeavesNoError) {
  Layer& layer = map.add(*tables.emplace_back(folder / "flags", std::vector<ColumnDef>{{"on", ValueKind::Logical}},
                                              std::vector<Row>{{{}, pointAt(0, 0)}}));
  layer.labels->autoLabel = true;
  // A lone logical column offers no label text, and that counts as success without labels, not as
  // an error.
  EXPECT_TRUE(CVSetLabelFieldDefault(map, layer.handle));
  EXPECT_THAT(drawn(), IsEmpty());
  EXPECT_FALSE(CVHasErrors(map));
  char name[ZEPH_OBJECT_NAME_SIZE];
  EXPECT_FALSE(CVGetObjName(layer.handle, 1, name));
}

TEST_F(LabelPlacement, MaximumAndZoomRangeLimitTheLabels) {
  Layer& layer = addLayer({{{"a"}, pointAt(-10, 0)}, {{"b"}, pointAt(0, 0)}, {{"c"}, pointAt(10, 0)}});
  layer.labels->maximum = 2;
  EXPECT_THAT(drawn(), ElementsAre("a", "b"));
  // Labels kept from the first draw count towards the maximum, so a second draw adds none. Neither
  // does drawing the right part alone, although "c" at pixel 300 lies in it.
  EXPECT_THAT(drawn(), ElementsAre("a", "b"));
  drawPart({250, 0, 400, 200});
  EXPECT_THAT(placed(), ElementsAre("a", "b"));

  // The view is about 2760 miles wide.
  layer.labels->visibility = LabelVisibility::InZoomRange;
  layer.labels->zoomUnit = DistanceUnit::Kilometre;
  layer.labels->zoomRange = {4000, 5000};
  EXPECT_THAT(drawn(), ElementsAre("a", "b"));
  // Drawing has converted the range to miles: 4000 km are 2485.5 miles. The 30 degrees shown next
  // are about 2070 miles wide, which is below that.
  EXPECT_NEAR(layer.labels->zoomRange.minimum, 2485.5, 0.1);
  map.show({-15, -5, 15, 5});
  EXPECT_THAT(drawn(), IsEmpty());
}

TEST_F(LabelPlacement, APartIsRedrawnWithTheLabelsWhereTheViewHasTakenThem) {
  addLayer({{{"A rather long label"}, pointAt(-10, 0)}, {{"Other"}, pointAt(5, 5)}});
  drawPart({0, 0, 400, 200});
  CVPanMap(map, 40, 0);

  // The second part has the end of the long label, but not its feature.
  map.bitmap().fill(kRgbWhite);
  drawPart({0, 0, 200, 200});
  drawPart({200, 0, 400, 200});
  // The copy is needed because the full draw below paints into the same bitmap.
  const Bitmap inParts = map.bitmap().clone();
  EXPECT_EQ(countDifferences(inParts, map.draw()), 0);
}

TEST_F(LabelPlacement, LabelsAreReusedUnlessTheyAreToBeReplaced) {
  const Layer& layer = addLayer({{{"Road"}, obj_NewLine(degrees(-4, 0), degrees(4, 0))}});
  map.draw();
  ASSERT_TRUE(map.rotate(30));
  map.draw();
  // A label that is reused keeps its angle even though the line under it has turned.
  EXPECT_EQ(labelOf(layer, 1).object.text().angle, 0);
  layer.labels->replaceOnViewChange = true;
  map.draw();
  EXPECT_NEAR(labelOf(layer, 1).object.text().angle, 3300, 5);
}

TEST_F(LabelPlacement, LabelsKeepTheirFontAndLieAboveAllLayersUnlessAskedForAtOnce) {
  map.add(table("cover", {filled({degreeBox(-30, -20, 30, 20)}, kBlue)}));
  Layer& layer = addLayer({{{"Ayr"}, pointAt(0, 0)}});
  const Bitmap plain = map.draw().clone();
  // The blue cover is the upper layer and fills the window, so any pixel that is not blue belongs
  // to the label above it.
  EXPECT_LT(countPixels(plain, kBlue), 400 * 200);

  layer.displayMode = DisplayMode::LayerStyles;
  layer.styles.font.size = 40;
  EXPECT_EQ(countDifferences(plain, map.draw()), 0);

  // Now the label is drawn straight after its own layer, and the cover, drawn later, paints over
  // it.
  layer.setFlags(LayerFlags::LabelsAfterLayer, true);
  EXPECT_EQ(countPixels(map.draw(), kBlue), 400 * 200);
}

TEST_F(LabelPlacement, ALayerThatTheHostDrawsJoinsTheOpenPass) {
  Layer& own = addLayer({{{"hidden by Ayr"}, pointAt(0, 0)}, {{"Wick"}, pointAt(0, 5)}}, "own");
  addLayer({{{"Ayr"}, pointAt(0, 0)}});
  own.setFlags(LayerFlags::NotDrawn, true);
  // The pass stays open, so the layer drawn by hand next competes with the labels already placed:
  // its text at the origin loses to "Ayr", and "Wick" finds room. Removing the layer takes its
  // label away too.
  drawPart({0, 0, 400, 200}, /*last=*/false);
  EXPECT_THAT(placed(), ElementsAre("Ayr"));
  CVDrawLayer(map, own.handle, map.context(), map.context(), 0, 0, nullptr, 0);
  EXPECT_THAT(placed(), ElementsAre("Ayr", "Wick"));

  CVRemoveLayer(map, own.handle, nullptr, nullptr);
  EXPECT_THAT(placed(), ElementsAre("Ayr"));
}

// The cancel callback captures nothing, so it reaches the label manager through this pointer,
// which must be set before a draw can call it.
const LabelManager* watched = nullptr;

TEST_F(LabelPlacement, CancellingLeavesTheLabelsPlacedSoFar) {
  addLayer({{{"a"}, pointAt(-10, 0)}, {{"b"}, pointAt(0, 0)}, {{"c"}, pointAt(10, 0)}});
  watched = &manager();
  CVSetCancelCallback(map, [](int16_t) -> ZephBool { return watched->current().size() == 2; });
  EXPECT_THAT(drawn(), ElementsAre("a", "b"));
  CVSetCancelCallback(map, nullptr);
  EXPECT_THAT(drawn(), ElementsAre("a", "b", "c"));
}

TEST_F(LabelPlacement, ALabelIsPickedBeforeWhatItLiesOnUnlessItIsHidden) {
  Layer& layer = addLayer({{{"Fife"}, region({degreeBox(-5, -5, 5, 5)})}});
  map.draw();
  const auto picksLabel = [&](PickScope scope) { return map_PickAtPoint(map.instance(), {200, 100}, scope)->isLabel; };
  EXPECT_TRUE(picksLabel(PickScope::Everything));
  EXPECT_FALSE(picksLabel(PickScope::Layers));

  LabelInfo hide;
  hide.visible = false;
  ASSERT_TRUE(lbl_EditLabel(layer, *layer.table, 1, hide));
  EXPECT_FALSE(picksLabel(PickScope::Everything));
}

}  // namespace
}  // namespace zeph::test
