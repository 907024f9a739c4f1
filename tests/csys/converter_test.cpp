/*
 * Checks the shortcuts of the converter between two coordinate systems against slower reference
 * calculations. A converter is built from a pair of systems and picks a route, and the tests
 * compare its integer, floating, bulk and rectangle conversions with the full chain through
 * longitude and latitude or with exact integer arithmetic. Views come from one helper that fits a
 * rectangle into a fixed window. The device conversions accept the display on either side of the
 * pair. Random points use fixed seeds, so failures can be repeated.
 */
#include "csys/converter.h"

#include <cmath>
#include <random>
#include <vector>

#include "csys/display_system.h"
#include "csys/spaces.h"
#include "near.h"
#include "support/coord_systems.h"

namespace zeph {
namespace {

using test::earthSystem;
using Route = CSysConverter::Route;

constexpr Rect32 kWindow = {0, 0, 1024, 768};

// The rectangle is twice as wide as high, flatter than the 4:3 window, so its width decides the
// scale: one pixel is width / 1024, and the visible height is 0.75 * width.
CoordSys viewOf(CoordSys csys, PointD centre, double width) {
  csys_SetViewRect(csys, kWindow, rect_AroundPointD(centre, width / 2, width / 4));
  return csys;
}

// The long way round, with no step left out.
PointD byWholeChain(Point32 p, const CoordSys& from, const CoordSys& to) {
  return xform_LonLatDatumToSys(xform_SysIntToLonLatDatum(p, from), to);
}

TEST(Converter, EqualSystemsCopy) {
  const CoordSys csys = earthSystem(12, {0});
  // A default converter behaves like one built from equal systems. INT32_MAX passes through
  // unchanged, so no range limit is applied on this path.
  for (const CSysConverter& converter : {xform_BuildConverter(csys, csys), CSysConverter{}}) {
    EXPECT_TRUE(xform_IsIdentity(converter));
    EXPECT_EQ(xform_Sys1ToSys2Int({INT32_MAX, -7}, converter), (Point32{INT32_MAX, -7}));
  }
}

TEST(Converter, TheWindowRouteRoundsAsIntegersDo) {
  // Rounds to the nearest integer, halves away from zero. The doubled quotient is cut towards
  // zero, moved one further out and halved: offset 3 from size 4 to size 2 gives 3, then 4 / 2 =
  // 2, and offset -3 gives -2. The 64-bit product keeps large offsets from overflowing.
  const auto proportion = [](std::int64_t offset, std::int64_t fromSize, std::int64_t toSize, std::int64_t toOrigin) {
    const std::int64_t twice = 2 * offset * toSize / fromSize;
    return rect_Coord64To32((twice + (twice < 0 ? -1 : 1)) / 2 + toOrigin);
  };
  const CoordSys stored = csys_InitDefaultPlane();
  std::mt19937 random(1);
  for (const double width : {128.0, 2048.0, 6144.0, 999999.0, 1.9e9}) {
    const CSysConverter converter = xform_BuildConverter(viewOf(stored, {70, -9}, width), stored);
    // The window fields read below describe this route, so the test stops if another was chosen.
    ASSERT_EQ(converter.route, Route::Window);
    const Point32 origin = converter.windowOrigin;
    const Point32 size = converter.windowSize;
    const CoordSys& display = converter.display;
    std::vector<Point32> points;
    std::vector<Point32> expected;
    for (int i = 0; i < 20001; ++i) {  // an odd number, for the last point of a run taken in pairs
      // The shift runs from 0 to 23 and keeps the sign, which mixes points over the full 32-bit
      // range with points as near as -256 to 255.
      const Point32 p = {static_cast<std::int32_t>(random()) >> i % 24, static_cast<std::int32_t>(random()) >> i % 24};
      points.push_back(p);
      expected.push_back(
          {proportion(std::int64_t{p.x} - origin.x, size.x, display.deviceSize.x, display.deviceOrigin.x),
           proportion(std::int64_t{p.y} - origin.y, size.y, display.deviceSize.y, display.deviceOrigin.y)});
      ASSERT_EQ(xform_SysToDeviceInt(p, converter), expected.back());
    }
    std::vector<Point32> converted(points.size());
    // The bulk version must agree bit for bit with the single-point one checked in the loop.
    xform_SysToDeviceInt(points, converted, converter);
    ASSERT_EQ(converted, expected);
  }
}

TEST(Converter, SkippingSharedStepsChangesNoResult) {
  CSysParamBlock params = test::earthParams({9, 0, 0.9996, 500000}, 28);
  const CoordSys utm = csys_InitWithBounds(8, params, {0, 0, 1e6, 1e7});
  CoordSys adjusted = utm;
  AffinePair pair = {.forward = {2, 1, 5, 1, -2, 9}};
  // Fills in the inverse, which the way back through the adjustment needs.
  ASSERT_TRUE(geom_InvertAffine(pair));
  csys_SetAdjustAffine(adjusted, pair, false);
  const CoordSys rescaled = csys_InitWithScale(8, params, {10, -20}, {3, 4});
  // The earlier systems hold their own copies of params, so only the one built from it below has
  // this clause affine.
  ASSERT_TRUE(csys_SetClauseAffine(params, DistanceUnit::Foot, {0, 3, 0, -3, 0, 0}));
  const CoordSys systems[] = {utm,
                              rescaled,
                              adjusted,
                              csys_InitWithScale(8, params, {1, 1}, {0, 0}),
                              csys_InitDefaultLonLat(28),
                              earthSystem(3, {10, 50, 45, 55}, 1000)};

  // All 36 ordered pairs are tried, with points from 8 to 9.5 degrees east and 50 to 51 north. The
  // tolerance of one unit allows for integer rounding.
  for (const CoordSys& a : systems) {
    std::vector<Point32> points;
    for (int i = 0; i < 300; ++i)
      points.push_back(xform_LonLatDatumToSysInt({{8 + i / 200.0, 50 + i / 300.0}, datum_Get(28)}, a));
    for (const CoordSys& b : systems) {
      const CSysConverter converter = xform_BuildConverter(a, b);
      std::vector<Point32> converted = points;
      // Source and target are the same array, so the conversion has to work in place.
      xform_ConvertPoints(converted, converted, converter, Direction::FirstToSecond);
      for (std::size_t i = 0; i < points.size(); ++i)
        ASSERT_TRUE(near(rect_Point32ToD(converted[i]), byWholeChain(points[i], a, b), 1));

      // Swapping the systems and the direction together must give the identical integer. The
      // converted rectangle may miss a point by one unit of rounding, hence the inflation.
      EXPECT_EQ(xform_ConvertPoint(points[0], xform_BuildConverter(b, a), Direction::SecondToFirst), converted[0]);
      EXPECT_TRUE(rect_Inside32(rect_Bounds32(converted),
                                rect_Inflate32(xform_Sys1ToSys2RectInt(rect_Bounds32(points), converter), 1, 1)));
      // Neither system here is a display, so a device conversion leaves the point as it is.
      EXPECT_EQ(xform_SysToDeviceInt(points[0], converter), points[0]);
    }
  }
}

TEST(Converter, TheWindowRouteEqualsTheChainAtEveryZoom) {
  const CoordSys table = csys_InitDefaultLonLat();
  std::mt19937 random(1);
  std::uniform_real_distribution<double> offset(-0.5, 0.5);
  // Dividing by three from 1e4 degrees down to 1e-6 gives 21 zoom levels.
  for (double width = 1e4; width > 1e-6; width /= 3) {
    SCOPED_TRACE(width);
    const PointD centre = {10 + offset(random), 50 + offset(random)};
    const CoordSys display = viewOf(table, centre, width);
    const CSysConverter converter = xform_BuildConverter(table, display);
    ASSERT_EQ(converter.route, Route::Window);

    for (int i = 0; i < 200; ++i) {
      const Point32 p =
          xform_NativeToSysInt({centre.x + width * offset(random), centre.y + 0.75 * width * offset(random)}, table);
      const PointD exact = xform_NativeToSys(xform_SysIntToNative(p, table), display);
      const Point32 pixel = xform_Sys1ToSys2Int(p, converter);
      ASSERT_LE(std::max(std::abs(pixel.x - exact.x), std::abs(pixel.y - exact.y)), 1);
      ASSERT_TRUE(near(xform_SysIntToDeviceD(p, converter), exact, 0.75));

      // The table stores 1e6 units per degree, so at width 1e4 a pixel covers 9765625 units and
      // its rounding dominates. In the closest views a pixel is a small fraction of a unit, and
      // the extra 1 covers the rounding of the stored integer.
      const double pixelInUnits = width * 1e6 / 1024;
      ASSERT_TRUE(
          near(rect_Point32ToD(xform_DeviceToSysInt(pixel, converter)), rect_Point32ToD(p), 0.75 * pixelInUnits + 1));
    }
  }
}

TEST(Converter, FarVerticesKeepTheirDirection) {
  const CoordSys table = csys_InitDefaultPlane();
  const CSysConverter converter = xform_BuildConverter(viewOf(table, {0, 0}, 128), table);
  // The view has 1024 / 128 = 8 pixels per unit and its centre at (512, 384). So x is 8 *
  // 100000000 + 512, and y is 384 - 8 * 30000000. INT32_MIN would give about -1.7e10 and is held
  // at 1e9 in size.
  EXPECT_EQ(xform_SysToDeviceInt({100000000, 30000000}, converter), (Point32{800000512, -239999616}));
  EXPECT_EQ(xform_SysToDeviceInt({INT32_MIN, INT32_MIN}, converter), (Point32{-1000000000, 1000000000}));

  const std::vector<Point32> points(200, {-100000000, 1});
  std::vector<Point16> pixels(200);
  xform_SysToDevicePoints16(points, pixels, converter);
  // For 16-bit pixels x is held at -1000, while y stays 384 - 8 * 1 = 376.
  EXPECT_EQ(pixels.back(), (Point16{-1000, 376}));
}

TEST(Converter, ATableOutsideTheViewStaysOutside) {
  const CoordSys table = csys_InitWithBounds(ZEPH_PROJ_LONLAT, csys_DefaultParams(), {0, 0, 10, 10});
  // A degree is 1024 / 10.24 = 100 pixels, so longitude 0 lands at 512 - 20 * 100 = -1488 and 10
  // at -488, left of the window. The view's centre would fall outside the table's 32-bit range, so
  // it must not be squeezed into it.
  const CoordSys display = viewOf(table, {20, 5}, 10.24);
  const CSysConverter converter = xform_BuildConverter(display, table);
  EXPECT_TRUE(xform_IsPureRescale(converter));
  EXPECT_EQ(xform_SysRectToDeviceInt(xform_NativeRectToSysInt({0, 0, 10, 10}, table), converter),
            (Rect32{-1488, -116, -488, 884}));
}

TEST(Converter, ADatumShiftSmallerThanAPixelIsSkipped) {
  const CoordSys table = csys_InitDefaultLonLat(28);
  // The shift is about 115 metres. At 10 degrees across a pixel is roughly a kilometre and the
  // shift disappears in it; at 0.1 degrees a pixel is about 11 metres high and the shift counts.
  EXPECT_TRUE(xform_IsPureRescale(xform_BuildConverter(viewOf(csys_InitDefaultLonLat(104), {10, 50}, 10), table)));

  const CoordSys closeUp = viewOf(csys_InitDefaultLonLat(104), {10, 50}, 0.1);
  const CSysConverter converter = xform_BuildConverter(closeUp, table);
  EXPECT_FALSE(xform_IsPureRescale(converter));
  // Longitudes are stored negated, so this is 10 east, 50 north, the centre of the view.
  const Point32 p = {-10000000, 50000000};
  EXPECT_TRUE(near(xform_SysIntToDeviceD(p, converter), byWholeChain(p, table, closeUp), 1e-9));
}

TEST(Converter, LengthsAreMeasuredAtTheCentreOfTheView) {
  const CoordSys table = csys_InitDefaultLonLat();
  const CSysConverter converter = xform_BuildConverter(viewOf(table, {10, 50}, 1.024), table);
  // A pixel is 0.001 degree, or 1000 units. Lengths lose their sign, a length of 0 still gives 1
  // pixel, and 900000 pixels are capped at 32767.
  EXPECT_EQ(xform_DeviceDistXToSys(-5, converter), 5000);
  EXPECT_EQ(xform_DeviceDistYToSys(7, converter), 7000);
  EXPECT_EQ(xform_SysDistXToDevice(5000, converter), 5);
  EXPECT_EQ(xform_SysDistYToDevice(0, converter), 1);
  EXPECT_EQ(xform_SysDistYToDevice(900000000, converter), 32767);
}

TEST(Converter, FramesKeepTheirSidesWhenTheMapTurns) {
  const CoordSys table = csys_InitDefaultPlane();
  CoordSys display = table;
  // The affine scales by 10, the root of 6 * 6 + 8 * 8, and also turns and mirrors.
  AffinePair turn = {.forward = {6, 8, 0, 8, -6, 0}};
  ASSERT_TRUE(geom_InvertAffine(turn));
  csys_SetAdjustAffine(display, turn, true);
  const CSysConverter converter = xform_BuildConverter(display, table);

  const Rect32 frame = {0, 0, 40, 20};
  const Rect32 shown = {0, 0, 400, 200};
  // The four corners go to (0, 0), (240, 320), (160, -120) and (400, 200), and this is the box
  // around them. A frame instead grows by the factor 10 alone and keeps its sides upright, 40 by
  // 20 becoming 400 by 200.
  EXPECT_EQ(xform_SysRectToDeviceInt(frame, converter), (Rect32{0, -120, 400, 320}));
  EXPECT_EQ(xform_ConvertFrameToDisplay(frame, converter), shown);
  EXPECT_TRUE(near(xform_ConvertFrameBack(frame, converter), rect_Rect32ToD(shown), 1e-9));
  EXPECT_EQ(xform_ConvertFrame(rect_Rect32ToD(shown), converter), frame);

  // The turn is left out inside the frame, so plain scaling remains. Building from such a
  // converter again keeps its factor.
  const CSysConverter local = xform_BuildRectConverter(converter, frame);
  EXPECT_TRUE(xform_IsPureRescale(local));
  EXPECT_EQ(xform_SysToDeviceInt({10, 5}, local), (Point32{100, 50}));
  EXPECT_EQ(xform_Sys1ToSys2RectInt(shown, local), frame);
  EXPECT_EQ(xform_BuildRectConverter(local, {1, 1, 2, 9}).factor, local.factor);
}

}  // namespace
}  // namespace zeph
