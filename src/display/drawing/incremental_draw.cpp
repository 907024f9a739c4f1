/*
 * Copies the growing picture from one context to another, at most once in each interval. Setting
 * it up stores one pair of contexts for the whole program, each tick checks the clock, and a flush
 * copies at once.
 */
#include "display/drawing/incremental_draw.h"

#include "platform/device/context.h"
#include "platform/device/handles.h"
#include "platform/system/clock.h"

namespace zeph {
namespace {

constexpr std::int64_t kMillisecondsPerHundredth = 10;

struct IncrementalDraw {
  ZephContext target = nullptr;
  ZephContext source = nullptr;
  DeviceRect rect;
  // Both in milliseconds.
  std::int64_t interval = 0;
  std::int64_t lastCopy = 0;
};

IncrementalDraw incremental;

}  // namespace

void win_SetIncrementalDraw(ZephContext target, ZephContext source, const Rect32& rect, std::uint32_t interval) {
  // The time starts now, so the first tick copy waits a full interval: 50 hundredths are 500
  // milliseconds.
  incremental = {.target = target,
                 .source = source,
                 .rect = {rect.x1, rect.y1, rect.x2, rect.y2},
                 .interval = std::int64_t{interval} * kMillisecondsPerHundredth,
                 .lastCopy = clock_Milliseconds()};
}

void win_FlushIncrementalDraw() {
  // Looked up by handle for each copy; if either context is no longer found, nothing is copied.
  const auto target = dev_FindContext(incremental.target);
  const auto source = dev_FindContext(incremental.source);
  if (target && source) target->copyFrom(*source, incremental.rect);
}

void win_IncDrawTick() {
  if (!incremental.target || clock_Milliseconds() - incremental.lastCopy < incremental.interval) return;
  win_FlushIncrementalDraw();
  // Read again after the copy, so that a slow copy does not use up the next interval.
  incremental.lastCopy = clock_Milliseconds();
}

}  // namespace zeph
