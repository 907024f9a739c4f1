/*
 * Turns rows of loose values into coordinate systems, formats them as clause text and compares the
 * text with what is expected. Rows go through a small helper that wraps each item as a Value and
 * calls the reader, which gives back a clause or nothing. Bad rows are checked through the shared
 * error state, which has to be cleared between cases.
 */
#include "csys/clause.h"

#include <gtest/gtest.h>

#include "frame/errors.h"
#include "messages/csys.h"
#include "messages/values.h"

namespace zeph {
namespace {

// The constructors are implicit on purpose of use: a braced row can then mix integers, floats and
// texts.
struct Item {
  Item(int number) : value(Value::ofInteger(number)) {}
  Item(double number) : value(Value::ofFloat(number)) {}
  Item(const char* text) : value(Value::ofText(text)) {}
  Value value;
};

std::optional<CSysClause> read(const std::vector<Item>& items) {
  std::vector<Value> row;
  for (const Item& item : items) row.push_back(item.value);
  return csys_FromValues(row);
}

TEST(Clause, RowsBecomeSystemsAndTexts) {
  // The first number carries flags by addition: 1000 announces an affine, 2000 bounds. So 3010 is
  // projection 10 with both, read as datum, unit, one parameter, affine unit, six coefficients and
  // four bounds, 15 values in all. Datum 999 is written as 9999 with five zeros added, and bounds
  // spanning the whole globe are read but not written.
  const std::pair<std::vector<Item>, const char*> cases[] = {
      {{1, 74}, "CoordSys Earth Projection 1, 33"},
      {{2001, 104, 180, 90, -180, -90}, "CoordSys Earth Projection 1, 104"},
      {{2001, 104, 0, 0, 16, 8}, "CoordSys Earth Projection 1, 104 Bounds (0, 0) (16, 8)"},
      {{8, 999, 7, -8.25, 160, 176, "Survey FT", -74.5, 38.833333333333, 0.9999, 2000000, 0},
       "CoordSys Earth Projection 8, 9999, 7, -8.25, 160, 176, 0, 0, 0, 0, 0, \"survey ft\", -74.5, 38.833333333333, "
       "0.9999, 2000000, 0"},
      {{1, 9999, 30, 1, 2, 3, 0.1234567890123456, 5, 6, 1e-7, 2.337229166667},
       "CoordSys Earth Projection 1, 9999, 30, 1, 2, 3, 0.1234567890123456, 5, 6, 1e-07, 2.337229166667"},
      {{3010, 104, 13, 5, "km", 1, 0, 2.5, 0, -1, 6, -2000000, 0, 2000000, 500},
       "CoordSys Earth Projection 10, 104, \"degree\", 5 Affine Units \"km\", 1, 0, 2.5, 0, -1, 6 Bounds (-2000000, 0) "
       "(2000000, 500)"},
      {{2000, 7, 0, 0, 10, 10}, "CoordSys NonEarth Units \"m\" Bounds (0, 0) (10, 10)"},
  };
  // Each case is copied so that it can grow. The extra text must stay unread, hence the count is
  // taken before it is added.
  for (auto [row, text] : cases) {
    const std::size_t count = row.size();
    row.emplace_back("surplus");
    const auto clause = read(row);
    ASSERT_TRUE(clause) << text;
    EXPECT_EQ(clause->valuesUsed, count);
    // Stand-by bounds are needed only to build the system; WithBounds::No keeps them out of the
    // text.
    const CoordSys csys =
        csys_InitWithBounds(clause->projection, clause->params, clause->bounds.value_or(RectD{0, 0, 1, 1}));
    EXPECT_EQ(csys_FormatClause(csys, clause->bounds ? WithBounds::Yes : WithBounds::No), text);
  }
  EXPECT_TRUE(
      csys_Equal(csys_InitWithScale(1, read({1, 104})->params, {1e6, 1e6}, {0, 0}), csys_InitDefaultLonLat(104)));
}

TEST(Clause, ADevicePlaneIsWrittenByItsUnitsAlone) {
  CSysParamBlock params = csys_PlaneParams(DistanceUnit::Inch);
  // With these axes the plane is written as a device system, and its bounds are dropped although
  // they were asked for.
  params.surface.plane.axisCode = ZEPH_AXES_RIGHT_DOWN;
  EXPECT_EQ(csys_FormatClause(csys_InitWithBounds(0, params, {0, 0, 8, 11}), WithBounds::Yes),
            "CoordSys Device Units \"in\"");
}

TEST(Clause, BadRowsSayWhatIsWrong) {
  // Projection 8 takes five numbers after its unit, and the second row has four. 4001 goes past
  // the largest flag sum of 3000. The affine 1, 2, 2, 4 has determinant 1 * 4 - 2 * 2 = 0.
  const std::pair<std::vector<Item>, Message> cases[] = {
      {{}, msg::TooFewCoordSysValues},
      {{8, 104, 7, 9, 0, 1, 500000}, msg::TooFewCoordSysValues},
      {{1, 9999, 7, 1, 2, 3}, msg::TooFewCoordSysValues},
      {{2000, 7, 0, 0, 1}, msg::TooFewCoordSysValues},
      {{26, 104}, msg::InvalidProjection},
      {{4001, 104}, msg::InvalidProjection},
      {{1, 115}, msg::UnknownDatum},
      {{1, 999, 263, 0, 0, 0}, msg::InvalidEllipsoid},
      {{0, "sq mi"}, msg::UnitNotLinear},
      {{0, "furlong"}, msg::UnitNotLinear},
      {{10, 104, 38, 0}, msg::UnitNotLinear},
      {{1000, 7, 7, 1, 2, 0, 2, 4, 0}, msg::SingularAffine},
      {{10, 104, 7, "east"}, msg::CannotConvertValue},
      {{70000}, msg::NumberOutOfRange},
  };
  for (const auto& [row, message] : cases) {
    EXPECT_FALSE(read(row));
    EXPECT_TRUE(err_Holds(message)) << err_GetText();
    // Without this, a message from one row could satisfy the check of the next.
    err_Clear();
  }
}

}  // namespace
}  // namespace zeph
