#include "geometry/measures/measures.h"

#include <geodesic.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <optional>

#include "csys/spaces.h"
#include "geometry/affine_fit.h"
#include "support/map_data.h"
#include "support/objects.h"
#include "support/source_folder.h"

namespace zeph::test {
namespace {

using enum DistanceUnit;

// The area in square metres of the ring with great-circle edges through these points, on the sphere of areas.
double referenceArea(std::span<const Point32> ring, const CoordSys& lonLat) {
  geod_geodesic sphere;
  geod_init(&sphere, 6370997, 0);
  geod_polygon polygon;
  geod_polygon_init(&polygon, 0);
  for (const Point32 point : ring) {
    const PointD degrees = xform_SysIntToLonLat(point, lonLat);
    geod_polygon_addpoint(&sphere, &polygon, degrees.y, degrees.x);
  }
  double area = 0;
  geod_polygon_compute(&sphere, &polygon, 0, 1, &area, nullptr);
  return std::abs(area);
}

TEST(Measures, OnAPlane) {
  const CoordSys miles = csys_InitDefaultPlane();
  const MapObject area = region({box(0, 0, 100, 100), box(10, 10, 60, 60), box(20, 20, 30, 30)});
  EXPECT_DOUBLE_EQ(obj_Area(area, miles, SquareMile), 10000 - 2500 + 100);
  EXPECT_DOUBLE_EQ(obj_Perimeter(area, miles, Mile), 400 + 200 + 40);
  EXPECT_EQ(obj_Length(area, miles, Mile), 0);

  const Rect32 far{999'999'000, 999'999'000, 999'999'003, 999'999'007};
  EXPECT_NEAR(obj_Area(obj_NewFramed(ObjType::RoundedRectangle, far), miles, Acre), 21 * 640, 1e-3);
  EXPECT_NEAR(obj_Area(obj_NewFramed(ObjType::Ellipse, {0, 0, 40'000, 20'000}), miles, SquareMile),
              std::numbers::pi * 2e8, 1e6);
  EXPECT_NEAR(obj_Length(obj_NewLine({0, 0}, {3, 4}), miles, Foot), 5 * 5280, 1e-6);
  EXPECT_EQ(obj_Perimeter(obj_NewLine({0, 0}, {3, 4}), miles, Mile), 0);
  EXPECT_EQ(obj_Area(obj_NewFramed(ObjType::Text, far), miles, SquareMile), 0);
}

TEST(Measures, OnTheSphereMatchProj) {
  const CoordSys lonLat = csys_InitDefaultLonLat();
  geod_geodesic sphere;
  geod_init(&sphere, 6370997, 0);
  std::mt19937 random(8);
  for (const Point32 centre : {Point32{0, 0}, Point32{100'000'000, 45'000'000}, Point32{-20'000'000, -65'000'000}}) {
    for (const std::int32_t radius : {1000, 1'000'000, 20'000'000}) {
      const MapObject area = region({star(random, centre, radius, 24)});
      geod_polygon polygon;
      geod_polygon_init(&polygon, 0);
      for (const Point32 point : area.coords.points) {
        const PointD degrees = xform_SysIntToLonLat(point, lonLat);
        geod_polygon_addpoint(&sphere, &polygon, degrees.y, degrees.x);
      }
      double size = 0;
      double perimeter = 0;
      geod_polygon_compute(&sphere, &polygon, 0, 1, &size, &perimeter);

      EXPECT_NEAR(obj_Area(area, lonLat, SquareMetre) / std::abs(size), 1, 1e-6);
      EXPECT_NEAR(obj_Perimeter(area, lonLat, Metre) / perimeter, 1, 1e-6);
      EXPECT_NEAR(obj_Length(polyline(pathsOf(area)), lonLat, Kilometre) * 1000 / perimeter, 1, 1e-6);
    }
  }
}

// Antarctica's ring runs along the coast and back through the pole; Canada's and Greenland's span many degrees of
// longitude far north. ZEPH_DATA may name a folder with the finer map of the same countries.
TEST(Measures, RingsOfTheCountriesMatchProj) {
  std::vector<std::string> files = {sourcePath("examples/data/countries-coarse.tsv")};
  if (const char* folder = std::getenv("ZEPH_DATA")) files.push_back(std::string(folder) + "/countries-fine.tsv");

  const CoordSys lonLat = csys_InitDefaultLonLat();
  for (const std::string& file : files) {
    for (const DataFeature& country : readMapData(file)) {
      for (const Path& ring : pathsOf(regionOf(country))) {
        EXPECT_NEAR(obj_RingArea(ring, lonLat, SquareMetre) / referenceArea(ring, lonLat), 1, 1e-4)
            << file << ": " << country.name << ", a ring of " << ring.size() << " points";
      }
    }
  }
}

// The area in square metres by a fan of great-circle triangles from the hub (the ring's first point unless given),
// each from tan(E/2) = a.(b x c) / (1 + a.b + b.c + c.a), in long double. The ring must stay well away from the
// hub's antipode.
double exactArea(std::span<const Point32> ring, const CoordSys& lonLat, std::optional<Point32> hub = std::nullopt) {
  using Vector = std::array<long double, 3>;
  const auto unit = [&](Point32 point) {
    const PointD degrees = xform_SysIntToLonLat(point, lonLat);
    const long double lon = degrees.x * std::numbers::pi_v<long double> / 180;
    const long double lat = degrees.y * std::numbers::pi_v<long double> / 180;
    return Vector{std::cos(lat) * std::cos(lon), std::cos(lat) * std::sin(lon), std::sin(lat)};
  };
  const auto dot = [](const Vector& u, const Vector& v) { return u[0] * v[0] + u[1] * v[1] + u[2] * v[2]; };
  const Vector a = unit(hub.value_or(ring[0]));
  long double excess = 0;
  for (std::size_t i = 1; i < ring.size(); ++i) {
    const Vector b = unit(ring[i - 1]);
    const Vector c = unit(ring[i]);
    const Vector bc{b[1] * c[2] - b[2] * c[1], b[2] * c[0] - b[0] * c[2], b[0] * c[1] - b[1] * c[0]};
    excess += 2 * std::atan2(dot(a, bc), 1 + dot(a, b) + dot(b, c) + dot(c, a));
  }
  return static_cast<double>(std::abs(excess) * 6370997.0L * 6370997.0L);
}

// A cross of four arms a degree long and a few metres wide, each with one side on the meridian or the parallel
// through the centre, so that many of the triangles of a fan from there have no width.
Path cross(Point32 centre, std::int32_t width) {
  constexpr std::int32_t kLength = 1'000'000;
  constexpr int kPoints = 200;
  Path ring;
  for (const Point32 along : {Point32{1, 0}, Point32{0, 1}, Point32{-1, 0}, Point32{0, -1}}) {
    const Point32 left{-along.y * width, along.x * width};
    for (int i = 1; i <= kPoints; ++i)
      ring.push_back({centre.x + along.x * kLength / kPoints * i, centre.y + along.y * kLength / kPoints * i});
    for (int i = kPoints; i >= 1; --i) {
      ring.push_back(
          {centre.x + along.x * kLength / kPoints * i + left.x, centre.y + along.y * kLength / kPoints * i + left.y});
    }
  }
  ring.push_back(ring.front());
  return ring;
}

TEST(Measures, SmallRingsOnTheSphereKeepTheirDigits) {
  const CoordSys lonLat = csys_InitDefaultLonLat();
  for (const std::int32_t latitude : {0, 30'000'000, 60'000'000, -45'000'000}) {
    for (const std::int32_t width : {20, 100}) {
      const Path ring = cross({10'000'000, latitude}, width);
      const double exact = exactArea(ring, lonLat);
      SCOPED_TRACE(testing::Message() << "at " << latitude << ", " << exact / 1e6 << " km2");
      EXPECT_GT(exact, 0.5e6);
      EXPECT_NEAR(obj_RingArea(ring, lonLat, SquareMetre) / exact, 1, 1e-8);
    }
  }
  std::mt19937 random(9);
  for (const std::int32_t radius : {10'000, 20'000, 50'000}) {
    Path ring = star(random, {-120'000'000, 75'000'000}, radius, 40);
    ring.push_back(ring.front());
    EXPECT_NEAR(obj_RingArea(ring, lonLat, SquareMetre) / exactArea(ring, lonLat), 1, 1e-8);
  }
}

// A band around the whole earth between two parallels, cut along the antimeridian: both parallels with a point every
// degree, both edges of the cut with a point every `step` degrees and one at `seamLatitude` (in system units), which
// is where the cut meets the antipode of the band's centre when it is the negated middle latitude, and `crowd` more
// on either side of that one a unit apart.
Path band(std::int32_t south, std::int32_t north, std::int32_t step, std::int32_t seamLatitude, int crowd) {
  constexpr std::int32_t kDegree = 1'000'000;
  std::vector<std::int32_t> seam;
  for (std::int32_t latitude = seamLatitude - step; latitude > south; latitude -= step)
    seam.insert(seam.begin(), latitude);
  for (int i = -crowd; i <= crowd; ++i) seam.push_back(seamLatitude + i);
  for (std::int32_t latitude = seamLatitude + step; latitude < north; latitude += step) seam.push_back(latitude);
  Path ring;
  for (std::int32_t longitude = -180; longitude < 180; ++longitude) ring.push_back({longitude * kDegree, south});
  ring.push_back({180 * kDegree, south});
  for (const std::int32_t latitude : seam) ring.push_back({180 * kDegree, latitude});
  for (std::int32_t longitude = 180; longitude > -180; --longitude) ring.push_back({longitude * kDegree, north});
  ring.push_back({-180 * kDegree, north});
  for (auto latitude = seam.rbegin(); latitude != seam.rend(); ++latitude) ring.push_back({-180 * kDegree, *latitude});
  ring.push_back(ring.front());
  return ring;
}

// The fan's hub is the centre of a ring's bounds; a ring that passes through or near its antipode, as the cut of a
// band around the earth can, still measures the inside of the band.
TEST(Measures, BandsAroundTheEarthThroughTheAntipodeOfTheirCentre) {
  constexpr std::int32_t kDegree = 1'000'000;
  const CoordSys lonLat = csys_InitDefaultLonLat();
  const struct {
    std::int32_t south, north, step;
  } bands[] = {{-80, 60, 1}, {-60, 80, 1}, {-30, 10, 1},  {-10, 30, 1},   {-89, 89, 1},
               {-70, 70, 7}, {-4, 2, 1},   {-50, 30, 40}, {-80, 60, 1000}};
  for (const auto& [south, north, step] : bands) {
    const std::int32_t antipode = -(south + north) * kDegree / 2;
    for (const auto& [offset, crowd] :
         {std::pair{0, 0}, {1, 0}, {-1, 0}, {30, 0}, {-1000, 0}, {100'000, 0}, {0, 3}, {2, 3}, {-1000, 2}}) {
      Path ring = band(south * kDegree, north * kDegree, step * kDegree, antipode + offset, crowd);
      // From the north pole, whose antipode the band keeps clear of; the edges along the parallels are great circles
      // a degree long, which bulge a little off the parallels.
      const double exact = exactArea(ring, lonLat, Point32{0, 90 * kDegree});
      SCOPED_TRACE(testing::Message() << "from " << south << " to " << north << ", the cut every " << step
                                      << " degrees through " << antipode + offset << " and " << crowd
                                      << " points on either side");
      const double parallels = 2 * std::numbers::pi * 6370997.0 * 6370997.0 *
                               (std::sin(north * std::numbers::pi / 180) - std::sin(south * std::numbers::pi / 180));
      ASSERT_NEAR(exact / parallels, 1, 1e-4);
      EXPECT_NEAR(obj_RingArea(ring, lonLat, SquareMetre) / exact, 1, 1e-9);
      std::ranges::reverse(ring);
      EXPECT_NEAR(obj_RingArea(ring, lonLat, SquareMetre) / exact, 1, 1e-9) << "turned the other way";
    }
  }
}

TEST(AffineFit, RecoversATransformThroughNoiseThatCancels) {
  const Affine known{.a = 2, .b = -3, .c = 500, .d = 0.5, .e = 4, .f = -70};
  std::vector<ControlPoint> points;
  for (const PointD map : {PointD{1000, 20}, PointD{1100, 60}, PointD{1040, 300}, PointD{1500, 400}}) {
    const Point32 image = rect_PointDTo32(geom_ApplyAffine(known, map));
    points.push_back({map, {image.x + 2, image.y - 1}});
    points.push_back({map, {image.x - 2, image.y + 1}});
  }
  const AffinePair fit = geom_FitAffine(points).value();
  for (const PointD map : {PointD{0, 0}, PointD{5000, 0}, PointD{0, 5000}}) {
    const PointD image = geom_ApplyAffine(known, map);
    EXPECT_LT(rect_NormL1(rect_VecDiffD(geom_ApplyAffine(fit.forward, map), image)), 1e-8);
    EXPECT_LT(rect_NormL1(rect_VecDiffD(geom_ApplyAffine(fit.inverse, image), map)), 1e-8);
  }
}

TEST(AffineFit, NeedsThreePointsThatSpanAPlane) {
  using Points = std::vector<ControlPoint>;
  EXPECT_FALSE(geom_FitAffine(Points{{{0, 0}, {0, 0}}, {{1, 2}, {1, 2}}}));
  EXPECT_FALSE(geom_FitAffine(Points{{{0, 0}, {0, 0}}, {{1, 2}, {5, 0}}, {{2, 4}, {0, 5}}}));
  EXPECT_FALSE(geom_FitAffine(Points{{{0, 1}, {0, 0}}, {{1, 1}, {5, 0}}, {{2, 1}, {0, 5}}}));
}

}  // namespace
}  // namespace zeph::test
