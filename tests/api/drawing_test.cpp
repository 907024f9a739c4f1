/*
 * Draws a square-cornered region with a hole through three projections at three rotations, and
 * checks by single pixels that it lands where the map's own conversions put it. The rings come
 * from ringAround, which cuts each side into short steps so that the outline can bend with the
 * projection. Projection and rotation are set before the whole map is fitted to the window, so the
 * fit is made for the geometry that is then drawn and sampled.
 */
#include <gtest/gtest.h>

#include "support/host_map.h"

namespace zeph::test {
namespace {

constexpr std::uint32_t kLand = 0xFF0000;
constexpr std::uint32_t kPaper = 0xFFFFFF;

// With short sides, which stay true when projected.
DataRing ringAround(const ZephRectD& r) {
  constexpr int kSteps = 20;
  const ZephPointD corners[] = {{r.x1, r.y1}, {r.x2, r.y1}, {r.x2, r.y2}, {r.x1, r.y2}, {r.x1, r.y1}};
  DataRing ring;
  for (int side = 0; side < 4; ++side) {
    const ZephPointD from = corners[side];
    const ZephPointD to = corners[side + 1];
    for (int i = 0; i < kSteps; ++i) {
      // The end corner is left to the next side, which starts with it: from -100 to -80 the steps
      // give -100, -99 and so on to -81.
      ring.push_back({from.x + (to.x - from.x) * i / kSteps, from.y + (to.y - from.y) * i / kSteps});
    }
  }
  ring.push_back(ring.front());
  return ring;
}

TEST(Drawing, PutsAPolygonWhereTheConversionsSay) {
  HostMap map;
  map.add(map.newLayer("land"), map.region({ringAround({-100, 35, -80, 45}), ringAround({-92, 39, -88, 41})}, kLand));

  const std::pair<std::uint16_t, std::vector<double>> projections[] = {
      {ZEPH_PROJ_ALBERS, {-60, 23, 29.5, 45.5, 0, 0}}, {ZEPH_PROJ_ROBINSON, {0}}, {ZEPH_PROJ_LONLAT, {}}};
  for (const auto& [projection, values] : projections) {
    for (const double rotation : {0, 35, 200}) {
      SCOPED_TRACE(testing::Message() << "projection " << projection << ", rotation " << rotation);
      map.project(projection, values);
      ZephMapView view{};
      view.rotation = rotation;
      ASSERT_TRUE(CVSetMapView(map, &view, ZEPH_VIEW_ROTATION));
      CVViewEntireMap(map);
      CVZoomOut(map, 20, 15, 380, 285);
      map.draw();

      // The centre lies in the hole, which spans -92 to -88 and 39 to 41, so the paper shows
      // through.
      EXPECT_EQ(map.pixelAt({-90, 40}), kPaper);
      for (const double x : {-1, 1}) {
        for (const double y : {-1, 1}) {
          // Half a degree inside each corner, as the sides lie 10 and 5 degrees from the centre;
          // the next samples lie 0.4 and 0.3 degrees outside.
          EXPECT_EQ(map.pixelAt({-90 + x * 9.5, 40 + y * 4.5}), kLand);
          EXPECT_EQ(map.pixelAt({-90 + x * 10.4, 40 + y * 5.3}), kPaper);
        }
      }
    }
  }
}

}  // namespace
}  // namespace zeph::test
