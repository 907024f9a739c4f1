/*
 * Turns a brush style into a device brush, choosing by number between none, hatches, bitmaps and
 * solid. gdi_LoadPatternBitmaps must have succeeded before bitmap patterns are used, as
 * gdi_DeviceBrush reads the table without checking.
 */
#include "display/styles/brush_patterns.h"

#include <algorithm>

#include "frame/libraries.h"
#include "resource_library.h"

namespace zeph {
namespace {

std::array<FillPattern, kBrushLastBitmap - kBrushFirstBitmap + 1> patternBitmaps;

// By pattern, from kBrushHorizontal.
constexpr std::array kHatches = {Hatch::Horizontal,      Hatch::Vertical, Hatch::BackwardDiagonal,
                                 Hatch::ForwardDiagonal, Hatch::Cross,    Hatch::DiagonalCross};

}  // namespace

bool gdi_LoadPatternBitmaps() {
  const SharedLibrary* library = res_GetLibrary();
  auto* const findPattern = library ? library->entry<decltype(cvzbru_pattern)>("cvzbru_pattern") : nullptr;

  // The library counts from 1 and the table from 0, so kBrushFirstBitmap is filled by id 1.
  int id = 1;
  for (FillPattern& pattern : patternBitmaps) {
    const unsigned char* rows = findPattern ? findPattern(id++) : nullptr;
    // A missing library, a missing entry point and a missing pattern all end here.
    if (!rows) {
      res_ReportFailure("The bitmap brushes from library CVZBRU30.DLL could not be loaded!");
      return false;
    }
    std::copy_n(rows, pattern.size(), pattern.begin());
  }
  return true;
}

DeviceBrush gdi_DeviceBrush(const BrushStyle& brush) {
  const std::int32_t pattern = brush.pattern;
  if (pattern == 0 || pattern == kBrushNone) return DeviceBrush::none();

  // Without a background colour, the gaps of a hatch or bitmap are transparent.
  const auto background = brush.transparent ? std::nullopt : std::optional(brush.backColour);
  if (pattern >= kBrushHorizontal && pattern <= kBrushDiagonalCross) {
    return DeviceBrush::hatched(kHatches[pattern - kBrushHorizontal], brush.foreColour, background);
  }
  if (pattern >= kBrushFirstBitmap && pattern <= kBrushLastBitmap) {
    return DeviceBrush::patterned(patternBitmaps[pattern - kBrushFirstBitmap], brush.foreColour, background);
  }
  // Every remaining number gives a solid brush, for which the background plays no part.
  return DeviceBrush::solid(brush.foreColour);
}

}  // namespace zeph
