// A projection is written as formulas for one point, between radians and metres, over a struct of
// constants. This header turns such formulas into routines for arrays in the system's own terms.
#pragma once

#include <cmath>
#include <cstring>
#include <type_traits>

#include "csys/angles.h"
#include "csys/projections/families.h"
#include "csys/unit_points.h"

namespace zeph {

inline constexpr double kPi = std::numbers::pi;
inline constexpr double kHalfPi = kPi / 2;
inline constexpr double kQuarterPi = kPi / 4;

// Stands in for an infinite quantity.
inline constexpr double kFar = 1e9;

// ---- Parameters, counted from 0

inline double originLongitude(const CoordSys& csys) { return csys.centralLongitude * kRadiansPerDegree; }

inline double latitudeParam(const CoordSys& csys, int index) { return csys_DegToRad({0, csys.params.values[index]}).y; }

inline double scaleFactorParam(const CoordSys& csys, int index) {
  const double factor = csys.params.values[index];
  return factor == 0 ? 1 : factor;
}

// ---- Functions with a defined result at their singular points

// Exactly 0 at the poles, which std::cos misses.
inline double cosLatitude(double phi) { return std::abs(phi) == kHalfPi ? 0 : std::cos(phi); }

inline double quotientOrFar(double numerator, double denominator) {
  return denominator == 0 ? kFar : numerator / denominator;
}

inline double clampUnit(double value) { return clampNumber(value, -1, 1); }
inline double clampFar(double metres) { return clampNumber(metres, -kFar, kFar); }
inline double clampedAsin(double sine) { return std::asin(clampUnit(sine)); }
inline double atan2OrZero(double y, double x) { return x == 0 && y == 0 ? 0 : std::atan2(y, x); }

inline void clampPoints(std::span<PointD> points, const RectD& limits) {
  for (PointD& p : points) p = rect_ClampPointD(p, limits);
}

// For scale factors that are 0/0 at a pole.
inline double shortOfPoles(double phi) {
  constexpr double kLimit = 89.9999 * kRadiansPerDegree;
  return clampNumber(phi, -kLimit, kLimit);
}

// Beyond these, exp underflows or overflows.
inline constexpr double kMinExponent = -307;
inline constexpr double kMaxExponent = 308;

// ---- From formulas to routines

// Whether a projection's last two parameters are a false easting and northing.
enum class FalseOrigin : std::uint8_t { No, Yes };

// `Setup` returns the constants. They are kept in the system, which is compared bytewise, so they
// must all be doubles.
template <int ParamCount, FalseOrigin HasFalseOrigin, auto Setup, auto Scale, auto Forward, auto Inverse>
class Formulas {
 public:
  using Constants = std::invoke_result_t<decltype(Setup), CoordSys&>;
  static_assert(std::is_trivially_copyable_v<Constants> && sizeof(Constants) <= sizeof(CoordSys::constants));

  static constexpr Projection routines(const RectRoutines& rects) {
    return {ParamCount, setup, scale, forward, inverse, rects};
  }

  static void setup(CoordSys& csys) {
    const Constants constants = Setup(csys);
    std::memcpy(csys.constants, &constants, sizeof constants);
  }

  static double scale(const CoordSys& csys, PointD lonLat) { return Scale(load(csys), csys_DegToRad(lonLat)); }

  static void forward(std::span<PointD> points, const CoordSys& csys) {
    const Constants constants = load(csys);
    const PointD origin = falseOrigin(csys);
    const auto units = static_cast<DistanceUnit>(csys.params.units);
    for (PointD& p : points) {
      const PointD q = unit_ConvertPair(units, Forward(constants, csys_DegToRad(p)), DistanceUnit::Metre);
      p = {q.x + origin.x, q.y + origin.y};
    }
  }

  static void inverse(std::span<PointD> points, const CoordSys& csys) {
    const Constants constants = load(csys);
    const PointD origin = falseOrigin(csys);
    const auto units = static_cast<DistanceUnit>(csys.params.units);
    for (PointD& p : points) {
      p = csys_RadToDeg(Inverse(constants, unit_ConvertPair(DistanceUnit::Metre, rect_VecDiffD(p, origin), units)));
    }
  }

 private:
  static Constants load(const CoordSys& csys) {
    Constants constants;
    std::memcpy(&constants, csys.constants, sizeof constants);
    return constants;
  }

  static PointD falseOrigin(const CoordSys& csys) {
    if constexpr (HasFalseOrigin == FalseOrigin::Yes) {
      return {csys.params.values[ParamCount - 2], csys.params.values[ParamCount - 1]};
    }
    return {0, 0};
  }
};

// The constants of a projection that treats the earth as a sphere of the semi-major axis.
struct Sphere {
  double radius;
  double lambda0;
};

inline Sphere proj_SphereSetup(CoordSys& csys) { return {csys.ellipsoid.semiMajorAxis, originLongitude(csys)}; }

template <auto Scale, auto Forward, auto Inverse>
using SphereFormulas = Formulas<1, FalseOrigin::No, proj_SphereSetup, Scale, Forward, Inverse>;

}  // namespace zeph
