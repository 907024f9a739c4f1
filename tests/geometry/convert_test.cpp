/*
 * Tests how arcs behave under mirroring and how whole map objects pass through a coordinate
 * converter. Angles are tenths of a degree, and an arc may end beyond a full turn or in reduced
 * form. The object tests use a scale that mirrors x, where exact numbers can be expected, and a
 * real projection, where bounds must come from the converted points.
 */
#include "geometry/convert.h"

#include <gtest/gtest.h>

#include "geometry/arcs.h"
#include "geometry/outline.h"
#include "support/objects.h"

namespace zeph::test {
namespace {

constexpr int kWgs84 = 104;
constexpr Rect32 kCircle{-1000, -1000, 1000, 1000};

CoordSys plane(PointD scale) {
  return csys_InitWithScale(ZEPH_PROJ_PLANE, csys_PlaneParams(DistanceUnit::Metre), scale, {0, 0});
}

// Takes the object by value, since the conversion works in place and the tests convert the same
// source more than once.
MapObject converted(MapObject object, const CSysConverter& converter) {
  xform_ConvertObject(object, converter);
  return object;
}

TEST(Arcs, BoundsHoldTheOutline) {
  for (std::int16_t start = 0; start < kFullTurn; start += 225) {
    for (const int sweep : {100, 900, 1700, 2700}) {
      // The reduced end is wrapped into one turn: 3375 + 900 becomes 675. Both forms must give the
      // same bounds.
      const ArcAngles reduced{start, static_cast<std::int16_t>((start + sweep) % kFullTurn)};
      const MapObject arc = obj_NewArc(kCircle, reduced);
      EXPECT_EQ(arc.mbr, geom_ArcBounds({kCircle, {start, static_cast<std::int16_t>(start + sweep)}}));
      const Rect32 outline = rect_Bounds32(obj_CurvePoints(arc, 2000));
      // Checks both directions, so the bounds must hold the outline and also be tight, each to
      // within one unit.
      EXPECT_TRUE(rect_Inside32(outline, rect_Inflate32(arc.mbr, 1, 1)) &&
                  rect_Inside32(arc.mbr, rect_Inflate32(outline, 1, 1)))
          << start << ' ' << sweep;
    }
  }
  EXPECT_EQ(geom_ArcBounds({kCircle, {0, kFullTurn}}), kCircle);
  // From 20 degrees round to 10 the arc passes all four extremes, so the whole circle is needed.
  EXPECT_EQ(geom_ArcBounds({kCircle, {200, 100}}), kCircle);
}

TEST(Arcs, MirroringKeepsThemCounterClockwise) {
  // A flip in x turns an angle a into 1800 - a and swaps the ends, so 900 to 1800 becomes 0 to
  // 900. A flip in y uses 3600 - a, and both together add 1800. The start is brought back into the
  // first turn with the sweep kept: 3500 to 7100 gives 1900 to 5500.
  EXPECT_EQ(geom_MirrorArcAngles({900, 1800}, true, false), (ArcAngles{0, 900}));
  EXPECT_EQ(geom_MirrorArcAngles({0, 300}, false, true), (ArcAngles{3300, 3600}));
  EXPECT_EQ(geom_MirrorArcAngles({1500, 2000}, true, true), (ArcAngles{3300, 3800}));
  EXPECT_EQ(geom_MirrorArcAngles({3500, 7100}, true, false), (ArcAngles{1900, 5500}));
}

TEST(Arcs, OnADeviceWhoseYRunsTheSameWayAreMirrored) {
  const ArcShape arc{kCircle, {0, 900}};
  const CSysConverter upsideDown = xform_BuildDisplayOnlyConverter({0, 0, 200, 200}, kCircle);
  // The mirrored form may end at 3600, while the device form reduces that to 0.
  EXPECT_EQ(geom_ArcAnglesMirrorDevice(arc, upsideDown), (ArcAngles{2700, 3600}));
  EXPECT_EQ(geom_ArcAnglesDevice(arc, upsideDown), (ArcAngles{2700, 0}));
  // The arc runs from (1000, 0) to (0, 1000), which land on (200, 100) and (100, 200). Mirroring
  // reverses the direction, so they come back swapped.
  EXPECT_EQ(geom_ArcEndPointsDevice(arc, upsideDown), std::pair(Point16{100, 200}, Point16{200, 100}));

  const CSysConverter upright = xform_BuildDisplayOnlyConverter({0, 200, 200, 0}, kCircle);
  EXPECT_EQ(geom_ArcAnglesDevice(arc, upright), arc.angles);
  EXPECT_EQ(geom_ArcEndPointsDevice(arc, upright), std::pair(Point16{200, 100}, Point16{100, 0}));
}

TEST(ConvertObject, EachKindThroughAMirroringRescale) {
  // Multiplies x by -2 and y by 3, so (5, 7) becomes (-10, 21). Sizes such as corner widths must
  // stay positive.
  const CSysConverter mirror = xform_BuildConverter(plane({1, 1}), plane({-2, 3}));

  const MapObject point = converted(obj_NewPoint({5, 7}), mirror);
  EXPECT_EQ(point.point().position, (Point32{-10, 21}));
  EXPECT_EQ(point.mbr, (Rect32{-10, 21, -10, 21}));
  EXPECT_EQ(converted(obj_NewLine({0, 0}, {5, 7}), mirror).line().end, (Point32{-10, 21}));

  const MapObject arc = converted(obj_NewArc(kCircle, {0, 900}), mirror);
  EXPECT_EQ(arc.arc().angles, (ArcAngles{900, 1800}));
  EXPECT_EQ(arc.mbr, (Rect32{-2000, 0, 0, 3000}));

  const MapObject area = converted(region({box(0, 0, 10, 10)}), mirror);
  EXPECT_EQ(area.coords.points[2], (Point32{-20, 30}));
  EXPECT_EQ(area.coords.sections[0].mbr, (Rect32{-20, 0, 0, 30}));
  EXPECT_EQ(area.poly().labelPoint, (Point32{-10, 15}));

  MapObject rounded = obj_NewFramed(ObjType::RoundedRectangle, {0, 0, 10, 10});
  rounded.rounded() = {4, 2};
  rounded = converted(rounded, mirror);
  EXPECT_EQ(std::pair(rounded.rounded().cornerWidth, rounded.rounded().cornerHeight), std::pair(8, 6));

  MapObject text = obj_NewFramed(ObjType::Text, {0, 0, 10, 10});
  text.text().frameHeight = 4;
  text.text().labelEnd = {50, 0};
  EXPECT_EQ(converted(text, mirror).text().frameHeight, 12);
  // Without a label line the end point has no meaning of its own and is put at the centre of the
  // frame. With an arrow it is converted, to (-100, 0), and the bounds grow to include it.
  EXPECT_EQ(converted(text, mirror).text().labelEnd, (Point32{-10, 15}));
  text.text().labelLine = LabelLineKind::Arrow;
  EXPECT_EQ(converted(text, mirror).mbr, (Rect32{-100, 0, 0, 30}));
}

TEST(ConvertObject, ProjectingRebuildsTheBoundsFromThePoints) {
  CSysParamBlock params = csys_InitDefaultLonLat(kWgs84).params;
  params.units = ZEPH_UNIT_METRE;
  const CSysConverter project = xform_BuildConverter(
      csys_InitDefaultLonLat(kWgs84), csys_InitWithScale(ZEPH_PROJ_SINUSOIDAL, params, {10, 10}, {0, 0}));
  const MapObject source = region({{{0, 0}, {40'000'000, 60'000'000}, {0, 60'000'000}}});

  // At 60 degrees north a parallel is about half as long as the equator. Converting the corners of
  // the old bounds would give a box wider than the points.
  MapObject area = converted(source, project);
  EXPECT_EQ(area.coords.points[1], xform_Sys1ToSys2Int(source.coords.points[1], project));
  EXPECT_EQ(area.mbr, rect_Bounds32(area.coords.points));
  EXPECT_EQ(area.coords.sections[0].mbr, area.mbr);

  xform_ConvertObject(area, project, Direction::SecondToFirst);
  // Coordinates are rounded in both directions, so the way back is allowed an error of 3 units.
  EXPECT_LE(geom_PointDistance(area.coords.points[1], source.coords.points[1]), 3);
}

}  // namespace
}  // namespace zeph::test
