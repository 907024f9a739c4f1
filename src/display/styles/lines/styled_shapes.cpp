/*
 * Draws shapes in the current pen: one with a line style goes to lsty_DrawPolyline, another to the
 * plain shapes. Apart from lsty_MoveTo and lsty_ArrowLine, the public functions first build a
 * WorkingPen, which puts the device width into the state for the plain calls, keeps the caller's
 * pen for the styled ones and restores pen and brush at the end. Curved shapes become lists of
 * points before a pattern runs along them. state.lineStart has to move together with the device
 * position, which lsty_MoveTo sees to.
 */
#include "display/styles/lines/styled_shapes.h"

#include <cmath>
#include <numbers>

#include "display/styles/lines/heading.h"
#include "display/styles/lines/large_polygons.h"
#include "display/styles/lines/line_styles.h"
#include "display/styles/lines/styled_line.h"
#include "display/styles/plain_shapes.h"

namespace zeph {
namespace {

using std::numbers::pi;

constexpr int kEllipseSteps = 64;
// A rounded rectangle is its four edges, six points on each corner between them, and its first point again.
constexpr int kCornerPoints = 6;
// A quarter turn is seven of these steps. The corner points take steps 1 to 6, and the ends of the
// neighbouring edges stand at 0 and 7.
constexpr double kCornerStep = pi / 14;
constexpr std::size_t kRoundedOutlinePoints = 4 * (2 + kCornerPoints) + 1;
// The width code whose device width, added to the pen's, makes the length of an arrow head.
constexpr int kArrowHeadWidthCode = 3;
// Of the sides of a closed shape, only those of a single unit are merged.
constexpr double kOutlineMinLength = 1;

// Without a file lsty_StyleCount() equals kPenFirstLineStyle, so no pattern passes.
bool isPatterned(std::uint32_t pattern) {
  return pattern >= kPenFirstLineStyle && pattern < static_cast<std::uint32_t>(lsty_StyleCount());
}

bool patternsOpenShapes(const WorkingPen& pen) { return isPatterned(pen.line().pattern & kPenPatternMask); }

// The interleave bit stays in, which puts the number beyond the table and makes the outline plain.
// The test for open shapes masks it off, so they keep their style.
bool patternsClosedShapes(const WorkingPen& pen) { return isPatterned(pen.line().pattern); }

// A pattern cannot follow turns that are smaller than itself.
double openMinLength(const WorkingPen& pen) { return 2.0 * lsty_EffectiveWidth(pen.line()); }

// The null pen keeps the fill from drawing a border. lsty_DrawPolyline is not affected by it,
// since it takes the line from `pen`. The outline comes second so that the brush cannot cover it.
void fillAndOutline(const WorkingPen& pen, std::span<const Point16> ring) {
  gdi_SetPen(pen.state(), kNullPen);
  lsty_FillPolygon(pen.state(), ring);
  lsty_DrawPolyline(pen, ring, kOutlineMinLength);
}

Point16 pointAt(double x, double y) { return roundToDevice({x, y}); }

struct Ellipse {
  Point16 centre;
  int a;
  int b;

  static Ellipse in(const Rect16& box) { return {rect_Center16(box), (box.x2 - box.x1) / 2, (box.y2 - box.y1) / 2}; }

  // Angles run counter-clockwise while y grows downwards, hence the minus. Truncation towards zero
  // treats opposite points alike, which keeps the shape symmetric about its centre.
  Point16 at(double angle) const {
    return pointAt(centre.x + std::trunc(a * std::cos(angle)), centre.y - std::trunc(b * std::sin(angle)));
  }

  // The parameter, from 0 to 2 pi, at which the ray through the point meets the ellipse.
  double angleOf(Point16 point) const {
    // With a = 20 and b = 10, a point 20 right and 10 up gives atan2(200, 200), which is pi / 4,
    // although the ray itself rises by about 27 degrees. at(pi / 4) is then 14 right and 7 up, on
    // that ray.
    const double angle =
        std::atan2(static_cast<double>(centre.y - point.y) * a, static_cast<double>(point.x - centre.x) * b);
    return angle < 0 ? angle + 2 * pi : angle;
  }

  // Both ends are included, which makes 65 points. From 0 to 2 pi the last point equals the first,
  // so the ring is closed.
  std::array<Point16, kEllipseSteps + 1> trace(double from, double to) const {
    std::array<Point16, kEllipseSteps + 1> points{};
    for (int i = 0; i <= kEllipseSteps; ++i) points[i] = at(from + i * (to - from) / kEllipseSteps);
    return points;
  }
};

// Clockwise from the left end of the top edge: each edge, then six points of the corner after it.
std::array<Point16, kRoundedOutlinePoints> roundedOutline(const Rect16& box, int cornerWidth, int cornerHeight) {
  const Point16 centre = rect_Center16(box);
  // The radii stop at half the box and the ends of the edges, below, at its centre, so large
  // corners meet without crossing.
  const int rx = std::min((box.x2 - box.x1) / 2, cornerWidth / 2);
  const int ry = std::min((box.y2 - box.y1) / 2, cornerHeight / 2);
  const int left = std::min<int>(box.x1 + rx, centre.x);
  const int right = std::max<int>(box.x2 - rx, centre.x);
  const int top = std::min<int>(box.y1 + ry, centre.y);
  const int bottom = std::max<int>(box.y2 - ry, centre.y);

  std::array<Point16, kRoundedOutlinePoints> points{};
  auto* next = points.begin();
  const auto addSide = [&](Point16 from, Point16 to, Point16 cornerCentre, double cornerStart) {
    *next++ = from;
    *next++ = to;
    // Falling angles run clockwise on the screen: the corner after the top edge goes from pi / 2
    // towards 0.
    for (int i = 1; i <= kCornerPoints; ++i) *next++ = Ellipse{cornerCentre, rx, ry}.at(cornerStart - i * kCornerStep);
  };
  addSide(pointAt(left, box.y1), pointAt(right, box.y1), pointAt(right, top), pi / 2);
  addSide(pointAt(box.x2, top), pointAt(box.x2, bottom), pointAt(right, bottom), 0);
  addSide(pointAt(right, box.y2), pointAt(left, box.y2), pointAt(left, bottom), 3 * pi / 2);
  addSide(pointAt(box.x1, bottom), pointAt(box.x1, top), pointAt(left, top), pi);
  points.back() = points.front();
  return points;
}

// `back` leads from the tip to the middle of the head's base.
void drawArrowHead(DrawState& state, Point16 tip, PointD back) {
  const PointD base = {tip.x + back.x, tip.y + back.y};
  // The ends of the base are `back` turned a quarter to either side. With the tip at (100, 50) and
  // `back` (-10, 0) they are (90, 60) and (90, 40), so the base is twice as wide as the head is
  // long.
  const std::array head = {tip, pointAt(base.x + back.y, base.y - back.x), pointAt(base.x - back.y, base.y + back.x),
                           tip};
  lsty_DrawRegion(state, head);
}

}  // namespace

void lsty_MoveTo(DrawState& state, Point16 point) {
  gdi_MoveTo(state, point);
  state.lineStart = point;
}

void lsty_LineTo(DrawState& state, Point16 point) {
  const WorkingPen pen(state);
  const std::uint32_t pattern = pen.line().pattern;
  // The styled branch starts at state.lineStart and the plain one at the device's own position.
  if (pattern >= kPenFirstLineStyle && lsty_FindStyle(pattern)) {
    lsty_DrawPolyline(pen, std::array{state.lineStart, point}, kOutlineMinLength);
  } else {
    gdi_LineTo(state, point);
  }
  lsty_MoveTo(state, point);
}

void lsty_Polyline(DrawState& state, std::span<const Point16> points) {
  const WorkingPen pen(state);
  if (!patternsOpenShapes(pen)) return lsty_OutlineInPieces(state, points);
  lsty_DrawPolyline(pen, points, openMinLength(pen));
}

void lsty_SmoothPolyline(DrawState& state, std::span<const Point16> points) {
  const WorkingPen pen(state);
  // Solid pens come this way too, since lsty_StyleToDraw has a style for them.
  lsty_DrawPolyline(pen, points, openMinLength(pen), LineCourse::Smoothed);
}

void lsty_Arc(DrawState& state, const Rect16& box, Point16 start, Point16 end) {
  const WorkingPen pen(state);
  if (!patternsOpenShapes(pen)) return gdi_Arc(state, box, start, end);

  const Ellipse ellipse = Ellipse::in(box);
  const double from = ellipse.angleOf(start);
  const double to = ellipse.angleOf(end);
  // An end that is not beyond the start gets a full turn more: 3 pi / 2 to pi / 2 becomes 3 pi / 2
  // to 5 pi / 2, and equal angles give the whole ellipse.
  lsty_DrawPolyline(pen, ellipse.trace(from, to > from ? to : to + 2 * pi), openMinLength(pen));
}

void lsty_ArrowLine(DrawState& state, Point16 end, ArrowHeads heads) {
  const Point16 start = state.lineStart;
  const double dx = end.x - start.x;
  const double dy = end.y - start.y;
  const double length = std::sqrt(dx * dx + dy * dy);
  // Without a length the line has no direction, and the divisions below would be by zero.
  if (length == 0) return;

  // No WorkingPen is open here, so the pen still holds the width code that lsty_EffectiveWidth
  // expects.
  const double headLength = lsty_EffectiveWidth(state.tools.pen) + lsty_WidthOf(kArrowHeadWidthCode);
  const PointD head = {std::round(headLength * dx / length), std::round(headLength * dy / length)};
  // The line stops at the base of a head, so its width does not show beside the tip. With heads of
  // length 10 at both ends, a line from x = 0 to 100 is drawn from 10 to 90.
  lsty_MoveTo(state, heads.atStart ? pointAt(start.x + head.x, start.y + head.y) : start);
  lsty_LineTo(state, heads.atEnd ? pointAt(end.x - head.x, end.y - head.y) : end);

  // The colour has to be read before gdi_SetPen replaces the pen.
  const Colour colour = state.tools.pen.colour;
  gdi_SetPen(state, {.width = 1, .pattern = kPenSolid, .colour = colour});
  gdi_SetBrush(state, {.pattern = kBrushSolid, .foreColour = colour, .backColour = kWhite});
  if (heads.atStart) drawArrowHead(state, start, head);
  if (heads.atEnd) drawArrowHead(state, end, {-head.x, -head.y});
}

void lsty_Rectangle(DrawState& state, const Rect16& box) {
  const WorkingPen pen(state);
  if (!patternsClosedShapes(pen)) return gdi_Rectangle(state, box);

  gdi_SetPen(state, kNullPen);
  gdi_Rectangle(state, box);
  const Point16 ring[] = {{box.x1, box.y1}, {box.x2, box.y1}, {box.x2, box.y2}, {box.x1, box.y2}, {box.x1, box.y1}};
  lsty_DrawPolyline(pen, ring, kOutlineMinLength);
}

void lsty_RoundRect(DrawState& state, const Rect16& box, int cornerWidth, int cornerHeight) {
  const WorkingPen pen(state);
  if (!patternsClosedShapes(pen)) return gdi_RoundRect(state, box, cornerWidth, cornerHeight);
  fillAndOutline(pen, roundedOutline(box, cornerWidth, cornerHeight));
}

void lsty_Ellipse(DrawState& state, const Rect16& box) {
  const WorkingPen pen(state);
  if (!patternsClosedShapes(pen)) return gdi_Ellipse(state, box);
  fillAndOutline(pen, Ellipse::in(box).trace(0, 2 * pi));
}

void lsty_DrawRegion(DrawState& state, std::span<const Point16> points) {
  const WorkingPen pen(state);
  if (!patternsClosedShapes(pen)) return lsty_FillPolygon(state, points);
  fillAndOutline(pen, points);
}

}  // namespace zeph
