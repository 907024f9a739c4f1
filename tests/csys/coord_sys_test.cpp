/*
 * Works through coordinate systems from construction to measurement: stored integers, default
 * bounds, comparisons, the shared pool, the steps between longitude and latitude and stored
 * points, display views and distances. Most expectations can be worked out by hand from small
 * parameters. The pool and the device resolution are global state, so the tests that change them
 * restore them through a ScopeExit, even when an assertion ends the test early.
 */
#include "csys/coord_sys.h"

#include <cmath>

#include "csys/display_system.h"
#include "csys/pool.h"
#include "csys/spaces.h"
#include "csys/unit_points.h"
#include "frame/styles/device_resolution.h"
#include "near.h"
#include "platform/scope_exit.h"
#include "support/coord_systems.h"

namespace zeph {
namespace {

using enum DistanceUnit;
using test::earthParams;
using test::earthSystem;

const std::vector<double> kZone32 = {9, 0, 0.9996, 500000};
constexpr Rect32 kWindow = {10, 20, 810, 420};

// An affine is of use to a system only together with its inverse, which is computed here from the
// forward part.
AffinePair pairOf(const Affine& forward) {
  AffinePair pair = {.forward = forward};
  EXPECT_TRUE(geom_InvertAffine(pair));
  return pair;
}

TEST(CoordSys, TheDefaultSystemStoresNegatedLongitudes) {
  const CoordSys csys = csys_InitDefaultLonLat();
  // 10.0000005 degrees times 1e6 ends in a half, which rounds away from zero after the sign is
  // turned. The reported scale stays positive all the same.
  EXPECT_EQ(xform_ProjectedToSysInt({10.0000005, 50}, csys), (Point32{-10000001, 50000000}));
  const CSysInfo info = csys_GetInfo(csys);
  EXPECT_EQ(info.scale, (PointD{1e6, 1e6}));
  EXPECT_TRUE(csys_Equal(csys, csys_InitWithScale(info.projection, info.params, info.scale, info.offset)));
  // The integer range of 1e9 either way, divided by 1e6 units per degree, gives 1000 degrees.
  EXPECT_EQ(csys_GetBoundsInUnits(csys, Degree), (RectD{-1000, -1000, 1000, 1000}));
}

TEST(CoordSys, BoundsFillTheIntegerRange) {
  const RectD bounds = {100, -50, 300, 0};
  const CoordSys csys = csys_InitWithBounds(ZEPH_PROJ_PLANE, csys_PlaneParams(Kilometre, ZEPH_AXES_RIGHT_DOWN), bounds);
  // The bounds are spread over -1e9 to 1e9. With the y axis pointing down, the lowest y gets the
  // highest integer.
  EXPECT_EQ(xform_ProjectedToSysInt({100, -50}, csys), (Point32{-1000000000, 1000000000}));
  EXPECT_TRUE(near(csys_GetBoundsInUnits(csys, Metre), {1e5, -5e4, 3e5, 0}, 1e-9));
  // Bounds without width would mean dividing by zero; a fixed huge scale is used instead.
  EXPECT_EQ(csys_InitWithBounds(ZEPH_PROJ_PLANE, csys_PlaneParams(Metre), {5, 0, 5, 1}).scale.x, 1e20);

  const CoordSys given =
      csys_InitFromParams({.projection = 8, .params = earthParams(kZone32), .bounds = bounds, .hasBounds = 1});
  EXPECT_TRUE(near(csys_GetBoundsInUnits(given, Metre), bounds, 1e-9));
}

TEST(CoordSys, DefaultBoundsSuitEachProjection) {
  EXPECT_TRUE(near(csys_DefaultBounds(10, earthParams({0})), {-20037508, -19929239, 20037508, 19929239}, 1));
  EXPECT_TRUE(near(csys_DefaultBounds(8, earthParams(kZone32)), {-7745874, -9997965, 8745874, 9997965}, 2000));
  // The origin (600, 200) lies in the middle, with 100000 kilometres to each side.
  EXPECT_TRUE(near(csys_DefaultBounds(25, earthParams({7, 47, 600, 200}, 1003, Kilometre)),
                   {-99400, -99800, 100600, 100200}, 1e-6));

  // Covers 13 azimuths at four latitudes. Default bounds that were too wide would make the
  // integers too coarse for half a metre, and bounds that were too narrow would cut the point off.
  for (int azimuth = -90; azimuth <= 90; azimuth += 15) {
    for (const double latitude : {-60, 0, 4, 57}) {
      const CoordSys csys = earthSystem(7, {100, latitude, 1.0 * azimuth, 1, 5e5, 1e5});
      const DatumPoint centre = {{100.5, latitude + 0.25}, xform_ReportDatum(csys)};
      const Point32 stored = xform_LonLatDatumToSysInt(centre, csys);
      EXPECT_LT(metresApart(xform_SysIntToLonLat(stored, csys), centre.lonLat), 0.5) << azimuth << " " << latitude;
    }
  }
  EXPECT_LT(csys_DefaultBounds(7, earthParams({100, 4, 45})).x2, 2e7);
}

TEST(CoordSys, ComparisonsOverlookWhatDoesNotMoveCoordinates) {
  const CoordSys lonLat = csys_InitDefaultLonLat(104);
  // The added reference rectangle makes the systems unequal as wholes, yet it moves no coordinate,
  // so the projection still counts as the same.
  const CoordSys referenced = csys_CopyAdjusted(lonLat, RectD{0, 50, 10, 70});
  EXPECT_FALSE(csys_Equal(lonLat, referenced));
  EXPECT_TRUE(csys_SameProjection(lonLat, referenced));
  // A system without a datum of its own matches 104 here, but 28 and 104 differ unless datums are
  // ignored.
  EXPECT_TRUE(csys_SameProjection(lonLat, csys_InitDefaultLonLat()));
  EXPECT_FALSE(csys_SameProjection(lonLat, csys_InitDefaultLonLat(28)));
  EXPECT_TRUE(csys_SameProjection(lonLat, csys_InitDefaultLonLat(28), DatumRule::Ignore));

  EXPECT_TRUE(csys_SameParams(0, csys_PlaneParams(Foot), 0, csys_PlaneParams(Foot, 3), DatumRule::Compare));
  EXPECT_FALSE(csys_SameParams(0, csys_PlaneParams(Foot), 0, csys_PlaneParams(Yard), DatumRule::Ignore));

  CSysParamBlock params = earthParams(kZone32);
  const CoordSys plain = csys_Init(8, params);
  // plain was built before this call and so stays without the affine. This affine belongs to the
  // projection parameters, whereas the adjustment set further down does not, which is why the two
  // comparisons give opposite answers.
  ASSERT_TRUE(csys_SetClauseAffine(params, Foot, {2, 0, 0, 0, 2, 0}));
  EXPECT_TRUE(csys_SameParamsIgnoringAffine(plain, csys_Init(8, params)));
  EXPECT_FALSE(csys_SameProjectionParams(plain, csys_Init(8, params)));

  CoordSys adjusted = plain;
  csys_SetAdjustAffine(adjusted, pairOf({2, 0, 0, 0, 2, 0}), false);
  EXPECT_TRUE(csys_SameProjectionParams(plain, adjusted));
  EXPECT_FALSE(csys_SameProjection(plain, adjusted));
  EXPECT_TRUE(csys_SameProjection(csys_CopyAdjusted(adjusted), adjusted));
}

TEST(CoordSys, ThePoolInternsUpTo255Systems) {
  // Other tests share the pool, so it is emptied and given its default entry again however this
  // test ends.
  const ScopeExit reset([] {
    csys_FreePool();
    EXPECT_TRUE(csys_RegisterDefaultPooled());
  });
  EXPECT_EQ(csys_PoolFindOrAdd(csys_InitDefaultLonLat()), csys_DefaultPooledIndex());
  EXPECT_FALSE(csys_GetPooled(1));
  // The default system already has a place, so 254 more fill it. The next system is refused with
  // an empty result, and the last entry stays intact.
  for (int i = 1; i < 255; ++i) ASSERT_EQ(csys_PoolFindOrAdd(earthSystem(10, {1.0 * i})), i);
  EXPECT_FALSE(csys_PoolFindOrAdd(csys_InitDefaultPlane()));
  EXPECT_TRUE(csys_Equal(csys_GetPooled(254).value(), earthSystem(10, {254})));
}

TEST(Spaces, EveryStepAppliesInOrderAndComesBack) {
  CSysParamBlock params = earthParams(kZone32, 28);
  // The point (9, 0) projects to (500000, 0). This affine makes it (2 * 0 + 5, -2 * 500000 + 7) =
  // (5, -999993), the adjustment (3 * 5 + 1, 3 * 999993) = (16, 2999979), and the offset (116,
  // 3000179). Swapping steps would change the numbers.
  ASSERT_TRUE(csys_SetClauseAffine(params, Metre, {0, 2, 5, -2, 0, 7}));
  CoordSys csys = csys_Init(8, params);
  csys_SetAdjustAffine(csys, pairOf({3, 0, 1, 0, -3, 0}), false);
  csys_OffsetOrigin(csys, 100, 200);

  const DatumPoint origin = {{9, 0}, datum_Get(28)};
  EXPECT_EQ(xform_LonLatDatumToProjected(origin, csys), (PointD{5, -999993}));
  EXPECT_EQ(xform_LonLatDatumToNative(origin, csys), (PointD{16, 2999979}));
  EXPECT_EQ(xform_LonLatDatumToSysInt(origin, csys), (Point32{116, 3000179}));
  // The local scale is the product of the projection's 0.9996 and the factors 2 and 3 of the two
  // affines.
  EXPECT_NEAR(csys_PointScale(csys, {16, 2999979}), 0.9996 * 2 * 3, 1e-12);

  const DatumPoint back = xform_SysIntToLonLatDatum({116, 3000179}, csys);
  EXPECT_TRUE(near(back.lonLat, origin.lonLat, 1e-12));
  EXPECT_TRUE(datum_Equal(back.datum, origin.datum));

  const RectD sys = xform_LonLatDatumRectToSys({{9, 0, 9.001, 0.001}, origin.datum}, csys);
  EXPECT_TRUE(near(xform_SysRectToLonLatDatum(sys, csys).lonLat, {9, 0, 9.001, 0.001}, 1e-9));

  const Point32 stored[] = {{0, 0}, {116, 3000179}};
  PointD lonLat[2];
  xform_SysIntToLonLat(stored, lonLat, csys);
  // The bulk conversion must match the single one exactly, not just closely.
  EXPECT_EQ(lonLat[1], back.lonLat);
}

TEST(Spaces, DatumsShiftOnlyWhenBothSidesHaveOne) {
  const PointD p = {10, 50};
  EXPECT_NEAR(metresApart(xform_LonLatDatumToProjected({p, datum_Get(28)}, csys_InitDefaultLonLat(104)), p), 115, 15);
  // Without a datum on one side there is nothing to shift between, so the point comes back bit for
  // bit.
  EXPECT_EQ(xform_LonLatDatumToProjected({p, datum_Get(28)}, csys_InitDefaultLonLat()), p);
  EXPECT_EQ(xform_LonLatDatumToProjected({p, xform_ReportDatum(csys_InitDefaultPlane())}, csys_InitDefaultLonLat(28)),
            p);
}

TEST(Spaces, DegreesAreReachedThroughTheProjection) {
  const CoordSys csys = earthSystem(8, kZone32);
  // The wanted unit comes first and the given one after the point. Degrees and lengths are linked
  // only by projecting, here 500000 metres for the central meridian.
  EXPECT_TRUE(near(unit_ConvertPoint(Kilometre, {9, 0}, Degree, csys), {500, 0}, 1e-9));
  EXPECT_TRUE(near(unit_ConvertPoint(Degree, {500, 0}, Kilometre, csys), {9, 0}, 1e-12));
  // Degrees outside the globe are limited, 400 to 360 and -100 to -90, even when the unit stays
  // the same.
  EXPECT_EQ(unit_ConvertPoint(Degree, {400, -100}, Degree, csys), (PointD{360, -90}));
  EXPECT_TRUE(near(unit_ConvertRect(Inch, {1, 2, 3, 4}, Foot, csys), {12, 24, 36, 48}, 1e-12));
  EXPECT_TRUE(near(unit_ConvertRect(Degree, unit_ConvertRect(Mile, {9, 0, 9.01, 0.01}, Degree, csys), Mile, csys),
                   {9, 0, 9.01, 0.01}, 1e-8));
}

TEST(DisplaySystem, AViewShowsTheWholeRectangleCentred) {
  CoordSys csys = csys_InitDefaultPlane();
  csys_SetViewRect(csys, kWindow, {0, 0, 100, 100});
  // The window is 800 by 400, so the height decides: 4 pixels per unit. The 400 pixels used are
  // centred, leaving 200 on each side, from 10 + 200 = 210 to 610.
  EXPECT_EQ(xform_NativeRectToSysInt({0, 0, 100, 100}, csys), (Rect32{210, 20, 610, 420}));
  EXPECT_EQ(xform_NativeToSysInt({0, 0}, csys), (Point32{210, 420}));
  csys_OffsetOrigin(csys, 5, -5);
  EXPECT_EQ(xform_NativeToSysInt({0, 0}, csys), (Point32{215, 415}));

  csys_SetViewRect(csys, kWindow, {0, 0, 800, 100});
  // Now the width decides at 1 pixel per unit, and the 100 pixels of height are centred at 220.
  EXPECT_EQ(xform_NativeRectToSysInt({0, 0, 800, 100}, csys), (Rect32{10, 170, 810, 270}));

  CSysParamBlock params = csys_PlaneParams(Metre);
  // Without the fixed aspect the rectangle fills the window, and with axes to the left and down
  // its origin is the top right corner.
  params.surface.plane.keepAspect = 0;
  params.surface.plane.axisCode = ZEPH_AXES_LEFT_DOWN;
  csys = csys_Init(ZEPH_PROJ_PLANE, params);
  csys_SetViewRect(csys, kWindow, {0, 0, 100, 100});
  EXPECT_EQ(xform_NativeToSysInt({0, 0}, csys), (Point32{810, 20}));

  csys_SetViewRect(csys, {7, 7, 7, 7}, {1, 1, 1, 1});
  // An empty window still gets a size of one pixel, so later divisions by it are defined.
  EXPECT_EQ(csys.deviceSize, (Point32{1, -1}));
}

TEST(DisplaySystem, ZoomIsGroundDistanceAndPixelsAreTrueToTheDevice) {
  // The old resolution is captured when this object is built, which has to come before the change
  // on the next line.
  const ScopeExit restore([saved = dev_GetResolution()] { dev_SetResolution(saved); });
  dev_SetResolution({200, 100});
  CoordSys csys = csys_CopyAdjusted(csys_InitDefaultLonLat(), RectD{0, 50, 10, 70});
  // The sign of the zoom is ignored: the 800 pixels span 80 kilometres on the ground.
  csys_SetViewCenterZoom(csys, kWindow, {5, 60}, -80, Kilometre);
  EXPECT_EQ(xform_NativeToSysInt({5, 60}, csys), csys_DeviceCenter(csys));
  EXPECT_NEAR(dist_BetweenSysInt({10, 220}, {810, 220}, csys, Kilometre, Arc::Flat), 80, 1e-9);
  // One half is the cosine of the 60 degrees in the middle of the reference rectangle, the other
  // the resolution ratio 100 / 200.
  EXPECT_NEAR(csys.viewSize.y / 400, csys.viewSize.x / 800 * 0.5 * 0.5, 1e-15);
}

TEST(DisplaySystem, PrecisionFollowsThePixel) {
  CoordSys csys = earthSystem(8, kZone32);
  // This makes a pixel 50 metres wide. Distances are then shown in hundreds of metres, while 0.05
  // * 0.05 = 0.0025 square kilometres for an area calls for three decimals.
  csys_SetViewCenterZoom(csys, kWindow, {5e5, 5e6}, 800 * 50, Metre);
  const Point32 at = csys_DeviceCenter(csys);
  EXPECT_EQ(csys_DisplayPrecision(csys, at, Quantity::Coordinate, Degree),
            (UnitFormat{Degree, 4, NumberStyle::Coordinate}));
  EXPECT_EQ(csys_DisplayPrecision(csys, at, Quantity::Distance, Metre), (UnitFormat{Metre, -2, NumberStyle::Measure}));
  EXPECT_EQ(csys_DisplayPrecision(csys, at, Quantity::Area, SquareKilometre).decimals, 3);

  csys = csys_InitDefaultLonLat();
  // Latitudes 100 to 110 lie beyond the pole, where a pixel has no usable ground length, and the
  // format says so.
  csys_SetViewRect(csys, kWindow, {0, 100, 10, 110});
  EXPECT_EQ(csys_DisplayPrecision(csys, at, Quantity::Distance, Mile), (UnitFormat{Mile, 50, NumberStyle::Unresolved}));
}

TEST(Distance, ArcsAndStraightLines) {
  EXPECT_NEAR(dist_SphericalDegrees({0, 0}, {180, 0}, Arc::GreatCircle), 180, 1e-12);
  // The cosine of the arc is 0.5 + 0.5 * cos 90 = 0.5, hence 60 degrees. The flat rule scales the
  // longitude difference by the cosine of the latitude: 10 * 0.5 = 5.
  EXPECT_NEAR(dist_SphericalDegrees({0, 45}, {90, 45}, Arc::GreatCircle), 60, 1e-12);
  EXPECT_NEAR(dist_SphericalDegrees({0, 60}, {10, 60}, Arc::Flat), 5, 1e-12);
  // Latitude 95 is limited to 90, which puts both points on the pole.
  EXPECT_EQ(dist_SphericalDegrees({0, 90}, {100, 95}, Arc::GreatCircle), 0);
  EXPECT_NEAR(dist_Between({0, 0}, {0, 1}, csys_InitDefaultLonLat(), Mile, Degree, Arc::GreatCircle), 69.09, 0.005);
  EXPECT_NEAR(dist_Between({500, 0}, {501, 0}, earthSystem(8, kZone32), Metre, Kilometre, Arc::GreatCircle), 999.28,
              0.01);
  // The default plane is measured in miles, so the 3-4-5 triangle gives 5 miles of 1760 yards,
  // whatever arc is asked for.
  EXPECT_NEAR(dist_BetweenSysInt({0, 0}, {3, 4}, csys_InitDefaultPlane(), Yard, Arc::GreatCircle), 5 * 1760, 1e-9);
}

TEST(Distance, PointsMoveApartUntilTheDistanceOrTheBoundsAreMet) {
  const CoordSys plane = csys_InitWithBounds(ZEPH_PROJ_PLANE, csys_PlaneParams(Metre), {-100, -100, 100, 100});
  struct Case {
    RectD before;
    Separation wanted;
    RectD after;
  };
  // In the first case the sign is ignored and the second point moves along the line, so (3, 4) is
  // doubled to (6, 8). Coinciding points have no direction: with both flags set they part sideways
  // by half each, with neither the second goes up. The kilometre stops at the bound of 100. A
  // millionth over the distance counts as met, and points already far enough apart stay put even
  // outside the bounds.
  const Case cases[] = {
      {{0, 0, 3, 4}, {-10, Metre, Metre, false, false}, {0, 0, 6, 8}},
      {{0, 0, 0, 0}, {10, Metre, Metre, true, true}, {5, 0, -5, 0}},
      {{0, -50, 0, -50}, {10, Metre, Metre, false, false}, {0, -50, 0, -40}},
      {{0, 0, 1, 0}, {1, Kilometre, Metre, false, false}, {0, 0, 100, 0}},
      {{0, 0, 10.000001, 0}, {10, Metre, Metre, true, false}, {0, 0, 10.000001, 0}},
      {{95, 0, 105, 0}, {10, Metre, Metre, true, false}, {95, 0, 105, 0}},
  };
  for (const Case& c : cases) {
    PointD a = {c.before.x1, c.before.y1};
    PointD b = {c.before.x2, c.before.y2};
    dist_OffsetPoints(a, b, plane, c.wanted);
    EXPECT_TRUE(near(RectD{a.x, a.y, b.x, b.y}, c.after, 1e-9));
  }

  PointD a = {10, 50};
  PointD b = {11, 51};
  // On degrees the spacing depends on latitude, which changes as the point moves, so the result is
  // checked by measuring it again, to within a metre.
  dist_OffsetPoints(a, b, csys_InitDefaultLonLat(), {900, Kilometre, Degree, false, false});
  EXPECT_NEAR(dist_Between(a, b, csys_InitDefaultLonLat(), Kilometre, Degree, Arc::Flat), 900, 1e-3);
}

}  // namespace
}  // namespace zeph
