/*
 * Exercises single features through the library's C interface: storing and reopening them, editing
 * by row, refusing bad input, measuring, buffering, combining and drawing without a table. The
 * Features fixture gives each test a map with one empty layer, and the tests build features with
 * the map's helpers, pass them to the exports and read back rows, pixels or error text. Stored
 * coordinates are whole millionths of a degree with the sign of x turned round, which explains the
 * expected numbers. Calls that fail leave their message with the map, and takeErrors collects it
 * before the next check.
 */
#include <gmock/gmock.h>

#include <cstring>
#include <functional>
#include <numbers>

#include "support/host_map.h"

namespace zeph::test {
namespace {

using testing::HasSubstr;

class Features : public testing::Test {
 protected:
  Features() { map.show({-20, -15, 20, 15}); }

  double area(Feature& feature) {
    // Starts at -1, which no area can be, so a call that fails without writing cannot pass for a
    // measured zero.
    double result = -1;
    EXPECT_TRUE(CVGetObjArea(map, &feature, ZEPH_UNIT_SQUARE_KILOMETRE, &result));
    return result;
  }

  double length(Feature& feature) {
    double result = -1;
    EXPECT_TRUE(CVGetObjLen(map, &feature, ZEPH_UNIT_KILOMETRE, &result));
    return result;
  }

  std::string nameOf(std::int32_t row) { return takeText(CVLayerGetObjectKeyValue(layer, row, 0)); }

  // One degree of a great circle on a sphere of radius 6371 km: 2 * pi * 6371 / 360 = 111.195.
  // Dividing a length by it once, or an area by it twice, gives degrees, which hold near the
  // equator where both axes have almost the same scale.
  static constexpr double kDegree = 111.195;  // kilometres, on the equator

  // Must stay declared before the layer, because members are initialised in this order and the
  // layer's initialiser calls the map.
  HostMap map;
  // The last argument limits the key to 8 characters, which is why a longer name comes back cut
  // short.
  ZephLayer layer = map.newLayer("things", nullptr, 8);
};

TEST_F(Features, ComeBackWithTheirStylesAndValuesAfterReopening) {
  Feature line = map.polyline({{{0, 0}, {1, 2}, {3, 1}}, {{5, 5}, {6, 5}}}, 0x00FF00);
  line.pen.style = 7;
  line.shape.poly.flags = ZEPH_POLYLINE_SMOOTH;
  // Copied before the line is moved into the table, since the moved feature can no longer be asked
  // for its points.
  const auto parts = line.sections();
  Feature label = map.text({-10, 5}, "Two\nlines");
  label.shape.text.angle = 30;
  label.shape.text.font.styleBits = ZEPH_FONT_BOLD;

  map.add(layer, map.point({1, 2}, 0xFF0000), "Point");
  map.add(layer, std::move(line), "A long polyline");
  map.add(layer, map.region({{{2, 2}, {3, 2}, {3, 3}}, {{0, 0}, {9, 0}, {9, 9}, {0, 9}}}, 0x0000FF));
  map.add(layer, std::move(label), "Text");
  // Both the layer and its table are let go, so that what follows is read from the files and not
  // from an open table.
  CVRemoveLayer(map, layer, nullptr, nullptr);
  CVCloseTable("things");
  layer = map.openLayer(map.folder / "things");
  map.show({-20, -15, 20, 15});

  // Row 3 was added without a key and gives an empty text, while row 5 does not exist and gives
  // the "(null)" that stands for no answer.
  EXPECT_EQ(std::vector({nameOf(1), nameOf(2), nameOf(3), nameOf(5)}),
            std::vector<std::string>({"Point", "A long p", "", "(null)"}));

  const Feature point = map.get(layer, 1);
  // The point at 1, 2 is stored as -1000000, 2000000: millionths of a degree, with x negated. The
  // label at -10 has a positive x of 10 million for the same reason.
  EXPECT_EQ(std::tuple(point.type, point.row, point.position.x, point.position.y),
            std::tuple(ZEPH_FEATURE_POINT, 1, -1000000, 2000000));
  EXPECT_EQ(std::tuple(point.shape.symbol.code, point.shape.symbol.size, point.shape.symbol.colour),
            std::tuple(33, 9, 0xFF0000));
  // The window rectangle has to enclose the drawn symbol and not just its position, so it reaches
  // more than 2 pixels to either side.
  EXPECT_LT(point.windowRect.x1, map.toWindow({1, 2}).x - 2);
  EXPECT_GT(point.windowRect.x2, map.toWindow({1, 2}).x + 2);

  line = map.get(layer, 2);
  EXPECT_EQ(std::tuple(line.pen.style, line.pen.colour, line.shape.poly.flags), std::tuple(7, 0x00FF00, 1));
  // An assertion, since the next line indexes the first section and would read past the end of an
  // empty list.
  ASSERT_EQ(line.sections().size(), 2);
  // Integer coordinates survive storage exactly, so the three points of the first section are
  // compared byte for byte.
  EXPECT_EQ(std::memcmp(line.sections()[0].data(), parts[0].data(), 3 * sizeof(ZephPoint32)), 0);

  // The rings were given open, and the hole first.
  const Feature region = map.get(layer, 3);
  const auto* rings = static_cast<const ZephSection*>(region.block);
  // Storing puts the outer ring first with its count of holes, and closes both rings: 4 corners
  // become 5 points, and the 3 of the hole become 4.
  EXPECT_EQ(std::tuple(rings[0].pointCount, rings[0].holeCount, rings[1].pointCount), std::tuple(5, 1, 4));
  EXPECT_EQ(std::tuple(region.pen.style, region.brush.foreColour), std::tuple(ZEPH_PEN_NONE, 0x0000FF));

  label = map.get(layer, 4);
  EXPECT_STREQ(label.shape.text.bytes, "Two\nlines");
  EXPECT_EQ(std::tuple(label.shape.text.angle, label.shape.text.font.styleBits), std::tuple(30, ZEPH_FONT_BOLD));
  EXPECT_NEAR(label.shape.text.font.size, 14, 1);
  // The tolerance of 100000 is a tenth of a degree.
  EXPECT_NEAR(label.position.x, 10e6, 1e5);
  EXPECT_NEAR(label.position.y, 5e6, 1e5);

  std::int16_t classes[4];
  for (int row = 1; row <= 4; ++row) EXPECT_TRUE(CVGetObjType(layer, row, &classes[row - 1]));
  // A text counts as an area, so rows 3 and 4 share a class.
  EXPECT_THAT(classes, testing::ElementsAre(ZEPH_CLASS_POINT, ZEPH_CLASS_LINE, ZEPH_CLASS_AREA, ZEPH_CLASS_AREA));
  ZephPointD centroid;
  ASSERT_TRUE(CVGetObjCentroid(layer, 1, &centroid.x, &centroid.y));
  EXPECT_EQ(std::pair(centroid.x, centroid.y), std::pair(1.0, 2.0));
}

TEST_F(Features, AreModifiedAndDeletedByRow) {
  map.add(layer, map.point({1, 1}), "One");
  Feature box = map.box({2, 2, 8, 8}, 0x0000FF);
  // The box takes over the row of a point, so the modification below changes the kind of object as
  // well as its shape.
  box.row = map.add(layer, map.point({2, 2}), "Two");

  // The box carries no key yet, and a modification without one leaves the stored key alone.
  ASSERT_TRUE(CVLayerModifyObject(map, layer, &box));
  EXPECT_EQ(nameOf(2), "Two");
  map.draw();
  EXPECT_EQ(map.pixelAt({5, 5}), 0x0000FF);
  box.setKey("Box");
  ASSERT_TRUE(CVLayerModifyObject(map, layer, &box));
  EXPECT_EQ(nameOf(2), "Box");

  ASSERT_TRUE(CVLayerDeleteObject(map, layer, &box));
  // The row is gone after the first deletion, so a second deletion and a modification both fail
  // and name the row.
  EXPECT_FALSE(CVLayerDeleteObject(map, layer, &box));
  EXPECT_FALSE(CVLayerModifyObject(map, layer, &box));
  EXPECT_THAT(map.takeErrors(), HasSubstr("no row 2"));
  EXPECT_EQ(takeIds(CVLayerSearchAll(map, layer)), RowIds{1});

  // An empty text is not stored, which leaves a row without an object.
  box.row = map.add(layer, map.text({0, 0}, ""), "Bare");
  EXPECT_FALSE(CVLayerDeleteObject(map, layer, &box));
  EXPECT_EQ(nameOf(3), "(null)");

  // Field names are found whatever their case, although the name is given back in capitals. The
  // table has the single field 0, so -1 and 1 lie just outside on either side.
  EXPECT_EQ(CVLayerGetFieldIDFromName(layer, "geoname"), 0);
  EXPECT_EQ(CVLayerGetFieldIDFromName(layer, "col1"), ZEPH_NO_FIELD);
  EXPECT_EQ(takeText(CVLayerGetFieldNameFromID(layer, 0)), "GEONAME");
  for (const std::int16_t field : {-1, 1}) {
    EXPECT_EQ(CVLayerGetFieldNameFromID(layer, field), nullptr);
    EXPECT_EQ(CVLayerGetObjectKeyValue(layer, 1, field), nullptr);
  }
}

TEST_F(Features, ARefusedEditChangesNothing) {
  map.add(layer, map.point({1, 1}), "One");
  // Taken after the one good row is stored; every refusal below must leave the folder equal to
  // this.
  const auto files = map.folder.snapshot();
  // Reads the first section record at the start of the block, by reference, so that a fault can
  // alter it in place.
  const auto section = [](Feature& f) -> ZephSection& { return *static_cast<ZephSection*>(f.block); };
  const std::pair<const char*, std::function<void(Feature&)>> faults[] = {
      {"type", [](Feature& f) { f.type = 7; }},
      {"coordinate system", [](Feature& f) { f.system = 40; }},
      {"block", [](Feature& f) { f.blockSize += 8; }},
      {"block", [](Feature& f) { CVMemFree(&f.block); }},
      {"block", [](Feature& f) { f.shape.poly.sectionCount = 2; }},
      {"block", [&](Feature& f) { section(f).pointCount = 5; }},
      {"block", [&](Feature& f) { section(f).offset = 4; }},
      {"block",
       [](Feature& f) {
         // INT32_MIN has no positive counterpart in 32 bits, and a block that holds it is refused
         // like one whose sizes disagree.
         f.setSections({{{0, 0}, {INT32_MIN, 0}, {5, 5}}});
       }},
      {"without points", [](Feature& f) { f.setSections({}); }},
      {"The feature has 32768 sections, more than the 32767 that one object holds.",
       [](Feature& f) {
         std::vector<std::vector<ZephPoint32>> squares;
         // One section more than the limit of 32767.
         for (std::int32_t i = 0; i < 32'768; ++i) {
           // Lays the squares out 200 to a row, 300 units apart and 200 wide, so that none touch:
           // square 450 starts at x = 50 * 300 = 15000 and y = 2 * 300 = 600.
           const std::int32_t x = i % 200 * 300, y = i / 200 * 300;
           squares.push_back({{x, y}, {x + 200, y}, {x + 200, y + 200}, {x, y + 200}, {x, y}});
         }
         f.setSections(squares);
       }},
      {"The coordinate block of the feature has 8388652 bytes, more than the 8388607 that one object holds.",
       [](Feature& f) {
         std::vector<ZephPoint32> ring;
         // With the closing point this makes 1048578 points of 8 bytes, or 8388624 bytes. The
         // block in the message has 28 bytes more, which puts it 45 over the limit.
         for (std::int32_t i = 0; i < 1'048'577; ++i) ring.push_back({i % 1024, i / 1024});
         ring.push_back(ring.front());
         f.setSections({ring});
       }},
      {"field number 1", [](Feature& f) { f.keyColumn = 1; }},
      {"key", [](Feature& f) { f.keyColumn = -1; }},
      {"text length",
       [&](Feature& f) {
         f = map.text({0, 0}, "x");
         f.shape.text.length = 257;
       }},
      {"read-only",
       [](Feature&) {
         // This fault has to be the last in the list, because the table stays read-only
         // afterwards. Any later case would be refused for that reason and not for its own.
         const ZephTableInfo info{.readOnly = 1};
         CVSetTableInfo("things", ZEPH_TABLE_INFO_READ_ONLY, &info);
       }},
  };
  for (const auto& [message, spoil] : faults) {
    Feature feature = map.box({0, 0, 1, 1});
    feature.setKey("New");
    spoil(feature);
    // Set after the fault is applied, because the text case replaces the whole feature and would
    // lose an earlier row number.
    feature.row = 1;
    // The same spoiled feature is tried as a new row and as a change to row 1, so both ways of
    // writing must make the check.
    EXPECT_EQ(CVLayerAddObject(map, layer, &feature), 0) << message;
    EXPECT_FALSE(CVLayerModifyObject(map, layer, &feature)) << message;
    EXPECT_THAT(map.takeErrors(), HasSubstr(message));
  }
  const ZephFeature first{.row = 1};
  // The table is still read-only from the last fault, so deleting the existing row is refused too.
  EXPECT_FALSE(CVLayerDeleteObject(map, layer, &first));
  EXPECT_EQ(map.folder.snapshot(), files);
}

TEST_F(Features, AreMeasuredBufferedAndCombined) {
  Feature a = map.box({0, 0, 2, 2}, 0xFF0000);
  Feature b = map.box({1, 1, 3, 3});
  Feature line = map.polyline({{{-1, 0.5}, {4, 0.5}}});
  EXPECT_NEAR(length(a) / kDegree, 8, 0.01);
  EXPECT_NEAR(length(line) / kDegree, 5, 0.01);
  // Exact, as a line has no area, not even a rounding error.
  EXPECT_EQ(area(line), 0);

  // Both boxes cover 4 square degrees and share 1: the union has 4 + 4 - 1 = 7, the intersection
  // 1, and erasing the second from the first leaves 3.
  for (const auto& [operation, squareDegrees] :
       {std::pair(ZEPH_OVERLAY_UNION, 7), {ZEPH_OVERLAY_INTERSECTION, 1}, {ZEPH_OVERLAY_ERASE, 3}}) {
    Feature result = map.blank();
    ASSERT_TRUE(CVCombineObjects(map, operation, &a, &b, &result));
    EXPECT_NEAR(area(result) / kDegree / kDegree, squareDegrees, 0.01);
    // The result takes its style from the first operand.
    EXPECT_EQ(result.brush.foreColour, 0xFF0000);
  }

  Feature road = map.polyline({{{-1, 0.5}, {3.5, 0.5}, {4, 0.5}}});
  Feature along =
      map.polyline({{{0, 0.5}, {1, 0.5}, {1, 2}, {3, 2}, {3, -1}, {3.5, 0.5}, {3.8, -1}}});  // shares, crosses, touches
  // The lines share the run from x = 0 to 1, cross at 3 and touch at 3.5. That makes two ends of a
  // shared run, and four common points in all.
  for (const auto& [operation, points] :
       {std::pair(ZEPH_OVERLAY_CROSSINGS, 3), {ZEPH_OVERLAY_SHARED_RUNS, 2}, {ZEPH_OVERLAY_ALL_COMMON, 4}}) {
    Feature result = map.blank();
    ASSERT_TRUE(CVCombineObjects(map, operation, &road, &along, &result));
    EXPECT_EQ(result.sections().at(0).size(), points) << operation;
  }

  Feature onLine = map.point({2, 0.5});
  Feature untouched = map.blank();
  EXPECT_TRUE(CVCombineObjects(map, ZEPH_TEST_INTERSECTS, &a, &line, &untouched));
  // The line runs at y = 0.5, below the second box, which starts at 1. The tests of position need
  // no feature for a result, so null is accepted here, while the union further down fails with it.
  EXPECT_FALSE(CVCombineObjects(map, ZEPH_TEST_INTERSECTS, &b, &line, nullptr));
  EXPECT_TRUE(CVCombineObjects(map, ZEPH_TEST_WITHIN, &onLine, &line, nullptr));
  EXPECT_FALSE(CVCombineObjects(map, ZEPH_TEST_WITHIN, &line, &a, nullptr));
  // The line sticks out of the box at both ends, but its middle at 1.5, 0.5 lies inside.
  EXPECT_TRUE(CVCombineObjects(map, ZEPH_TEST_CENTRE_WITHIN, &line, &a, nullptr));
  EXPECT_FALSE(CVCombineObjects(map, ZEPH_OVERLAY_UNION, &a, &line, &untouched));
  EXPECT_THAT(map.takeErrors(), HasSubstr("cannot be combined"));
  EXPECT_FALSE(CVCombineObjects(map, ZEPH_OVERLAY_UNION, &a, &b, nullptr));
  map.takeErrors();
  EXPECT_FALSE(CVCombineObjects(map, 3, &a, &b, &untouched));
  EXPECT_THAT(map.takeErrors(), HasSubstr("operation"));
  // Neither a test nor a refused operation may write to the result feature.
  EXPECT_EQ(untouched.type, 0);

  // Far north, where a degree of longitude is half as long.
  Feature north = map.point({10, 60});
  Feature disc = map.blank();
  ASSERT_TRUE(CVBufferObject(map, &north, &disc, 50, ZEPH_UNIT_KILOMETRE, 90));
  // With 90 points to the turn the polygon falls short of the true circle by less than 0.1
  // percent, well within the tolerance.
  EXPECT_NEAR(area(disc) / (std::numbers::pi * 50 * 50), 1, 0.01);
  Feature shrunk = map.blank();
  ASSERT_TRUE(CVBufferObject(map, &a, &shrunk, -kDegree / 2, ZEPH_UNIT_KILOMETRE, 12));
  // Half a degree comes off each side, so the box of 2 by 2 degrees shrinks to 1 by 1.
  EXPECT_NEAR(area(shrunk) / kDegree / kDegree, 1, 0.01);
}

// In a plane system of one unit to the metre, a region buffered by a metre, or with two points to the turn, keeps its
// inside in its outward buffer and holds its inward one.
TEST_F(Features, RegionBuffersKeepTheirRegionInAPlaneOfMetres) {
  ZephCSysParms parms{.projection = ZEPH_PROJ_PLANE, .bounds = {-1e9, -1e9, 1e9, 1e9}, .hasBounds = 1};
  parms.params.surface.plane = {
      .keepAspect = 1, .displayAxisCode = ZEPH_AXES_RIGHT_UP, .units = ZEPH_UNIT_METRE, .axisCode = ZEPH_AXES_RIGHT_UP};
  parms.params.units = ZEPH_UNIT_METRE;
  const std::int16_t system = CVGetCSysIndex(map, &parms);
  ASSERT_NE(system, ZEPH_NO_SYSTEM);
  // A feature to receive a result holds no block, since the result takes its place.
  const auto blank = [&] {
    Feature feature;
    feature.system = system;
    return feature;
  };
  const auto inPlane = [&](const std::vector<ZephPoint32>& ring) {
    Feature feature = blank();
    feature.type = ZEPH_FEATURE_REGION;
    feature.setSections({ring});
    return feature;
  };
  const auto squareMetres = [&](Feature& feature) {
    double result = -1;
    EXPECT_TRUE(CVGetObjArea(map, &feature, ZEPH_UNIT_SQUARE_METRE, &result));
    return result;
  };
  const auto metres = [&](Feature& feature) {
    double result = -1;
    EXPECT_TRUE(CVGetObjLen(map, &feature, ZEPH_UNIT_METRE, &result));
    return result;
  };
  // Gives the area of the first feature that the second does not cover; zero means that the first
  // lies wholly inside.
  const auto outside = [&](Feature& first, Feature& second) {
    Feature rest = blank();
    EXPECT_TRUE(CVCombineObjects(map, ZEPH_OVERLAY_ERASE, &first, &second, &rest));
    return squareMetres(rest);
  };

  struct Case {
    std::vector<ZephPoint32> ring;
    double by;
    std::int16_t segments;
  };
  const Case cases[] = {
      {{{2, 2}, {9, 1}, {6, 11}}, 1, 12},
      {{{37, 28}, {95, 28}, {60, 93}, {19, 10}}, 5, 2},
      {{{293, 88}, {282, 24}, {217, 50}}, -1, 12},
  };
  for (const auto& [ring, by, segments] : cases) {
    SCOPED_TRACE(by);
    Feature region = inPlane(ring);
    Feature buffer = blank();
    ASSERT_TRUE(CVBufferObject(map, &region, &buffer, by, ZEPH_UNIT_METRE, segments));
    // Rounding leaves slivers outside, along the outline; an inward buffer loses a strip a metre wider than its
    // distance.
    const double perimeter = metres(region);
    if (by > 0) {
      EXPECT_GT(squareMetres(buffer), squareMetres(region));
      // Bounds the uncovered area by a strip half a metre wide along the whole outline, so the
      // allowance grows with the shape.
      EXPECT_LT(outside(region, buffer), perimeter / 2);
    } else {
      // For a distance of -1 the strip may be 1 - (-1) = 2 metres wide. The last triangle has an
      // area of 2223 and a perimeter of about 220, so its buffer must keep more than about 1783
      // square metres.
      EXPECT_GT(squareMetres(buffer), squareMetres(region) - perimeter * (1 - by));
      EXPECT_LT(outside(buffer, region), perimeter / 2);
    }
  }
}

TEST_F(Features, OfAListAreCombined) {
  // Seven unit squares, each shifted by 0.1, cover x from 0 to 1.6 together and have 0.6 to 1 in
  // common. The colours count from 1, so a result of colour 1 took its style from the first row.
  for (int i = 0; i < 7; ++i) map.add(layer, map.box({i * 0.1, 0, i * 0.1 + 1, 1}, i + 1));
  ZephRowList rows = CVLayerSearchAll(map, layer);
  const auto combine = [&](ZephLayer of, int operation, double buffer) {
    Feature result = map.blank();
    if (!CVCombineObjectList(map, of, rows, operation, &result, buffer, ZEPH_UNIT_KILOMETRE, 40, buffer > 0))
      return -1.0;
    EXPECT_EQ(result.brush.foreColour, 1);
    return area(result) / kDegree / kDegree;
  };
  EXPECT_NEAR(combine(layer, ZEPH_OVERLAY_UNION, 0), 1.6, 0.01);
  EXPECT_NEAR(combine(layer, ZEPH_OVERLAY_INTERSECTION, 0), 0.4, 0.01);
  // An outward buffer of one degree adds the perimeter of 5.2 times one, and a full circle of
  // radius one from the four corners.
  EXPECT_NEAR(combine(layer, ZEPH_OVERLAY_UNION, kDegree), 1.6 + 5.2 + std::numbers::pi, 0.03);
  EXPECT_EQ(combine(layer, ZEPH_OVERLAY_ERASE, 0), -1);
  EXPECT_THAT(map.takeErrors(), HasSubstr("operation"));
  EXPECT_EQ(combine(nullptr, ZEPH_OVERLAY_UNION, 0), -1);
  // Row 8 does not exist, and one such row makes the whole combination fail.
  CVListAdd(&rows, 8);
  EXPECT_EQ(combine(layer, ZEPH_OVERLAY_UNION, 0), -1);
  CVMemFree(&rows);
}

TEST_F(Features, OutsideTablesAreFinishedAndPlaced) {
  Feature box = map.box({0, 0, 4, 2});
  // Finishing gives the feature a new block and leaves the old one to the caller, who must keep
  // this handle to free it.
  ZephMemHandle given = box.block;
  CVFinishStandaloneFeature(map, &box);
  EXPECT_NE(box.block, given);
  EXPECT_TRUE(CVMemFree(&given));
  EXPECT_EQ(std::tuple(box.bounds.x1, box.bounds.y2, box.position.x), std::tuple(-4000000, 2000000, -2000000));

  const ZephPoint16 anchor = map.toWindow({0, 0});
  Feature text = map.text({0, 0}, "Placed");
  CVCreatePositionedTextObject(map, &text, ZEPH_POSITION_ABOVE);
  // Placed above, the text has its lower edge at the anchor and reaches out to both sides of it.
  EXPECT_NEAR(text.windowRect.y2, anchor.y, 1);
  EXPECT_LT(text.windowRect.x1, anchor.x - 20);
  EXPECT_GT(text.windowRect.x2, anchor.x + 20);
  EXPECT_STREQ(text.shape.text.bytes, "Placed");
}

TEST(DrawObject, NeedsNoMapAndLeavesNone) {
  Pixels pixels(60 * 40, 0xFFFFFFFF);
  const ZephBitmap bitmap = zeph_bitmap_wrap(pixels.data(), 60, 40, 60 * sizeof pixels[0]);
  const ZephContext context = zeph_context_create(bitmap);
  Feature feature;
  feature.type = ZEPH_FEATURE_REGION;
  feature.brush = {.pattern = ZEPH_BRUSH_SOLID, .foreColour = 0x0000FF};
  feature.setSections({{{10, 10}, {30, 10}, {30, 20}, {10, 20}}});
  CVDrawObject(nullptr, nullptr, context, context, &feature);
  // The far edges are not painted, so the rectangle covers 20 * 10 = 200 pixels, each with a full
  // alpha byte in front of the colour.
  EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 0xFF0000FF), 200);
  EXPECT_EQ(pixels[15 * 60 + 20], 0xFF0000FF);

  // With a map that has a view, a text is still centred on a point of the window.
  HostMap map;
  map.newLayer("empty");
  feature = map.text({}, "HH");
  feature.position = {30, 20};
  zeph_context_clear(context, 0xFFFFFF);
  CVDrawObject(nullptr, nullptr, context, context, &feature);
  int ink = 0;
  ZephPointD sum{};
  for (int i = 0; i < 60 * 40; ++i) {
    if (pixels[i] == 0xFFFFFFFF) continue;
    ++ink;
    // Adds up the columns and rows of the pixels that are not white, to find the middle of the
    // text. Without any ink the division below gives NaN, and the checks fail.
    sum = {sum.x + i % 60, sum.y + i / 60};
  }
  EXPECT_NEAR(sum.x / ink, 30, 4);
  EXPECT_NEAR(sum.y / ink, 20, 3);
  // The context draws into the bitmap, so it is freed first.
  zeph_context_free(context);
  zeph_bitmap_free(bitmap);
}

}  // namespace
}  // namespace zeph::test
