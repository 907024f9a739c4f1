/*
 * Converts lengths and areas through one table indexed by unit code, which gives each unit's size
 * in inches or square inches. Each row also names an area unit, and that link alone tells lengths
 * from areas. Names are found by adding the code to the first message number, so the enum, the
 * table and the messages must keep the same order.
 */
#include "frame/units.h"

#include <array>

#include "frame/text/strings.h"
#include "messages/units.h"

namespace zeph {
namespace {

using enum DistanceUnit;

// Where an area unit is the square of a linear one, its factor is squared too: 12 for the foot,
// 144 for the square foot.
struct UnitInfo {
  double factor;      // inches, or square inches
  DistanceUnit area;  // an area unit names itself
};

// In the order of the codes. The degree is an arc of a sphere of radius 6370997 m.
constexpr std::array<UnitInfo, kUnitCount> kUnits{{
    {63360.0, SquareMile},                    // Mile
    {39370.07874015748, SquareKilometre},     // Kilometre
    {1.0, SquareInch},                        // Inch
    {12.0, SquareFoot},                       // Foot
    {36.0, SquareYard},                       // Yard
    {0.03937007874015748, SquareMillimetre},  // Millimetre
    {0.3937007874015748, SquareCentimetre},   // Centimetre
    {39.37007874015748, SquareMetre},         // Metre
    {12.000024000048, SquareSurveyFoot},      // SurveyFoot
    {72913.38582677166, SquareNauticalMile},  // NauticalMile
    {0.0006944444444444445, SquareTwip},      // Twip
    {0.013888888888888888, SquarePoint},      // Point
    {0.16666666666666666, SquarePica},        // Pica
    {4377750.956089806, SquareDegree},        // Degree
    {4014489600.0, SquareMile},
    {1550003100.0062, SquareKilometre},
    {1.0, SquareInch},
    {144.0, SquareFoot},
    {1296.0, SquareYard},
    {0.0015500031000062, SquareMillimetre},
    {0.15500031000062, SquareCentimetre},
    {1550.0031000062, SquareMetre},
    {144.000576001728, SquareSurveyFoot},
    {5316361832.723666, SquareNauticalMile},
    {4.822530864197531e-07, SquareTwip},
    {0.0001929012345679012, SquarePoint},
    {0.02777777777777778, SquarePica},
    {19164703433545.21, SquareDegree},
    {6272640.0, Acre},
    {15500031.000062, Hectare},
    {7.92, SquareLink},    // Link
    {792.0, SquareChain},  // Chain
    {198.0, SquareRod},    // Rod
    {62.7264, SquareLink},
    {627264.0, SquareChain},
    {39204.0, SquareRod},
    {39204.0, Perch},
    {1568160.0, Rood},
}};

// Does not check the code, so callers test unit_IsValid first; a negative code would turn into a
// huge index.
const UnitInfo& infoOf(DistanceUnit unit) { return kUnits[static_cast<size_t>(unit)]; }

}  // namespace

bool unit_IsLinear(DistanceUnit unit) { return unit_IsValid(unit) && infoOf(unit).area != unit; }

DistanceUnit unit_GetAreaUnit(DistanceUnit unit) { return unit_IsValid(unit) ? infoOf(unit).area : SquareMile; }

std::string_view unit_GetName(DistanceUnit unit) {
  if (!unit_IsValid(unit)) return " ";
  return res_GetString(msg::UnitMile + static_cast<int>(unit));
}

// Tries the codes in ascending order, so the lowest one wins if two names match. Invalid codes are
// not visited, so their blank name is never a match by itself.
std::optional<DistanceUnit> unit_FromName(std::string_view name) {
  for (int code = 0; code < kUnitCount; ++code) {
    const auto unit = static_cast<DistanceUnit>(code);
    if (str_EqualNoCase(name, unit_GetName(unit))) return unit;
  }
  return std::nullopt;
}

double unit_Convert(DistanceUnit to, double value, DistanceUnit from) {
  // Equal units return early, which spares the value any rounding from the multiplication and
  // division below.
  if (to == from || !unit_IsValid(to) || !unit_IsValid(from)) return value;
  if (unit_IsLinear(to) != unit_IsLinear(from)) return value;
  // Goes through inches: 2 feet to yards is 2 * 12 / 36, about 0.667.
  return value * infoOf(from).factor / infoOf(to).factor;
}

}  // namespace zeph
