/*
 * Converts width codes to device units and works out how much a styled line covers. Codes below
 * kPenFirstPointWidth count pixels, with 0 taken as 1, and the others count tenths of a point from
 * there. The cap of 32767 lets a width survive the 16-bit casts in WorkingPen and the plain
 * shapes.
 */
#include "display/styles/lines/pen_widths.h"

#include <algorithm>

#include "display/styles/draw_state.h"
#include "display/styles/lines/line_styles.h"

namespace zeph {
namespace {

int unitsPerPixel = 1;

}  // namespace

void lsty_SetUnitsPerPixel(int units) { unitsPerPixel = std::clamp(units, 1, INT16_MAX); }

int lsty_WidthOf(int code) {
  const int width = code < kPenFirstPointWidth
                        ? std::max(code, 1) * unitsPerPixel
                        : gdi_TenthsPointToPixels(std::min<int>(code, kPenMaxWidth) - kPenFirstPointWidth);
  return std::min(width, INT16_MAX);
}

int lsty_EffectiveWidth(const PenStyle& pen) {
  const int base = lsty_WidthOf(pen.width);
  const LineStyle* style = pen.pattern >= kPenFirstLineStyle ? lsty_FindStyle(pen.pattern) : nullptr;
  if (!style) return base;

  // With base 4 and factor 3 this is 12, so kCoversPlusTimes gives 16 and kCoversTimes gives 12.
  const int scaled = std::min(style->widthFactor * base, INT16_MAX);
  const int fixed = lsty_WidthOf(style->widthFactor);
  // The first flag found decides. Without one the factor is a width code that can narrow the pen
  // but not widen it, and 0 leaves the base.
  if (style->flags & kCoversPlus) return base + fixed;
  if (style->flags & kCoversPlusTimes) return base + scaled;
  if (style->flags & kCoversTimes) return scaled;
  return style->widthFactor == 0 ? base : std::min(base, fixed);
}

}  // namespace zeph
