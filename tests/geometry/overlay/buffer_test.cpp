#include "geometry/overlay/buffer.h"

#include <gtest/gtest.h>

#include <numbers>

#include "frame/errors.h"
#include "support/geos_bridge.h"
#include "support/objects.h"
#include "support/planar.h"

namespace zeph::test {
namespace {

MapObject grown(const MapObject& object, int by, int points = 16) {
  return buf_BufferObject(object, by, by, points, BufferWay::Outward).value();
}

MapObject shrunk(const MapObject& object, int by) {
  return buf_BufferObject(object, by, by, 16, BufferWay::Inward).value();
}

// Short steps and sharp turns, so that a wide buffer overlaps itself many times.
Path wander(std::mt19937& random, int points) {
  Path path{{0, 0}};
  while (std::ssize(path) < points) {
    path.push_back({path.back().x + int(random() % 2001) - 900, path.back().y + int(random() % 2001) - 1000});
  }
  return path;
}

TEST(Buffer, HoldsTheNearPointsAndNoFarOnes) {
  constexpr double kRounding = 4;
  std::mt19937 random(1);
  for (int round = 0; round < 90; ++round) {
    SCOPED_TRACE(round);
    const bool isRegion = round % 2 == 0;
    const MapObject object = isRegion ? region({star(random, {0, 0}, 9000, 8 + round), star(random, {0, 0}, 3000, 9)})
                                      : polyline({wander(random, 2 + round), star(random, {0, 0}, 900, 5)});
    const int distance = std::array{40, 700, 6000}[round % 3];
    const int points = 3 + round % 22;
    const double sure = distance * std::cos(std::numbers::pi / points) - kRounding;

    const GeosShape source(object);
    const GeosShape buffer(grown(object, distance, points));
    ASSERT_TRUE(buffer.isValid());
    const Rect32 around = rect_Inflate32(object.mbr, distance, distance);
    for (int i = 0; i < 200; ++i) {
      const GeosShape probe(obj_NewPoint(
          {around.x1 + int(random() % (around.x2 - around.x1)), around.y1 + int(random() % (around.y2 - around.y1))}));
      const double away = source.distance(probe);
      if (away < sure || away > distance + kRounding) {
        ASSERT_EQ(buffer.covers(probe), away < sure) << away;
      }
    }
    if (isRegion) {
      ASSERT_NEAR(planarArea(shrunk(object, distance)), source.buffer(-distance, 4).area(), 0.01 * source.area());
    }
  }
}

TEST(Buffer, HolesShrinkAndThinRegionsVanish) {
  const MapObject frame = region({box(0, 0, 1000, 1000), box(300, 300, 700, 700)});
  const MapObject wider = grown(frame, 100);
  ASSERT_EQ(wider.coords.sections.size(), 2u);
  EXPECT_EQ(wider.coords.sections[1].mbr, (Rect32{400, 400, 600, 600}));
  EXPECT_EQ(grown(frame, 201).coords.sections.size(), 1u);
  EXPECT_EQ(shrunk(frame, 100).mbr, (Rect32{100, 100, 900, 900}));
  EXPECT_TRUE(obj_HasNoSections(shrunk(frame, 200)));
  EXPECT_EQ(grown(region({box(0, 0, 100, 100)}), 90).coords.sections.size(), 1u);
}

TEST(Buffer, EachKindHasItsShape) {
  EXPECT_EQ(pathsOf(grown(obj_NewPoint({50, 50}), 10, 2))[0].size(), 4u + 1);
  const MapObject stadium = buf_BufferObject(obj_NewLine({0, 0}, {1000, 0}), 200, 100, 8, BufferWay::Inward).value();
  EXPECT_EQ(pathsOf(stadium)[0].size(), 10u + 1);
  EXPECT_EQ(stadium.mbr, (Rect32{-200, -100, 1200, 100}));

  const Rect32 frame{0, 0, 100, 50};
  for (const ObjType kind : {ObjType::Rectangle, ObjType::RoundedRectangle, ObjType::Ellipse, ObjType::Frame}) {
    const MapObject object = obj_NewFramed(kind, frame);
    EXPECT_NEAR(grown(object, 10).mbr.x2, 110, 1);
    EXPECT_NEAR(shrunk(object, 10).mbr.y2, 40, 1);
    EXPECT_TRUE(obj_HasNoSections(shrunk(object, 30)));
  }

  const MapObject arc = obj_NewArc({-10'000, -10'000, 10'000, 10'000}, {0, 1800});
  EXPECT_NEAR(planarArea(grown(arc, 500, 100)), std::numbers::pi * (10'000 * 1000 + 500 * 500), 1e5);
  EXPECT_EQ(planarArea(grown(arc, 0)), 0);

  const MapObject square = region({box(0, 0, 9, 9)});
  EXPECT_EQ(grown(square, 0).coords, square.coords);
  EXPECT_EQ(buf_BufferObject(square, 5, 0, 8, BufferWay::Outward).value().mbr, (Rect32{-5, 0, 14, 9}));
  EXPECT_EQ(grown(square, kCoordinateLimit).mbr.x2, kCoordinateLimit);
}

TEST(Buffer, RefusesChartsAndNoSegments) {
  EXPECT_FALSE(buf_BufferObject(MapObject(ObjType::PieChart), 5, 5, 8, BufferWay::Outward));
  EXPECT_FALSE(buf_BufferObject(obj_NewPoint({0, 0}), 5, 5, 0, BufferWay::Outward));
  EXPECT_EQ(err_GetCount(), 1);
}

}  // namespace
}  // namespace zeph::test
