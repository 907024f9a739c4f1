/*
 * Checks datum lookup, the seven-parameter shift against a PROJ pipeline, and the grid shift
 * between datums 62 and 74. The tests move one point at a time through datum_Shift and compare the
 * copy that comes back. The Nadcon fixture writes small synthetic grids to a temporary folder, so
 * the expected shift is known from the functions that filled them. Loaded grids are reached
 * without a handle and so outlast a test, which is why TearDown frees them.
 */
#include "csys/datum.h"

#include <filesystem>

#include "csys/nadcon.h"
#include "frame/errors.h"
#include "frame/text/strings.h"
#include "messages/csys.h"
#include "near.h"
#include "support/coord_systems.h"

namespace zeph {
namespace {

constexpr int kNad27 = 62;
constexpr int kNad83 = 74;

PointD shifted(PointD p, int from, int to) {
  datum_Shift({&p, 1}, datum_Get(from), datum_Get(to));
  return p;
}

TEST(Datum, LookupsFallBackAndFindTheLowestNumber) {
  EXPECT_TRUE(datum_Equal(datum_Get(115), datum_Get(ZEPH_DATUM_DEFAULT)));
  EXPECT_EQ(datum_GetEllipsoid(49).flattening, 1 / 298.257223563);
  EXPECT_EQ(datum_GetEllipsoid(12).eccentricitySquared, 0);
  // Datum 74 has the same parameters as 33, and the search returns the lower number.
  EXPECT_EQ(datum_Find(datum_Get(kNad83)), 33);
  EXPECT_EQ(datum_Find(datum_Get(1003)), 1003);
  EXPECT_FALSE(datum_Find({.ellipsoid = 7, .dx = 0.5}));
}

TEST(Datum, ShiftsAgreeWithAGeocentricTransformation) {
  const std::pair<int, PointD> places[] = {{kNad27, {-98, 39}}, {12, {135, -25}}, {28, {10, 50}},
                                           {79, {-2, 53}},      {92, {-60, -15}}, {1000, {9, 51}},
                                           {1001, {37, 55}},    {1002, {0, 47}},  {1003, {8, 47}}};
  for (const auto& [number, p] : places) {
    const DatumInfo d = datum_Get(number);
    const EllipsoidInfo e = datum_GetEllipsoid(d.ellipsoid);
    const test::ProjOperation reference(
        str_Format("+proj=pipeline +step +proj=cart +a=%.17g +f=%.17g +step +proj=helmert +x=%g +y=%g +z=%g +rx=%g "
                   "+ry=%g +rz=%g +s=%g "
                   "+convention=coordinate_frame +step +inv +proj=cart +ellps=WGS84",
                   e.semiMajorAxis, e.flattening, d.dx, d.dy, d.dz, d.rx, d.ry, d.rz, d.scale));
    // The point's longitude counts from the datum's own prime meridian, while the pipeline has no
    // such step, so the offset is added beforehand.
    const PointD expected = reference.forward({p.x + d.primeMeridian, p.y});
    EXPECT_LT(metresApart(shifted(p, number, ZEPH_DATUM_DEFAULT), expected), 1.5) << number;
    // The way back starts from the reference result, so an error in the forward shift cannot
    // cancel out here.
    EXPECT_LT(metresApart(shifted(expected, ZEPH_DATUM_DEFAULT, number), p), 1.5) << number;
  }
}

TEST(Datum, PolesAndPointsOutOfRangeAreOnlyClamped) {
  EXPECT_EQ(shifted({10, 90}, 28, 104), (PointD{10, 90}));
  EXPECT_EQ(shifted({400, 10}, 28, 104), (PointD{360, 10}));
  // A latitude of exactly 90 passes through, but 89.95 is pulled back to 89.9 even between a datum
  // and itself.
  EXPECT_TRUE(near(shifted({10, 89.95}, 28, 28), {10, 89.9}, 1e-12));
}

// Bilinear, so that interpolation reproduces them exactly.
double westShift(PointD p) { return p.x / 4 + p.x * p.y / 64; }
double northShift(PointD p) { return 3 - p.y / 8 + p.x / 16; }

class Nadcon : public testing::Test {
 protected:
  void SetUp() override {
    test::writeEmptyGrids(folder);
    folder.write("conus.los", test::gridFile({-120, 30}, 31, 11, westShift));
    folder.write("conus.las", test::gridFile({-120, 30}, 31, 11, northShift));
    // The two functions trade places here, so reading the wrong area's grid gives a visibly
    // different shift.
    folder.write("hawaii.los", test::gridFile({-170, 15}, 25, 11, northShift));
    folder.write("hawaii.las", test::gridFile({-170, 15}, 25, 11, westShift));
  }

  void TearDown() override {
    nadcon_Free();
    err_Clear();
  }

  test::TempFolder folder;
};

TEST_F(Nadcon, InterpolatesAndInvertsAcrossAreas) {
  ASSERT_TRUE(nadcon_Init(folder.path()));
  // The first two lie in the same cell of different areas.
  for (const PointD p : {PointD{-119.25, 30.5}, {-169.25, 15.5}, {-119.75, 30.125}, {-90.1, 39.9}}) {
    const PointD seconds = p.y > 30 ? PointD{westShift(p), northShift(p)} : PointD{northShift(p), westShift(p)};
    const PointD moved = shifted(p, kNad27, kNad83);
    // The grids hold seconds, positive to the west and north. At {-119.25, 30.5} they give -86.643
    // and -8.266, so the point moves 0.0241 degrees east and 0.0023 south.
    EXPECT_TRUE(near(moved, {p.x - seconds.x / 3600, p.y + seconds.y / 3600}, 1e-12));
    EXPECT_TRUE(near(shifted(moved, kNad83, 73), p, 2e-9));
    EXPECT_TRUE(near(shifted({p.x + 360, p.y}, kNad27, kNad83), {moved.x + 360, moved.y}, 1e-12));
  }
}

TEST_F(Nadcon, TheFormulaServesWhereTheGridsDoNot) {
  folder.write("conus.las", folder.read("conus.las").substr(0, 400));
  const PointD boundary = {-170, 20};
  const PointD unreadable = {-100, 38};
  // Computed before nadcon_Init, while no grids are loaded, so these are the formula's own
  // results.
  const PointD expected[] = {shifted(boundary, kNad27, kNad83), shifted(unreadable, kNad27, kNad83),
                             shifted({-160, 20}, kNad27, 104)};
  ASSERT_TRUE(nadcon_Init(folder.path()));
  EXPECT_EQ(shifted(boundary, kNad27, kNad83), expected[0]);
  EXPECT_EQ(shifted(unreadable, kNad27, kNad83), expected[1]);
  EXPECT_EQ(shifted({-160, 20}, kNad27, 104), expected[2]);
}

TEST_F(Nadcon, LoadsAllOrNothing) {
  EXPECT_FALSE(nadcon_Init());
  ASSERT_TRUE(nadcon_Init(folder.path()));
  ASSERT_TRUE(nadcon_Init(folder.path()));

  // A grid covering the wrong area is refused, and the failed load also drops the grids that were
  // loaded before it.
  folder.write("prvi.las", folder.read("conus.las"));
  EXPECT_FALSE(nadcon_Init(folder.path()));
  EXPECT_TRUE(err_Holds(msg::DamagedGridFile));
  EXPECT_FALSE(nadcon_Forward({-100, 35}));

  // Puts a good prvi.las back, so that the missing file is what makes the next load fail.
  test::writeEmptyGrids(folder);
  std::filesystem::remove(folder / "alaska.las");
  EXPECT_FALSE(nadcon_Init(folder.path()));
  EXPECT_FALSE(nadcon_IsLoaded());
}

}  // namespace
}  // namespace zeph
