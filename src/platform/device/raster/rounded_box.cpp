/*
 * Computes one run of pixels per row for a box with elliptic corners, and derives fills, outlines
 * and sectors from those runs. An outline is the outer shape's run minus an open middle, so it
 * paints each pixel once. Wedge sends the same runs through a test of each pixel's direction from
 * the centre. fillSpans clips rows only; the paint callback must clip columns.
 */
#include "platform/device/raster/rounded_box.h"

#include <algorithm>
#include <cmath>

#include "platform/device/raster/lines.h"
#include "platform/device/raster/painter.h"

namespace zeph {

RoundedBox::RoundedBox(const DeviceRect& box, double radiusX, double radiusY)
    : box_(box),
      radiusX_(std::max(0.0, std::min(radiusX, box.width() / 2.0))),
      radiusY_(std::max(0.0, std::min(radiusY, box.height() / 2.0))) {}

RoundedBox RoundedBox::ellipse(const DeviceRect& box) { return {box, box.width() / 2.0, box.height() / 2.0}; }

RoundedBox::Run RoundedBox::row(int y) const {
  if (y < box_.top || y >= box_.bottom || box_.empty()) return {};
  // Distance from the row's middle to the nearer of the top and bottom edges, which makes the
  // shape symmetric.
  const double fromEdge = std::min(y - box_.top, box_.bottom - 1 - y) + 0.5;
  const double intoCorner = radiusY_ - fromEdge;
  // However flat or narrow the shape is, it touches all four sides of its box.
  if (intoCorner <= 0.5) return {box_.left, box_.right};
  const double sine = intoCorner / radiusY_;
  // The ellipse equation at the row's middle. For a circle in a 10 by 10 box, row 0 has sine 4.5 /
  // 5 = 0.9 and inset 5 * (1 - 0.436) = 2.82, rounded to 3, so the run covers columns 3 to 6. A
  // radiusY_ of zero has already returned above.
  const double exactInset = radiusX_ * (1 - std::sqrt(1 - sine * sine));
  // The limit leaves at least one pixel in a row of odd width and two in a row of even width.
  const int inset = std::min(static_cast<int>(std::lround(exactInset)), (box_.width() - 1) / 2);
  return {box_.left + inset, box_.right - inset};
}

template <typename Paint>
void RoundedBox::fillSpans(const DeviceRect& clip, Paint paint) const {
  const DeviceRect area = box_.intersection(clip);
  if (area.empty()) return;
  for (int y = area.top; y < area.bottom; ++y) {
    const Run run = row(y);
    paint(y, run.left, run.right);
  }
}

template <typename Paint>
void RoundedBox::outlineSpans(const DeviceRect& clip, int width, Paint paint) const {
  if (box_.empty()) return;
  const auto grown = [&](int before, int after, double byRadius, double leastRadius) {
    return RoundedBox({box_.left - before, box_.top - before, box_.right + after, box_.bottom + after},
                      std::max(radiusX_ + byRadius, leastRadius), std::max(radiusY_ + byRadius, leastRadius));
  };
  // For width 4 the outer box grows by 2 at the left and top and by 1 at the right and bottom,
  // while the inner one shrinks by 2 and 3. They are thus 4 apart on each side.
  const RoundedBox outer = grown(width / 2, (width - 1) / 2, (width - 1) / 2.0, width / 2.0);
  const RoundedBox inner = grown(width / 2 - width, (width - 1) / 2 - width, -(width + 1) / 2.0, 0);

  // What is left open lies a pen's width inside the outer shape, across and down. For a thin pen that gives the
  // thinnest unbroken line; a wide one also keeps to the inner shape, which holds its width on the slopes.
  outer.fillSpans(clip, [&](int y, int left, int right) {
    Run open = {left + width, right - width};
    // Rows beyond the outer shape give the run {0, 0}, which closes the opening, so the first and
    // last `width` rows are painted solid. An inner box that has shrunk to nothing does the same.
    for (const Run limit : {outer.row(y - width), outer.row(y + width), width > 1 ? inner.row(y) : open}) {
      open = {std::max(open.left, limit.left), std::min(open.right, limit.right)};
    }
    if (open.left < open.right) {
      paint(y, left, open.left);
      left = open.right;
    }
    paint(y, left, right);
  });
}

void RoundedBox::fill(Painter& painter) const {
  fillSpans(painter.clip(), [&](int y, int left, int right) { painter.span(y, left, right); });
}

void RoundedBox::outline(Painter& painter, int width) const {
  outlineSpans(painter.clip(), width, [&](int y, int left, int right) { painter.span(y, left, right); });
}

namespace {

template <typename Vector>
double cross(Vector a, Vector b) {
  return a.x * b.y - a.y * b.x;
}

// Whether b lies less than half a turn counter-clockwise from a, or along it.
template <typename Vector>
bool withinHalfTurn(Vector a, Vector b) {
  const double turn = cross(a, b);
  return turn > 0 || (turn == 0 && a.x * b.x + a.y * b.y > 0);
}

}  // namespace

// The initialisers depend on member order: directionTo needs the centre, and whole_ needs both
// directions.
Wedge::Wedge(const DeviceRect& box, DevicePoint start, DevicePoint end)
    : ellipse_(RoundedBox::ellipse(box)),
      centreX_((box.left + box.right) / 2.0),
      centreY_((box.top + box.bottom) / 2.0),
      start_(directionTo(start)),
      end_(directionTo(end)),
      whole_(cross(start_, end_) == 0 && withinHalfTurn(start_, end_)) {}

Wedge::Direction Wedge::directionTo(DevicePoint point) const {
  const Direction direction = {point.x - centreX_, centreY_ - point.y};
  // A point on the centre has no direction and counts as pointing right, as in covers().
  return direction.x == 0 && direction.y == 0 ? Direction{1, 0} : direction;
}

// The start ray is covered and the end ray is not, so neighbouring wedges share no pixel.
bool Wedge::covers(Direction direction) const {
  if (whole_) return true;
  // The middle pixel of a box with odd sides lies exactly on the centre. Giving it one direction
  // assigns it to just one of several adjoining wedges.
  if (direction.x == 0 && direction.y == 0) direction = {1, 0};
  const bool afterStart = withinHalfTurn(start_, direction);
  const bool beforeEnd = !withinHalfTurn(end_, direction);
  // A sector under half a turn needs both tests, a larger one either. From right to up, the
  // direction (1, 1) passes both. From up to right, (-1, 0) passes as being after the start, while
  // (1, 1) fails both.
  return cross(start_, end_) > 0 ? afterStart && beforeEnd : afterStart || beforeEnd;
}

void Wedge::paintCovered(Painter& painter, int y, int left, int right) const {
  right = std::min(right, painter.clip().right);
  for (int x = std::max(left, painter.clip().left); x < right; ++x) {
    if (covers({x + 0.5 - centreX_, centreY_ - y - 0.5})) painter.pixel(x, y);
  }
}

// On the ellipse through the centres of the outermost pixels.
DevicePoint Wedge::pixelAt(Direction direction, double fractionOfRadius) const {
  const double a = ellipse_.radiusX_ - 0.5;
  const double b = ellipse_.radiusY_ - 0.5;
  // Scaling the direction by a * b / norm puts it on the ellipse. In a 10 by 10 box at 0, pointing
  // right gives 5 + 4.5 = 9.5, so column 9, the last one. A norm of zero, as in a one-pixel box,
  // yields the centre.
  const double norm = std::hypot(direction.x * b, direction.y * a);
  const double scale = norm > 0 ? fractionOfRadius * a * b / norm : 0;
  return {static_cast<int>(std::floor(centreX_ + direction.x * scale)),
          static_cast<int>(std::floor(centreY_ - direction.y * scale))};
}

void Wedge::fill(Painter& painter) const {
  ellipse_.fillSpans(painter.clip(), [&](int y, int left, int right) { paintCovered(painter, y, left, right); });
}

void Wedge::drawArc(Painter& painter, int width) const {
  ellipse_.outlineSpans(painter.clip(), width,
                        [&](int y, int left, int right) { paintCovered(painter, y, left, right); });
  // A whole ellipse has no ends, and an empty box has no pixels to put them on.
  if (whole_ || ellipse_.box_.empty()) return;
  for (const DevicePoint tip : {pixelAt(start_, 1), pixelAt(end_, 1)}) {
    raster_Line(painter, tip, tip, width);  // the round ends of a wide pen
  }
}

void Wedge::drawRadii(Painter& painter, int width) const {
  if (whole_ || ellipse_.box_.empty()) return;
  const DevicePoint centre = pixelAt(start_, 0);
  for (const DevicePoint tip : {pixelAt(start_, 1), pixelAt(end_, 1)}) {
    raster_Line(painter, centre, tip, width);
    // A line one pixel wide leaves out its last pixel, so the tip is added here.
    painter.pixel(tip.x, tip.y);
  }
}

}  // namespace zeph
