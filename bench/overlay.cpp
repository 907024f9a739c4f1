#include "geometry/overlay/overlay.h"

#include <numbers>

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

const Case buffer("buffer", [] {
  constexpr int kDistance = 15'000;
  constexpr int kPointsPerTurn = 32;
  std::mt19937 random(1);
  test::Path path;
  PointD at{};
  for (int i = 0; i <= 1000; ++i) {
    path.push_back(rect_PointDTo32(at));
    const double heading = 1.9 * std::sin(i / 9.0) + static_cast<double>(random() % 1000) / 1000 - 0.5;
    at = {at.x + 10'000 * std::cos(heading), at.y + 10'000 * std::sin(heading)};
  }
  const MapObject river = test::polyline({path});
  const test::GeosShape geosRiver(river);
  std::optional<MapObject> band;
  std::optional<test::GeosShape> geosBand;

  const double ours =
      measure([&] { band = buf_BufferObject(river, kDistance, kDistance, kPointsPerTurn, BufferWay::Outward); });
  const double peer = measure([&] { geosBand = geosRiver.buffer(kDistance, kPointsPerTurn / 4); });
  require(band && std::abs(test::planarArea(*band) / geosBand->area() - 1) < 0.005, "area");
  report(ours, peer);
});

}  // namespace
}  // namespace zeph::bench
