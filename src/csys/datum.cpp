/*
 * Looks up ellipsoids and datums by number, recognises them by their values, and moves
 * longitude/latitude points in degrees from one datum to another, in place. Numbers from 0 index a
 * compact table of whole-metre shifts, and numbers from 1000 index a table of full definitions;
 * datum_Get turns both into the same DatumInfo. datum_Shift is the general way in: it uses the
 * nadcon grids for a pair of datums they suit, and datum_Molodensky for other pairs and for points
 * the grids give no answer for.
 */
#include "csys/datum.h"

#include <cmath>
#include <cstring>

#include "csys/angles.h"
#include "csys/nadcon.h"

namespace zeph {
namespace {

// The row's position is the ellipsoid number that datums refer to.
struct EllipsoidRow {
  double semiMajorAxis;
  double inverseFlattening;  // 0 for a sphere
};

struct DatumRow {
  std::uint8_t ellipsoid;
  // Whole metres only. A datum with fractional shifts, rotations, a scale or its own prime
  // meridian needs a row in kFullDatums.
  std::int16_t dx, dy, dz;
};

// clang-format off
constexpr EllipsoidRow kEllipsoidTable[] = {
    /*   0 */ {6378137.0, 298.257222101}, {6378135.0, 298.26}, {6378160.0, 298.25},
    /*   3 */ {6378245.0, 298.3}, {6378388.0, 297.0}, {6378388.0, 297.0},
    /*   6 */ {6378249.145, 293.465}, {6378206.4, 294.9786982}, {6378450.047484481, 294.9786982},
    /*   9 */ {6377563.396, 299.3249646}, {6377397.155, 299.1528128}, {6377276.345, 300.8017},
    /*  12 */ {6370997.0, 0.0}, {6377340.189, 299.3249646}, {6377483.865, 299.1528128},
    /*  15 */ {6378249.145326, 293.4663076}, {6378249.2, 293.46598}, {6377304.063, 300.8017},
    /*  18 */ {6378166.0, 298.3}, {6378155.0, 298.3}, {6378150.0, 298.3},
    /*  21 */ {6378160.0, 298.247167427}, {6378200.0, 298.3}, {6378270.0, 297.0},
    /*  24 */ {6378160.0, 298.25}, {6378300.583, 296.0}, {6378165.0, 298.3},
    /*  27 */ {6378145.0, 298.25}, {6378137.0, 298.257223563}, {6378137.0, 298.257223563},
    /*  30 */ {6378249.2, 293.4660213}, {6378140.0, 298.257222}, {6378137.0, 298.257},
    /*  33 */ {6378157.5, 298.25}, {6376896.0, 302.78}, {6377492.0176, 299.15281},
    /*  36 */ {6378293.639, 294.26068}, {6378249.136, 293.46631}, {6378300.79, 293.46623},
    /*  39 */ {6377298.556, 300.8017}, {6377301.243, 300.80174}, {6378160.0, 298.247},
    /*  42 */ {6378145.0, 298.25}, {6378135.0, 298.26}, {6378136.2, 298.25722},
    /*  45 */ {6378136.3, 298.25722}, {6376523.0, 308.64}, {6378297.0, 294.73},
    /*  48 */ {6377295.664, 300.8017},
};

// The position is the datum number, so inserting a row would renumber all that follow. Rows may
// repeat: 33 and 74 are equal.
constexpr DatumRow kDatumTable[] = {
    /*   0 */ {29, 0, 0, 0}, {6, -162, -12, 206}, {3, -43, -163, 45}, {4, -150, -251, -2},
    /*   4 */ {2, -491, -22, 435}, {15, -143, -90, -294}, {6, -160, -8, -300}, {4, -207, 107, 52},
    /*   8 */ {4, 145, 75, -272}, {4, 114, -116, -333}, {4, -320, 550, -494}, {4, 124, -234, -25},
    /*  12 */ {2, -133, -48, 148}, {2, -134, -48, 149}, {4, -127, -769, 472}, {7, -73, 213, 296},
    /*  16 */ {4, 307, 304, -318}, {4, -148, 136, 90}, {4, 298, -304, -375}, {6, -136, -108, -292},
    /*  20 */ {7, -2, 150, 181}, {6, -263, 6, 431}, {4, 175, -38, 113}, {4, -134, 229, -29},
    /*  24 */ {4, -206, 172, -6}, {10, -377, 681, -50}, {4, 230, -199, -752}, {4, 211, 147, 111},
    /*  28 */ {4, -87, -98, -121}, {4, -86, -98, -119}, {4, -133, -321, 50}, {4, 84, -22, 209},
    /*  32 */ {21, 0, 0, 0}, {0, 0, 0, 0}, {7, -100, -248, 259}, {4, 252, -209, -751},
    /*  36 */ {4, 16, 196, 93}, {4, -73, 46, -86}, {4, -156, -271, -189}, {4, -634, -549, -201},
    /*  40 */ {11, 214, 836, 303}, {11, 289, 734, 257}, {13, 506, -122, 611}, {4, 208, -435, -229},
    /*  44 */ {4, 191, -77, -204}, {11, -97, 787, 86}, {4, 145, -187, 103}, {17, -11, 851, 5},
    /*  48 */ {7, 42, 124, 147}, {6, -90, 40, 88}, {7, -133, -77, -51}, {7, -133, -79, -72},
    /*  52 */ {6, 41, -220, -134}, {4, -289, -124, 60}, {10, 639, 405, 60}, {16, 31, 146, 47},
    /*  56 */ {4, 912, -58, 1227}, {6, -92, -93, 122}, {6, -247, -148, 369}, {6, -249, -156, 381},
    /*  60 */ {6, -231, -196, 482}, {4, -2, 374, 172}, {7, -8, 160, 176}, {7, -5, 135, 172},
    /*  64 */ {7, -4, 154, 178}, {7, 1, 140, 165}, {7, -10, 158, 187}, {7, 0, 125, 201},
    /*  68 */ {7, -7, 152, 178}, {7, 0, 125, 194}, {7, -9, 152, 178}, {7, 11, 114, 195},
    /*  72 */ {7, -12, 130, 190}, {8, -8, 160, 176}, {0, 0, 0, 0}, {4, -425, -169, 81},
    /*  76 */ {22, -130, 110, -13}, {7, 61, -285, -181}, {6, -346, -1, 224}, {9, 375, -111, 431},
    /*  80 */ {4, -307, -92, 127}, {4, 185, 165, 42}, {4, -288, 175, -376}, {7, 11, 72, -101},
    /*  84 */ {4, -128, -283, 22}, {4, 164, 138, -189}, {4, 94, -948, -1262}, {4, -225, -65, 9},
    /*  88 */ {4, 170, 42, 84}, {4, -203, 141, 53}, {4, -355, 16, 74}, {14, 616, 97, -251},
    /*  92 */ {24, -57, 1, -41}, {19, 7, -10, -26}, {4, -499, -249, 314}, {4, -104, 167, -38},
    /*  96 */ {11, -689, 691, -46}, {10, -128, 481, 664}, {4, -632, 438, -609}, {6, 51, 391, -36},
    /* 100 */ {23, 101, 52, -39}, {26, 0, 0, 0}, {27, 0, 0, 0}, {1, 0, 8, 10},
    /* 104 */ {28, 0, 0, 0}, {4, -155, 171, 37}, {4, -265, 120, -358}, {30, -168, -60, 320},
    /* 108 */ {4, -83, -96, -113}, {10, 593, 26, 478}, {4, 81, 120, 129}, {1, -1, 15, 1},
    /* 112 */ {10, 498, -36, 568}, {4, -303, -62, 105}, {4, -223, 110, 37},
};
// clang-format on

constexpr int kFirstFullDatum = 1000;
// Datum 1002 has the ellipsoid and shifts of short datum 107 and differs only in its last value,
// for which a DatumRow has no room.
constexpr DatumInfo kFullDatums[] = {
    {10, {}, 582, 105, 414, -1.04, -0.35, 3.08, 8.3, 0},
    {3, {}, 24, -123, -94, -0.02, 0.25, 0.13, 1.1, 0},
    {30, {}, -168, -60, 320, 0, 0, 0, 0, 2.337229166667},
    {10, {}, 660.077, 13.551, 369.344, 0.804816, 0.577692, 0.952236, 5.66, 0},
};

bool isShortDatum(int number) { return number >= 0 && number < std::ssize(kDatumTable); }

bool isFullDatum(int number) { return number >= kFirstFullDatum && number < kFirstFullDatum + std::ssize(kFullDatums); }

bool within(double value, double low, double high) { return value >= low && value <= high; }

}  // namespace

bool datum_IsValidEllipsoid(int number) { return number >= 0 && number < std::ssize(kEllipsoidTable); }

EllipsoidInfo datum_GetEllipsoid(int number) {
  const EllipsoidRow row = kEllipsoidTable[datum_IsValidEllipsoid(number) ? number : ZEPH_ELLIPSOID_DEFAULT];
  // A sphere is stored as 0 and must not be divided by. Ellipsoid 0 gives f = 0.00335281 and a
  // squared eccentricity of (2 - f) * f = 0.00669438.
  const double f = row.inverseFlattening == 0 ? 0 : 1 / row.inverseFlattening;
  return {row.semiMajorAxis, (2 - f) * f, f};
}

bool datum_IsKnown(int number) {
  // Being known does not imply a table row: for a number in neither table, datum_Get returns the
  // default ellipsoid without shifts.
  return isShortDatum(number) || isFullDatum(number) || number == ZEPH_DATUM_CUSTOM_SHIFT ||
         number == ZEPH_DATUM_CUSTOM_FULL;
}

DatumInfo datum_Get(int number) {
  if (isFullDatum(number)) return kFullDatums[number - kFirstFullDatum];
  if (!isShortDatum(number)) return {.ellipsoid = ZEPH_ELLIPSOID_DEFAULT};
  const DatumRow row = kDatumTable[number];
  return {.ellipsoid = row.ellipsoid,
          .dx = static_cast<double>(row.dx),
          .dy = static_cast<double>(row.dy),
          .dz = static_cast<double>(row.dz)};
}

std::optional<int> datum_Find(const DatumInfo& datum) {
  // The range test also ends the loop. The lowest match wins, so the values of datum 74 are found
  // as 33.
  for (int number = 0; isShortDatum(number); ++number) {
    if (datum_Equal(datum_Get(number), datum)) return number;
  }
  for (int number = kFirstFullDatum; isFullDatum(number); ++number) {
    if (datum_Equal(datum_Get(number), datum)) return number;
  }
  return std::nullopt;
}

// Values must match to the bit, unused bytes included, so a DatumInfo should start out cleared
// before it is filled in.
bool datum_Equal(const DatumInfo& a, const DatumInfo& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool datum_IsNad27Like(const DatumInfo& datum) {
  constexpr int kClarke1866 = 7;
  constexpr int kClarke1866Michigan = 8;
  // Ranges are used because regional fits of this datum differ in their shifts. Datum 62 (-8, 160,
  // 176) passes; datum 48 (42, 124, 147) has the same ellipsoid but fails on dx.
  return (datum.ellipsoid == kClarke1866 || datum.ellipsoid == kClarke1866Michigan) && within(datum.dx, -20, 20) &&
         within(datum.dy, 100, 170) && within(datum.dz, 160, 210);
}

bool datum_IsNad83Like(const DatumInfo& datum) {
  constexpr int kGrs80 = 0;
  // Zero shifts are not enough: datum 104 has them too, but its ellipsoid is 28.
  return datum.ellipsoid == kGrs80 && datum.dx == 0 && datum.dy == 0 && datum.dz == 0 && datum.rx == 0 &&
         datum.ry == 0 && datum.rz == 0 && datum.scale == 0;
}

void datum_Shift(std::span<PointD> points, const DatumInfo& from, const DatumInfo& to) {
  // The two directions exclude each other, since the tests demand different ellipsoids.
  const bool forward = datum_IsNad27Like(from) && datum_IsNad83Like(to);
  const bool inverse = datum_IsNad83Like(from) && datum_IsNad27Like(to);
  if (!(forward || inverse) || !nadcon_IsLoaded()) return datum_Molodensky(points, from, to);

  for (PointD& p : points) {
    // The grids may have no value for a point, so each point falls back by itself and one call can
    // mix both methods.
    if (const auto shifted = forward ? nadcon_Forward(p) : nadcon_Inverse(p)) {
      p = *shifted;
    } else {
      datum_Molodensky({&p, 1}, from, to);
    }
  }
}

void datum_Molodensky(std::span<PointD> points, const DatumInfo& from, const DatumInfo& to) {
  constexpr double kRadiansPerSecond = kRadiansPerDegree / kSecondsPerDegree;
  // The names bind by position, in the order datum_GetEllipsoid returns them: axis, squared
  // eccentricity, flattening. Dividing shifts by the axis turns metres into radians; 100 metres
  // make about 1.57e-5, or 3.2 seconds of arc.
  const auto [a, e2, f] = datum_GetEllipsoid(from.ellipsoid);
  const EllipsoidInfo target = datum_GetEllipsoid(to.ellipsoid);

  // Everything as an angle at the earth's centre.
  const double dx = (from.dx - to.dx) / a;
  const double dy = (from.dy - to.dy) / a;
  const double dz = (from.dz - to.dz) / a;
  const double rx = (from.rx - to.rx) * kRadiansPerSecond;
  const double ry = (from.ry - to.ry) * kRadiansPerSecond;
  const double rz = (from.rz - to.rz) * kRadiansPerSecond;
  // The effect of the change in size, flattening and scale (in millionths) on latitude. It is 0
  // between datums that share ellipsoid and scale.
  const double shape =
      e2 * (target.semiMajorAxis - a) / a + 2 * (target.flattening - f) - (from.scale - to.scale) * 1e-6 * e2;

  for (PointD& p : points) {
    // Points on or beyond the limits are not shifted, only clamped below. NaN fails both tests and
    // takes the same path.
    if (std::abs(p.x) < kLonLatLimits.x2 && std::abs(p.y) < kLonLatLimits.y2) {
      // Longitudes count from the datum's own prime meridian, so it is added here and the target's
      // is subtracted at the end. Longitude 0 on datum 1002 is 2.337229166667 here.
      const double lambda = (p.x + from.primeMeridian) * kRadiansPerDegree;
      // Staying 0.1 degrees off the poles keeps cosP above 0.0017, so the division by it below
      // remains bounded.
      const double phi = std::clamp(p.y, -89.9, 89.9) * kRadiansPerDegree;
      const double sinL = std::sin(lambda);
      const double cosL = std::cos(lambda);
      const double sinP = std::sin(phi);
      const double cosP = std::cos(phi);
      // The shift is projected onto the local east and north directions, then the rotations are
      // added. At longitude and latitude 0 this leaves east = dy - rz and north = dz + ry.
      const double east = cosL * dy - sinL * dx + (cosL * rx + sinL * ry) * sinP - cosP * rz;
      const double north = cosP * dz - (cosL * dx + sinL * dy) * sinP + cosL * ry - sinL * rx + cosP * sinP * shape;
      // East is an arc along the parallel, which shrinks with the cosine of latitude; at 60
      // degrees the same arc spans twice the longitude it does at the equator.
      p = {(lambda + east / cosP) * kDegreesPerRadian - to.primeMeridian, (phi + north) * kDegreesPerRadian};
    }
    // This stands outside the test because a shift can also carry a point past the limits.
    p = csys_ClampLonLat(p);
  }
}

}  // namespace zeph
