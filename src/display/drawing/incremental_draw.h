// Showing a long drawing as it grows, by copying it from the bitmap that it is drawn on to another from time to time.
#pragma once

#include <cstdint>

#include "csys/rect.h"
#include "zeph/device.h"

namespace zeph {

// The interval is in hundredths of a second. Without a target nothing is copied.
void win_SetIncrementalDraw(ZephContext target, ZephContext source, const Rect32& rect, std::uint32_t interval);

void win_FlushIncrementalDraw();

// Copies when the interval has passed. Call it after everything that is drawn.
void win_IncDrawTick();

}  // namespace zeph
