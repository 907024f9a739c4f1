#pragma once

#include <cstdint>

namespace zeph {

// Milliseconds since some fixed moment; never goes back.
std::int64_t clock_Milliseconds();

void clock_Sleep(std::int64_t milliseconds);

struct LocalTime {
  int year, month, day;  // Months and days count from 1.
  int hour, minute, second;
};

LocalTime clock_LocalTime();

}  // namespace zeph
