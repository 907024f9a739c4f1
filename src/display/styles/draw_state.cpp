/*
 * Ties a DrawState to the host's contexts, converts lengths, and keeps the clip. gdi_SetContexts
 * comes before the rest of the work: it resets the clip depth and sets the current resolution,
 * which the conversions of points and axes read. gdi_SetClipRect counts its saves of the output
 * context in clipDepth, so that it takes back only levels of its own.
 */
#include "display/styles/draw_state.h"

#include <cmath>

#include "display/styles/lines/pen_widths.h"
#include "frame/styles/device_resolution.h"

namespace zeph {
namespace {

// The difference of two mapped points drops the mapping's origin, and abs covers an axis that runs
// backwards.
DeviceSize logicalSize(DrawState& state, int pixels) {
  const DeviceMapping& mapping = state.attribute().mapping();
  const DevicePoint from = mapping.toLogical({0, 0});
  const DevicePoint to = mapping.toLogical({pixels, pixels});
  return {std::abs(to.x - from.x), std::abs(to.y - from.y)};
}

int rescale(int length, int to, int from) { return rect_CoordDTo32(static_cast<double>(length) * to / from); }

void saveForClip(DrawState& state) {
  state.output().save();
  ++state.clipDepth;
}

void restoreForClip(DrawState& state) {
  state.output().restore();
  --state.clipDepth;
}

}  // namespace

void gdi_SetWindow(DrawState& state, const Rect16& window) {
  state.window = window;
  state.clip = window;
}

void gdi_SetContexts(DrawState& state, BorrowedContext output, BorrowedContext attribute) {
  state.outputContext = std::move(output);
  state.attributeContext = std::move(attribute);
  state.clipDepth = 0;
  // The next line reads back what this sets, so it must come first: 600 over an attribute context
  // of 96 gives a scale of 6.25.
  dev_SetResolution(state.resolution);
  state.scale = static_cast<double>(dev_GetResolution().y) / state.attribute().resolution().y;
  lsty_SetUnitsPerPixel(gdi_LogicalWidth(state, 1));
}

void gdi_ReleaseObjects(DrawState& state) {
  state.output().resetTools();
  state.attribute().setFont({});
}

int gdi_LogicalWidth(DrawState& state, int pixels) { return logicalSize(state, pixels).width; }

int gdi_LogicalHeight(DrawState& state, int pixels) { return logicalSize(state, pixels).height; }

// At 96 units an inch, 120 tenths give 120 * 96 / 720 = 16.
int gdi_TenthsPointToPixels(int tenths) {
  constexpr int kTenthsPerInch = 720;
  return rect_Coord64To32(std::int64_t{tenths} * dev_GetResolution().y / kTenthsPerInch);
}

int gdi_ToHorizontal(int verticalLength) {
  const DeviceResolution resolution = dev_GetResolution();
  return rescale(verticalLength, resolution.x, resolution.y);
}

int gdi_ToVertical(int horizontalLength) {
  const DeviceResolution resolution = dev_GetResolution();
  return rescale(horizontalLength, resolution.y, resolution.x);
}

void gdi_SetClipRect(DrawState& state, const std::optional<Rect16>& rect) {
  if (!rect) {
    while (state.clipDepth > 0) restoreForClip(state);
    state.clip = state.window;
    return;
  }

  const bool wholeWindow = *rect == state.window;
  // A third rectangle drops the second's level here and saves anew, so the depth goes 2, 1, 2. The
  // window rectangle at depth 2 only goes back to 1, where the first rectangle still clips.
  if (state.clipDepth == 2 || (wholeWindow && state.clipDepth == 1)) restoreForClip(state);
  // The host's own level is never clipped: nothing could widen it again.
  if (!wholeWindow || state.clipDepth == 0) saveForClip(state);

  state.clip = gdi_IntersectRect(state.window, *rect).value_or(state.clip);
  state.output().intersectClip(toDevice(state.clip));
}

std::optional<Rect16> gdi_IntersectRect(const Rect16& a, const Rect16& b) {
  if (!rect_Overlap16(a, b)) return std::nullopt;
  return Rect16{std::max(a.x1, b.x1), std::max(a.y1, b.y1), std::min(a.x2, b.x2), std::min(a.y2, b.y2)};
}

}  // namespace zeph
