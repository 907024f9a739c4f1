/*
 * Reads a monotonic clock for measuring intervals and the wall clock for the local date and time,
 * and puts the calling thread to sleep.
 */
#include "platform/system/clock.h"

#include <chrono>
#include <ctime>
#include <thread>

namespace zeph {

std::int64_t clock_Milliseconds() {
  const auto elapsed = std::chrono::steady_clock::now().time_since_epoch();
  return std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
}

void clock_Sleep(std::int64_t milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

LocalTime clock_LocalTime() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // std::tm counts years from 1900 and months from 0.
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

}  // namespace zeph
