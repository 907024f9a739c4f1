#include <cmath>

#include "csys/angles.h"
#include "csys/projections/complex.h"
#include "csys/spaces.h"
#include "frame/text/strings.h"
#include "near.h"
#include "support/coord_systems.h"

namespace zeph {
namespace {

using test::earthSystem;

std::vector<PointD> lattice(const RectD& area, int steps = 10) {
  std::vector<PointD> points;
  for (int i = 0; i <= steps; ++i) {
    for (int j = 0; j <= steps; ++j)
      points.push_back({std::lerp(area.x1, area.x2, 1.0 * i / steps), std::lerp(area.y1, area.y2, 1.0 * j / steps)});
  }
  return points;
}

// The values are the projection's parameters in the order earthSystem takes them, and their
// meaning depends on the projection. The reference is a PROJ definition without its leading
// "+proj="; its units and false offsets must match the row's own, since the results are compared
// directly.
struct Case {
  int projection;
  std::vector<double> values;
  const char* reference;  // "+R" asks for a sphere of the semi-major axis
  RectD area;
  double metres;  // allowed difference
  int datum = ZEPH_DATUM_DEFAULT;
  DistanceUnit units = DistanceUnit::Metre;

  CoordSys system() const { return earthSystem(projection, values, datum, units); }
};

// The world rows have their central meridian at 10, so this reaches 170 degrees to either side of
// it and stays short of the map's edge.
constexpr RectD kMostOfWorld = {-160, -85, 180, 85};
constexpr RectD kStates = {-125, 20, -65, 60};
constexpr RectD kAustralia = {110, -45, 155, -10};

// clang-format off
const Case kCases[] = {
    {2, {10, 30}, "cea +lon_0=10 +lat_ts=30 +R", kMostOfWorld, 0.001},
    {3, {-96, 23, 33, 45, 100, 200}, "lcc +lon_0=-96 +lat_0=23 +lat_1=33 +lat_2=45 +x_0=100 +y_0=200", kStates, 0.003},
    {3, {135, -20, -18, -36, 1000, 0}, "lcc +lon_0=135 +lat_0=-20 +lat_1=-18 +lat_2=-36 +x_0=304.8 +units=ft",
     kAustralia, 0.003, 12, DistanceUnit::Foot},
    {3, {-96, 45, 45, 45}, "lcc +lon_0=-96 +lat_0=45 +lat_1=45", kStates, 0.003},
    {4, {20, 90, 90}, "laea +lon_0=20 +lat_0=90 +R", {-150, 0, 180, 89}, 0.001},
    {4, {20, 0, 120}, "laea +lon_0=20 +lat_0=-90 +R", {-150, -89, 180, 30}, 0.001},
    {5, {20, 1, 200}, "aeqd +lon_0=20 +lat_0=90 +R", {-150, -80, 180, 89}, 0.001},
    {5, {20, -90, 90}, "aeqd +lon_0=20 +lat_0=-90 +R", {-150, -89, 180, 0}, 0.001},
    {6, {-96, 23, 29.5, 45.5, 5, 6}, "eqdc +lon_0=-96 +lat_0=23 +lat_1=29.5 +lat_2=45.5 +x_0=5 +y_0=6", kStates, 0.003, 62},
    {6, {135, 0, -18, -36}, "eqdc +lon_0=135 +lat_1=-18 +lat_2=-36", kAustralia, 0.003},
    {7, {-133.67, 57, -36.87, 0.9999, 5e6, -5e6},
     "omerc +lonc=-133.67 +lat_0=57 +alpha=-36.87 +gamma=-36.87 +k=0.9999 +x_0=5e6 +y_0=-5e6 +no_uoff",
     {-142, 52, -128, 62}, 0.001, 74},
    {7, {47, -19, 18.9, 0}, "omerc +lonc=47 +lat_0=-19 +alpha=18.9 +gamma=18.9 +no_uoff", {42, -26, 52, -11}, 0.001},
    {8, {9, 0, 0.9996, 500000}, "tmerc +lon_0=9 +k=0.9996 +x_0=500000", {6, -80, 12, 84}, 0.002},
    {8, {9, 0, 0.9996, 500000}, "tmerc +lon_0=9 +k=0.9996 +x_0=500000", {3, -80, 15, 84}, 0.02},
    {8, {-74.5, 38.8, 0, 0, 3937}, "tmerc +lon_0=-74.5 +lat_0=38.8 +y_0=1200 +units=us-ft",
     {-76, 38, -73, 42}, 0.002, 62, DistanceUnit::SurveyFoot},
    {9, {-96, 23, 29.5, 45.5, 5, 6}, "aea +lon_0=-96 +lat_0=23 +lat_1=29.5 +lat_2=45.5 +x_0=5 +y_0=6", kStates, 0.003, 62},
    {9, {132, 0, -18, -36}, "aea +lon_0=132 +lat_1=-18 +lat_2=-36 +units=km", kAustralia, 0.003, 12, DistanceUnit::Kilometre},
    {10, {10}, "merc +lon_0=10", kMostOfWorld, 0.003},
    {11, {10}, "mill +lon_0=10 +R", {-160, -90, 180, 90}, 0.001},
    {12, {10}, "robin +lon_0=10 +R", {-160, -75, 180, 75}, 1},
    {12, {10}, "robin +lon_0=10 +R", {-160, 35, 180, 85}, 1},
    {13, {10}, "moll +lon_0=10 +R", kMostOfWorld, 1},
    {14, {10}, "eck4 +lon_0=10 +R", kMostOfWorld, 1},
    {15, {10}, "eck6 +lon_0=10 +R", kMostOfWorld, 1},
    {16, {10}, "sinu +lon_0=10 +R", kMostOfWorld, 0.001},
    {17, {10}, "gall +lon_0=10 +R", kMostOfWorld, 0.001},
    {18, {173, -41, 2510000, 6023150}, "nzmg", {167, -47, 178, -35}, 0.003, 31},
    // The meridian is moved by 29.2985 seconds over the cone constant, 0.77164219.
    {19, {4.356939722, 90, 49.83333333, 51.16666667, 150000.013, 5400088.438},
     "lcc +lon_0=4.36748667328 +lat_0=90 +lat_1=49.83333333 +lat_2=51.16666667 +x_0=150000.013 +y_0=5400088.438",
     {2, 49, 7, 52}, 0.001, 110},
    {20, {5, 52, 0.9999, 155000, 463000}, "stere +lon_0=5 +lat_0=52 +k=0.9999 +x_0=155000 +y_0=463000", {-60, -10, 70, 85}, 0.003},
    {20, {0, 0}, "stere", {-80, -80, 80, 80}, 0.003},
    {20, {-45, 90, 0.994}, "stere +lon_0=-45 +lat_0=90 +k=0.994", {-180, 10, 130, 89}, 0.003},
    {20, {70, -90, 0.994, 2e6, 2e6}, "stere +lon_0=70 +lat_0=-90 +k=0.994 +x_0=2e6 +y_0=2e6", {-100, -89, 180, -10}, 0.003},
    {25, {7.44, 46.95, 600000, 200000}, "somerc +lon_0=7.44 +lat_0=46.95 +x_0=600000 +y_0=200000", {0, 40, 15, 55}, 0.003, 1003},
};
// clang-format on

test::ProjOperation referenceFor(const Case& c) {
  // The ellipsoid is taken from the system under test, so that a difference can come only from the
  // projection formulas.
  const EllipsoidInfo ellipsoid = c.system().ellipsoid;
  const std::string definition = std::string("+proj=") + c.reference;
  // A definition ending in "+R" is completed in place, as in "+R=6378137" for the default datum.
  // The others get the axis and flattening as separate parameters.
  return test::ProjOperation(definition +
                             (definition.ends_with("+R")
                                  ? str_Format("=%.17g", ellipsoid.semiMajorAxis)
                                  : str_Format(" +a=%.17g +f=%.17g", ellipsoid.semiMajorAxis, ellipsoid.flattening)));
}

TEST(Projections, AgreeWithProjAndInvert) {
  for (const Case& c : kCases) {
    const CoordSys csys = c.system();
    const test::ProjOperation reference = referenceFor(c);
    double worstForward = 0;
    double worstReturn = 0;
    for (const PointD p : lattice(c.area)) {
      const PointD projected = xform_LonLatToProjected(p, csys);
      // The sum is finite only if neither part is infinite or NaN. It has to be checked first,
      // since std::max could pass over a NaN and hide the failure.
      ASSERT_TRUE(std::isfinite(projected.x + projected.y)) << c.reference;
      worstForward = std::max(worstForward, dist_Cartesian(projected, reference.forward(p)));
      worstReturn = std::max(worstReturn, metresApart(p, xform_ProjectedToLonLat(projected, csys)));
    }
    // The forward error is in the row's own units and is brought to metres before the comparison,
    // so a row in feet is held to the same kind of limit.
    EXPECT_LE(unit_Convert(DistanceUnit::Metre, worstForward, c.units), c.metres) << c.reference;
    EXPECT_LE(worstReturn, 3 * c.metres) << c.reference;
  }
}

TEST(Projections, PointScaleIsTheStretchOfAShortStepEast) {
  for (const Case& c : kCases) {
    const CoordSys csys = c.system();
    // Rows marked "+R" project from a sphere, so the ground length must be taken on a sphere too;
    // with zero here the square root below becomes 1.
    const double e2 = std::string_view(c.reference).ends_with("+R") ? 0 : csys.ellipsoid.eccentricitySquared;
    // Lies away from the middle of the area, where symmetry could hide an error. For kMostOfWorld
    // it is {78, 51}.
    const PointD p = {std::lerp(c.area.x1, c.area.x2, 0.7), std::lerp(c.area.y1, c.area.y2, 0.8)};
    const double phi = p.y * kRadiansPerDegree;
    // Length along the parallel of a step of 2e-4 degrees, matching the two points projected
    // below, which lie 1e-4 to either side.
    const double ground = 2e-4 * kRadiansPerDegree * csys.ellipsoid.semiMajorAxis * std::cos(phi) /
                          std::sqrt(1 - e2 * std::pow(std::sin(phi), 2));
    const double map = dist_Cartesian(xform_LonLatToProjected({p.x - 1e-4, p.y}, csys),
                                      xform_LonLatToProjected({p.x + 1e-4, p.y}, csys));

    double expected = unit_Convert(DistanceUnit::Metre, map, c.units) / ground;
    // The two polar projections report one constant for the whole map instead of the local
    // stretch, so the measured value is replaced.
    if (c.projection == ZEPH_PROJ_POLAR_EQUAL_AREA) expected = 0.9003163161571061;
    if (c.projection == ZEPH_PROJ_POLAR_EQUIDISTANT) expected = 1;
    // The Swiss scale is that of its sphere, which is true only near the origin.
    EXPECT_NEAR(csys_ProjectedPointScale(csys, xform_LonLatToProjected(p, csys)), expected,
                c.projection == ZEPH_PROJ_SWISS_OBLIQUE ? 1e-5 : 1e-6)
        << c.reference;
  }
}

TEST(Projections, RectangleBoundsHoldTheWholeImage) {
  for (const Case& c : kCases) {
    if (c.projection == ZEPH_PROJ_HOTINE_OBLIQUE) continue;  // Only its corners are sampled.
    const CoordSys csys = c.system();
    // Sixty steps give 3721 points, dense enough for the bounds of the sample to stand in for
    // those of the true image.
    std::vector<PointD> image = lattice(c.area, 60);
    xform_ForwardPoints(image, csys);
    const RectD expected = rect_BoundsD(image);
    const RectD bounds = xform_ForwardRect(c.area, csys);
    // A thousandth of the diagonal of the image, so the tolerance follows the size of the map and
    // its units.
    const double slack = dist_Cartesian({}, rect_SizeD(expected)) / 1000;
    EXPECT_TRUE(near(bounds, expected, slack)) << c.reference;
  }
}

TEST(Projections, InverseRectanglesFindBulgesAndPoles) {
  const CoordSys utm = earthSystem(8, {9, 0, 0.9996, 500000});
  // Along the top edge latitude peaks on the central meridian, at x = 500000, and falls off
  // towards the corners. Looking at the corners alone would give too low a value.
  EXPECT_DOUBLE_EQ(xform_InverseRect({2e5, 5e6, 8e5, 6e6}, utm).y2, xform_ProjectedToLonLat({5e5, 6e6}, utm).y);

  for (const CoordSys& csys :
       {earthSystem(9, {-96, 90, 60, 80}), earthSystem(5, {0, 90, 90}), earthSystem(20, {10, 80})}) {
    // The pole lies inside the rectangle in these three systems, so the result must span the full
    // range of longitudes. For the third the origin is at latitude 80, which puts the pole roughly
    // 1100 km away, well within 2000 km.
    const RectD around = xform_InverseRect({-2e6, -2e6, 2e6, 2e6}, csys);
    EXPECT_EQ(around.x1, -360);
    EXPECT_EQ(around.x2, 360);
    EXPECT_NEAR(around.y2, 90, 1e-6);
  }
  EXPECT_NEAR(xform_InverseRect({-1e6, 0, 1e6, 7e6}, earthSystem(25, {7.44, 46.95})).y2, 90, 1e-5);
  // The Mollweide map ends at the square root of 2 times the radius, about 9.02e6. A rectangle
  // reaching up to 1e7 therefore takes in the pole, where the meridians meet.
  EXPECT_EQ(xform_InverseRect({1e5, 7e6, 1e6, 1e7}, earthSystem(13, {0})).x2, 360);
}

TEST(Projections, RegionalGridsHitTheirWorkedValuesAndInvert) {
  struct Grid {
    int projection;
    PointD polynomialOrigin;
    PointD expected;
    std::vector<double> zone;
    RectD area;
  };
  const Grid grids[] = {
      {21, {530000, 6231000}, {-265381.72775, 199371.14647}, {9, 0, 0.9996, 500000}, {8.2, 55, 10.8, 57.5}},
      {22, {678000, 6131000}, {-119353.22229, 96432.190004}, {9, 0, 0.9996, 500000}, {11, 54.6, 12.6, 56.1}},
      {23, {500000, 6100000}, {-42993.547686, 42579.934018}, {15, 0, 0.9996, 500000}, {14.7, 55, 15.15, 55.3}},
      {24, {10, 20}, {0.37575 + 95.6691 + 10, -2.19665 - 61.5805 + 20}, {27, 0, 1, 3500000}, {24, 60, 30, 70}},
  };
  for (const Grid& grid : grids) {
    SCOPED_TRACE(grid.projection);
    // The polynomial's origin serves as the false easting and northing at {15, 55}. Projecting
    // that very point enters the polynomial at its origin, so the expected value needs no
    // projection arithmetic.
    const CoordSys atOrigin =
        earthSystem(grid.projection, {15, 55, 1, grid.polynomialOrigin.x, grid.polynomialOrigin.y});
    EXPECT_TRUE(near(xform_LonLatToProjected({15, 55}, atOrigin), grid.expected, 1e-6));

    const CoordSys csys = earthSystem(grid.projection, grid.zone, 28);
    for (const PointD p : lattice(grid.area)) {
      const PointD projected = xform_LonLatToProjected(p, csys);
      ASSERT_LT(metresApart(p, xform_ProjectedToLonLat(projected, csys)), 0.005);
      // The allowance must cover both ends: 0.9996 on the central meridian of the first three
      // grids, and about 1.00034 for the last one at latitude 60, three degrees from its meridian.
      ASSERT_NEAR(csys_ProjectedPointScale(csys, projected), 1, 4e-4);
    }
  }
}

TEST(Projections, ConfinedSystemsClampToTheirOwnBox) {
  const CoordSys bornholm = earthSystem(23, {15, 0, 0.9996, 500000});
  const PointD edge = xform_LonLatToProjected({15.6, 55.6}, bornholm);
  EXPECT_EQ(xform_LonLatToProjected({20, 60}, bornholm), edge);

  const PointD inside = xform_LonLatToProjected({15, 55.1}, bornholm);
  // The result is dropped on purpose. Setting up a second system with another false easting must
  // not disturb the box that bornholm is clamped to.
  earthSystem(23, {15, 0, 0.9996, 900000});
  EXPECT_TRUE(near(xform_ProjectedToLonLat(inside, bornholm), {15, 55.1}, 1e-7));

  const CoordSys newZealand = earthSystem(18, {173, -41, 2510000, 6023150});
  EXPECT_EQ(xform_LonLatToProjected({200, -70}, newZealand), xform_LonLatToProjected({188, -56}, newZealand));
  // Both eastings lie beyond the box and are brought to the same limit before the inverse runs.
  EXPECT_EQ(xform_ProjectedToLonLat({1e8, 6e6}, newZealand), xform_ProjectedToLonLat({1e9, 6e6}, newZealand));

  const CoordSys cap = earthSystem(4, {0, 90, 45});
  // The third parameter is the reach of the map from its pole in degrees. With 45 the cap ends at
  // latitude 45, so a point on the equator is moved up its meridian to that edge.
  EXPECT_TRUE(near(xform_LonLatToProjected({30, 0}, cap), xform_LonLatToProjected({30, 45}, cap), 1e-6));
  EXPECT_TRUE(near(xform_ProjectedToLonLat({9e6, 0}, cap), {90, 45}, 1e-9));
}

TEST(Projections, RobinsonIsLinearBetweenRowsAndInvertsEverywhere) {
  const CoordSys csys = earthSystem(12, {0});
  const double radius = csys.ellipsoid.semiMajorAxis;
  // The latitude is halfway between the rows for 45 and 50, so the factors are plain averages of
  // the two rows. A longitude of one radian makes x the factor times the radius.
  EXPECT_TRUE(near(xform_LonLatToProjected({kDegreesPerRadian, -47.5}, csys),
                   {0.88205 * 0.8487 * radius, -0.58735 * 1.3523 * radius}, 1e-6));
  // Counting in whole tenths hits the table rows and both poles exactly, with no rounding error
  // building up over the steps.
  for (int tenths = -900; tenths <= 900; ++tenths) {
    const PointD p = {100, tenths / 10.0};
    ASSERT_TRUE(near(xform_ProjectedToLonLat(xform_LonLatToProjected(p, csys), csys), p, 1e-9));
  }
}

TEST(Projections, SingularPointsGetTheirStandIns) {
  // Mercator puts the pole at infinity, so a large finite number is returned instead. The inverse
  // answers exactly 90 for a northing far up the map.
  EXPECT_EQ(xform_LonLatToProjected({0, -90}, earthSystem(10, {0})).y, -1e9);
  EXPECT_EQ(xform_ProjectedToLonLat({0, 1e12}, earthSystem(10, {0})).y, 90);
  EXPECT_EQ(xform_LonLatToProjected({180, 0}, earthSystem(20, {0, 0})), (PointD{1e9, 0}));
  // This is the point opposite {5, 52}, since 5 - 180 = -175, and the stereographic projection
  // sends it to infinity.
  EXPECT_EQ(xform_LonLatToProjected({-175, -52}, earthSystem(20, {5, 52})), (PointD{-1e9, 0}));
  EXPECT_EQ(xform_LonLatToProjected({60, 90}, earthSystem(8, {0})).x, 0);
  // A standard parallel of 90 would squeeze the cylinder to zero width, as cos 90 is 0. The result
  // must equal that of a parallel at the equator.
  EXPECT_EQ(xform_LonLatToProjected({60, 30}, earthSystem(2, {0, 90})),
            xform_LonLatToProjected({60, 30}, earthSystem(2, {0, 0})));
  // Standard parallels at equal distances either side of the equator give a cone constant of zero,
  // which the conic formulas would divide by.
  EXPECT_EQ(earthSystem(3, {0, 0, -30, 30}).longitudeSpan, 90);
  EXPECT_TRUE(near(xform_LonLatToProjected({180, 90}, earthSystem(13, {0})), {0, std::sqrt(2) * 6378137}, 500));
}

TEST(Projections, AViewFarWiderThanAPolarMapTakesInItsWholeCap) {
  for (const int number : {ZEPH_PROJ_POLAR_EQUAL_AREA, ZEPH_PROJ_POLAR_EQUIDISTANT}) {
    // With a reach of 90 the equator is drawn at a radius of about 9.0e6 in the equal-area map and
    // 10.0e6 in the equidistant one. Even the smallest view here is wider than both.
    for (const double reach : {1.5e7, 3.3e7, 8e7}) {
      const RectD seen = xform_ProjectedRectToLonLat({-reach, -reach, reach, reach}, earthSystem(number, {0, 90, 90}));
      EXPECT_TRUE(near(seen, {-360, 0, 360, 90}, 1e-9)) << number << " " << reach;
    }
  }
}

TEST(Projections, PolesAndNonsenseGiveFiniteResults) {
  std::vector<CoordSys> systems;
  for (const Case& c : kCases) systems.push_back(c.system());
  for (int number = 1; number <= ZEPH_PROJ_COUNT; ++number) {
    // Runs through the projection numbers with no parameters, then with origin and parallels at
    // either pole, where cones and cylinders degenerate.
    systems.push_back(earthSystem(number, {}));
    systems.push_back(earthSystem(number, {0, 90, 90, 90}));
    systems.push_back(earthSystem(number, {0, -90, -90, -90}));
  }
  // These serve both as degrees for the forward direction and as map coordinates for the inverse
  // and the point scale.
  const double odd[] = {0, 90, -90, 1e300, -INFINITY, NAN};
  for (const CoordSys& csys : systems) {
    for (const double x : odd) {
      for (const double y : odd) {
        const PointD projected = xform_LonLatToProjected({x, y}, csys);
        ASSERT_TRUE(std::isfinite(projected.x + projected.y)) << csys.projection << " " << x << " " << y;
        ASSERT_TRUE(rect_PointInD(xform_ProjectedToLonLat({x, y}, csys), kLonLatLimits)) << csys.projection;
        // A NaN fails this comparison as well, so the scale has to be a positive number even for
        // senseless positions.
        ASSERT_GT(csys_ProjectedPointScale(csys, {x, y}), 0);
      }
    }
  }
}

TEST(Projections, WorldMapsRunPastTheirEdgeForLongitudesBeyondIt) {
  for (const int number : {2, 10, 11, 12, 13, 14, 15, 16, 17}) {
    const CoordSys csys = earthSystem(number, {10, 30});
    const PointD beyond = xform_LonLatToProjected({200, 20}, csys);
    // Along a parallel x grows in proportion to the distance from the central meridian at 10.
    // Longitude 200 is 190 degrees away and 20 is 10 degrees away, hence the factor 19; wrapping
    // the longitude would break it.
    EXPECT_NEAR(beyond.x, 19 * xform_LonLatToProjected({20, 20}, csys).x, 1e-6) << number;
    EXPECT_TRUE(near(xform_ProjectedToLonLat(beyond, csys), {200, 20}, 1e-5)) << number;  // iterated to 1e-7 radian
  }
}

TEST(Projections, ProjectedDegreesAreALengthOfArc) {
  const CoordSys csys = earthSystem(16, {0}, ZEPH_DATUM_DEFAULT, DistanceUnit::Degree);
  // Ten degrees along the equator of the ellipsoid, expressed as arc on a sphere of radius
  // 6370997, come to about 10.0112 degrees.
  EXPECT_TRUE(near(xform_LonLatToProjected({10, 0}, csys), {10.0 * 6378137 / 6370997, 0}, 1e-9));
}

TEST(Projections, APlaneTurnsItsAxesAndLongitudeLatitudeClamps) {
  // An axis code outside 1 to 4 reverses both axes, as code 3 does.
  const std::pair<int, PointD> turns[] = {
      {1, {400, 95}}, {2, {-400, 95}}, {3, {-400, -95}}, {4, {400, -95}}, {0, {-400, -95}}};
  for (const auto& [code, turned] : turns) {
    CSysParamBlock params = csys_PlaneParams(DistanceUnit::Degree);
    // The code is written straight into the parameters so that values outside its range reach
    // csys_Init too.
    params.surface.plane.axisCode = static_cast<std::int8_t>(code);
    const CoordSys plane = csys_Init(ZEPH_PROJ_PLANE, params);
    EXPECT_EQ(xform_ProjectedToLonLat({400, 95}, plane), turned) << code;
    // Projecting undoes the turn and must restore the point exactly. Neither direction clamps it,
    // although 400 and 95 lie outside the limits for longitude and latitude.
    EXPECT_EQ(xform_LonLatToProjected(turned, plane), (PointD{400, 95})) << code;
  }
  EXPECT_TRUE(near(xform_LonLatToProjected({1, 0}, csys_InitDefaultPlane()), {69.0933, 0}, 1e-4));
  // The unknown numbers 26 and -1 are treated as plain longitude and latitude, which clamp.
  for (const int number : {1, 26, -1})
    EXPECT_EQ(xform_LonLatToProjected({400, -95}, earthSystem(number, {})), (PointD{360, -90}));
}

TEST(Complex, DivisionIsScaledAndDefinedByZero) {
  const std::array<Complex, 3> cases[] = {
      {{{1, 0}, {0, 2}, {0, -0.5}}},                     // the larger part of the divisor is imaginary
      {{{3, 4}, {1e300, 1e300}, {3.5e-300, 0.5e-300}}},  // no overflow on the way
      {{{5, -7}, {0, 0}, {0, 0}}},
  };
  for (const auto& [dividend, divisor, quotient] : cases) {
    // For the second case the textbook formula would need the squared size of the divisor, 2e600,
    // far beyond a double. Worked by hand, (3 + 4i)(1 - i) / 2 gives 3.5 + 0.5i. A zero divisor
    // yields zero instead of NaN.
    const Complex q = cplx_Div(dividend, divisor);
    EXPECT_DOUBLE_EQ(q.re, quotient.re);
    EXPECT_DOUBLE_EQ(q.im, quotient.im);
  }
}

}  // namespace
}  // namespace zeph
