#include "display/styles/lines/large_polygons.h"

#include "display/styles/plain_shapes.h"
#include "platform/scope_exit.h"

namespace zeph {
namespace {

constexpr std::size_t kMaxFillPoints = 8191;
constexpr std::size_t kMaxOutlinePoints = 599;

// A bit for each side of the box that the point lies beyond.
int sidesBeyond(Point16 point, const Rect16& box) {
  return (point.x < box.x1) | (point.x > box.x2) << 1 | (point.y < box.y1) << 2 | (point.y > box.y2) << 3;
}

// Leaves out each point that lies, with both its neighbours, beyond one side of the box. Unlike cutting the ring at the
// box, this moves no edge that crosses it, so the pieces of a fill meet without a seam.
std::vector<Point16> simplifyOutside(std::span<const Point16> ring, const Rect16& box) {
  std::vector<Point16> kept = {ring.front()};
  for (std::size_t i = 1; i + 1 < ring.size(); ++i) {
    const int sides = sidesBeyond(kept.back(), box) & sidesBeyond(ring[i], box) & sidesBeyond(ring[i + 1], box);
    if (sides == 0) kept.push_back(ring[i]);
  }
  kept.push_back(ring.back());
  return kept;
}

void fillInQuadrants(DrawState& state, std::span<const Point16> ring, const Rect16& box) {
  if (rect_IsEmpty16(box)) return;

  const std::vector<Point16> part = simplifyOutside(ring, box);
  // A ring that crosses a small box thousands of times gets no simpler in a smaller one.
  constexpr int kSmallestSide = 16;
  if (part.size() <= kMaxFillPoints || std::max(box.x2 - box.x1, box.y2 - box.y1) <= kSmallestSide) {
    const SavedDeviceState saved(state.output());
    state.output().intersectClip(toDevice(box));
    gdi_Polygon(state, part);
    return;
  }

  const Point16 centre = rect_Center16(box);
  fillInQuadrants(state, part, {box.x1, box.y1, centre.x, centre.y});
  fillInQuadrants(state, part, {box.x1, centre.y, centre.x, box.y2});
  fillInQuadrants(state, part, {centre.x, box.y1, box.x2, centre.y});
  fillInQuadrants(state, part, {centre.x, centre.y, box.x2, box.y2});
}

void fillWithoutOutline(DrawState& state, std::span<const Point16> ring) {
  const ScopedValue fillPen(state.tools.pen, kNullPen);
  if (ring.size() <= kMaxFillPoints) return gdi_Polygon(state, ring);

  Rect16 bounds = kEmptyRect16;
  for (const Point16 point : ring) rect_AddPoint16(bounds, point);
  if (const auto visible = gdi_IntersectRect(bounds, state.clip)) fillInQuadrants(state, ring, *visible);
}

}  // namespace

void lsty_FillPolygon(DrawState& state, std::span<const Point16> points) {
  const bool fills = state.tools.brush.pattern != kBrushNone;
  if (points.size() > kMaxOutlinePoints) {
    if (fills) fillWithoutOutline(state, points);
    lsty_OutlineInPieces(state, points);
  } else if (points.size() > 1 && (fills || state.tools.pen.pattern != kPenNone)) {
    gdi_Polygon(state, points);
  }
}

void lsty_OutlineInPieces(DrawState& state, std::span<const Point16> points) {
  if (state.tools.pen.pattern == kPenNone) return;

  while (points.size() > kMaxOutlinePoints) {
    gdi_Polyline(state, points.last(kMaxOutlinePoints));
    points = points.first(points.size() - (kMaxOutlinePoints - 1));
  }
  gdi_Polyline(state, points);
}

}  // namespace zeph
