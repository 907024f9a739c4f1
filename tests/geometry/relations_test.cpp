/*
 * Tests whether objects meet, lie within one another or hold a point, and how two segments meet.
 * Scene draws random objects, and GEOS answers the same questions about them as a reference;
 * ellipses are first turned into polygons for it. Tables of small cases then fix the answers at
 * edges, corners, holes and gaps, where boundaries count as part of the shape. The segment tests
 * cover the classification of meetings and exact arithmetic at large coordinates.
 */
#include "geometry/relations/relations.h"

#include <gtest/gtest.h>

#include "geometry/outline.h"
#include "geometry/relations/containment.h"
#include "geometry/relations/segments.h"
#include "support/geos_bridge.h"
#include "support/objects.h"
#include "support/source_folder.h"

namespace zeph::test {
namespace {

MapObject rectangle(const Rect32& frame) { return obj_NewFramed(ObjType::Rectangle, frame); }
MapObject ellipse(const Rect32& frame) { return obj_NewFramed(ObjType::Ellipse, frame); }

// Random objects that crowd a square about a centre.
class Scene {
 public:
  Scene(Point32 centre, std::int32_t size) : centre_(centre), size_(size) {}

  Point32 point() {
    std::uniform_int_distribution<std::int32_t> offset(-size_ / 2, size_ / 2);
    return {centre_.x + offset(random_), centre_.y + offset(random_)};
  }

  // Land with a lake and an island in it, or a small plain region.
  MapObject area() {
    // The radii nest the rings: with size 100'000 they are 50'000 for the land, 20'000 for the
    // lake and 6'666 for the island. The plain region has radius 5'000.
    const Point32 centre = point();
    if (random_() % 2 == 0) return region({star(random_, centre, size_ / 20, 7)});
    return region({star(random_, centre, size_ / 2, 40), star(random_, centre, size_ / 5, 12),
                   star(random_, centre, size_ / 15, 6)});
  }

  MapObject any() {
    switch (random_() % 6) {
      case 0: return obj_NewPoint(point());
      case 1: return obj_NewLine(point(), point());
      case 2: return polyline({star(random_, point(), size_ / 10, 5), {point(), point()}});
      case 3: return rectangle(rect_AroundPoint32(point(), size_ / 9, size_ / 30));
      default: return area();
    }
  }

  Rect32 frame() { return rect_FromPoints32(point(), point()); }

 private:
  // The seed is the same for each scene, so what one scene draws does not depend on how much
  // another has drawn.
  std::mt19937 random_{3};
  Point32 centre_;
  std::int32_t size_;
};

// Covers small coordinates, a far corner and the whole span: in the last scene a centre
// 500'000'000 out plus a radius of 500'000'000 comes to 1'000'000'000.
std::vector<Scene> scenes() {
  return {{{0, 0}, 100'000}, {{999'800'000, -999'800'000}, 100'000}, {{0, 0}, 1'000'000'000}};
}

TEST(Relations, PointInRegionAgreesWithGeos) {
  std::vector<Scene> all = scenes();
  all.emplace_back(Point32{-999'999'000, 999'999'000}, 120);  // so small that many points fall on edges
  for (Scene& scene : all) {
    for (int round = 0; round < 30; ++round) {
      const MapObject area = scene.area();
      const GeosShape reference(area);
      // In the tiny scene the radii shrink to a few units, such as 120 / 20 = 6, and rounding can
      // make a ring touch or cross itself. GEOS is no reference for such a shape.
      if (!reference.isValid()) continue;
      for (int i = 0; i < 100; ++i) {
        Point32 point = scene.point();
        // Every other point takes the height of a vertex, where a count of crossed edges can
        // easily take one corner twice or miss it.
        if (i % 2 == 0) point.y = area.coords.points[i % area.coords.points.size()].y;
        ASSERT_EQ(spat_PointInRegion(point, area), reference.intersects(GeosShape(obj_NewPoint(point))));
      }
    }
  }
}

TEST(Relations, IntersectsAndWithinAgreeWithGeos) {
  for (Scene& scene : scenes()) {
    int meeting = 0;
    int within = 0;
    for (int round = 0; round < 1500; ++round) {
      const MapObject a = scene.any();
      const MapObject b = scene.any();
      const bool meets = GeosShape(a).intersects(GeosShape(b));
      // The reference is covers, not contains, because contains is false for an object that lies
      // wholly on the boundary, such as a line along an edge.
      const bool covered = meets && GeosShape(b).covers(GeosShape(a));
      if (!meets && GeosShape(a).distance(GeosShape(b)) < 1) continue;  // a near miss may count as a crossing
      ASSERT_EQ(spat_ObjectsIntersect(a, b), meets) << round;
      ASSERT_EQ(spat_ObjectWithin(a, b), covered) << round;
      meeting += meets;
      within += covered;
    }
    // Guards against scenes so sparse that the comparisons above would agree merely because
    // nothing meets.
    EXPECT_GT(meeting, 100);
    EXPECT_GT(within, 10);
  }
}

TEST(Relations, CountriesAgreeWithGeos) {
  std::vector<std::pair<MapObject, GeosShape>> countries;
  for (const DataFeature& feature : readMapData(sourcePath("examples/data/countries-coarse.tsv"))) {
    // The factors stretch both axes to the same span: 180 in x and 90 in y each become
    // 1'000'000'000.
    const MapObject country = regionOf(feature, {1e9 / 180, 1e9 / 90});
    countries.emplace_back(country, GeosShape(country));
  }
  for (const auto& [country, reference] : countries) {
    EXPECT_TRUE(reference.covers(GeosShape(obj_NewPoint(country.poly().labelPoint))));
    for (const auto& [other, otherReference] : countries) {
      // The centre of a bounding box need not lie in its own country, so these points fall inside,
      // outside and in neighbours.
      const Point32 point = rect_Center32(other.mbr);
      ASSERT_EQ(spat_PointInRegion(point, country), reference.intersects(GeosShape(obj_NewPoint(point))));
      ASSERT_EQ(spat_ObjectsIntersect(country, other), reference.intersects(otherReference));
    }
  }
}

TEST(Relations, EllipsesAgreeWithTheirFineOutlines) {
  const auto outline = [](const MapObject& object) {
    return GeosShape(object.kind() == ObjType::Ellipse ? obj_ToPolygon(object, ObjType::Region, 1000).value() : object);
  };
  Scene scene({990'000'000, 990'000'000}, 1'000'000);
  for (int round = 0; round < 400; ++round) {
    const MapObject a = ellipse(scene.frame());
    const MapObject b = round % 2 == 0 ? ellipse(scene.frame()) : scene.any();
    // A polygon only approximates the curve, so a pair that falls in the thin gap between them
    // could get two different answers. Keep this in mind when changing the seed, the scene or the
    // number of rounds.
    ASSERT_EQ(spat_ObjectsIntersect(a, b), outline(a).intersects(outline(b))) << round;
    ASSERT_EQ(spat_ObjectWithin(b, a), outline(a).covers(outline(b))) << round;
  }
}

TEST(Relations, ParticularPairs) {
  const MapObject corner = region({{{0, 0}, {100, 0}, {100, 40}, {40, 40}, {40, 100}, {0, 100}}});
  const MapObject lake = region({box(0, 0, 100, 100), box(45, 45, 55, 55)});
  const MapObject arc = obj_NewArc({10, 10, 90, 90}, {0, 900});
  const MapObject road = obj_NewLine({0, 0}, {10, 0});
  // In the L-shaped region, the line from (90, 30) to (30, 90) has both ends inside but passes
  // (60, 60) in the notch, so it is not within. The one from (60, 20) to (20, 60) only touches the
  // inner corner (40, 40) and is. The road from 0 to 10 is covered by two segments that meet at 4,
  // but not by two that leave 4 to 5 open.
  const struct {
    const char* name;
    MapObject a, b;
    bool intersects, within;
  } cases[] = {
      {"touching frames", rectangle({0, 0, 5, 5}), rectangle({5, 0, 9, 5}), true, false},
      {"only an island inside", region({box(0, 0, 50, 50), box(110, 10, 120, 20)}), region({box(100, 0, 130, 30)}),
       true, false},
      {"in the lake", region({box(48, 48, 52, 52)}), lake, false, false},
      {"around the lake", rectangle({20, 20, 80, 80}), lake, true, false},
      {"a region and itself", corner, corner, true, true},
      {"cutting a corner", obj_NewLine({90, 30}, {30, 90}), corner, true, false},
      {"grazing a corner", obj_NewLine({60, 20}, {20, 60}), corner, true, true},
      {"part of a line", obj_NewLine({2, 0}, {5, 0}), road, true, true},
      {"covered by two segments", road, polyline({{{10, 0}, {4, 0}}, {{-3, 0}, {4, 0}}}), true, true},
      {"across a gap", road, polyline({{{10, 0}, {5, 0}}, {{0, 0}, {4, 0}}}), true, false},
      {"a point on a line", obj_NewPoint({7, 0}), road, true, true},
      {"an ellipse that sticks out", ellipse({10, 10, 90, 90}), corner, true, false},
      {"an ellipse that fits", ellipse({5, 5, 90, 35}), corner, true, true},
      {"an ellipse around the lake", ellipse({10, 10, 90, 90}), lake, true, false},
      {"concentric ellipses", ellipse({4, 4, 16, 16}), ellipse({0, 0, 20, 20}), true, true},
      {"an arc outside", arc, corner, false, false},
      {"an arc inside", arc, lake, false, true},
      {"in a rounded corner", obj_NewPoint({0, 0}), obj_NewFramed(ObjType::RoundedRectangle, {0, 0, 9, 9}), true, true},
      {"in a flat ellipse", obj_NewPoint({5, 0}), ellipse({0, 0, 10, 0}), false, false},
      {"on an ellipse's outline", obj_NewPoint({10, 0}), ellipse({-10, -5, 10, 5}), true, true},
      {"an empty region", region({}), lake, false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(spat_ObjectsIntersect(c.a, c.b), c.intersects) << c.name;
    EXPECT_EQ(spat_ObjectsIntersect(c.b, c.a), c.intersects) << c.name;
    EXPECT_EQ(spat_ObjectWithin(c.a, c.b), c.within) << c.name;
  }
}

TEST(Relations, QuadsByBoundsOrByArea) {
  const Quad32 diamond{{{0, 10}, {10, 20}, {20, 10}, {10, 0}}};
  // The diamond's upper right side is x + y = 30 and this square starts at 17 + 17 = 34, so only
  // the bounds overlap. The last two quads below meet the diamond without an edge crossing, then
  // without either holding a corner of the other.
  const Quad32 beside = rect_Corners32({17, 17, 30, 30});
  EXPECT_TRUE(spat_QuadsIntersect(diamond, beside, true));
  EXPECT_FALSE(spat_QuadsIntersect(diamond, beside, false));
  EXPECT_TRUE(spat_QuadsIntersect(diamond, rect_Corners32({9, 9, 11, 11}), false));
  EXPECT_TRUE(spat_QuadsIntersect(diamond, rect_Corners32({-5, 12, 25, 14}), false));
}

TEST(Segments, MeetingsAreClassified) {
  using enum MeetingKind;
  // The first pair crosses at (4.5, 1.5), and halves round up to (5, 2). An overlap lists its ends
  // in the direction of b, so b from 5 to 2 gives 5 first; identical segments follow a. Rows that
  // stop after the four points leave kind empty and expect no meeting.
  const struct {
    Point32 a0, a1, b0, b1;
    std::optional<MeetingKind> kind;
    Point32 first, second, common;
  } cases[] = {
      {{0, 0}, {9, 3}, {0, 3}, {9, 0}, Crossing, {5, 2}, {5, 2}, {5, 2}},
      {{0, 0}, {5, 0}, {2, 0}, {9, 0}, Overlap, {2, 0}, {5, 0}, {5, 0}},
      {{0, 0}, {0, 9}, {0, 5}, {0, 2}, Overlap, {0, 5}, {0, 2}, {0, 5}},
      {{0, 0}, {9, 9}, {0, 0}, {4, 4}, Overlap, {0, 0}, {4, 4}, {0, 0}},
      {{0, 0}, {5, 0}, {5, 0}, {9, 0}, SharedEnd, {5, 0}, {5, 0}, {5, 0}},
      {{0, 0}, {5, 0}, {7, 7}, {5, 0}, SharedEnd, {5, 0}, {5, 0}, {5, 0}},
      {{0, 0}, {5, 1}, {5, 1}, {0, 0}, Identical, {0, 0}, {5, 1}, {0, 0}},
      {{3, 3}, {3, 3}, {0, 0}, {9, 9}, Crossing, {3, 3}, {3, 3}, {3, 3}},
      {{0, 0}, {9, 9}, {3, 5}, {3, 5}},
      {{3, 5}, {3, 5}, {0, 0}, {9, 9}},
      {{0, 0}, {9, 9}, {1, 0}, {10, 9}},
      {{0, 0}, {9, 9}, {9, 0}, {6, 3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(&c - cases);
    const auto meeting = spat_SegmentCross(c.a0, c.a1, c.b0, c.b1);
    EXPECT_EQ(spat_SegmentsMeet(c.a0, c.a1, c.b0, c.b1), c.kind.has_value());
    EXPECT_EQ(geom_IntersectSegments(c.a0, c.a1, c.b0, c.b1), c.kind ? std::optional(c.common) : std::nullopt);
    ASSERT_EQ(meeting.has_value(), c.kind.has_value());
    if (!meeting) continue;
    EXPECT_EQ(meeting->kind, c.kind);
    EXPECT_EQ(meeting->points, (std::array{c.first, c.second}));
  }
}

TEST(Segments, PointOnSegmentIsExactAtLargeCoordinates) {
  const Point32 start{-999'999'937, -999'999'893};
  const Point32 step{666'666'607, 666'666'571};
  const Point32 on{start.x + step.x, start.y + step.y};
  const Point32 end{on.x + 2 * step.x, on.y + 2 * step.y};
  EXPECT_TRUE(spat_PointOnSegment(on, start, end));
  // Moving the point by (1, 1) changes the cross product by only 3 * (666'666'607 - 666'666'571) =
  // 108, while its two terms are near 1.3e18. Doubles of that size are 256 apart and could lose
  // the difference.
  EXPECT_FALSE(spat_PointOnSegment({on.x + 1, on.y + 1}, start, end));
  // The differences need more than 32 bits, and their product, 4'294'967'295 * 2'147'483'655, is
  // just over what a signed 64-bit integer holds.
  EXPECT_TRUE(spat_PointOnSegment({7, 7}, {INT32_MIN, INT32_MIN}, {INT32_MAX, INT32_MAX}));
}

}  // namespace
}  // namespace zeph::test
