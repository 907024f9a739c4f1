/*
 * Checks unit conversion, unit names and the pairing of each linear unit with its area unit.
 */
#include "frame/units.h"

#include <gtest/gtest.h>

#include "frame/text/strings.h"

namespace zeph {
namespace {

using enum DistanceUnit;

TEST(Units, ConvertWithinAClassOnly) {
  // The wanted unit comes first and the given one last: 1 mile is 1.609344 kilometres.
  EXPECT_DOUBLE_EQ(unit_Convert(Kilometre, 1, Mile), 1.609344);
  EXPECT_DOUBLE_EQ(unit_Convert(Acre, 1, Hectare), 2.471053814671653);
  for (const DistanceUnit other : {Acre, DistanceUnit{38}, DistanceUnit{-1}}) {
    EXPECT_EQ(unit_Convert(Mile, 3, other), 3);
    EXPECT_EQ(unit_Convert(other, 3, Mile), 3);
    EXPECT_FALSE(unit_IsLinear(other));
  }
  EXPECT_EQ(unit_GetAreaUnit(DistanceUnit{99}), SquareMile);
}

TEST(Units, NamesReadBackAndAreaUnitsAreTheSquares) {
  for (int code = 0; code < kUnitCount; ++code) {
    const auto unit = static_cast<DistanceUnit>(code);
    EXPECT_EQ(unit_FromName(str_Upper(unit_GetName(unit))), unit);
    if (!unit_IsLinear(unit)) continue;
    const double metres = unit_Convert(Metre, 1, unit);
    // One unit in metres, squared, must equal its area unit in square metres, so the quotient is
    // 1.
    EXPECT_NEAR(unit_Convert(SquareMetre, 1, unit_GetAreaUnit(unit)) / (metres * metres), 1, 1e-13) << code;
  }
  EXPECT_EQ(unit_GetName(DistanceUnit{38}), " ");
  EXPECT_EQ(unit_FromName(""), std::nullopt);
}

}  // namespace
}  // namespace zeph
