/*
 * Draws a polyline once per layer of its style, with a new LayerWalker for each. The walker gets
 * the first point when it is built, the points between through walkTo() and the last through
 * finishAt(), so the two walk functions leave out both ends. They rely on lsty_DrawPolyline, which
 * returns early if fewer than two points remain once repeats at the end are cut.
 */
#include "display/styles/lines/styled_line.h"

#include "display/styles/lines/layer_walker.h"
#include "display/styles/lines/line_styles.h"

namespace zeph {
namespace {

constexpr int kCurveStepsPerUnit = 24;
// At 180 steps the largest sum in curvePoint is 32768 * 180 * 180, about 1.06 billion, which still
// fits a 32-bit int.
constexpr int kMaxCurveSteps = 180;

void walkStraight(LayerWalker& walker, std::span<const Point16> points) {
  for (const Point16 vertex : points.subspan(1, points.size() - 2)) walker.walkTo(vertex);
}

// The point `step` of `steps` along a quadratic curve.
Point16 curvePoint(Point16 from, Point16 control, Point16 to, int step, int steps) {
  const int rest = steps - step;
  // The weights are those of a quadratic Bézier curve, in integers. From 0 to 0 with the control
  // at 8, step 1 of 2 gives (0 + 2 * 8 + 0) / 4 = 4.
  const auto blend = [&](int a, int b, int c) {
    return static_cast<std::int16_t>((a * rest * rest + 2 * b * step * rest + c * step * step) / (steps * steps));
  };
  return {blend(from.x, control.x, to.x), blend(from.y, control.y, to.y)};
}

void walkSmoothed(LayerWalker& walker, std::span<const Point16> points) {
  const int steps = std::min(kCurveStepsPerUnit * lsty_WidthOf(1), kMaxCurveSteps);
  Point16 from = points.front();
  // For points A, B, C and D, one curve runs from A to the midpoint of B and C, pulled by B, and
  // the next from there to D, pulled by C. The joint lies on the line between both controls, so
  // the course has no kink there.
  for (std::size_t k = 2; k < points.size(); ++k) {
    const bool last = k + 1 == points.size();
    const Point16 to = last ? points[k] : rect_Midpoint16(points[k - 1], points[k]);
    for (int step = 1; step < steps; ++step) walker.walkTo(curvePoint(from, points[k - 1], to, step, steps));
    if (!last) walker.walkTo(to);
    from = to;
  }
}

// Repeats of the last point would leave the last segment, which carries the line's end, without a direction.
std::span<const Point16> withoutRepeatedEnd(std::span<const Point16> points) {
  while (points.size() >= 2 && points.back() == points[points.size() - 2]) points = points.first(points.size() - 1);
  return points;
}

}  // namespace

void lsty_DrawPolyline(const WorkingPen& pen, std::span<const Point16> points, double minLength, LineCourse course) {
  PenStyle line = pen.line();
  points = withoutRepeatedEnd(points);
  if (points.size() < 2 || (line.pattern & kPenPatternMask) <= kPenNone) return;

  const LineStyle& style = lsty_StyleToDraw(line.pattern);
  // `line` is a copy, so the default colour does not reach the caller's pen.
  if (line.colour == kNoColour) line.colour = style.flags & kInterleavable ? kRed : kBlack;
  const std::optional<int> pass = line.pattern & kPenInterleaved ? lsty_GetInterleavePass() : std::nullopt;

  for (int layer = 0; layer < std::ssize(style.layers); ++layer) {
    // A pass number beyond the style's last layer draws nothing.
    if (pass && layer != *pass) continue;

    LayerWalker walker(pen.state(), style.layers[layer], line, minLength, points.front());
    if (course == LineCourse::Smoothed && points.size() >= 3) {
      walkSmoothed(walker, points);
    } else {
      walkStraight(walker, points);
    }
    walker.finishAt(points.back());
  }
}

}  // namespace zeph
