/*
 * Exercises annotations and label objects through the CV functions, on a map whose single white
 * layer makes other ink easy to find. Annotations are drawn with the map between its layers and
 * its labels, while label objects live in a table of their own and are drawn by a separate call.
 * The tests pass window positions in, read records back and compare pictures. LabelObjects builds
 * on Annotations and opens its label table once the map is shown. Both fixtures reuse one record
 * as input and output, so a call overwrites what the last one left there.
 */
#include <algorithm>
#include <cstring>

#include "display/map_fixture.h"
#include "frame/text/strings.h"
#include "messages/labels.h"
#include "tables/registry/registry.h"

namespace zeph::test {
namespace {

using testing::ElementsAre;

ZephFont font(std::int16_t size) {
  ZephFont record{};
  str_CopyN(record.face, "Arial");
  record.size = size;
  return record;
}

ZephSymbol symbol() {
  ZephSymbol record{};
  record.code = 35;
  record.size = 12;
  record.colour = kGreen;
  record.font = font(12);
  return record;
}

class Annotations : public MapFixture {
 protected:
  void SetUp() override {
    map.add(table("ground", {filled({degreeBox(-20, -10, 20, 10)}, kWhite)}));
    map.show({-20, -10, 20, 10});
  }

  std::int32_t addSymbol(Point32 at) {
    record = {};
    record.kind = ZEPH_ANNOTATION_SYMBOL;
    record.position = at;
    record.as.symbol = symbol();
    return CVAddAnnotation(map, context, context, &record, nullptr);
  }

  // The length is given apart from the text, so that a test can pass one that does not fit it. No
  // terminator is added beyond the zeros already in the record.
  std::int32_t addText(Point32 at, std::string_view text, std::int16_t length) {
    record = {};
    record.kind = ZEPH_ANNOTATION_TEXT;
    record.position = at;
    record.as.text.font = font(14);
    record.as.text.length = length;
    text.copy(record.as.text.bytes, sizeof record.as.text.bytes);
    return CVAddAnnotation(map, context, context, &record, nullptr);
  }

  ZephContext context = map.context();
  ZephAnnotation record{};
};

TEST_F(Annotations, TakeTheLowestFreeIdAndCanBeDeletedDuringAWalk) {
  for (int id = 1; id <= 4; ++id) EXPECT_EQ(addSymbol({20 * id, 50}), id);
  EXPECT_TRUE(CVDeleteAnnotation(map, 3));
  EXPECT_TRUE(CVDeleteAnnotation(map, 1));
  EXPECT_FALSE(CVGetAnnotation(map, context, context, 1, &record, nullptr));
  // Ids 1 and 3 were freed above and are handed out again, lowest first, before the count goes on
  // to 5.
  for (const int id : {1, 3, 5}) EXPECT_EQ(addSymbol({20 * id, 50}), id);
  EXPECT_EQ(CVGetAnnotationCount(map), 5);

  int walked = 0;
  // A nonzero fourth argument starts the walk. The annotation just returned is deleted inside the
  // loop, which must neither end the walk early nor skip a neighbour.
  while (CVGetNextAnnotation(map, context, context, walked == 0, &record, nullptr)) {
    EXPECT_EQ(record.position, (Point32{20 * record.id, 50}));
    EXPECT_TRUE(CVDeleteAnnotation(map, record.id));
    ++walked;
  }
  EXPECT_EQ(walked, 5);
  EXPECT_EQ(CVGetAnnotationCount(map), 0);
}

TEST_F(Annotations, MoveWithTheMapAndComeBackFromTheirFrames) {
  addText({100, 50}, "Harbour", 7);
  Rect32 frame{};
  ASSERT_TRUE(CVGetNextAnnotation(map, context, context, 1, &record, &frame));
  EXPECT_EQ(record.as.text.font.size, 14);
  // Keeps the record as the first view gave it, before the next read overwrites the shared one.
  const ZephAnnotation saved = record;

  map.show({-15, 0, 5, 10});
  Rect32 bounds{};
  ASSERT_TRUE(CVGetAnnotation(map, context, context, 1, &record, &bounds));
  // The new view shows half as many degrees across, so the scale doubles. The annotation sits 5
  // degrees below the top edge in both views, so y goes from 50 to 100 and the font from 14 to
  // about 28, while x happens to stay.
  EXPECT_EQ(record.position, (Point32{100, 100}));
  EXPECT_NEAR(record.as.text.font.size, 28, 2);
  // CVDrawAnnotations paints over whatever the bitmap holds, so the ground must be wiped first.
  zeph_context_clear(context, kRgbWhite);
  CVDrawAnnotations(map, context, context, nullptr);
  const Bitmap first = map.bitmap().clone();
  EXPECT_TRUE(rect_PointIn32({inkBounds(first).left, inkBounds(first).top}, bounds));
  EXPECT_EQ(countDifferences(first, map.draw()), 0);  // The ground is white.

  // The record from the old view, added again with its old frame, must look exactly like the
  // original does in the new view. The original is then deleted so that it cannot stand in for the
  // copy.
  ASSERT_EQ(CVAddAnnotation(map, context, context, &saved, &frame), 2);
  ASSERT_TRUE(CVDeleteAnnotation(map, 1));
  EXPECT_EQ(countDifferences(first, map.draw()), 0);
}

TEST_F(Annotations, AreDrawnWithTheMapOverItsLayersAndUnderItsLabels) {
  MapObject harbour = obj_NewPoint(degrees(0, 0));
  harbour.point().symbol = {.code = 32, .colour = kGreen, .size = 12};  // a square
  TableRecord& places = *tables.emplace_back(folder / "places", std::vector<ColumnDef>{{"name", ValueKind::Text, 20}},
                                             std::vector<Row>{{{"HARBOUR"}, harbour}});
  const Layer& layer = map.add(places, /*place=*/true);
  ZephLayerInfo info{};
  info.autoLabel = 1;
  ASSERT_TRUE(CVSetLabelInfo(map, layer.handle, ZEPH_LABEL_INFO_AUTOMATIC, &info));
  // Cloned because later drawing reuses the map's bitmap. The test needs three pictures: the map
  // without the annotation, the annotation alone, and both together.
  const Bitmap plain = map.draw().clone();

  // A red square over the point, at the window's centre, and over the start of its label.
  record = {};
  record.kind = ZEPH_ANNOTATION_SYMBOL;
  record.position = {210, 100};
  record.as.symbol = {.code = 33, .size = 36, .colour = kRed, .font = font(36)};
  str_CopyN(record.as.symbol.font.face, "Zeph Symbols");
  ASSERT_EQ(CVAddAnnotation(map, context, context, &record, nullptr), 1);
  zeph_context_clear(context, kRgbWhite);
  CVDrawAnnotations(map, context, context, nullptr);
  const Bitmap alone = map.bitmap().clone();
  EXPECT_GT(countPixels(alone, kRed), 800);

  const Bitmap& drawn = map.draw();
  savePicture(drawn, "annotation-under-label");
  // True when red, green and blue are all below 0x40. Pure red and green each have one full
  // channel, so label ink alone passes among the colours used here.
  const auto dark = [](Rgb colour) { return std::max({colour >> 16, colour >> 8 & 0xFF, colour & 0xFF}) < 0x40; };
  struct Count {
    int pixels = 0;
    int asExpected = 0;
    void add(bool expected) { ++pixels, asExpected += expected; }
  } elsewhere, point, label;
  for (int y = 0; y < drawn.height(); ++y) {
    for (int x = 0; x < drawn.width(); ++x) {
      const Rgb annotation = alone.pixel(x, y);
      const Rgb below = plain.pixel(x, y);
      const Rgb now = drawn.pixel(x, y);
      // Pixels fall into groups: where the annotation left white the map must be unchanged, over
      // the green point its red must win, and where the label was dark it must still be dark.
      if (annotation == kWhite) elsewhere.add(now == below);
      if (annotation == kRed && below == kGreen) point.add(now == kRed);
      if (annotation == kRed && dark(below)) label.add(dark(now));  // whatever is under the label
    }
  }
  EXPECT_EQ(elsewhere.asExpected, elsewhere.pixels);
  // Without a minimum count the equality below would also hold for a group with no pixels in it.
  EXPECT_GT(point.pixels, 20);
  EXPECT_EQ(point.asExpected, point.pixels);
  EXPECT_GT(label.pixels, 20);
  EXPECT_EQ(label.asExpected, label.pixels);
}

TEST_F(Annotations, TextLengthsAreNotTrusted) {
  const std::string full(258, 'x');
  struct Case {
    std::string text;
    std::int16_t length;
    std::string expected;
  };
  // A length beyond the text is cut to the text, and 258 characters come back as 257 to leave room
  // for the terminator. A negative or zero length is stored as a single zero byte with a length of
  // 1, hence the one-character expectation.
  for (const Case& c : {Case{"Harbour", 4, "Harb"},
                        {"Ayr", 200, "Ayr"},
                        {full, 30000, full.substr(1)},
                        {"Ayr", -1, {'\0'}},
                        {"", 0, {'\0'}}}) {
    const std::int32_t id = addText({10, 10}, c.text, c.length);
    // Filled with a letter so that a terminator the call failed to write would show up.
    std::memset(&record, 'y', sizeof record);
    ASSERT_TRUE(CVGetAnnotation(map, context, context, id, &record, nullptr));
    EXPECT_EQ(std::string(record.as.text.bytes, record.as.text.length + 1), c.expected + '\0');
  }
}

TEST_F(Annotations, ATextIsPickedBeforeASymbolAndANearMissIsNoHit) {
  const std::int32_t covered = addSymbol({110, 60});
  const std::int32_t text = addText({100, 50}, "Harbour", 7);
  const std::int32_t alone = addSymbol({300, 100});
  const auto pick = [&](std::int16_t x, std::int16_t y) {
    // Reset so that the id shows whether the call wrote to the record, which can happen on a miss
    // too: 11 pixels from the symbol there is no hit, yet its id is filled in.
    record.id = 0;
    const bool hit = CVAnnotationAtPoint(map, context, context, x, y, &record);
    return std::pair(hit, record.id);
  };
  EXPECT_EQ(pick(110, 60), std::pair(true, text));
  EXPECT_EQ(pick(308, 100), std::pair(true, alone));
  EXPECT_EQ(pick(311, 100), std::pair(false, alone));
  EXPECT_EQ(pick(200, 180), std::pair(false, 0));
  CVDeleteAnnotation(map, text);
  EXPECT_EQ(pick(110, 60), std::pair(true, covered));
}

TEST_F(Annotations, AMapWithoutTheLayersFailsCleanly) {
  // This map has no layers and no view. The drawing calls return nothing, so for them the check is
  // that the test runs on to its end.
  const TestMap empty(100, 100);
  record.kind = ZEPH_ANNOTATION_SYMBOL;
  EXPECT_EQ(CVAddAnnotation(empty, context, context, &record, nullptr), 0);
  EXPECT_TRUE(err_Holds(msg::MapHasNoView));
  EXPECT_FALSE(CVGetNextAnnotation(empty, context, context, 1, &record, nullptr));
  EXPECT_FALSE(CVAnnotationAtPoint(empty, context, context, 0, 0, &record));
  EXPECT_FALSE(CVDeleteAnnotation(empty, 1));
  CVDrawAnnotations(empty, context, context, nullptr);

  ZephLabelObject label{};
  EXPECT_FALSE(CVAddLabelObject(empty, context, context, &label));
  EXPECT_FALSE(CVLabelObjectAtPoint(empty, context, context, 0, 0, &label, nullptr));
  EXPECT_FALSE(CVDeleteLabelObject(empty, 1));
  EXPECT_FALSE(CVCloseLabelLayer(empty, 0));
  CVDrawLabelLayer(empty, context, context, nullptr);
}

class LabelObjects : public Annotations {
 protected:
  // The base has to show the map first, because the label table is opened on it.
  void SetUp() override {
    Annotations::SetUp();
    ASSERT_TRUE(open(map));
  }

  bool open(ZephMap on) { return CVOpenLabelTable(on, (folder / "notes").c_str(), &readOnly); }

  // Returns the new object's id, or 0 on failure. The text is placed 30 pixels to the right of the
  // anchor, which the hit tests rely on.
  std::int32_t add(Point32 at, std::string_view text) {
    label = {};
    label.anchor = at;
    label.textPosition = {at.x + 30, at.y};
    label.symbol = symbol();
    label.font = font(14);
    label.length = static_cast<std::int16_t>(text.copy(label.text, text.size()));
    return CVAddLabelObject(map, context, context, &label) ? label.id : 0;
  }

  // Starts as true, so that finding it false proves that opening the table wrote to it.
  ZephBool readOnly = 1;
  ZephLabelObject label{};
};

TEST_F(LabelObjects, ArePairsOfRowsThatAreReusedAndReopened) {
  EXPECT_FALSE(readOnly);
  EXPECT_EQ(map.layers().front(), map.instance().labelLayer->handle);
  EXPECT_FALSE(open(map));

  EXPECT_EQ(add({50, 50}, "First"), 1);
  // An object takes two rows, and its id is the number of the first. The second object is
  // therefore 3, and deleting 2 fails because that is the other row of object 1.
  EXPECT_EQ(add({50, 100}, "Second"), 3);
  EXPECT_EQ(add({50, 150}, ""), 5);
  EXPECT_FALSE(CVDeleteLabelObject(map, 2));
  EXPECT_TRUE(CVDeleteLabelObject(map, 1));
  EXPECT_FALSE(CVDeleteLabelObject(map, 1));
  EXPECT_EQ(add({200, 50}, "Third"), 1);

  // Closing with 0 keeps the table on disk, so it can be opened again with its rows; closing with
  // 1 further down deletes its files.
  ASSERT_TRUE(CVCloseLabelLayer(map, 0));
  EXPECT_FALSE(tab_FindByName("notes"));
  ASSERT_TRUE(open(map));
  // Both rows of a pair carry the text, and "Third" has taken over the rows freed by "First".
  EXPECT_THAT(rowTexts(*tab_FindByName("notes")), ElementsAre("Third", "Third", "Second", "Second", "", ""));
  EXPECT_EQ(add({200, 150}, "Fourth"), 7);

  ZephBool isText = 0;
  ASSERT_TRUE(CVLabelObjectAtPoint(map, context, context, 90, 108, &label, &isText));
  EXPECT_TRUE(isText);
  EXPECT_EQ(label.id, 3);
  EXPECT_STREQ(label.text, "Second");
  EXPECT_EQ(label.anchor, (Point32{50, 100}));
  EXPECT_EQ(label.textPosition, (Point32{80, 100}));
  EXPECT_EQ(label.font.size, 14);
  // Four pixels left of the anchor at 50 still hits the symbol, while 39, eleven pixels away,
  // misses.
  ASSERT_TRUE(CVLabelObjectAtPoint(map, context, context, 46, 150, &label, &isText));
  EXPECT_FALSE(isText);
  EXPECT_EQ(std::tuple(label.id, label.length, label.symbol.colour), std::tuple(5, 1, kGreen));
  EXPECT_FALSE(CVLabelObjectAtPoint(map, context, context, 39, 150, &label, nullptr));

  // Drawing the map leaves the label objects out; they appear only through CVDrawLabelLayer.
  EXPECT_TRUE(inkBounds(map.draw()).empty());
  CVDrawLabelLayer(map, context, context, nullptr);
  EXPECT_NEAR(inkBounds(map.bitmap()).left, 45, 2);
  savePicture(map.bitmap(), "label-objects");

  ASSERT_TRUE(CVCloseLabelLayer(map, 1));
  for (const auto& file : folder.snapshot()) EXPECT_THAT(file.first, testing::StartsWith("ground"));
}

TEST_F(LabelObjects, GoWithTheirLayerOrTheirMap) {
  // Removing the label layer by the ordinary call must also make the map forget it, so that a
  // later add fails with an error.
  CVRemoveLayer(map, map.layers().front(), nullptr, nullptr);
  EXPECT_EQ(add({50, 50}, "Nowhere"), 0);
  EXPECT_TRUE(err_Holds(msg::NoLabelLayer));
  {
    // The map goes out of scope with its label layer still open, and its table must be closed
    // along with it.
    const TestMap other(100, 100);
    ASSERT_TRUE(open(other));
  }
  EXPECT_FALSE(tab_FindByName("notes"));

  // An ordinary table can be opened this way, and the refusal comes when an object is added to it.
  ASSERT_TRUE(CVOpenLabelTable(map, (folder / "ground").c_str(), nullptr));
  EXPECT_EQ(add({50, 50}, "Over the data"), 0);
  EXPECT_TRUE(err_Holds(msg::NotALabelTable));
}

}  // namespace
}  // namespace zeph::test
