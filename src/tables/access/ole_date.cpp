#include "tables/access/ole_date.h"

#include <cmath>

namespace zeph {
namespace {

constexpr Date kDayZero = {1899, 12, 30};
constexpr int kFirstYear = 100;  // a year below this has two digits, counted from the next
constexpr int kTwoDigitYearBase = 1900;
constexpr int kMonthsPerYear = 12;
constexpr int kLastYear = 9999;
constexpr double kFirstDay = -657434;
constexpr double kLastDay = 2958465;
constexpr double kHalfSecond = 0.5 / 86400;

}  // namespace

std::optional<double> dao_DateToOle(Date date) {
  if (date.year < 0 || date.year > kLastYear) return std::nullopt;
  if (date.year < kFirstYear) date.year += kTwoDigitYearBase;
  if (date.isEmpty() || date.month > kMonthsPerYear ||
      date.day > date_DaysInMonth(date.month, date_IsLeapYear(date.year))) {
    return std::nullopt;
  }
  return date_Diff(date, kDayZero);
}

std::optional<Date> dao_OleToDate(double ole) {
  if (!(ole >= kFirstDay && ole <= kLastDay)) return std::nullopt;
  return date_AddDays(kDayZero, static_cast<std::int64_t>(ole + std::copysign(kHalfSecond, ole)));
}

}  // namespace zeph
