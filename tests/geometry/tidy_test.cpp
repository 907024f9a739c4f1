#include "geometry/tidy.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>

#include "support/geos_bridge.h"
#include "support/objects.h"

namespace zeph::test {
namespace {

std::vector<int> holeCounts(const MapObject& object) {
  std::vector<int> counts;
  for (const ObjectSection& section : object.coords.sections) counts.push_back(section.holeCount);
  return counts;
}

TEST(Tidy, ShuffledRingsComeToOneOrder) {
  const std::vector<Path> canonical = {
      box(0, 0, 1000, 1000),    // land
      box(100, 100, 900, 800),  //   a lake
      box(0, 850, 50, 900),     //   a pond on the coast
      box(2000, 0, 2600, 600),  // other land
      box(200, 200, 700, 700),  // an island in the lake
      box(400, 400, 600, 600),  //   its own lake
      box(450, 450, 460, 460),  // and the island in that
  };
  std::vector<Path> rings = canonical;
  std::mt19937 random(1);
  for (int round = 0; round < 50; ++round) {
    std::shuffle(rings.begin(), rings.end(), random);
    MapObject area = untidied(ObjType::Region, rings);
    EXPECT_EQ(obj_NormalizeRings(area), rings != canonical);
    ASSERT_EQ(pathsOf(area), pathsOf(untidied(ObjType::Region, canonical)));
    EXPECT_THAT(holeCounts(area), testing::ElementsAre(2, 0, 0, 0, 1, 0, 0));
    EXPECT_EQ(area.poly().labelPoint, (Point32{50, 500}));
    EXPECT_FALSE(obj_NormalizeRings(area));
  }
}

TEST(Tidy, EqualRingsKeepTheirOrder) {
  const MapObject area = region({box(0, 0, 1, 1), box(5, 0, 6, 1), box(10, 0, 19, 9)});
  EXPECT_EQ(area.coords.sections[1].mbr.x1, 0);
  EXPECT_EQ(area.coords.sections[2].mbr.x1, 5);
}

TEST(Tidy, ThousandsOfRingsAlongALongCoast) {
  std::mt19937 random(2);
  std::vector<Path> rings = {star(random, {0, 0}, 900'000'000, 5000)};
  for (int i = 0; i < 3000; ++i) {
    const Point32 centre{i % 60 * 5'000'000, i / 60 * 5'000'000};
    rings.push_back(star(random, centre, 2'000'000, 20));
    if (i % 3 == 0) rings.push_back(star(random, centre, 500'000, 10));
  }
  const MapObject country = region(rings);
  EXPECT_EQ(country.coords.sections[0].holeCount, 3000);
  EXPECT_TRUE(GeosShape(country).covers(GeosShape(obj_NewPoint(country.poly().labelPoint))));
}

// As many rings as a region holds, of three sizes: the larger come first, rings of one size keep their order, and
// none is a hole.
TEST(Tidy, ManyDisjointSquaresSortByAreaAlone) {
  constexpr int kColumns = 182;
  std::vector<Path> squares;
  std::vector<int> sides;
  std::mt19937 random(3);
  for (int i = 0; i < static_cast<int>(kMaxSections); ++i) {
    const int x = i % kColumns * 100, y = i / kColumns * 100;
    sides.push_back(static_cast<int>(random() % 3) * 20 + 20);
    squares.push_back(box(x, y, x + sides.back(), y + sides.back()));
  }
  std::vector<std::size_t> expected(squares.size());
  std::iota(expected.begin(), expected.end(), 0);
  std::stable_sort(expected.begin(), expected.end(), [&](std::size_t a, std::size_t b) { return sides[a] > sides[b]; });

  MapObject area = untidied(ObjType::Region, squares);
  EXPECT_TRUE(obj_NormalizeRings(area));
  const std::vector<Path> paths = pathsOf(area);
  ASSERT_EQ(paths.size(), squares.size());
  for (std::size_t i = 0; i < paths.size(); ++i) {
    ASSERT_EQ(paths[i].front(), squares[expected[i]].front()) << i;
    ASSERT_EQ(area.coords.sections[i].holeCount, 0) << i;
  }
  const Path& first = squares[expected[0]];
  EXPECT_EQ(area.poly().labelPoint, (Point32{first[0].x + 30, first[0].y + 30}));
}

// Cells of land with a lake, an island in the lake and a pond on the island, each smaller than the one before and
// every land larger than every lake, and so on: the lands come first, each with its lake behind it, then the islands
// with their ponds. The first land's centre lies in its lake, so its label is in the strip of land left of the lake.
TEST(Tidy, LakesWithIslandsWithPondsInManyCells) {
  constexpr int kCells = 2000;
  struct Cell {
    Path land, lake, island, pond;
  };
  std::vector<Cell> cells;
  std::vector<Path> rings;
  for (int i = 0; i < kCells; ++i) {
    const int x = i % 50 * 100'000, y = i / 50 * 100'000;
    const int shrink = i * 2;
    cells.push_back({box(x, y, x + 90'000 - shrink, y + 90'000 - shrink),
                     box(x + 10'000, y + 10'000, x + 70'000 - shrink, y + 70'000 - shrink),
                     box(x + 20'000, y + 20'000, x + 40'000 - shrink, y + 40'000 - shrink),
                     box(x + 25'000, y + 25'000, x + 35'000 - shrink, y + 35'000 - shrink)});
    for (const Path* ring : {&cells.back().land, &cells.back().lake, &cells.back().island, &cells.back().pond})
      rings.push_back(*ring);
  }
  std::vector<Path> expected;
  for (const Cell& cell : cells) expected.insert(expected.end(), {cell.land, cell.lake});
  for (const Cell& cell : cells) expected.insert(expected.end(), {cell.island, cell.pond});

  std::shuffle(rings.begin(), rings.end(), std::mt19937(4));
  MapObject area = untidied(ObjType::Region, rings);
  obj_NormalizeRings(area);
  ASSERT_EQ(pathsOf(area), pathsOf(untidied(ObjType::Region, expected)));
  for (std::size_t i = 0; i < expected.size(); ++i) ASSERT_EQ(area.coords.sections[i].holeCount, 1 - i % 2) << i;
  EXPECT_EQ(area.poly().labelPoint, (Point32{5000, 45'000}));
}

// Rings of many points are tested against a long ring all at once: each point still counts as it lies.
TEST(Tidy, ManyPointedRingsLieInALongRingAsTheirPointsLie) {
  Path coast{{0, 0}, {10'000, 0}};
  for (int x = 10'000; x >= 0; x -= 50) coast.push_back({x, x % 100 == 0 ? 9000 : 9500});
  const auto round = [](Point32 centre, int radius) {
    Path ring;
    for (int k = 0; k < 40; ++k) {
      const double angle = 2 * std::numbers::pi * k / 40;
      ring.push_back({centre.x + int(radius * std::cos(angle)), centre.y + int(radius * std::sin(angle))});
    }
    return ring;
  };
  Path pokingOut = round({5000, 1500}, 1000);
  pokingOut[30] = {5000, -10};
  const Path touching = round({8500, 1600}, 1500);  // at the right side's (10000, 1600)
  Path crossingTheTeeth = round({5000, 8500}, 700);
  const struct {
    Path ring;
    int holes;
  } cases[] = {{round({5000, 4000}, 3000), 1}, {pokingOut, 0}, {touching, 1}, {crossingTheTeeth, 0}};
  for (const auto& [ring, holes] : cases) {
    SCOPED_TRACE(::testing::PrintToString(ring));
    EXPECT_EQ(region({coast, ring}).coords.sections[0].holeCount, holes);
  }
}

TEST(Tidy, RegionLabelIsKeptOnlyOnRequestAndInside) {
  MapObject hook = region({{{0, 0}, {100, 0}, {100, 10}, {20, 10}, {20, 90}, {100, 90}, {100, 100}, {0, 100}}});
  EXPECT_EQ(hook.poly().labelPoint, (Point32{10, 50}));

  EXPECT_FALSE(obj_SetLabelPoint(hook, {50, 50}, true));
  EXPECT_TRUE(obj_SetLabelPoint(hook, {50, 5}, true));
  obj_NormalizeRings(hook, LabelPointRule::KeepIfInside);
  EXPECT_EQ(hook.poly().labelPoint, (Point32{50, 5}));

  EXPECT_TRUE(obj_SetLabelPoint(hook, {50, 50}, false));
  obj_NormalizeRings(hook, LabelPointRule::KeepIfInside);
  EXPECT_EQ(hook.poly().labelPoint, (Point32{10, 50}));
}

// The centre lies in a hole and the leftmost stretch of the scan line is less than a unit wide, so truncating its
// ends and middle towards x = 0 takes the point out of it: into a hole left of x = 0, out of the region right of it.
TEST(Tidy, RegionLabelStaysInsideWhereTheLeftmostStretchIsThin) {
  const Path diamond = {{-334, -126}, {-279, -251}, {-223, -126}, {-279, 0}};
  const auto mirrored = [](const Path& ring) {
    Path image;
    for (const Point32 point : ring) image.push_back({point.x, -point.y});
    return image;
  };
  const struct {
    std::vector<Path> rings;
    Point32 label;
  } cases[] = {
      {{box(-334, -251, 0, 0), box(-210, -240, -125, -10), diamond}, {-217, -125}},
      {{box(-334, 0, 0, 251), mirrored(box(-210, -240, -125, -10)), mirrored(diamond)}, {-217, 125}},
      {{{{0, 0}, {1000, 0}, {1000, 100}, {21, 100}}, {{4, 10}, {990, 10}, {990, 90}, {19, 90}}}, {11, 50}},
  };
  for (const auto& [rings, label] : cases) {
    SCOPED_TRACE(::testing::PrintToString(rings));
    const MapObject area = region(rings);
    EXPECT_EQ(area.poly().labelPoint, label);
    EXPECT_TRUE(obj_LabelInside(area, area.poly().labelPoint));
  }
}

// No point of whole units lies inside where the scan line meets these: a triangle one unit high, whose line runs along
// its lowest side, and a sliver less than a unit wide at its middle height. The label is then the first ring's first
// point, which a region always holds.
TEST(Tidy, RegionLabelOfARegionThinnerThanAUnitIsACorner) {
  const std::vector<Path> thin[] = {
      {{{0, 0}, {10, 1}, {0, 1}}},
      {{{0, 0}, {1000, 1001}, {999, 1001}}},
  };
  for (const auto& rings : thin) {
    SCOPED_TRACE(::testing::PrintToString(rings));
    const MapObject area = region(rings);
    EXPECT_EQ(area.poly().labelPoint, pathsOf(area).front().front());
    EXPECT_TRUE(obj_LabelInside(area, area.poly().labelPoint));
  }
}

TEST(Tidy, PolylineLabelIsInTheMiddleOfTheLongestSection) {
  EXPECT_EQ(polyline({{{0, 0}, {1, 1}}, {{0, 0}, {10, 0}, {20, 0}, {90, 0}}}).poly().labelPoint, (Point32{15, 0}));
  EXPECT_EQ(polyline({{{0, 0}, {10, 0}, {90, 0}}}).poly().labelPoint, (Point32{10, 0}));
  EXPECT_EQ(polyline({}).poly().labelPoint, (Point32{0, 0}));
  EXPECT_EQ(polyline({Path()}).poly().labelPoint, (Point32{0, 0}));
}

}  // namespace
}  // namespace zeph::test
