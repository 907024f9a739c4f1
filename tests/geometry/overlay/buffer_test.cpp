#include "geometry/overlay/buffer.h"

#include <gtest/gtest.h>

#include <numbers>

#include "frame/errors.h"
#include "geometry/overlay/arrangement.h"
#include "geometry/overlay/band.h"
#include "geometry/overlay/objects.h"
#include "geometry/overlay/overlay.h"
#include "geometry/relations/relations.h"
#include "geometry/relations/segments.h"
#include "geometry/sections.h"
#include "geometry/tidy.h"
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

// The region that an ellipse covers along one segment, written out plainly: half the ellipse about the far end turned
// away from the near one, then half about the near end, each point truncated and kept within the coordinate limit.
MapObject plainStadium(Point32 p0, Point32 p1, double dx, double dy, int pointsPerTurn) {
  using std::numbers::pi;
  const int m = (pointsPerTurn + 1) / 2;
  const double a =
      p0.y == p1.y ? pi / 2
                   : std::atan((double(p1.x - p0.x) / (dx == 0 ? 1 : dx)) / (double(p0.y - p1.y) / (dy == 0 ? 1 : dy)));
  Path ring;
  for (const auto& [c, r] : {std::pair{p1, p0}, std::pair{p0, p1}}) {
    const double a0 = r.y > c.y || (r.y == c.y && r.x < c.x) ? a - pi : a;
    for (int i = 0; i <= m; ++i) {
      const double angle = a0 + i * (pi / m);
      const auto coordinate = [](double at) { return std::int32_t(std::clamp(at, -1e9, 1e9)); };
      ring.push_back({coordinate(std::cos(angle) * dx + c.x), coordinate(std::sin(angle) * dy + c.y)});
    }
  }
  return region({ring});
}

// The stadiums of a line's segments, united one after the other.
MapObject plainBuffer(const Path& line, double dx, double dy, int pointsPerTurn) {
  MapObject united = plainStadium(line[0], line[1], dx, dy, pointsPerTurn);
  for (std::size_t i = 2; i < line.size(); ++i) {
    united = ovl_Union(united, plainStadium(line[i - 1], line[i], dx, dy, pointsPerTurn)).value();
  }
  return united;
}

// The same united at once, so that each crossing is rounded once.
MapObject plainBufferAtOnce(const Path& line, double dx, double dy, int pointsPerTurn) {
  overlay::Operands operands;
  for (std::size_t i = 1; i < line.size(); ++i) {
    operands.addRings(overlay::Outline(plainStadium(line[i - 1], line[i], dx, dy, pointsPerTurn)).lines());
  }
  operands.beginSecond();
  return region(overlay::Arrangement(operands).rings([](overlay::Winding w) { return w.first > 0; }).value());
}

TEST(Buffer, IsTheUnionOfTheSegmentsStadiums) {
  struct Case {
    Path line;
    int dx, dy, pointsPerTurn;
  };
  std::mt19937 random(3);
  const Case cases[] = {
      {{{0, 0}, {1000, 0}}, 200, 100, 8},                                   // level: the halves start square to it
      {{{500, 900}, {-1200, 300}}, 350, 90, 7},                             // down and to the left, an odd count
      {{{40, -70}, {40, 2000}}, 0, 300, 12},                                // upright, an ellipse without width
      {{{0, 0}, {3, 1}}, 5000, 5000, 64},                                   // shorter than the ellipse
      {{{0, 0}, {10'000, 0}, {1000, 900}}, 1500, 1500, 16},                 // a sharp turn
      {{{0, 0}, {10'000, 0}, {1000, 900}}, 1500, 400, 24},                  // the same with an ellipse
      {{{0, 0}, {8000, 1000}, {8500, 9000}, {-300, 200}}, 2500, 2500, 32},  // turns that overlap
      {{{-999'994'442, 999'971'777},
        {-1'000'000'000, 999'853'754},
        {-999'999'769, 999'854'067},
        {-999'900'000, 999'800'000}},
       300,
       20'000,
       5},                                                   // at the edge of the coordinates, where points are clamped
      {{{0, 0}, {-431, 256}, {-488, 285}}, 20'000, 300, 9},  // a half sticks out of the turn's outline
      // At the edge of the coordinates, where the halves are cut off.
      {{{999'999'241, -999'936'396}, {999'984'765, -999'939'182}, {1'000'000'000, -999'889'671}}, 11'091, 3293, 58},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(::testing::PrintToString(test.line));
    const MapObject expected = plainBuffer(test.line, test.dx, test.dy, test.pointsPerTurn);
    const MapObject buffer =
        buf_BufferObject(polyline({test.line}), test.dx, test.dy, test.pointsPerTurn, BufferWay::Outward).value();
    EXPECT_EQ(pathsOf(buffer), pathsOf(expected));
    if (test.line.size() == 2) {
      const MapObject line = obj_NewLine(test.line[0], test.line[1]);
      EXPECT_EQ(pathsOf(buf_BufferObject(line, test.dx, test.dy, test.pointsPerTurn, BufferWay::Inward).value()),
                pathsOf(expected));
    }
  }
}

// A ring's band has the ring's inside as a hole: an outward buffer fills it, and an inward one is that hole alone.
TEST(Buffer, RingsKeepTheInsideOrTheOutsideOfTheirBand) {
  const Path ring{{0, 0}, {8000, 0}, {9000, 6000}, {0, 5000}, {0, 0}};
  MapObject band = plainBuffer(ring, 1200, 900, 16);
  ASSERT_EQ(band.coords.sections.size(), 2u);
  MapObject inside = band;
  ASSERT_TRUE(obj_DeleteSection(band, 1));
  ASSERT_TRUE(obj_DeleteSection(inside, 0));
  obj_NormalizeRings(band);
  obj_NormalizeRings(inside);

  const MapObject source = region({ring});
  EXPECT_EQ(pathsOf(buf_BufferObject(source, 1200, 900, 16, BufferWay::Outward).value()), pathsOf(band));
  EXPECT_EQ(pathsOf(buf_BufferObject(source, 1200, 900, 16, BufferWay::Inward).value()), pathsOf(inside));
  const MapObject frame = obj_NewFramed(ObjType::Rectangle, {0, 0, 8000, 5000});
  EXPECT_EQ(pathsOf(buf_BufferObject(frame, 1200, 900, 16, BufferWay::Inward).value()).size(), 1u);
}

// Along the sides that run with a flat ellipse, the band has no width, and it does not close round the inside.
TEST(Buffer, FlatEllipsesKeepTheInsideOfARing) {
  const MapObject square = region({box(0, 0, 1000, 1000)});
  for (const auto& [dx, dy] : {std::pair{0, 50}, std::pair{50, 0}}) {
    const MapObject grown = buf_BufferObject(square, dx, dy, 16, BufferWay::Outward).value();
    const MapObject shrunk = buf_BufferObject(square, dx, dy, 16, BufferWay::Inward).value();
    EXPECT_EQ(grown.mbr, (Rect32{-dx, -dy, 1000 + dx, 1000 + dy}));
    EXPECT_EQ(planarArea(grown), (1000.0 + 2 * dx) * (1000 + 2 * dy));
    EXPECT_EQ(shrunk.mbr, (Rect32{dx, dy, 1000 - dx, 1000 - dy}));
    EXPECT_EQ(planarArea(shrunk), (1000.0 - 2 * dx) * (1000 - 2 * dy));
  }
}

// Truncating the ellipses' points and rounding the crossings moves the outline of a buffer by less than a unit, which
// may leave thin slivers of a one-ring region outside its outward buffer, or of an inward buffer outside the region:
// half a unit for each meeting of the band along the outline with it, or what rounding the crossings leaves when the
// band is united with the region or cut from it, whichever is more. An inward buffer holds the points deeper than the
// distance and a unit.
double roundingAstray(const MapObject& source, int by, int pointsPerTurn, BufferWay way) {
  const Path ring = pathsOf(source).front();
  const std::span<const Point32> line = ring;
  const auto rings = overlay::bandAround({&line, 1}, {double(by), double(by), pointsPerTurn}).value();
  int meetings = 0;
  for (const Path& bandRing : rings) {
    for (std::size_t i = 0; i < bandRing.size(); ++i) {
      for (std::size_t j = 0; j + 1 < ring.size(); ++j) {
        meetings += spat_SegmentsMeet(bandRing[i], bandRing[(i + 1) % bandRing.size()], ring[j], ring[j + 1]);
      }
    }
  }
  const MapObject band = region(rings);
  const GeosShape overlaid(way == BufferWay::Outward ? ovl_Union(band, source).value()
                                                     : ovl_Erase(source, band).value());
  const GeosShape shape(source);
  return std::max(0.5 * meetings,
                  way == BufferWay::Outward ? shape.difference(overlaid).area() : overlaid.difference(shape).area());
}

void expectRoundedBuffers(const MapObject& source, int by, int pointsPerTurn, std::mt19937& random) {
  const GeosShape region(source);
  const MapObject grown = buf_BufferObject(source, by, by, pointsPerTurn, BufferWay::Outward).value();
  const MapObject shrunk = buf_BufferObject(source, by, by, pointsPerTurn, BufferWay::Inward).value();
  EXPECT_LE(region.difference(GeosShape(grown)).area(), roundingAstray(source, by, pointsPerTurn, BufferWay::Outward));
  if (!obj_HasNoSections(shrunk)) {
    EXPECT_LE(GeosShape(shrunk).difference(region).area(),
              roundingAstray(source, by, pointsPerTurn, BufferWay::Inward));
  }

  const GeosShape outline(polyline(pathsOf(source)));
  const Rect32 bounds = source.mbr;
  for (int i = 0; i < 100; ++i) {
    const MapObject probe = obj_NewPoint({bounds.x1 + int(random() % (bounds.x2 - bounds.x1 + 1)),
                                          bounds.y1 + int(random() % (bounds.y2 - bounds.y1 + 1))});
    if (region.covers(GeosShape(probe)) && outline.distance(GeosShape(probe)) > by + 1) {
      ASSERT_TRUE(spat_ObjectWithin(probe, shrunk)) << ::testing::PrintToString(probe.point().position);
    }
  }
}

// The first point of a hole in a ring's band is a rounded crossing, which can lie a unit on the other side of the ring:
// it tells neither where the hole lies nor whether the band closes round the inside.
TEST(Buffer, RegionsKeepTheirInsideWhereTheBandIsRoundedAcrossTheirOutline) {
  struct Case {
    Path ring;
    int by, pointsPerTurn;
  };
  const Case cases[] = {
      {{{2, 2}, {9, 1}, {6, 11}}, 1, 12},                // the inside stayed a hole of the outward buffer
      {{{37, 28}, {95, 28}, {60, 93}, {19, 10}}, 5, 2},  // the same with two points to the turn
      {{{293, 88}, {282, 24}, {217, 50}}, 1, 12},        // the inward buffer was empty
  };
  std::mt19937 random(2);
  for (const auto& [ring, by, pointsPerTurn] : cases) {
    SCOPED_TRACE(::testing::PrintToString(ring));
    expectRoundedBuffers(region({ring}), by, pointsPerTurn, random);
  }
}

// Bands of a unit, and those of two points to the turn, are where the rounding matters.
TEST(Buffer, RegionsLieWithinTheirOutwardBuffersAndHoldTheirInwardOnes) {
  std::mt19937 random(11);
  for (int round = 0; round < 48; ++round) {
    const MapObject star =
        region({test::star(random, {int(random() % 20'000), int(random() % 20'000)}, 9000, 6 + round % 9)});
    const bool unit = round % 2 == 0;
    const int by = unit ? 1 : std::array{1, 2, 7, 90, 2500, 6000}[round / 2 % 6];
    const int pointsPerTurn = unit ? std::array{3, 8, 12, 16, 32}[round / 2 % 5] : 2;
    SCOPED_TRACE(::testing::PrintToString(std::tuple(round, by, pointsPerTurn)));
    expectRoundedBuffers(star, by, pointsPerTurn, random);
  }
}

// How far a point is from the outline of the rings.
double distanceToRings(const std::vector<Path>& rings, Point32 point) {
  double least = std::numeric_limits<double>::infinity();
  for (const Path& ring : rings) {
    for (std::size_t i = 1; i < ring.size(); ++i) {
      const PointD along = rect_VecDiff32(ring[i], ring[i - 1]);
      const PointD from = rect_VecDiff32(point, ring[i - 1]);
      const double length = rect_Dot(along, along);
      const double t = length == 0 ? 0 : std::clamp(rect_Dot(from, along) / length, 0.0, 1.0);
      least = std::min(least, std::hypot(from.x - t * along.x, from.y - t * along.y));
    }
  }
  return least;
}

// A winding line with steps of about `step`: its turns are mostly gentle.
Path river(std::mt19937& random, int points, double step) {
  Path path;
  PointD at{};
  for (int i = 0; i < points; ++i) {
    path.push_back(rect_PointDTo32(at));
    const double heading = 1.9 * std::sin(i / 9.0) + static_cast<double>(random() % 1000) / 1000 - 0.5;
    at = {at.x + step * std::cos(heading), at.y + step * std::sin(heading)};
  }
  return path;
}

// The outline of a line's buffer crosses where the stadiums' halves cross and may be rounded from segments that an
// earlier rounding moved. The outlines then differ by a few units, and most vertices are the same.
TEST(Buffer, LongLinesAreTheUnionOfTheirStadiums) {
  constexpr double kRounding = 3;
  std::mt19937 random(3);
  struct Case {
    Path line;
    int dx, dy, pointsPerTurn;
    double same = 0.95;  // The least share of vertices that are the same.
  };
  const Case cases[] = {
      {wander(random, 40), 3000, 2000, 16},        // short steps and sharp turns
      {wander(random, 400), 900, 900, 32},         //
      {river(random, 300, 5000), 2000, 2000, 32},  // steps longer than the ellipse
      {river(random, 300, 1000), 1500, 600, 24},   // and shorter, with an ellipse
      {river(random, 300, 10'000), 15'000, 15'000, 32},
      {{{0, 0}, {27, 148}, {37, 148}, {45, 198}}, 183, 102, 2},  // halves of two points: each stadium is its strip
      // Many steps within the ellipse: the stadiums are united a few at a time, each union rounding its own crossings.
      {river(random, 120, 1000), 30'000, 20'000, 12, 0.8},
      {wander(random, 150), 12'000, 12'000, 6, 0.8},
      // Halves that lie close to their chords: truncation leaves the ends of one half on or inside the other, and
      // points of each on the other's chords.
      {river(random, 200, 10'000), 2000, 2000, 100},
      {river(random, 200, 3000), 700, 400, 64, 0.9},
      {river(random, 150, 2500), 600, 600, 40},
      {{{0, 0}, {5000, 0}, {5000, 10}, {0, 20}, {5000, 30}}, 200, 200, 64},  // turning back along itself
  };
  for (const auto& [line, dx, dy, pointsPerTurn, least] : cases) {
    const auto buffer = pathsOf(buf_BufferObject(polyline({line}), dx, dy, pointsPerTurn, BufferWay::Outward).value());
    const auto expected = pathsOf(plainBufferAtOnce(line, dx, dy, pointsPerTurn));
    ASSERT_EQ(buffer.size(), expected.size());
    std::size_t same = 0, all = 0;
    for (const auto& [from, to] : {std::pair{&buffer, &expected}, std::pair{&expected, &buffer}}) {
      for (const Path& ring : *from) {
        for (const Point32 point : ring) {
          const double away = distanceToRings(*to, point);
          ASSERT_LE(away, kRounding) << point.x << " " << point.y;
          same += away == 0;
          ++all;
        }
      }
    }
    EXPECT_GT(same, least * all);
  }
}

// Small ellipses, whose points lie too close together to keep their order about the centre once truncated, have their
// stadiums united at once, less the points that lie deep in a neighbouring strip: the union is the same vertex for
// vertex.
TEST(Buffer, SmallEllipsesAreTheUnionOfTheirStadiumsAtOnce) {
  std::mt19937 random(5);
  struct Case {
    Path line;
    int dx, dy, pointsPerTurn;
  };
  const Case cases[] = {
      {river(random, 200, 2000), 40, 40, 100},                       // the halves reach deep into the next strips
      {river(random, 200, 300), 30, 18, 64},                         // with an ellipse
      {river(random, 150, 50), 15, 15, 40},                          // steps of a few distances
      {{{0, 0}, {500, 0}, {500, 1}, {0, 2}, {500, 3}}, 25, 25, 64},  // turning back along itself
  };
  for (const auto& [line, dx, dy, pointsPerTurn] : cases) {
    const auto buffer = pathsOf(buf_BufferObject(polyline({line}), dx, dy, pointsPerTurn, BufferWay::Outward).value());
    EXPECT_EQ(buffer, pathsOf(plainBufferAtOnce(line, dx, dy, pointsPerTurn)));
  }
}

// A band whose outline meets itself nowhere is the outline as it is: the union of a simple ring, which the overlay
// traces from its least point.
TEST(Buffer, ABandThatMeetsItselfNowhereIsItsOwnOutline) {
  std::mt19937 random(8);
  const auto unite = [](const std::vector<Path>& rings) {
    overlay::Operands operands;
    for (const Path& ring : rings) operands.addPath(ring, true);
    operands.beginSecond();
    return overlay::Arrangement(operands).rings([](overlay::Winding w) { return w.first > 0; }).value();
  };
  for (int round = 0; round < 400; ++round) {
    Path ring = star(random, {int(random() % 100), int(random() % 100)}, 1000 + int(random() % 5000), 3 + round % 40);
    std::rotate(ring.begin(), ring.begin() + random() % ring.size(), ring.end());
    Path fromLeast = ring;
    std::rotate(fromLeast.begin(),
                std::min_element(fromLeast.begin(), fromLeast.end(),
                                 [](Point32 a, Point32 b) { return overlay::keyOf(a) < overlay::keyOf(b); }),
                fromLeast.end());
    ASSERT_EQ(unite({ring}), std::vector<Path>{fromLeast});
  }
  for (const auto& [line, by, pointsPerTurn] :
       {std::tuple{river(random, 300, 10'000), 2000, 100}, std::tuple{river(random, 300, 3000), 400, 32}}) {
    const std::span<const Point32> points = line;
    const auto band = overlay::bandAround(std::span(&points, 1), {double(by), double(by), pointsPerTurn}).value();
    ASSERT_EQ(band.size(), 1u);
    EXPECT_EQ(band, unite(band));
  }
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
  // One point to the turn would leave no area, not even the point itself: it gets the same diamond.
  EXPECT_EQ(pathsOf(grown(obj_NewPoint({50, 50}), 10, 1)), pathsOf(grown(obj_NewPoint({50, 50}), 10, 2)));
  const MapObject stadium = buf_BufferObject(obj_NewLine({0, 0}, {1000, 0}), 200, 100, 8, BufferWay::Inward).value();
  EXPECT_EQ(pathsOf(stadium)[0].size(), 10u + 1);
  EXPECT_EQ(stadium.mbr, (Rect32{-200, -100, 1200, 100}));

  // An ellipse's ring ends with the point at a whole turn, which truncation puts a unit below the first.
  const MapObject ellipse = obj_NewFramed(ObjType::Ellipse, {100, 0, 300, 50});
  const std::vector<Point32> ring = pathsOf(buf_BufferObject(ellipse, 10, 10, 8, BufferWay::Outward).value())[0];
  ASSERT_EQ(ring.size(), 9u + 1);
  EXPECT_EQ(ring[0], (Point32{310, 25}));
  EXPECT_EQ(ring[8], (Point32{310, 24}));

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
