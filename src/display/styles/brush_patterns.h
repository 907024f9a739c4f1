// From brush styles to device brushes, with the bitmap patterns of the resource library.
#pragma once

#include "frame/styles/style_records.h"
#include "platform/device/tools.h"

namespace zeph {

// The number of fill patterns that the default styles of a theme go through before they repeat.
inline constexpr std::size_t kFillPatternCycle = 37;

// Copies the patterns from the resource library, or tells the user that one is missing.
[[nodiscard]] bool gdi_LoadPatternBitmaps();

DeviceBrush gdi_DeviceBrush(const BrushStyle& brush);

}  // namespace zeph
