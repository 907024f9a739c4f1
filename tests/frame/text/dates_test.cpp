/*
 * Checks dates as day numbers, packed numbers and text. Day numbers are compared with std::chrono
 * for the years 1 to 9999, and the other tests use chosen dates at the edges. Failures show as an
 * empty date or no value, and for arithmetic and packed numbers also as an entry in the error
 * list, so the order of calls and err_Clear matters.
 */
#include "frame/text/dates.h"

#include <gtest/gtest.h>

#include <chrono>

#include "frame/errors.h"
#include "messages/values.h"

namespace zeph {
namespace {

TEST(Dates, DayNumbersMatchTheStandardCalendar) {
  using namespace std::chrono;
  // Day 0 is 1 March of year 0, which puts a leap day at the end of the counted year.
  const sys_days origin = year{0} / March / 1;
  for (sys_days day = year{1} / January / 1; day <= year{9999} / December / 31; day += days{1}) {
    const year_month_day civil(day);
    const Date date{static_cast<int16_t>(int{civil.year()}), static_cast<uint8_t>(unsigned{civil.month()}),
                    static_cast<uint8_t>(unsigned{civil.day()})};
    const auto number = (day - origin).count();
    if (date_ToDayNumber(date) != number || date_FromDayNumber(number) != date) FAIL() << date_ToPacked(date);
  }
}

TEST(Dates, ArithmeticKeepsTheEmptyDateAndStaysOnTheCalendar) {
  EXPECT_EQ(date_AddDays({2000, 2, 28}, 2), (Date{2000, 3, 1}));
  EXPECT_EQ(date_AddDays({}, 400), Date{});
  EXPECT_EQ(date_AddDays({32767, 12, 30}, 1), (Date{32767, 12, 31}));
  // This must come before the failing calls below, as it shows that the empty date and the last
  // valid day raise no error.
  EXPECT_EQ(err_GetCount(), 0);
  EXPECT_EQ(date_AddDays({32767, 12, 31}, 1), Date{});
  // 15 July 1998 is day 729890, so this would land on day 0, which lies in year 0 and is refused.
  EXPECT_EQ(date_SubDays({1998, 7, 15}, 729890), Date{});
  // The negation of INT32_MIN does not fit in 32 bits, so subtracting cannot simply add the
  // negated count.
  EXPECT_EQ(date_SubDays({1998, 7, 15}, INT32_MIN), Date{});
  EXPECT_TRUE(err_Holds(msg::CannotConvertValue));

  EXPECT_EQ(date_ToDayNumber({1998, 200, 1}), -1);
  EXPECT_EQ(date_Compare({}, {1999, 1, 1}), Ordering::Unordered);
  // Month 0 makes the second date count as empty too, and two empty dates are equal.
  EXPECT_EQ(date_Compare({}, {1999, 0, 1}), Ordering::Equal);
  EXPECT_EQ(date_Compare({1998, 12, 31}, {1999, 1, 1}), Ordering::Less);
}

TEST(Dates, PackedNumbersMustBeRealDates) {
  EXPECT_EQ(date_FromPacked(20000229), (Date{2000, 2, 29}));
  EXPECT_EQ(date_FromPacked(0), Date{});
  // The year in the last value is 67534, which cut to 16 bits would be 1998 and pass as a real
  // date.
  for (const int32_t packed : {19000229, 19980230, 19981301, 19980100, -19980715, 675340715}) {
    err_Clear();
    EXPECT_EQ(date_FromPacked(packed), std::nullopt) << packed;
    EXPECT_TRUE(err_Holds(msg::CannotConvertValue));
  }
}

TEST(Dates, TextsInEveryOrder) {
  // Day and month are both below 13, so swapping them would still give a valid date and only the
  // comparison reveals it.
  const Date date{1998, 3, 5};
  const struct {
    DateOrder order;
    const char *text, *withoutYear;
  } cases[] = {{DateOrder::MonthDayYear, "03.05.1998", "3.5"},
               {DateOrder::DayMonthYear, "05.03.1998", "5.3"},
               {DateOrder::YearMonthDay, "1998.03.05", "3.5"},
               {DateOrder::YearDayMonth, "1998.05.03", "5.3"}};
  for (const auto& c : cases) {
    EXPECT_EQ(val_FormatDate(date, {c.order, '.'}), c.text);
    EXPECT_EQ(date_Parse(c.text, {c.order, '.'}), date);
    EXPECT_EQ(date_Parse("19980305", {c.order, '.'}), date);
    EXPECT_EQ(date_Parse(c.withoutYear, {c.order, '.'}), (Date{date_Today().year, 3, 5}));
  }
  EXPECT_EQ(val_FormatDate(date, kPackedDateFormat), "19980305");
  EXPECT_EQ(val_FormatDate(date, {DateOrder{3}, '.'}), "");

  // A year of two digits is placed in the current century.
  EXPECT_EQ(date_Parse(" 7 / 15 / 98 ").value().year, date_Today().year / 100 * 100 + 98);
  for (const char* text : {"", "7", "7/", "7/15/", "2/30/1998", "7/15/1998 x", "7/15/1998/1", "7-15", "7/15/10000"}) {
    EXPECT_EQ(date_Parse(text), std::nullopt) << text;
  }
}

}  // namespace
}  // namespace zeph
