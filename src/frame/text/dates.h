// Calendar dates without a time of day, on the Gregorian calendar extended backwards.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "frame/ordering.h"

namespace zeph {

// The empty date is all zero.
struct Date {
  int16_t year = 0;
  uint8_t month = 0;
  uint8_t day = 0;

  [[nodiscard]] constexpr bool isEmpty() const { return month == 0 || day == 0; }
  bool operator==(const Date&) const = default;
};

enum class DateOrder : uint8_t {
  MonthDayYear = 0,
  DayMonthYear = 1,
  YearMonthDay = 2,
  YearDayMonth = 5,
};

struct DateFormat {
  DateOrder order = DateOrder::MonthDayYear;
  char separator = '\0';  // 0 for none
};

// "yyyyMMdd", the form in files.
inline constexpr DateFormat kPackedDateFormat{DateOrder::YearMonthDay};
inline constexpr size_t kPackedDateLength = 8;

// How the user reads and writes dates.
constexpr DateFormat loc_GetDateFormat() { return {DateOrder::MonthDayYear, '/'}; }

constexpr bool date_IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }
int date_DaysInMonth(int month, bool leap);

// Days since 1 March of year 0; -1 for an empty or impossible date.
int32_t date_ToDayNumber(Date date);
// Records an error for a number below 1 or beyond the last year.
[[nodiscard]] std::optional<Date> date_FromDayNumber(int64_t dayNumber);
// The empty date stays empty. A result off the calendar is empty too, and records an error.
[[nodiscard]] Date date_AddDays(Date date, int64_t days);
[[nodiscard]] inline Date date_SubDays(Date date, int32_t days) { return date_AddDays(date, -int64_t{days}); }
// The day number of a less that of b.
int32_t date_Diff(Date a, Date b);
// Two empty dates are equal; an empty and a real one are unordered.
Ordering date_Compare(Date a, Date b);

// year * 10000 + month * 100 + day; 0 is the empty date.
constexpr int32_t date_ToPacked(Date date) { return date.year * 10000 + date.month * 100 + date.day; }
// Records an error for a date that does not exist.
[[nodiscard]] std::optional<Date> date_FromPacked(int32_t packed);

Date date_Today();
// 0..99 become that year of the current century, 100..9999 stay, anything else gives 0.
int date_ExpandYear(int year);

// Reads exactly eight digits as a packed date.
[[nodiscard]] std::optional<Date> date_ParsePacked8(std::string_view text);
// Reads eight digits, or two or three numbers in the given format; without a year it is this year.
[[nodiscard]] std::optional<Date> date_Parse(std::string_view text, DateFormat format = loc_GetDateFormat());
// Two digits for the month and the day, four for the year; empty for an unknown order.
std::string val_FormatDate(Date date, DateFormat format);

}  // namespace zeph
