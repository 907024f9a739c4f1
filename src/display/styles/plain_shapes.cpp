/*
 * Hands shapes to the device context with pen and brush taken afresh from state.tools, so a change
 * there counts from the next shape on. withPen and withPenAndBrush select the tools and return the
 * context on which the shape is then drawn. Lines and arcs set the pen alone, filled shapes both.
 * Lists of points pass through widen(), which reuses one buffer in the state.
 */
#include "display/styles/plain_shapes.h"

#include "display/styles/brush_patterns.h"

namespace zeph {
namespace {

DeviceContext& withPen(DrawState& state) {
  const PenStyle& pen = state.tools.pen;
  DeviceContext& output = state.output();
  // With the interleave bit left in, a pen that draws nothing could count as visible.
  const bool visible = (pen.pattern & kPenPatternMask) > kPenNone;
  output.setPen(visible ? DevicePen::solid(pen.colour, static_cast<std::int16_t>(pen.width)) : DevicePen::none());
  return output;
}

DeviceContext& withPenAndBrush(DrawState& state) {
  DeviceContext& output = withPen(state);
  output.setBrush(gdi_DeviceBrush(state.tools.brush));
  return output;
}

std::span<const DevicePoint> widen(DrawState& state, std::span<const Point16> points) {
  std::vector<DevicePoint>& buffer = state.pointBuffer;
  // The buffer grows but does not shrink here, so it may be longer than the list. The returned
  // span has the true count and is good until the next call.
  if (buffer.size() < points.size()) buffer.resize(points.size());
  std::transform(points.begin(), points.end(), buffer.begin(), [](Point16 point) { return toDevice(point); });
  return {buffer.data(), points.size()};
}

}  // namespace

// state.lineStart is left alone here; lsty_MoveTo sets both.
void gdi_MoveTo(DrawState& state, Point16 point) { state.output().moveTo(toDevice(point)); }

void gdi_LineTo(DrawState& state, Point16 point) { withPen(state).lineTo(toDevice(point)); }

void gdi_Polyline(DrawState& state, std::span<const Point16> points) { withPen(state).polyline(widen(state, points)); }

void gdi_Polygon(DrawState& state, std::span<const Point16> points) {
  withPenAndBrush(state).polygon(widen(state, points));
}

void gdi_Rectangle(DrawState& state, const Rect16& box) { withPenAndBrush(state).rectangle(toDevice(box)); }

void gdi_RoundRect(DrawState& state, const Rect16& box, int cornerWidth, int cornerHeight) {
  // The context takes logical units, so the corner's pixels are converted first.
  const DeviceSize corner = {gdi_LogicalWidth(state, cornerWidth), gdi_LogicalHeight(state, cornerHeight)};
  withPenAndBrush(state).roundRectangle(toDevice(box), corner);
}

void gdi_Ellipse(DrawState& state, const Rect16& box) { withPenAndBrush(state).ellipse(toDevice(box)); }

void gdi_Arc(DrawState& state, const Rect16& box, Point16 start, Point16 end) {
  withPen(state).arc(toDevice(box), toDevice(start), toDevice(end));
}

void gdi_Pie(DrawState& state, const Rect16& box, Point16 start, Point16 end) {
  withPenAndBrush(state).pie(toDevice(box), toDevice(start), toDevice(end));
}

}  // namespace zeph
