/*
 * Checks how the view of a map follows zooming, panning, rotation, projection and resizing. The
 * first layer sets the view, and later calls change it from there, so the steps within a test
 * build on each other. Results are read from the view record, or by converting a known longitude
 * and latitude to window pixels, which also covers the transformation used for drawing. The zoom
 * is the width of the window in miles, whatever the coordinate system.
 */
#include "display/map/view.h"

#include <cmath>

#include "csys/angles.h"
#include "csys/spaces.h"
#include "display/map/map_bounds.h"
#include "display/map_fixture.h"
#include "messages/maps.h"
#include "support/coord_systems.h"

namespace zeph::test {
namespace {

MATCHER_P3(IsNear, x, y, tolerance, "") {
  *result_listener << "which is " << arg.x << ", " << arg.y;
  // The tolerance holds for each axis by itself. A NaN fails, because comparing it gives false.
  return std::abs(arg.x - x) <= tolerance && std::abs(arg.y - y) <= tolerance;
}

// It starts with 40 by 20 degrees about the origin in view: ten pixels to the degree.
class View : public MapFixture {
 protected:
  // The initializer runs once the fixture's base is complete, so each test begins with this layer
  // in the map.
  Layer& layer = map.add(table("land", {filled({degreeBox(-20, -10, 20, 10)}, kRed)}));

  double width() const { return rect_SizeD(map.view().rect).x; }

  void centreOn(PointD numeric) const {
    // The mask passed below selects the centre, so the zeros in the other fields are not applied.
    // The centre is wanted in display coordinates, hence the conversion.
    ZephMapView record{};
    record.centre = xform_LonLatToNative(numeric, map.instance().view.display);
    ASSERT_TRUE(CVSetMapView(map, &record, ZEPH_VIEW_CENTRE));
  }
};

TEST(Zoom, IsRoundedToDigitsAndDecimals) {
  // The coarser of the two limits wins. Four digits turn 1234.5678 into 1235, whereas three
  // decimals cut 0.0123456 to 0.012. Negative decimals round before the point: 24877 becomes
  // 24900.
  EXPECT_EQ(map_RoundZoom(1234.5678, 4, 2), 1235);
  EXPECT_EQ(map_RoundZoom(0.0123456, 4, 5), 0.01235);
  EXPECT_EQ(map_RoundZoom(0.0123456, 4, 3), 0.012);
  EXPECT_EQ(map_RoundZoom(0.30001, 4, 50), 0.3);
  EXPECT_EQ(map_RoundZoom(24877, 4, -2), 24900);
  EXPECT_EQ(map_RoundZoom(0, 4, 2), 0);
}

TEST_F(View, StartsOnTheFirstLayer) {
  const ZephMapView view = map.view();
  EXPECT_EQ(view.layerCount, 1);
  EXPECT_THAT(map.toWindow({-20, 10}), IsNear(0, 0, 1e-6));
  EXPECT_THAT(map.toWindow({20, -10}), IsNear(400, 200, 1e-6));
  // A degree at the equator is about 69.1 miles. The scale is miles per inch at 96 pixels to the
  // inch: 2764 / (400 / 96) is about 663.
  EXPECT_NEAR(view.zoom, 40 * 69.1, 10);
  EXPECT_NEAR(view.scale, view.zoom / (400 / 96.0), 1);

  CVSetMapUnits(map, ZEPH_UNIT_CENTIMETRE);
  EXPECT_EQ(CVGetMapUnits(map), ZEPH_UNIT_CENTIMETRE);
  EXPECT_NEAR(map.view().scale, view.scale / 2.54, 1e-6);

  ASSERT_TRUE(CVSetMapSize(map, 200, 200));
  // 40 degrees in 200 pixels make five to the degree, so the 20 degrees of height fill 100 pixels
  // and leave 50 free above and below.
  EXPECT_THAT(map.toWindow({-20, 10}), IsNear(0, 50, 1e-6));
}

TEST_F(View, AClickHalvesOrDoublesTheWidth) {
  // Nine pixels of movement still count as a click. The centre comes from the first point, (300,
  // 100), which is 10 degrees east.
  CVZoomIn(map, 300, 100, 309, 109);
  EXPECT_NEAR(width(), 20, 1e-9);
  EXPECT_THAT(map.view().centre, IsNear(10, 0, 1e-9));
  EXPECT_NEAR(rect_SizeD(map.instance().view.previousRect).x, 40, 1e-9);

  CVZoomOut(map, 200, 100, 200, 100);
  EXPECT_NEAR(width(), 40, 1e-9);
}

TEST_F(View, ADragGivesTheRectangleOrTakesTheView) {
  // Ten pixels across make it a drag, in either direction. They span one degree.
  CVZoomIn(map, 210, 101, 200, 99);
  EXPECT_NEAR(width(), 1, 1e-9);

  CVViewEntireMap(map);
  // Zooming out does the reverse: the former view is fitted into the 100 by 50 pixels of the drag.
  CVZoomOut(map, 100, 50, 0, 0);
  EXPECT_THAT(map.toWindow({-20, 10}), IsNear(0, 0, 1e-6));
  EXPECT_THAT(map.toWindow({20, -10}), IsNear(100, 50, 1e-6));
}

TEST_F(View, PanningMovesThePictureAndStaysExact) {
  const RectD before = map.view().rect;
  CVPanMap(map, 0, 0);
  EXPECT_EQ(map.view().rect, before);
  CVPanMap(map, 30, -20);
  EXPECT_THAT(map.toWindow({0, 0}), IsNear(230, 80, 1e-6));
  EXPECT_EQ(map.instance().view.previousRect, before);

  // One pixel is now about 2.5 stored units and a pan moves 1000.3 of them. Losing the 0.3 each
  // time would add up to 60 units, or 24 pixels, after 200 pans.
  map.show({0, 0, 0.0010003, 0.0005});
  for (int i = 0; i < 200; ++i) CVPanMap(map, -400, 0);
  const Point32 stored = xform_DeviceToSysInt({200, 100}, layer.converter);
  EXPECT_THAT(map.toWindow({stored.x / 1e6, stored.y / 1e6}), IsNear(200, 100, 1));
}

TEST_F(View, TheWholeMapIsWhatIsNotHidden) {
  map.add(table("town", {obj_NewPoint(degrees(100, 0))}));
  CVViewEntireMap(map);
  // From -20 to the town at 100 degrees.
  EXPECT_NEAR(width(), 120, 1e-6);

  layer.displayMode = DisplayMode::Hidden;
  const double zoom = map.view().zoom;
  // A single point has no extent to fit, so the centre moves there and the zoom stays. With every
  // layer hidden the view is left alone.
  CVViewEntireMap(map);
  EXPECT_THAT(map.view().centre, IsNear(100, 0, 1e-9));
  EXPECT_EQ(map.view().zoom, zoom);

  const RectD rect = map.view().rect;
  map.instance().view.layers.back()->displayMode = DisplayMode::Hidden;
  CVViewEntireMap(map);
  EXPECT_EQ(map.view().rect, rect);
}

TEST_F(View, ATurnedMapKeepsItsShapeAtEveryLatitude) {
  const double zoom = map.view().zoom;
  ASSERT_TRUE(map.rotate(30));
  for (const double latitude : {10.0, 60.0, -45.0}) {
    centreOn({5, latitude});
    const PointD centre = map.toWindow({5, latitude});
    const PointD east = rect_VecDiffD(map.toWindow({6, latitude}), centre);
    const PointD north = rect_VecDiffD(map.toWindow({5, latitude + 1}), centre);
    EXPECT_THAT(centre, IsNear(200, 100, 1e-6));
    // A degree of longitude shrinks with the cosine of the latitude: at 60 degrees it must be half
    // as long on screen as a degree of latitude.
    EXPECT_NEAR(std::hypot(east.x, east.y) / std::hypot(north.x, north.y), std::cos(latitude * kRadiansPerDegree),
                1e-9);
    // Window y grows downwards, so a positive angle here is a clockwise turn.
    EXPECT_NEAR(std::atan2(east.y, east.x) * kDegreesPerRadian, 30, 1e-6);
    EXPECT_NEAR(std::hypot(north.x, north.y), 10, 0.01);
    EXPECT_EQ(map.view().zoom, zoom);
  }

  map.add(table("town", {obj_NewPoint({})}));
  CVSetMapSize(map, 400, 200);
  EXPECT_EQ(map.view().zoom, zoom);

  CVViewEntireMap(map);
  // The corners of the turned land must fit too, with a hundredth of a pixel for rounding.
  for (const PointD corner : rect_CornersD({-20, -10, 20, 10})) {
    EXPECT_TRUE(rect_PointInD(map.toWindow(corner), {-0.01, -0.01, 400.01, 200.01}));
  }

  ASSERT_TRUE(map.rotate(0));
  EXPECT_FALSE(csys_IsAdjusted(map.instance().view.display));
}

TEST_F(View, AnotherProjectionKeepsCentreAndZoom) {
  centreOn({-96, 40});
  map.rotate(20);
  const double zoom = map.view().zoom;
  map.project(earthSystem(ZEPH_PROJ_ALBERS, {-90, 23, 29.5, 45.5, 0, 0}));
  EXPECT_EQ(map.view().display.projection, ZEPH_PROJ_ALBERS);
  EXPECT_EQ(map.view().zoom, zoom);
  // The new display system replaces the turned one, so the rotation is gone while centre and zoom
  // stay.
  EXPECT_EQ(map.view().rotation, 0);
  EXPECT_THAT(map.toWindow({-96, 40}), IsNear(200, 100, 1e-3));

  map.project(microdegrees());
  // The display system takes the latitude of the centre, 40, as its first parameter.
  EXPECT_NEAR(map.view().display.params.values[0], 40, 1e-6);
}

TEST_F(View, ARefusedRotationFailsTheWholeCall) {
  map.instance().view.rasterLayer = &layer;
  ZephMapView record = map.view();
  record.rotation = 45;
  record.numeric = csys_Describe(earthSystem(ZEPH_PROJ_MERCATOR, {0}));
  // False does not mean that nothing changed: the rotation stays 0, but the numeric system from
  // the same record is taken over.
  EXPECT_FALSE(CVSetMapView(map, &record, ZEPH_VIEW_ROTATION | ZEPH_VIEW_NUMERIC_SYSTEM));
  EXPECT_TRUE(err_Holds(msg::RasterNotRotatable));
  EXPECT_EQ(map.view().rotation, 0);
  EXPECT_EQ(map.view().numeric.projection, ZEPH_PROJ_MERCATOR);
}

TEST_F(View, ZoomLayeringIncludesBothEnds) {
  layer.flags |= LayerFlags::ZoomLayering;
  layer.zoomMinimum = 10;
  layer.zoomMaximum = 20;
  ASSERT_TRUE(CVSetMapSize(map, 4000, 2000));
  for (const auto& [zoom, visible] : {std::pair{9.99, false}, {10.0, true}, {20.0, true}, {20.01, false}}) {
    ZephMapView record{};
    record.zoom = zoom;
    ASSERT_TRUE(CVSetMapView(map, &record, ZEPH_VIEW_ZOOM));
    EXPECT_EQ(CVThemeLayerVisible(map, layer.handle) != 0, visible) << zoom;
  }
}

TEST_F(View, AbsurdRecordsDoNoHarm) {
  for (const double value : {0.0, -1.0, 1e300, -1e-300, double{INFINITY}, double{NAN}}) {
    for (const uint32_t mask : {ZEPH_VIEW_ROTATION, ZEPH_VIEW_CENTRE, ZEPH_VIEW_ZOOM, ZEPH_VIEW_RECT}) {
      ZephMapView record{};
      record.zoom = record.rotation = record.centre.x = record.centre.y = record.rect.x1 = record.rect.y2 = value;
      // The result is ignored, since a record may be refused or accepted. What counts is that the
      // calls after it survive and that the view can be restored at the end.
      CVSetMapView(map, &record, mask);
      CVZoomOut(map, -32768, 0, 32767, 0);
      CVPanMap(map, INT32_MIN, INT32_MAX);
      map.draw();
    }
  }
  map.rotate(0);
  CVViewEntireMap(map);
  EXPECT_NEAR(width(), 40, 1e-6);
}

using Maps = MapFixture;

TEST_F(Maps, HaveNoViewWithoutLayers) {
  CVZoomIn(map, 0, 0, 50, 50);
  CVPanMap(map, 5, 5);
  CVViewEntireMap(map);
  // Rotating an empty map succeeds, yet the view still reports 0 and no error is recorded.
  EXPECT_TRUE(map.rotate(10));
  EXPECT_TRUE(inkBounds(map.draw()).empty());

  const ZephMapView view = map.view();
  EXPECT_EQ(view.zoom, 0);
  EXPECT_EQ(view.rotation, 0);
  EXPECT_EQ(view.rect, RectD{});
  EXPECT_EQ(view.display.projection, ZEPH_PROJ_LONLAT);
  EXPECT_EQ(view.numeric.hasBounds, 1U);
  EXPECT_FALSE(CVHasErrors(map));
}

TEST_F(Maps, OfAPlaneAreMeasuredInItsUnitsAndTurnAboutTheirCentre) {
  const CoordSys plane = csys_InitWithScale(ZEPH_PROJ_PLANE, csys_PlaneParams(DistanceUnit::Metre), {1, 1}, {0, 0});
  const Layer& layer = map.add(table("plan", {filled({box(50000, 9000, 54000, 11000)}, kRed)}, plane));
  EXPECT_EQ(layer.zoomUnit, DistanceUnit::Metre);
  // The plan is 4000 by 2000 metres, the shape of the window, so its width is the zoom once
  // converted to miles.
  EXPECT_NEAR(map.view().zoom, 4000 / 1609.344, 1e-6);

  ASSERT_TRUE(map.rotate(90));
  // At a tenth of a pixel per metre the turned plan is 200 wide and 400 high. About the centre
  // (200, 100) that gives x from 100 to 300, with the height cut off at the window.
  EXPECT_EQ(inkBounds(map.draw()), (DeviceRect{100, 0, 300, 200}));
}

TEST_F(Maps, TakeTheFirstDatumThatALayerHas) {
  map.add(table("bare", {obj_NewPoint({})}, csys_InitDefaultLonLat()));
  EXPECT_FALSE(csys_HasDatum(map.instance().view.display));
  const CoordSys european = earthSystem(ZEPH_PROJ_MERCATOR, {0}, 28);
  const Layer& layer = map.add(table("surveyed", {obj_NewPoint({})}, european));
  // The display takes the datum of the second layer but not its projection.
  EXPECT_TRUE(csys_IsLonLat(map.instance().view.display));
  EXPECT_TRUE(datum_Equal(map.instance().view.display.params.surface.datum, european.params.surface.datum));

  ZephCSysParms described;
  ASSERT_TRUE(CVGetLayerProjectionInfo(map, layer.handle, &described));
  EXPECT_TRUE(csys_SameProjection(csys_InitFromParams(described), european));
}

}  // namespace
}  // namespace zeph::test
