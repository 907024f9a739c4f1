/*
 * Runs the host's conversion calls on a test map and compares the results with known values. The
 * tests cover the list of coordinate systems, the way between numeric, native and system
 * coordinates, and distances, units and affine inverses. Most calls change the point they are
 * given, so each step works on the result of the one before.
 */
#include <gmock/gmock.h>

#include "support/host_map.h"

namespace zeph::test {
namespace {

// Works for any argument with x and y, so for stored integer points as well as doubles. The
// tolerance is inclusive and applies to each axis by itself.
MATCHER_P3(Near, x, y, tolerance, "") {
  *result_listener << arg.x << ", " << arg.y;
  return std::abs(arg.x - x) <= tolerance && std::abs(arg.y - y) <= tolerance;
}

// Universal transverse Mercator, zone 31, filled in place as a host would.
ZephCSysParms utm31() {
  ZephCSysParms parms{.projection = ZEPH_PROJ_TRANSVERSE_MERCATOR};
  ZephCSysParamBlock params;
  // Initialising comes first, so that the values not set below are defined.
  CVInitCSYSParms(&params);
  CVInitDefaultDatumInfo(&params.surface.datum);
  params.units = ZEPH_UNIT_METRE;
  // Zone 31 has its central meridian at 31 * 6 - 183 = 3 degrees; the scale factor and the false
  // easting are those of every UTM zone.
  params.values[0] = 3;
  params.values[2] = 0.9996;
  params.values[3] = 500000;
  parms.params = params;
  return parms;
}

TEST(Conversions, SystemsKeepTheirIndexAndTheirAddress) {
  const HostMap map;
  ZephCSysParms parms = utm31();
  const std::int16_t index = CVGetCSysIndex(map, &parms);
  const ZephCoordSys* entry = CVGetCSysFromIndex(map, index);
  // Fifty more systems give the list reason to grow. The first entry must keep its address,
  // because hosts hold on to such pointers.
  for (int zone = 1; zone <= 50; ++zone) {
    parms.params.values[0] = 3 + zone;
    EXPECT_EQ(CVGetCSysIndex(map, &parms), index + zone);
  }
  EXPECT_EQ(CVGetCSysFromIndex(map, index), entry);
  EXPECT_EQ(CVGetCSysIndex2(map, entry), index);
  // The last system added has index + 50, so this is the first index past the end.
  EXPECT_EQ(CVGetCSysFromIndex(map, static_cast<std::int16_t>(index + 51)), nullptr);
  EXPECT_EQ(CVGetCSysFromIndex(map, -1), nullptr);
  EXPECT_EQ(CVGetCSysIndex2(nullptr, entry), ZEPH_NO_SYSTEM);
}

TEST(Conversions, PointsPassBetweenAllSpaces) {
  HostMap map(400, 300);
  const ZephCSysParms parms = utm31();
  const std::int16_t index = CVGetCSysIndex(map, &parms);
  const ZephLayer layer = map.newLayer("grid", CVGetCSysFromIndex(map, index));
  map.show({300000, -150000, 700000, 150000});

  ZephPointD point{3, 0};
  CVNumericToNative(map, &point);
  // On the central meridian at the equator, only the false easting is left.
  EXPECT_THAT(point, Near(500000, 0, 0.01));
  CVNativeToNumeric(map, &point);
  CVNumericToSys(map, &point);
  // The window of 400 by 300 shows 400 by 300 kilometres, so a pixel is 1000 metres and x is
  // (500000 - 300000) / 1000 = 200. The tolerance allows for rounding to a whole pixel.
  EXPECT_THAT(point, Near(200, 150, 0.51));
  CVSysToNumeric(map, &point);
  EXPECT_THAT(point, Near(3, 0, 1e-7));

  ZephPointD whole{100, 50};
  ZephPointD mouse{100.9, 50.9};
  CVSysToNumeric(map, &whole);
  CVMousePointToNumeric(map, &mouse);
  // The mouse point has its fractions dropped, so 100.9, 50.9 gives the same place as 100, 50.
  EXPECT_THAT(mouse, Near(whole.x, whole.y, 1e-9));

  ZephPointD byLayer{4, 50};
  ZephPointD byIndex{4, 50};
  ZephPointD own{4, 50};
  CVLayerNumericToSys(map, layer, &byLayer);
  CVNumericToSysIndex(map, index, &byIndex);
  CVLayerNumericToSys(map, nullptr, &own);
  EXPECT_THAT(byLayer, Near(byIndex.x, byIndex.y, 2));
  // A null layer means the map's own system, here millionths of a degree with x negated.
  EXPECT_THAT(own, Near(-4e6, 50e6, 1e-3));
  ZephPoint32 stored;
  CVLayerSys1ToSys2(map, nullptr, layer, CVDoubleToPoint(&own, &stored));
  EXPECT_THAT(stored, Near(byLayer.x, byLayer.y, 1));

  CVLayerSysToNumeric(map, layer, &byLayer);
  CVSysIndexToNumeric(map, index, &byIndex);
  EXPECT_THAT(byLayer, Near(4, 50, 1e-6));
  EXPECT_THAT(byIndex, Near(4, 50, 1e-6));
  // An index without a system must leave the point as it is.
  CVSysIndexToNumeric(map, 99, &byIndex);
  EXPECT_THAT(byIndex, Near(4, 50, 1e-6));

  // The bounds of an image can only grow on the way there and back.
  ZephRectD rects[] = {{2, 1, 4, 2}, {4, 2, 2, 1}};
  CVLayerNumericToSysRect(map, layer, &rects[0]);
  CVLayerSysToNumericRect(map, layer, &rects[0]);
  CVNumericToSysIndexRect(map, index, &rects[1]);
  CVSysIndexToNumericRect(map, index, &rects[1]);
  // The second rectangle went in with its corners swapped and must come back in order, so both are
  // compared with the same corners.
  for (const ZephRectD& rect : rects) {
    EXPECT_THAT((ZephPointD{rect.x1, rect.y1}), Near(2, 1, 0.01));
    EXPECT_THAT((ZephPointD{rect.x2, rect.y2}), Near(4, 2, 0.01));
  }
}

TEST(Conversions, DistancesAndUnits) {
  const HostMap map;
  ZephPointD first{0, 60};
  ZephPointD second{90, 60};
  // The points are 90 degrees apart along the 60th parallel. The great circle cuts across it,
  // while the flat distance follows it: 90 degrees at cos 60, half their length at the equator.
  EXPECT_NEAR(CVNumericDistance(map, &first, &second, ZEPH_UNIT_KILOMETRE, ZEPH_DISTANCE_GREAT_CIRCLE), 4604.5, 0.1);
  EXPECT_NEAR(CVNumericDistance(map, &first, &second, ZEPH_UNIT_KILOMETRE, ZEPH_DISTANCE_FLAT), 5003.8, 0.1);
  // A third of the flat distance is 30 degrees here. Both points move equally towards the middle
  // at 45, to 30 and 60.
  CVAdjustPointsUsingDistance(map, &first, &second, 5003.77 / 3, ZEPH_UNIT_KILOMETRE, 1, 0);
  EXPECT_THAT(first, Near(30, 60, 1e-3));
  EXPECT_THAT(second, Near(60, 60, 1e-3));

  double feet = 0;
  CVConvertUnits(&feet, ZEPH_UNIT_FOOT, 3.048, ZEPH_UNIT_METRE);
  EXPECT_NEAR(feet, 10, 1e-9);

  ZephAffinePair affine{.forward = {2, 0, 6, 0, 4, 0}};
  ASSERT_TRUE(CVCalcAffineAlphas(&affine));
  // Forward is x' = 2x + 6, so the inverse is x = x' / 2 - 3. With a factor of 0 for x, different
  // points fall together and there is no inverse.
  EXPECT_EQ(affine.inverse.c, -3);
  affine.forward.a = 0;
  EXPECT_FALSE(CVCalcAffineAlphas(&affine));
}

}  // namespace
}  // namespace zeph::test
