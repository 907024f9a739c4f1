/*
 * Checks, converts, parses and prints calendar dates, with day numbers as the common ground for
 * adding and subtracting. Day 0 is 1 March of year 0. Parsing tries packed digits first, then
 * splits the text at the separator and assigns the numbers by the format's order. Missing and
 * two-digit years are filled in from today's date.
 */
#include "frame/text/dates.h"

#include <algorithm>
#include <array>
#include <tuple>

#include "frame/errors.h"
#include "frame/text/number_parse.h"
#include "frame/text/strings.h"
#include "messages/values.h"
#include "platform/system/clock.h"

namespace zeph {
namespace {

constexpr int kMonths = 12;
constexpr int kLastYear = INT16_MAX;
constexpr int kLastFourDigitYear = 9999;
constexpr int kYearsInCentury = 100;

// Day numbers count years from March, which puts the leap day last.
constexpr int kDaysIn400Years = 146097;
// Indexed by months after March: 0 is March, 9 is December and 11 is February.
constexpr std::array<int, kMonths> kDaysSinceMarch{0, 31, 61, 92, 122, 153, 184, 214, 245, 275, 306, 337};

// The leap days before 1 March of a year include that year's own. 2024 gives 738760 + 506 - 20 + 5
// = 739251.
constexpr int32_t firstOfMarch(int year) { return year * 365 + year / 4 - year / 100 + year / 400; }

// Entry 10 is January of the next calendar year, so this is 31 December 32767, the last day of the
// last year allowed.
constexpr int32_t kLastDayNumber = firstOfMarch(kLastYear) + kDaysSinceMarch[10] - 1;

Date makeDate(int year, int month, int day) {
  return {static_cast<int16_t>(year), static_cast<uint8_t>(month), static_cast<uint8_t>(day)};
}

bool exists(int year, int month, int day) {
  // The month is checked before date_DaysInMonth is asked, as that would wrap month 13 round to
  // January.
  return year >= 0 && year <= kLastYear && month >= 1 && month <= kMonths && day >= 1 &&
         day <= date_DaysInMonth(month, date_IsLeapYear(year));
}

bool isKnown(DateOrder order) { return order <= DateOrder::YearMonthDay || order == DateOrder::YearDayMonth; }

bool yearComesFirst(DateOrder order) { return order == DateOrder::YearMonthDay || order == DateOrder::YearDayMonth; }

bool dayComesBeforeMonth(DateOrder order) {
  return order == DateOrder::DayMonthYear || order == DateOrder::YearDayMonth;
}

struct DateNumbers {
  std::array<int, 3> numbers{};
  size_t count = 0;
};

// Up to three numbers with the separator between them and nothing else but blanks.
std::optional<DateNumbers> splitNumbers(std::string_view text, char separator) {
  DateNumbers found;
  while (found.count < found.numbers.size()) {
    const auto number = str_ParseInt32(text);
    if (!number) break;
    found.numbers[found.count++] = number->value;
    text = str_TrimLeft(text.substr(number->end));
    if (text.empty()) return found;
    if (text.front() != separator) break;
    text.remove_prefix(1);
  }
  return std::nullopt;
}

}  // namespace

int date_DaysInMonth(int month, bool leap) {
  constexpr std::array<int, kMonths> kDays{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Wraps any month into 0 to 11, negative ones too: month 0 is December and 13 is January.
  const int index = (month % kMonths + kMonths - 1) % kMonths;
  return kDays[index] + (leap && index == 1 ? 1 : 0);
}

// Gives -1 for a date without a number, January and February of year 0 among them. 29 February
// 2024 belongs to the March year 2023: 738885 + 337 + 29 - 1 = 739250, one below 1 March 2024. The
// day is not checked against the length of the month.
int32_t date_ToDayNumber(Date date) {
  if (date.isEmpty() || date.year < 0 || date.month > kMonths) return -1;
  const int marchYear = date.year - (date.month < 3 ? 1 : 0);
  if (marchYear < 0) return -1;
  return firstOfMarch(marchYear) + kDaysSinceMarch[(date.month + 9) % kMonths] + date.day - 1;
}

std::optional<Date> date_FromDayNumber(int64_t dayNumber) {
  if (dayNumber < 1 || dayNumber > kLastDayNumber) return fail(msg::CannotConvertValue);
  // Day 739250 gives 2023 + 1 = 2024, whose March starts at 739251, so the year steps back to
  // 2023. Day 365 of that year is past 337, hence 29 February, and the calendar year goes up to
  // 2024 again.
  auto marchYear = static_cast<int>(dayNumber * 400 / kDaysIn400Years) + 1;  // never too low
  while (firstOfMarch(marchYear) > dayNumber) --marchYear;
  const auto dayOfYear = static_cast<int>(dayNumber - firstOfMarch(marchYear));
  int sinceMarch = kMonths - 1;
  while (kDaysSinceMarch[sinceMarch] > dayOfYear) --sinceMarch;
  const int month = (sinceMarch + 2) % kMonths + 1;
  return makeDate(marchYear + (month < 3 ? 1 : 0), month, dayOfYear - kDaysSinceMarch[sinceMarch] + 1);
}

Date date_AddDays(Date date, int64_t days) {
  const int32_t dayNumber = date_ToDayNumber(date);
  return dayNumber < 0 ? Date{} : date_FromDayNumber(dayNumber + days).value_or(Date{});
}

// Meaningful only if both dates have a day number, since one without counts as -1.
int32_t date_Diff(Date a, Date b) { return date_ToDayNumber(a) - date_ToDayNumber(b); }

Ordering date_Compare(Date a, Date b) {
  if (a.isEmpty() || b.isEmpty()) return a.isEmpty() == b.isEmpty() ? Ordering::Equal : Ordering::Unordered;
  return util_Order(std::tie(a.year, a.month, a.day), std::tie(b.year, b.month, b.day));
}

std::optional<Date> date_FromPacked(int32_t packed) {
  const int year = packed / 10000;
  const int month = packed / 100 % 100;
  const int day = packed % 100;
  // 20240229 splits into 2024, 2 and 29. Zero passes as the all-zero date, while a negative number
  // yields no month of 1 or more and fails.
  if (packed != 0 && !exists(year, month, day)) return fail(msg::CannotConvertValue);
  return makeDate(year, month, day);
}

Date date_Today() {
  // The last day that a 32-bit clock can tell, for a clock that gives no date at all.
  constexpr Date kClockEnd = {2038, 1, 19};
  const LocalTime now = clock_LocalTime();
  return exists(now.year, now.month, now.day) ? makeDate(now.year, now.month, now.day) : kClockEnd;
}

int date_ExpandYear(int year) {
  if (year < 0 || year > kLastFourDigitYear) return 0;
  // Two-digit years land in the current century, even if that is in the future: during 2024, 5
  // becomes 2005 and 99 becomes 2099.
  return year < kYearsInCentury ? date_Today().year / kYearsInCentury * kYearsInCentury + year : year;
}

std::optional<Date> date_ParsePacked8(std::string_view text) {
  if (text.size() != kPackedDateLength || !std::ranges::all_of(text, str_IsDigit)) return std::nullopt;
  return date_FromPacked(*str_ToInt32(text));
}

std::optional<Date> date_Parse(std::string_view text, DateFormat format) {
  // Eight digits that make no real date fall through and fail below as a single number.
  if (const auto packed = date_ParsePacked8(text)) return packed;
  const auto found = splitNumbers(text, format.separator);
  if (!found || found->count < 2 || !isKnown(format.order)) return std::nullopt;

  const bool hasYear = found->count == 3;
  const bool yearLeads = hasYear && yearComesFirst(format.order);
  const int year = hasYear ? found->numbers[yearLeads ? 0 : 2] : date_Today().year;
  // With a day-first order, "5/3/24" reads as month 5 and day 3 until the swap below. Two numbers
  // are taken as month and day in any order, even one that starts with the year.
  int month = found->numbers[yearLeads ? 1 : 0];
  int day = found->numbers[yearLeads ? 2 : 1];
  if (dayComesBeforeMonth(format.order)) std::swap(month, day);

  const int fullYear = date_ExpandYear(year);
  if (fullYear == 0 || !exists(year, month, day)) return std::nullopt;
  return makeDate(fullYear, month, day);
}

std::string val_FormatDate(Date date, DateFormat format) {
  if (!isKnown(format.order)) return {};
  // The second element is zero, which makes the separator a C string. A zero separator then prints
  // nothing, and year, month and day come out as packed digits such as 20240305.
  const std::array<char, 2> separator{format.separator};
  const char* between = separator.data();
  const int first = dayComesBeforeMonth(format.order) ? date.day : date.month;
  const int second = dayComesBeforeMonth(format.order) ? date.month : date.day;
  return yearComesFirst(format.order) ? str_Format("%04d%s%02d%s%02d", date.year, between, first, between, second)
                                      : str_Format("%02d%s%02d%s%04d", first, between, second, between, date.year);
}

}  // namespace zeph
