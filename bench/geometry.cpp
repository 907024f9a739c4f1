/*
 * Times intersection tests between regions and the sorting of loose rings into outlines and holes.
 * Intersections and the region of many rings are set against GEOS, the lakes against a tenth of
 * their number. Normalizing works in place, so an untimed step restores the untidy object before
 * each round. The results are checked against GEOS or against the known number of rings and holes.
 */
#include <algorithm>
#include <functional>
#include <random>
#include <vector>

#include "geometry/outline.h"
#include "geometry/relations/relations.h"
#include "geometry/tidy.h"
#include "harness.h"
#include "support/geos_bridge.h"
#include "support/objects.h"

namespace zeph::bench {
namespace {

// Every pair of countries.
const Case intersects("intersects", [] {
  std::vector<MapObject> countries;
  std::vector<test::GeosShape> references;
  for (const test::DataFeature& feature : test::loadMapData(test::DataSet::CountriesFine, dataFolder())) {
    const MapObject country = test::regionOf(feature);
    const test::GeosShape reference(country);
    if (!reference.isValid()) continue;  // rounding can collapse a tiny island, which GEOS refuses
    // Both lists grow together, so an index means the same country in each.
    countries.push_back(country);
    references.push_back(reference);
  }

  // Each pair is taken once and no shape meets itself: four shapes give six answers. Both sides go
  // in the same order, so the answers can be compared one by one.
  const auto forAllPairs = [](const auto& shapes, std::vector<bool>& answers, auto meet) {
    answers.clear();
    for (std::size_t i = 0; i < shapes.size(); ++i) {
      for (std::size_t j = 0; j < i; ++j) answers.push_back(meet(shapes[i], shapes[j]));
    }
  };
  std::vector<bool> ours;
  std::vector<bool> theirs;
  // These are arguments of one call, so either may be measured first. They share no results.
  report(measure([&] { forAllPairs(countries, ours, spat_ObjectsIntersect); }),
         measure([&] { forAllPairs(references, theirs, std::mem_fn(&test::GeosShape::intersects)); }));
  require(ours == theirs, "the same pairs intersect");
});

// A round coast with ten points to each of its lakes, which have a hundred points each.
double timeTidying(int lakes) {
  // Lakes lie in rows of sixty, lake 61 at one spacing east and one north. The grid of 4000
  // reaches 59 spacings east and 66 north, and the coast's 200 spacings make 1,000,000,000, which
  // still fits 32 bits.
  constexpr std::int32_t kSpacing = 5'000'000;
  std::mt19937 random(1);
  std::vector<test::Path> rings;
  for (int i = 0; i < lakes; ++i)
    rings.push_back(test::star(random, {i % 60 * kSpacing, i / 60 * kSpacing}, kSpacing / 3, 100));
  rings.push_back(obj_CurvePoints(
      obj_NewFramed(ObjType::Ellipse, rect_AroundPoint32({0, 0}, 200 * kSpacing, 200 * kSpacing)), 10 * lakes));

  const MapObject untidy = test::untidied(ObjType::Region, rings);
  MapObject country;
  const double time = measure([&] { obj_NormalizeRings(country); }, [&] { country = untidy; });
  // The coast was added last, yet it must come out as the first section, with the lakes as its
  // holes.
  require(country.coords.sections[0].holeCount == lakes, "every lake is a hole");
  return time;
}

const Case tidyGrowth("tidy-growth", [] { report(timeTidying(4000), timeTidying(400)); });

// One region of as many rings as it can hold, disjoint squares in no order, against GEOS building and validating the
// same polygons.
void timeManyRings() {
  // The grid is nearly square, as 182 times 182 is 33,124. Squares 2000 wide stand 3000 apart, so
  // none touch: square 183 starts at (3000, 3000).
  constexpr int kSquares = 32'767;
  constexpr int kColumns = 182;
  std::vector<test::Path> squares;
  for (int i = 0; i < kSquares; ++i) {
    const std::int32_t x = i % kColumns * 3000, y = i / kColumns * 3000;
    squares.push_back(test::box(x, y, x + 2000, y + 2000));
  }
  std::shuffle(squares.begin(), squares.end(), std::mt19937(1));
  const MapObject untidy = test::untidied(ObjType::Region, squares);

  MapObject region;
  const double ours = measure([&] { obj_NormalizeRings(region); }, [&] { region = untidy; });
  const bool noHoles = std::all_of(region.coords.sections.begin(), region.coords.sections.end(),
                                   [](const ObjectSection& ring) { return ring.holeCount == 0; });
  require(region.coords.sections.size() == kSquares && noHoles, "every square is a ring of its own");

  bool valid = false;
  // This reads the region that the last round above left normalized, so it has to come second.
  const double peer = measure([&] { valid = test::GeosShape(region).isValid(); });
  require(valid, "GEOS finds the polygons valid");
  report(ours, peer);
}

const Case manyRings("many-rings", timeManyRings);

}  // namespace
}  // namespace zeph::bench
