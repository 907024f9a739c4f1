/*
 * Tests the distance from a point to each kind of object, and the nearest point and segment that
 * come with it. Fixed cases cover truncation, the largest distance and shapes without an outline.
 * Ellipses and smooth lines are compared with independent fine approximations at random points.
 */
#include "geometry/measures/distance.h"

#include <gtest/gtest.h>

#include <cmath>

#include "geometry/outline.h"
#include "geometry/walk.h"
#include "support/objects.h"

namespace zeph::test {
namespace {

TEST(Distance, ToEachKindOfObject) {
  const Rect32 circle{-100, -100, 100, 100};
  MapObject text = obj_NewFramed(ObjType::Text, {0, 0, 20, 10});
  // The label line starts at the centre of the frame, (10, 5), and runs level to this end. A point
  // at (60, 9) is therefore 4 away from it.
  text.text().labelEnd = {100, 5};
  // Distances are cut to whole units: (2, 2) is 2.83 from the origin and gives 2. They run to the
  // border, so a point inside a region is not at 0. Behind the arc the nearest places are its
  // ends, 141.4 away.
  const struct {
    const char* name;
    MapObject object;
    Point32 point;
    std::int32_t distance;
  } cases[] = {
      {"truncated", obj_NewPoint({0, 0}), {2, 2}, 2},
      {"saturated",
       obj_NewPoint({-kCoordinateLimit, -kCoordinateLimit}),
       {kCoordinateLimit, kCoordinateLimit},
       kNoDistance},
      {"beside a very long line", obj_NewLine({-kCoordinateLimit, 0}, {kCoordinateLimit, 0}), {123'456'789, 3}, 3},
      {"inside a region", region({box(0, 0, 100, 100)}), {50, 93}, 7},
      {"no sections", region({}), {0, 0}, kNoDistance},
      {"frame", obj_NewFramed(ObjType::Frame, circle), {0, 90}, 10},
      {"label line", text, {60, 9}, 4},
      {"centre of a circle", obj_NewFramed(ObjType::Ellipse, circle), {0, 0}, 100},
      {"flat ellipse", obj_NewFramed(ObjType::Ellipse, {0, 0, 100, 0}), {50, 6}, 6},
      {"arc through 0, reduced", obj_NewArc(circle, {2700, 900}), {110, 0}, 10},
      {"arc through 0, unreduced", obj_NewArc(circle, {2700, 4500}), {110, 0}, 10},
      {"behind an arc", obj_NewArc(circle, {2700, 900}), {-100, 0}, 141},
      {"chart", MapObject(ObjType::PieChart), {0, 0}, kNoDistance},
  };
  for (const auto& c : cases) EXPECT_EQ(geom_PointObjectDistance(c.object, c.point).distance, c.distance) << c.name;
}

TEST(Distance, ReportsTheNearestPointAndSegment) {
  // The exact foot is (4.5, 4.5), rounded to whole units.
  EXPECT_EQ(geom_PointSegmentDistance({0, 9}, {0, 0}, {10, 10}).point, (Point32{5, 5}));
  // The foot would lie beyond the segment, so its end is the nearest point.
  EXPECT_EQ(geom_PointSegmentDistance({13, 14}, {0, 0}, {10, 10}).point, (Point32{10, 10}));
  // The ends are those of the nearest edge, in the order in which the ring runs.
  EXPECT_EQ(geom_PointObjectDistance(region({box(0, 0, 100, 100)}), {98, 50}).ends, (Segment32{{100, 100}, {100, 0}}));
}

TEST(Distance, NearAnEllipseMatchesItsFineOutline) {
  const MapObject ellipse = obj_NewFramed(ObjType::Ellipse, {-30'000, -10'000, 30'000, 10'000});
  // With 2000 points the chords stay about 0.04 units from the curve, far below the tolerance of
  // 2.
  const MapObject outline = obj_ToPolygon(ellipse, ObjType::Polyline, 2000).value();
  std::mt19937 random(6);
  std::uniform_int_distribution<std::int32_t> jitter(-500, 500);
  for (const Point32 on : obj_OutlinePoints(ellipse)) {
    const Point32 point{on.x + jitter(random), on.y + jitter(random)};
    EXPECT_NEAR(geom_PointObjectDistance(ellipse, point).distance, geom_PointObjectDistance(outline, point).distance,
                2);
  }
}

TEST(Distance, ToASmoothLineMatchesSampling) {
  std::mt19937 random(7);
  std::uniform_int_distribution<std::int32_t> place(-1200, 1200);
  for (int round = 0; round < 100; ++round) {
    // Runs through 2 to 7 points, so the shortest line, which is straight, is included.
    MapObject line = polyline({star(random, {0, 0}, 1000, 2 + round % 6)});
    line.poly().smooth = true;
    const Point32 point{place(random), place(random)};

    double expected = kNoDistance;
    // Each piece is a quadratic curve with b as control point. The nested interpolation evaluates
    // it at 2001 places, and the smallest distance is kept over all pieces of the line.
    obj_ForEachSmoothCurve(line, [&](Point32 a, Point32 b, Point32 c) {
      for (int step = 0; step <= 2000; ++step) {
        const double t = step / 2000.0;
        expected =
            std::min(expected, std::hypot(std::lerp(std::lerp(a.x, b.x, t), std::lerp(b.x, c.x, t), t) - point.x,
                                          std::lerp(std::lerp(a.y, b.y, t), std::lerp(b.y, c.y, t), t) - point.y));
      }
    });
    EXPECT_NEAR(geom_PointObjectDistance(line, point).distance, expected, 2) << round;
  }
}

}  // namespace
}  // namespace zeph::test
