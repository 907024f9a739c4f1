#include "geometry/overlay/overlay.h"

#include <numbers>
#include <string>

#include "geometry/overlay/buffer.h"
#include "harness.h"
#include "support/geos_bridge.h"
#include "support/objects.h"
#include "support/planar.h"

namespace zeph::bench {
namespace {

// A coast with bays at several scales, and a little noise.
MapObject island(Point32 centre, unsigned seed) {
  constexpr int kVertices = 10'000;
  std::mt19937 random(seed);
  test::Path ring;
  for (int i = 0; i < kVertices; ++i) {
    const double angle = 2 * std::numbers::pi * i / kVertices;
    const double radius = 1e7 + 1.5e6 * std::sin(7 * angle + seed) + 4e5 * std::sin(61 * angle) +
                          6e4 * std::sin(431 * angle) + static_cast<double>(random() % 8000);
    ring.push_back(rect_PointDTo32({centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)}));
  }
  return test::region({ring});
}

const Case overlay("overlay", [] {
  const MapObject a = island({0, 0}, 1), b = island({900'000, 400'000}, 2);
  const test::GeosShape geosA(a), geosB(b);
  std::optional<MapObject> both, common;
  std::optional<test::GeosShape> geosBoth, geosCommon;

  const double ours = measure([&] {
    both = ovl_Union(a, b);
    common = ovl_Intersect(a, b);
  });
  const double peer = measure([&] {
    geosBoth = geosA.unionWith(geosB);
    geosCommon = geosA.intersection(geosB);
  });
  require(both && std::abs(test::planarArea(*both) - geosBoth->area()) < test::planarLength(*both), "union");
  require(common && std::abs(test::planarArea(*common) - geosCommon->area()) < test::planarLength(*both),
          "intersection");
  report(ours, peer);
});

// A winding line of 1,000 segments of 10,000 units whose turns are mostly gentle.
MapObject river() {
  std::mt19937 random(1);
  test::Path path;
  PointD at{};
  for (int i = 0; i <= 1000; ++i) {
    path.push_back(rect_PointDTo32(at));
    const double heading = 1.9 * std::sin(i / 9.0) + static_cast<double>(random() % 1000) / 1000 - 0.5;
    at = {at.x + 10'000 * std::cos(heading), at.y + 10'000 * std::sin(heading)};
  }
  return test::polyline({path});
}

// Times the outward buffer of `object` and the peer's with a quarter of the points to each quarter turn, and checks
// that they cover the same area.
void timeBuffer(const MapObject& object, int distance, int pointsPerTurn, const std::string& variant = {}) {
  const test::GeosShape geosObject(object);
  std::optional<MapObject> band;
  std::optional<test::GeosShape> geosBand;

  const double ours =
      measure([&] { band = buf_BufferObject(object, distance, distance, pointsPerTurn, BufferWay::Outward); });
  const double peer = measure([&] { geosBand = geosObject.buffer(distance, pointsPerTurn / 4); });
  require(band && std::abs(test::planarArea(*band) / geosBand->area() - 1) < 0.005, "area");
  report(ours, peer, variant);
}

const Case buffer("buffer", [] { timeBuffer(river(), 15'000, 32); });

// A border of many short segments at a distance of many of them: India's, from the finer map when DATA has it (6,755
// points), in degrees times 1e5; otherwise a wavy outline of about its extent and points.
MapObject border() {
  test::DataRing ring;
  if (!dataFolder().empty()) {
    for (const test::DataFeature& feature : test::loadMapData(test::DataSet::CountriesFine, dataFolder())) {
      if (feature.name != "India") continue;
      for (const test::DataPolygon& polygon : feature.polygons) {
        if (polygon.front().size() > ring.size()) ring = polygon.front();
      }
    }
    require(!ring.empty(), "the map has India");
  } else {
    ring = test::generateMapData({68, 6, 97, 36}, 1, 1, 1690).front().polygons.front().front();
  }
  test::Path points;
  for (const ZephPointD point : ring) points.push_back(rect_PointDTo32({point.x * 1e5, point.y * 1e5}));
  return test::region({points});
}

const Case borderBuffer("buffer-border", [] { timeBuffer(border(), 60'000, 12); });

// The river at several of its segments' lengths.
const Case wideBuffer("buffer-wide", [] {
  for (const int pointsPerTurn : {12, 32}) timeBuffer(river(), 60'000, pointsPerTurn, std::to_string(pointsPerTurn));
});

// So many points to the turn that the ellipse's points lie closer than a few units to the chords between them.
const Case smoothBuffer("buffer-smooth", [] { timeBuffer(river(), 2'000, 100); });

}  // namespace
}  // namespace zeph::bench
