/*
 * Tests the map object itself: resetting, bounds, label points, stored size, style copying,
 * attributes, smooth curves, outlines and packed rectangles. Objects hold their points and
 * sections in one coordinate block and the rest in a shape for their kind, so changing the kind
 * has to keep both in step. Setters that refuse a value return false and leave the object as it
 * was, which the tests check by reading it again.
 */
#include "geometry/map_object.h"

#include <gmock/gmock.h>

#include "geometry/attributes.h"
#include "geometry/outline.h"
#include "geometry/packing.h"
#include "geometry/walk.h"
#include "support/objects.h"

namespace zeph::test {
namespace {

using testing::ElementsAre;

// A missing attribute or one of another type throws here, which fails the calling test.
std::int64_t number(const MapObject& object, ObjAttr code) {
  return std::get<std::int64_t>(obj_GetAttr(object, code).value());
}

// The codes for the sections follow each other, counted from 0.
ObjAttr sectionPoints(int section) { return ObjAttr(static_cast<int>(ObjAttr::FirstSectionPoints) + section); }

TEST(MapObject, ResetForgetsEverythingButTheStorage) {
  MapObject object = region({box(0, 0, 10, 10)});
  object.pen.width = 5;
  object.user = 7;
  // The copy must have its own points. It still has its five after the original has been reset.
  const MapObject copy = object;
  const Point32* storage = object.coords.points.data();

  object.reset(ObjType::Point);
  EXPECT_EQ(object.point().symbol, kDefaultSymbol);
  object.reset(ObjType::Polyline);
  EXPECT_TRUE(obj_HasNoSections(object));
  EXPECT_EQ(object.pen, kDefaultPen);
  EXPECT_EQ(object.user, 0U);
  EXPECT_EQ(object.poly().labelPoint, (Point32{0, 0}));
  // Reset empties the vectors but keeps their memory for the next object.
  EXPECT_EQ(object.coords.points.data(), storage);
  EXPECT_EQ(copy.coords.points.size(), 5U);

  object.mbr = copy.mbr;
  // Without points the bounds fall back to zero and do not keep the old box.
  obj_UpdateMBR(object);
  EXPECT_EQ(object.mbr, Rect32{});
}

TEST(MapObject, ReferenceAndLabelPoints) {
  MapObject text = obj_NewFramed(ObjType::Text, {0, 0, 10, 4});
  text.mbr.x2 = 100;
  // The reference point is the centre of the text frame. The widened bounds would have given x =
  // 50.
  EXPECT_EQ(obj_GetRefPoint(text), (Point32{5, 2}));
  EXPECT_EQ(obj_LineLabelPoint(obj_NewArc({0, 0, 20, 20}, {0, kHalfTurn})), (Point32{10, 15}));
  // The section with a single point is passed over. The label sits in the middle of the segment
  // from 2 to 6, not halfway along the line, which would be 4.5.
  EXPECT_EQ(obj_LineLabelPoint(untidied(ObjType::Polyline, {{{9, 9}}, {{0, 0}, {2, 0}, {6, 0}, {7, 0}, {9, 0}}})),
            (Point32{4, 0}));
}

TEST(MapObject, ShortStoredFormHasLimitsOnBytesAndSections) {
  // A point takes 8 bytes and the section 24 in the short form: 32764 * 8 + 24 = 262136. One point
  // more does not fit, and the long form needs 28 for the section: 32765 * 8 + 28 = 262148.
  const MapObject largest = untidied(ObjType::Polyline, {Path(32764)});
  EXPECT_TRUE(obj_FitsShortRecord(largest));
  EXPECT_EQ(obj_StoredBlockSize(largest), 262136U);
  const MapObject longer = untidied(ObjType::Polyline, {Path(32765)});
  EXPECT_FALSE(obj_FitsShortRecord(longer));
  EXPECT_EQ(obj_StoredBlockSize(longer), 262148U);

  // At 24 bytes a section, 2730 sections take 65520 bytes, and one more passes 65536.
  EXPECT_TRUE(obj_FitsShortRecord(untidied(ObjType::Polyline, std::vector(2730, Path(2)))));
  EXPECT_FALSE(obj_FitsShortRecord(untidied(ObjType::Polyline, std::vector(2731, Path(2)))));
}

TEST(MapObject, StylesCopyOnlyBetweenKindsDrawnAlike) {
  const struct {
    ObjType from, to;
    bool copies;
  } cases[] = {{ObjType::Region, ObjType::Rectangle, true}, {ObjType::Arc, ObjType::Polyline, true},
               {ObjType::Line, ObjType::Text, true},        {ObjType::Text, ObjType::Text, true},
               {ObjType::Polyline, ObjType::Region, false}, {ObjType::Region, ObjType::Polyline, false},
               {ObjType::Point, ObjType::Polyline, false},  {ObjType::Line, ObjType::Point, false},
               {ObjType::Text, ObjType::Line, false},       {ObjType::PieChart, ObjType::PieChart, false}};
  // The direction matters: a line can pass its pen to a text, but a text cannot pass its pen to a
  // line. A refused copy must leave the destination's pen alone, and the brush goes along just
  // from the region.
  for (const auto& c : cases) {
    SCOPED_TRACE(&c - cases);
    MapObject source(c.from);
    source.pen.width = 7;
    source.brush.pattern = kBrushCross;
    MapObject destination(c.to);
    EXPECT_EQ(obj_CopyStyle(destination, source), c.copies);
    EXPECT_EQ(destination.pen == source.pen, c.copies);
    EXPECT_EQ(destination.brush == source.brush, c.copies && c.from == ObjType::Region);
  }
}

TEST(Attributes, CountPointsAndRefuseWhatTheKindLacks) {
  // The closing points are added, so the rings have 6 and 5 points, 11 together. Segments, 5 + 4,
  // and the count of a single section leave the closing point out.
  MapObject rings = region({{{0, 0}, {0, 50}, {20, 70}, {50, 50}, {50, 0}}, box(10, 10, 20, 20)});
  EXPECT_EQ(number(rings, ObjAttr::SegmentCount), 9);
  EXPECT_EQ(number(rings, ObjAttr::PointCount), 11);
  EXPECT_EQ(number(rings, sectionPoints(1)), 4);
  EXPECT_FALSE(obj_GetAttr(rings, sectionPoints(2)));
  EXPECT_FALSE(obj_GetAttr(rings, ObjAttr::Smooth));
  EXPECT_FALSE(obj_SetAttr(rings, ObjAttr::SectionCount, 1));
  EXPECT_FALSE(obj_SetAttr(rings, ObjAttr::Pen, 1));
  EXPECT_FALSE(obj_GetAttr(obj_NewPoint({}), ObjAttr::Pen));

  // A new kind starts without the old sections.
  ASSERT_TRUE(obj_SetAttr(rings, ObjAttr::Kind, 4));
  EXPECT_EQ(number(rings, ObjAttr::SectionCount), 0);
  EXPECT_FALSE(obj_GetAttr(rings, ObjAttr::Brush));
}

TEST(Attributes, TextOptionsKeepToTheirOwnBits) {
  MapObject text(ObjType::Text);
  const struct {
    ObjAttr code;
    std::int64_t value;
    std::uint32_t flags;
  } steps[] = {{ObjAttr::TextJustification, 2, 0x004}, {ObjAttr::TextJustification, 5, 0x004},
               {ObjAttr::TextSpacing, 5, 0x00C},       {ObjAttr::TextLabelLine, 10, 0x04C},
               {ObjAttr::TextKeepFontSize, 3, 0x14C},  {ObjAttr::TextCornersStored, 2, 0x14C},
               {ObjAttr::TextPlacement, 24, 0x114C},   {ObjAttr::TextCornersStored, 1, 0x114D}};
  // The steps build on each other, so a value that spills into its neighbour's bits shows in the
  // combined flags. A justification of 5 is out of range and keeps the earlier 2, although the
  // call succeeds.
  for (const auto& step : steps) {
    EXPECT_TRUE(obj_SetAttr(text, step.code, step.value));
    EXPECT_EQ(text.text().flags(), step.flags);
  }
  // Of the 24 that was set, just the part that fits its bits is stored.
  EXPECT_EQ(number(text, ObjAttr::TextPlacement), 8);

  EXPECT_TRUE(obj_SetAttr(text, ObjAttr::TextAnchor, Point32{7, 9}));
  EXPECT_EQ(text.text().frame, (Rect32{7, 9, 7, 9}));
  EXPECT_TRUE(obj_SetAttr(text, ObjAttr::TextString, std::string("Oslo")));
  EXPECT_FALSE(obj_SetText(text, std::string(kMaxTextLength + 1, 'x')));
  // Four letters and a terminator. The text that was one character too long has changed nothing.
  EXPECT_EQ(obj_CoordBlockSize(text), 5U);

  TextShape whole = text.text();
  whole.string.assign(kMaxTextLength + 1, 'x');
  // The length is checked for the whole shape too, before any of it is taken over.
  EXPECT_FALSE(obj_SetAttr(text, ObjAttr::TextWhole, whole));
  EXPECT_EQ(obj_CoordBlockSize(text), 5U);
  whole.string = "Bergen";
  whole.angle = 450;
  EXPECT_TRUE(obj_SetAttr(text, ObjAttr::TextWhole, whole));
  EXPECT_EQ(obj_CoordBlockSize(text), 7U);
  EXPECT_EQ(number(text, ObjAttr::TextAngle), 450);
}

TEST(Walk, SmoothCurvesJoinAtMidpointsAndReachTheEnds) {
  MapObject line = untidied(ObjType::Polyline, {{{0, 0}, {10, 0}, {10, 10}, {20, 10}}, {{0, 0}, {4, 4}}, {{7, 7}}});
  std::vector<Path> pieces;
  const auto collect = [&](Point32 a, Point32 b, Point32 c) { pieces.push_back({a, b, c}); };
  obj_ForEachSmoothCurve(line, collect);
  EXPECT_TRUE(pieces.empty());

  line.poly().smooth = true;
  obj_ForEachSmoothCurve(line, collect);
  // Inner points act as control points and the pieces meet halfway between them, so the first ends
  // at (10, 5). The last piece runs to the final point. Two points get their midpoint as control,
  // and a single point is repeated three times.
  EXPECT_THAT(pieces, ElementsAre(Path{{0, 0}, {10, 0}, {10, 5}}, Path{{10, 5}, {10, 10}, {20, 10}},
                                  Path{{0, 0}, {2, 2}, {4, 4}}, Path{{7, 7}, {7, 7}, {7, 7}}));
}

TEST(Outline, CurvesGetPointsInProportionToTheirSweep) {
  const Rect32 frame{-1000, -500, 1000, 500};
  const MapObject ellipse = obj_NewFramed(ObjType::Ellipse, frame);
  const Path ring = pathsOf(obj_ToPolygon(ellipse, ObjType::Region).value()).at(0);
  // The count is 100 for a full turn in proportion to the sweep, plus 2. Half a turn gives 52, and
  // an arc without sweep gives its one point twice.
  EXPECT_EQ(ring.size(), 102U);
  EXPECT_EQ(ring.front(), ring.back());
  EXPECT_EQ(obj_ToPolygon(ellipse, ObjType::Polyline).value().coords.points.size(), 102U);

  const Path across = obj_OutlinePoints(obj_NewArc(frame, {2700, 900}));
  EXPECT_EQ(across, obj_OutlinePoints(obj_NewArc(frame, {2700, 4500})));
  EXPECT_EQ(across.size(), 52U);
  EXPECT_EQ(rect_Bounds32(across), (Rect32{0, -500, 999, 500}));
  EXPECT_EQ(obj_OutlinePoints(obj_NewArc(frame, {900, 900})), (Path{{0, 500}, {0, 500}}));

  // One point is too few for an outline, and a text has none to give.
  EXPECT_FALSE(obj_ToPolygon(ellipse, ObjType::Region, 1));
  EXPECT_FALSE(obj_ToPolygon(obj_NewFramed(ObjType::Text, frame), ObjType::Region));
}

TEST(Outline, ChangingKindClosesRingsAndKeepsWhatStyleFits) {
  MapObject line = polyline({box(2, 2, 4, 4), box(0, 0, 9, 9)});
  line.pen.width = 3;
  line.poly().smooth = true;

  const MapObject area = obj_ToPolygon(line, ObjType::Region).value();
  // Each box of four points is closed, which makes ten. The small box lies inside the large one
  // and is counted as its hole.
  EXPECT_EQ(area.coords.points.size(), 10U);
  EXPECT_EQ(area.coords.sections[0].holeCount, 1);
  // A polyline and a region do not share a style, so the pen returns to the default.
  EXPECT_EQ(area.pen, kDefaultPen);
  EXPECT_FALSE(area.poly().smooth);

  const MapObject border = obj_ToPolygon(area, ObjType::Polyline).value();
  // Going back to a polyline keeps the closing points but no longer counts holes.
  EXPECT_EQ(pathsOf(border), pathsOf(area));
  EXPECT_EQ(border.coords.sections[0].holeCount, 0);

  const MapObject same = obj_ToPolygon(line, ObjType::Polyline).value();
  EXPECT_EQ(same.pen, line.pen);
  EXPECT_TRUE(same.poly().smooth);
}

TEST(Packing, OffsetsAreSignedAndLittleEndian) {
  const Point32 base{1'000'000, -5};
  // The offsets reach both ends of the signed 16-bit range. They are stored low byte first, so 258
  // becomes 02 01 and -32768 becomes 00 80. The corners are deliberately out of order in x and
  // must come back so.
  const Rect32 rect{base.x + 32767, base.y - 1, base.x - 32768, base.y + 258};
  const auto bytes = obj_PackRect16(rect, base);
  EXPECT_THAT(bytes, ElementsAre(0xFF, 0x7F, 0xFF, 0xFF, 0x00, 0x80, 0x02, 0x01));
  EXPECT_EQ(obj_UnpackRect16(bytes, base), rect);
}

}  // namespace
}  // namespace zeph::test
