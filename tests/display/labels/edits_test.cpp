/*
 * Follows placed labels through edits of single labels, edits of features and changes to the
 * layer's label settings. A drawing places the labels first, and the edits then go through
 * lbl_EditLabel or the exported calls. Afterwards a test reads the label manager as it stands, to
 * see what the edit did by itself, or draws again to see what lasts.
 */
#include "display/labels/label_fixture.h"
#include "language/expressions/compiler.h"
#include "tables/edits/row_edits.h"

namespace zeph::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class LabelEditing : public LabelFixture {
 protected:
  void SetUp() override {
    layer = &addLayer({{{"Ayr", 1}, pointAt(-15, 5)},
                       {{"Wick", 2}, pointAt(0, 5)},
                       {{"Oban", 3}, pointAt(-15, -5)},
                       {{"Troon", 4}, pointAt(0, -5)}});
    map.draw();
  }

  // Sets one field and leaves the others empty, so the label goes on following the layer in
  // everything else.
  template <class T>
  void edit(RowId row, std::optional<T> LabelInfo::*field, T value) {
    LabelInfo info;
    info.*field = value;
    ASSERT_TRUE(lbl_EditLabel(*layer, *layer->table, row, info));
  }

  // Through the exports: moves a point, or adds one for row 0. Gives what has to be drawn again.
  Rect32 storePoint(RowId row, double x, double y, std::string_view name) {
    ZephFeature feature{};
    feature.type = ZEPH_FEATURE_POINT;
    feature.row = row;
    feature.position = degrees(x, y);
    feature.system = *map.instance().coordSystems.enter(microdegrees());
    feature.shape.symbol.size = 1;
    EXPECT_TRUE(CVMemAlloc(32, &feature.keyValue, nullptr));
    // Adding 32 zero bytes to the name before copying 32 fills the whole key buffer, whatever the
    // length: New gives three letters and 29 zeros.
    const std::string padded = std::string(name).append(32, '\0');
    padded.copy(static_cast<char*>(feature.keyValue), 32);
    EXPECT_TRUE(row == 0 ? CVLayerAddObject(map, layer->handle, &feature)
                         : CVLayerModifyObject(map, layer->handle, &feature));
    // The key was allocated here and is released here, after the call has used it. The rectangle
    // has been filled in by then.
    CVMemFree(&feature.keyValue);
    return feature.windowRect;
  }

  Layer* layer = nullptr;
};

TEST_F(LabelEditing, EditsSurviveRedrawsAndFeatureEdits) {
  edit(2, &LabelInfo::anchor, degrees(10, 0));
  edit(3, &LabelInfo::visible, false);
  edit(4, &LabelInfo::text, std::string("Links"));
  const auto check = [&](const Texts& expected) {
    EXPECT_THAT(drawn(), testing::UnorderedElementsAreArray(expected));
    // The edited label starts 3 pixels to the right of its new anchor, with an arrow back to its
    // point.
    EXPECT_NEAR(labelOf(*layer, 2).object.mbr.x1, map.toWindow({10, 0}).x + 3, 1);
    EXPECT_EQ(labelOf(*layer, 2).object.text().labelLine, LabelLineKind::Arrow);
  };
  check({"Wick", "Links", "Ayr"});
  savePicture(map.bitmap(), "labels-edited");

  map.show({100, 40, 140, 60});
  EXPECT_THAT(drawn(), IsEmpty());
  // Drawn twice out of view, so the edits must outlast more than one drawing that places no label.
  EXPECT_THAT(drawn(), IsEmpty());
  map.show({-18, -9, 18, 9});
  check({"Wick", "Links", "Ayr"});

  // Moves the three edited points to -5, -10 and -15 degrees. Row 2 takes the new name because its
  // text was not edited, row 4 keeps Links, and row 3 stays hidden.
  for (const RowId row : {2, 3, 4}) storePoint(row, -5.0 * row + 5, -8, "New");
  check({"New", "Links", "Ayr"});
  // The anchor stays where it was put, while the other end of the arrow follows the point.
  EXPECT_EQ(labelOf(*layer, 2).lineEnd, degrees(-5, -8));

  edit(3, &LabelInfo::visible, true);
  // Being hidden was the only edit of row 3, so showing it again leaves an ordinary automatic
  // label.
  EXPECT_FALSE(labelOf(*layer, 3).isCustom());
}

TEST_F(LabelEditing, FeatureEditsMoveAddAndRemoveAutomaticLabels) {
  const Rect32 before = labelOf(*layer, 1).object.mbr;
  const Rect32 redraw = storePoint(1, 10, 0, "Alloway");
  // The rectangle to redraw has to cover the old label, so that it is wiped, as well as the new
  // one.
  EXPECT_TRUE(rect_Inside32(before, redraw));
  EXPECT_TRUE(rect_Inside32(labelOf(*layer, 1).object.mbr, redraw));

  // This point is 0.2 degrees from Alloway, 2 pixels, so its label finds no room. The point itself
  // is stored as row 5, which the name lookup below shows.
  storePoint(0, 10, 0.2, "Crowded");
  storePoint(0, 10, 8, "Free");
  ZephFeature doomed{};
  doomed.row = 2;
  ASSERT_TRUE(CVLayerDeleteObject(map, layer->handle, &doomed));
  EXPECT_THAT(placed(), ElementsAre("Oban", "Troon", "Alloway", "Free"));

  char name[ZEPH_OBJECT_NAME_SIZE];
  ASSERT_TRUE(CVGetObjName(layer->handle, 5, name));
  EXPECT_STREQ(name, "Crowded");
  EXPECT_FALSE(CVGetObjName(layer->handle, 2, name));
}

TEST_F(LabelEditing, CustomLabelsComeFirstAndNeedNoAutomaticLabelling) {
  // The label of row 4 is put on the point of row 1. Custom labels are placed first, so Ayr's
  // automatic label gives way.
  edit(4, &LabelInfo::anchor, degrees(-15, 5));
  EXPECT_THAT(drawn(), ElementsAre("Troon", "Wick", "Oban"));

  layer->labels->autoLabel = false;
  EXPECT_THAT(drawn(), ElementsAre("Troon"));

  // A new label is of its own row, whichever was read last, and is placed wherever it falls.
  drawn();
  edit(1, &LabelInfo::angle, std::int16_t{100});
  EXPECT_THAT(placed(), ElementsAre("Troon", "Ayr"));

  layer->labels->autoLabel = true;
  ASSERT_TRUE(CVClearCustomLabels(map, layer->handle));
  EXPECT_THAT(drawn(), ElementsAre("Ayr", "Wick", "Oban", "Troon"));
}

TEST_F(LabelEditing, CustomLabelsFollowTheLayerInWhatTheyWereNotGiven) {
  LabelInfo own;
  own.font = FontStyle{.face = StyleName("Arial"), .size = 20};
  own.text = "Mine";
  ASSERT_TRUE(lbl_EditLabel(*layer, *layer->table, 1, own));
  edit(2, &LabelInfo::anchor, degrees(10, 0));

  LayerLabelInfo change;
  change.font = FontStyle{.face = StyleName("Arial"), .size = 7};
  ASSERT_TRUE(lbl_ApplyLabelInfo(*layer, change));
  EXPECT_EQ(labelOf(*layer, 1).object.text().font.size, 20);
  // Label 2 was given only an anchor and takes the new size, while label 1 has a font of its own
  // and keeps 20.
  EXPECT_EQ(labelOf(*layer, 2).object.text().font.size, 7);

  change.expression = expr_CompileText("code * 10");
  ASSERT_TRUE(lbl_ApplyLabelInfo(*layer, change));
  EXPECT_THAT(drawn(), testing::UnorderedElementsAre("Mine", "20", "30", "40"));
  EXPECT_EQ(labelOf(*layer, 2).anchor, degrees(10, 0));

  ASSERT_TRUE(CVSetLabelFieldDefault(map, layer->handle));
  const FieldText renamed[] = {{0, "Thurso"}};
  ASSERT_TRUE(tab_ModifyRow(*layer->table, 2, renamed, pointAt(0, 5)));
  // The row was changed directly in the table, so the labels have to be told to take their text
  // again.
  lbl_RelabelFeatures(map.instance(), *layer->table, {});
  EXPECT_THAT(drawn(), testing::UnorderedElementsAre("Mine", "Thurso", "Oban", "Troon"));
}

TEST_F(LabelFixture, ALabelIsPutOnTheNearestSegmentAndTakesItsAngle) {
  Layer& layer = addLayer({{{"Road"}, polyline({{degrees(-15, 0), degrees(0, 0), degrees(8, 8)}})}});
  Rect32 redraw = {1, 1, 1, 1};
  EXPECT_FALSE(CVLabelAtPoint(map, 241, 61, &redraw));  // not drawn yet
  EXPECT_EQ(redraw, Rect32{});

  map.draw();
  const Rect32 before = labelOf(layer, 1).object.mbr;
  EXPECT_FALSE(CVLabelAtPoint(map, 50, 20, nullptr));
  ASSERT_TRUE(CVLabelAtPoint(map, 241, 61, &redraw));

  const PlacedLabel& label = labelOf(layer, 1);
  // The window has ten pixels a degree and its centre at (200, 100), so pixel (241, 61) is 4.1
  // degrees east and 3.9 north. The nearest place on the rising segment is (4, 4).
  EXPECT_NEAR(label.anchor.x, 4e6, 1e5);
  EXPECT_NEAR(label.anchor.x, label.anchor.y, 2);
  EXPECT_EQ(label.lineEnd, label.anchor);
  // Angles count in tenths of a degree, so the 45 degree segment gives 450.
  EXPECT_NEAR(label.object.text().angle, 450, 3);
  EXPECT_TRUE(rect_Inside32(rect_Union32(before, label.object.mbr), redraw));
}

}  // namespace
}  // namespace zeph::test
