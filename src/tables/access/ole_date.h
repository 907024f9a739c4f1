// The dates of a database: days since 30 December 1899, with the time of day as the fraction. Before that day the
// fraction counts away from zero, so -1.25 is 29 December at 06:00.
#pragma once

#include <optional>

#include "frame/text/dates.h"

namespace zeph {

// The start of the day. A year below 100 is one of the 1900s; nothing for a date that does not exist or is after 9999.
std::optional<double> dao_DateToOle(Date date);

// The day, once the time is rounded to a second; nothing outside 1 January 100 to 31 December 9999.
std::optional<Date> dao_OleToDate(double ole);

}  // namespace zeph
