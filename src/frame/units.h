// The units of distances, coordinates and areas.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "zeph/units.h"

namespace zeph {

// Any code from a file or the host may be cast to this; every operation takes invalid ones.
enum class DistanceUnit : int16_t {
  Mile = ZEPH_UNIT_MILE,
  Kilometre = ZEPH_UNIT_KILOMETRE,
  Inch = ZEPH_UNIT_INCH,
  Foot = ZEPH_UNIT_FOOT,
  Yard = ZEPH_UNIT_YARD,
  Millimetre = ZEPH_UNIT_MILLIMETRE,
  Centimetre = ZEPH_UNIT_CENTIMETRE,
  Metre = ZEPH_UNIT_METRE,
  SurveyFoot = ZEPH_UNIT_SURVEY_FOOT,
  NauticalMile = ZEPH_UNIT_NAUTICAL_MILE,
  Twip = ZEPH_UNIT_TWIP,
  Point = ZEPH_UNIT_POINT,
  Pica = ZEPH_UNIT_PICA,
  Degree = ZEPH_UNIT_DEGREE,
  SquareMile = ZEPH_UNIT_SQUARE_MILE,
  SquareKilometre = ZEPH_UNIT_SQUARE_KILOMETRE,
  SquareInch = ZEPH_UNIT_SQUARE_INCH,
  SquareFoot = ZEPH_UNIT_SQUARE_FOOT,
  SquareYard = ZEPH_UNIT_SQUARE_YARD,
  SquareMillimetre = ZEPH_UNIT_SQUARE_MILLIMETRE,
  SquareCentimetre = ZEPH_UNIT_SQUARE_CENTIMETRE,
  SquareMetre = ZEPH_UNIT_SQUARE_METRE,
  SquareSurveyFoot = ZEPH_UNIT_SQUARE_SURVEY_FOOT,
  SquareNauticalMile = ZEPH_UNIT_SQUARE_NAUTICAL_MILE,
  SquareTwip = ZEPH_UNIT_SQUARE_TWIP,
  SquarePoint = ZEPH_UNIT_SQUARE_POINT,
  SquarePica = ZEPH_UNIT_SQUARE_PICA,
  SquareDegree = ZEPH_UNIT_SQUARE_DEGREE,
  Acre = ZEPH_UNIT_ACRE,
  Hectare = ZEPH_UNIT_HECTARE,
  Link = ZEPH_UNIT_LINK,
  Chain = ZEPH_UNIT_CHAIN,
  Rod = ZEPH_UNIT_ROD,
  SquareLink = ZEPH_UNIT_SQUARE_LINK,
  SquareChain = ZEPH_UNIT_SQUARE_CHAIN,
  SquareRod = ZEPH_UNIT_SQUARE_ROD,
  Perch = ZEPH_UNIT_PERCH,
  Rood = ZEPH_UNIT_ROOD,
};

inline constexpr int kUnitCount = 38;

constexpr bool unit_IsValid(DistanceUnit unit) {
  return static_cast<int>(unit) >= 0 && static_cast<int>(unit) < kUnitCount;
}

// Whether it measures length (the degree does) rather than area; false for an invalid unit.
bool unit_IsLinear(DistanceUnit unit);
// The square of a linear unit, an area unit itself, the square mile for an invalid one.
DistanceUnit unit_GetAreaUnit(DistanceUnit unit);

// The name in statements and files, such as "km" or "sq mi"; a single blank for an invalid unit. Zero-terminated.
std::string_view unit_GetName(DistanceUnit unit);
// Ignores case.
std::optional<DistanceUnit> unit_FromName(std::string_view name);

// The value is unchanged unless both units are linear or both are areas. A degree counts as a length
// of arc here; coordinates go to and from degrees through their projection instead.
double unit_Convert(DistanceUnit to, double value, DistanceUnit from);

}  // namespace zeph
