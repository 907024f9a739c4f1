/*
 * Tests area and line overlays against GEOS, against sums that must hold between results, and
 * against small cases worked out by hand. Random operands go through expectAgreesWithGeos, which
 * compares areas and has GEOS judge each result valid; line results are compared by length or by
 * exact paths. The generators have fixed seeds, so a failing round can be replayed. The error
 * counts of 0 and 1 need an empty error list when their test starts.
 */
#include "geometry/overlay/overlay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "frame/errors.h"
#include "geometry/overlay/objects.h"
#include "messages/geometry.h"
#include "support/geos_bridge.h"
#include "support/objects.h"
#include "support/planar.h"

namespace zeph::test {
namespace {

// Points may repeat, and the ring may cross itself.
Path scribble(std::mt19937& random, int lattice, int scale) {
  Path ring(3 + random() % 6);
  for (Point32& point : ring) point = {int(random() % lattice) * scale, int(random() % lattice) * scale};
  return ring;
}

// A failed ASSERT leaves only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop
// as well. Both operands must be valid shapes, since GEOS computes the reference from them.
void expectAgreesWithGeos(const MapObject& a, const MapObject& b) {
  const GeosShape first(a), second(b);
  // Rounding crossings to whole coordinates can shift a boundary by about a unit, which changes
  // the area by about the boundary's length. Two squares of side 10 therefore allow a difference
  // of 80.
  const double tolerance = planarLength(a) + planarLength(b);
  const std::pair<MapObject, GeosShape> results[] = {{ovl_Union(a, b).value(), first.unionWith(second)},
                                                     {ovl_Intersect(a, b).value(), first.intersection(second)},
                                                     {ovl_Erase(a, b).value(), first.difference(second)}};
  for (const auto& [ours, reference] : results) {
    ASSERT_NEAR(planarArea(ours), reference.area(), tolerance);
    ASSERT_TRUE(GeosShape(ours).isValid());
  }
}

TEST(Overlay, RegionsWithHolesAgreeWithGeosUpToTheLargestCoordinates) {
  std::mt19937 random(1);
  for (int round = 0; round < 100; ++round) {
    const int radius = round % 2 ? 100'000 : 700'000'000;
    const auto shape = [&](Point32 centre) {
      return region({star(random, centre, radius, 60), star(random, centre, radius / 3, 20)});
    };
    ASSERT_NO_FATAL_FAILURE(expectAgreesWithGeos(shape({-radius / 3, 0}), shape({radius / 3, radius / 4})));
  }
}

// Small lattices are full of shared edges, touches and repeated points. At scale 1, rounding changes the shapes too.
TEST(Overlay, LatticePolygonsGiveValidResultsThatAddUp) {
  std::mt19937 random(2);
  for (int round = 0; round < 6000; ++round) {
    SCOPED_TRACE(round);
    const int scale = round % 2 ? 1 : 10'000;
    const MapObject a = untidied(ObjType::Region, {scribble(random, 6, scale), scribble(random, 6, scale)});
    const MapObject b = untidied(ObjType::Region, {scribble(random, 6, scale)});

    MapObject common;
    const MapObject onlyA = ovl_AreaOverlay(a, b, AreaOverlay::Erase, &common).value();
    const MapObject onlyB = ovl_Erase(b, a).value();
    const MapObject both = ovl_Union(a, b).value();
    // The equality has no tolerance: the separate calls must cut the same edges at the same
    // points, or a strip would be counted twice or lost.
    ASSERT_EQ(planarArea(both), planarArea(onlyA) + planarArea(onlyB) + planarArea(common));
    for (const MapObject& result : {onlyA, onlyB, both, common}) ASSERT_TRUE(GeosShape(result).isValid());
    // The scribbles may cross themselves, which makes them unfit as input for GEOS. These two
    // results have just been found valid, so they serve as operands instead.
    ASSERT_NO_FATAL_FAILURE(expectAgreesWithGeos(onlyA, both));
  }
}

// Enough points to be sorted in passes: points that span the coordinates, points that crowd a few columns, and many
// edges that meet at one point.
TEST(Overlay, ManyPointsAgreeWithGeosWhereverTheyLie) {
  std::mt19937 random(4);
  const auto column = [](std::int32_t x, std::int32_t y) {
    Path ring;
    for (int i = 0; i <= 400; ++i) ring.push_back({x, y + i * 100'000});
    for (int i = 400; i >= 0; --i) ring.push_back({x + 1'000'000, y + i * 100'000});
    return ring;
  };
  std::vector<Path> blades;
  for (int i = 0; i < 40; ++i) {
    const auto at = [](double degrees) {
      const double angle = degrees * std::numbers::pi / 180;
      return Point32{static_cast<std::int32_t>(1e6 * std::cos(angle)),
                     static_cast<std::int32_t>(1e6 * std::sin(angle))};
    };
    // Each blade spans 3 degrees and leaves 1 degree free: the first runs from -80 to -77, the
    // last from 76 to 79. All 40 start at the origin, so 80 edges meet there.
    blades.push_back({{0, 0}, at(-80 + 4 * i), at(-77 + 4 * i)});
  }
  const struct {
    const char* name;
    MapObject a, b;
  } cases[] = {
      {"spread", region({star(random, {0, 0}, 1'000'000'000, 400)}),
       region({star(random, {200'000'000, 100'000'000}, 900'000'000, 400)})},
      {"columns", region({column(0, 0)}), region({column(500'000, 50'000)})},
      {"fan", region(blades), region({box(-500'000, -300'000, 700'000, 300'000)})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(expectAgreesWithGeos(c.a, c.b));
  }
}

TEST(Overlay, TouchingAndNestedRegions) {
  const MapObject square = region({box(0, 0, 10, 10)});
  // Ring counts include holes. Squares that touch at a corner stay two rings and have no area in
  // common. Erasing the inner box leaves 100 - 4 = 96. The triangle touches the outline at one
  // point, so it remains a ring of its own, and leaves 100 - 4 * 4 / 2 = 92.
  const struct {
    const char* name;
    MapObject other;
    std::size_t unitedRings, commonRings, erasedRings;
    double erasedArea;
  } cases[] = {
      {"corner", region({box(10, 10, 20, 20)}), 2, 0, 1, 100},
      {"edge", obj_NewFramed(ObjType::Rectangle, {10, 2, 20, 8}), 1, 0, 1, 100},
      {"inside", region({box(2, 2, 4, 4)}), 1, 1, 2, 96},
      {"hole on the boundary", region({{{0, 5}, {4, 3}, {4, 7}}}), 1, 1, 2, 92},
      {"identical", square, 1, 1, 0, 0},
      {"empty", MapObject(ObjType::Region), 1, 0, 1, 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ovl_Union(square, c.other).value().coords.sections.size(), c.unitedRings);
    EXPECT_EQ(ovl_Intersect(square, c.other).value().coords.sections.size(), c.commonRings);
    const MapObject erased = ovl_Erase(square, c.other).value();
    EXPECT_EQ(erased.coords.sections.size(), c.erasedRings);
    EXPECT_EQ(planarArea(erased), c.erasedArea);
  }
}

TEST(Overlay, NeighboursUniteWithoutSlivers) {
  MapObject all(ObjType::Region);
  double area = 0;
  std::size_t lakes = 0;
  for (const DataFeature& feature : generateMapData({0, 0, 10, 10}, 5, 5, 20)) {
    const MapObject part = regionOf(feature);
    area += planarArea(part);
    lakes += part.coords.sections.size() - 1;
    all = ovl_Union(all, part).value();
  }
  // A gap left between neighbours would show as an extra ring here, and an overlap or a lost strip
  // as a change in the exact area below.
  EXPECT_EQ(all.coords.sections.size(), 1 + lakes);
  EXPECT_EQ(planarArea(all), area);
}

TEST(Overlay, ResultsTakeTheStyleOfTheOperandTheyComeFrom) {
  MapObject ellipse = obj_NewFramed(ObjType::Ellipse, {0, 0, 1000, 1000});
  ellipse.pen.colour = 0x112233;
  MapObject line = obj_NewLine({-50, 500}, {2000, 500});
  line.pen.colour = 0x445566;
  EXPECT_EQ(ovl_Union(ellipse, region({box(0, 0, 5, 5)})).value().pen.colour, 0x112233u);
  // The line is the second operand, yet the common part is a piece of it, so its pen is the one
  // expected.
  EXPECT_EQ(ovl_Intersect(ellipse, line).value().pen.colour, 0x445566u);
}

TEST(Overlay, OtherKindsAreRefusedSilently) {
  const MapObject area = region({box(0, 0, 10, 10)});
  const MapObject line = obj_NewLine({0, 0}, {5, 5});
  // The chain is false only if each call refuses. A line cannot be erased from a line, though an
  // area can, as the linear tests below show.
  EXPECT_FALSE(ovl_Union(area, line) || ovl_Union(line, area) || ovl_Erase(area, line) || ovl_Erase(line, line));
  for (const MapObject& other : {obj_NewPoint({1, 1}), MapObject(ObjType::Text)}) {
    EXPECT_FALSE(ovl_Union(area, other) || ovl_Intersect(other, area) || ovl_Intersect(line, other));
  }
  EXPECT_EQ(err_GetCount(), 0);
}

TEST(Overlay, AResultTooLargeIsReportedOnce) {
  std::vector<Path> rows, columns;
  // Strips and gaps are both one unit wide, so 200 rows and 200 columns meet in 200 * 200 = 40'000
  // separate squares.
  for (int i = 0; i < 200; ++i) {
    rows.push_back(box(0, 2 * i, 400, 2 * i + 1));
    columns.push_back(box(2 * i, 0, 2 * i + 1, 400));
  }
  EXPECT_FALSE(ovl_Intersect(region(rows), region(columns)));
  EXPECT_TRUE(err_Holds(msg::RegionTooLarge));
  EXPECT_EQ(err_GetCount(), 1);

  err_Clear();
  // The points of two halves together stay within the limit, so the refusal has to come from what
  // is counted besides the points.
  const Path half(kMaxCoordBlockBytes / kStoredPointBytes / 2, Point32{1, 1});
  EXPECT_FALSE(overlay::objectFrom(std::vector<Path>{half, half}, ObjType::Polyline, polyline({})));
  EXPECT_TRUE(err_Holds(msg::PolylineTooLarge));
  EXPECT_EQ(err_GetCount(), 1);
}

TEST(LinearOverlay, AnAreaCutsALineAndItsBoundaryCountsAsInside) {
  const MapObject area = region({box(0, 0, 100, 100), box(40, 40, 60, 60)});
  // The line enters at x = 0, passes the hole from 40 to 60 and ends its inside part along the top
  // edge, from (90, 100) to (100, 100). The expected paths also fix the order: later pieces come
  // first, each in the line's own direction.
  const MapObject line = polyline({{{-10, 50}, {90, 50}, {90, 100}, {130, 100}}});
  EXPECT_EQ(pathsOf(ovl_Intersect(line, area).value()),
            (std::vector<Path>{{{60, 50}, {90, 50}, {90, 100}, {100, 100}}, {{0, 50}, {40, 50}}}));
  EXPECT_EQ(pathsOf(ovl_Erase(line, area).value()),
            (std::vector<Path>{{{100, 100}, {130, 100}}, {{40, 50}, {60, 50}}, {{-10, 50}, {0, 50}}}));
}

TEST(LinearOverlay, InsideAndOutsidePiecesSumToTheLine) {
  std::mt19937 random(3);
  for (int round = 0; round < 1000; ++round) {
    const MapObject line = polyline({scribble(random, 7, 100'000), scribble(random, 7, 100'000)});
    const MapObject area = untidied(ObjType::Region, {scribble(random, 7, 100'000)});
    MapObject outside;
    const MapObject inside = ovl_LinearWithArea(line, area, LinearOverlay::Inside, &outside).value();
    // A scribble can run back over itself and its length then counts both passes, so the pieces
    // must keep both. The 20 units absorb cuts rounded to whole coordinates.
    ASSERT_NEAR(planarLength(inside) + planarLength(outside), planarLength(line), 20) << round;
  }
  const MapObject area = region({star(random, {0, 0}, 100'000, 50)});
  const MapObject line = polyline({star(random, {9000, 0}, 100'000, 50)});
  EXPECT_NEAR(planarLength(ovl_Intersect(line, area).value()), GeosShape(line).intersection(GeosShape(area)).length(),
              50);
}

TEST(LinearOverlay, EachModeTakesItsOwnCommonParts) {
  const MapObject road = polyline({{{0, 0}, {50, 0}, {100, 0}}});
  // The river crosses at x = 10, touches the road at 50 and turns back, then shares it from 70 to
  // 80 and leaves on the other side. Crossings omit the touch but list both ends of the shared
  // run; AllCommon puts the run before the single points, all in one path.
  const MapObject river = polyline({{{10, -5}, {10, 5}, {50, 0}, {60, 9}, {70, 0}, {80, 0}, {80, -9}}});
  const auto common = [&](LinearOverlay mode) { return pathsOf(ovl_LinearWithArea(road, river, mode).value()); };
  EXPECT_EQ(common(LinearOverlay::Crossings), (std::vector<Path>{{{10, 0}, {70, 0}, {80, 0}}}));
  EXPECT_EQ(common(LinearOverlay::SharedRuns), (std::vector<Path>{{{70, 0}, {80, 0}}}));
  EXPECT_EQ(common(LinearOverlay::AllCommon), (std::vector<Path>{{{70, 0}, {80, 0}, {10, 0}, {50, 0}}}));
  EXPECT_EQ(pathsOf(ovl_Intersect(road, obj_NewLine({5, -5}, {5, 5})).value()), (std::vector<Path>{{{5, 0}}}));
}

TEST(LinearOverlay, AUnionJoinsEndsAndTakesSharedRunsOnce) {
  const MapObject lead = polyline({{{0, 0}, {100, 0}}});
  // A piece that ends where lead ends is turned round to join it. The stretch from 0 to 20 that
  // both cover appears once. A crossing midway joins nothing and adds no vertex. For equal lines
  // the first operand's direction stays.
  const std::pair<std::vector<Path>, std::vector<Path>> cases[] = {
      {{{{100, 30}, {100, 0}}}, {{{0, 0}, {100, 0}, {100, 30}}}},
      {{{{20, 0}, {-20, 0}}}, {{{-20, 0}, {0, 0}, {100, 0}}}},
      {{{{50, -9}, {50, 9}}}, {{{0, 0}, {100, 0}}, {{50, -9}, {50, 9}}}},
      {{{{100, 0}, {0, 0}}}, {{{100, 0}, {0, 0}}}},
  };
  for (const auto& [other, united] : cases) EXPECT_EQ(pathsOf(ovl_Union(polyline(other), lead).value()), united);
}

}  // namespace
}  // namespace zeph::test
