/*
 * Places bars and pies around the anchor and turns values into wedges. A BarLayout gathers its
 * extents once, and then sends bounds, frame and bars through rectOf, so that all of them share
 * one base line. Wedges hold directions of a fixed length instead of points, which lets one set
 * serve any radius.
 */
#include "themes/charts/layout.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>

#include "platform/turns.h"

namespace zeph {
namespace {

// Where a span of that length begins.
double startOf(ChartSide side, double length) {
  if (side == ChartSide::After) return 0;
  return side == ChartSide::Before ? -length : -length / 2;
}

// A half pie has its straight edge towards the anchor.
int startAngle(const ChartSettings& charts) {
  if (!charts.half) return charts.startAngle * kTenthsPerDegree % kFullTurn;
  // Angles run counter-clockwise from the right. A half below the anchor therefore starts at the
  // left, and one above it at the right. A horizontal side overrules the vertical one. Clockwise,
  // the same half is entered from its other end, half a turn further on.
  int start = charts.vertical == ChartSide::After ? kHalfTurn : 0;
  if (charts.horizontal == ChartSide::Before) start = kQuarterTurn;
  if (charts.horizontal == ChartSide::After) start = kHalfTurn + kQuarterTurn;
  return charts.clockwise ? start + kHalfTurn : start;
}

Point16 directionOf(int angle) {
  // Angles are in tenths of a degree, so 300 gives a cosine of 8660. The sine counts upwards.
  const double radians = angle % kFullTurn * std::numbers::pi / kHalfTurn;
  return {static_cast<std::int16_t>(std::cos(radians) * kDirectionUnit),
          static_cast<std::int16_t>(std::sin(radians) * kDirectionUnit)};
}

}  // namespace

// Keeps a reference to the settings and a span of the lengths, so both must outlive the layout.
BarLayout::BarLayout(const ChartSettings& charts, std::span<const double> lengths, double width, double fullLength)
    : charts_(charts), lengths_(lengths), width_(width), fullLength_(fullLength) {
  for (const double length : lengths) {
    // Lengths of 30, 10 and 20 reach 60 when stacked, but 30 side by side.
    forwards_ = charts.stacked ? forwards_ + length : std::max(forwards_, length);
    backwards_ = std::max(backwards_, -length);
  }
  if (charts.framed) forwards_ = std::max(forwards_, fullLength);
}

RectD BarLayout::bar(std::size_t item) const {
  if (charts_.stacked) {
    // A stacked bar starts where those before it end: after 30 and 10, the third runs from 40.
    const auto before = lengths_.first(item);
    const double start = std::accumulate(before.begin(), before.end(), 0.0);
    return rectOf(start, start + lengths_[item], 0, width_);
  }
  const double thickness = width_ / static_cast<double>(lengths_.size());
  return rectOf(0, lengths_[item], thickness * static_cast<double>(item), thickness * static_cast<double>(item + 1));
}

RectD BarLayout::rectOf(double from, double to, double side, double otherSide) const {
  if (!thm_HasUprightBars(charts_)) {
    const double way = charts_.horizontal == ChartSide::Before ? -1 : 1;
    const double top = startOf(charts_.vertical, width_);
    return rect_NormalizeD({way * from, top + side, way * to, top + otherSide});
  }
  const double way = charts_.vertical == ChartSide::After ? 1 : -1;
  // Centres the whole extent, not the base line. With 60 forwards and 20 backwards the base line
  // lies at 20, and the bars reach from -40 to 40.
  const double baseLine = charts_.vertical == ChartSide::Centred ? (forwards_ - backwards_) / 2 : 0;
  return rect_NormalizeD({side - width_ / 2, baseLine + way * from, otherSide - width_ / 2, baseLine + way * to});
}

PieLayout thm_LayOutPie(const ChartSettings& charts, PointD radius) {
  const bool cutUpright = charts.half && charts.horizontal != ChartSide::Centred;
  const bool cutLevel = charts.half && !cutUpright;
  const PointD size = {cutUpright ? radius.x : 2 * radius.x, cutLevel ? radius.y : 2 * radius.y};
  const PointD corner = {startOf(charts.horizontal, size.x), startOf(charts.vertical, size.y)};

  PieLayout pie = {.bounds = thm_MovedBy({0, 0, size.x, size.y}, corner),
                   .centre = {corner.x + radius.x, corner.y + radius.y}};
  if (cutUpright) pie.centre.x = 0;
  // The corner plus the radius is the lower edge of a level half, which is right for an upper
  // half. A lower half has its straight edge on top, at the anchor.
  if (cutLevel && charts.vertical == ChartSide::After) pie.centre.y = 0;
  return pie;
}

std::vector<PieWedge> thm_MakeWedges(const ChartSettings& charts, std::span<const double> values) {
  const int whole = charts.half ? kHalfTurn : kFullTurn;
  const int way = charts.clockwise ? -1 : 1;
  const int start = startAngle(charts);
  const double total = std::accumulate(values.begin(), values.end(), 0.0);
  const double anglePerUnit = total > 0 ? whole / total : 0;

  std::vector<PieWedge> wedges(values.size());
  int covered = 0;
  for (std::size_t i = 0; i < values.size(); ++i) {
    const int sweep = util_RoundClamp16(values[i] * anglePerUnit);
    const Point16 from = directionOf(start + way * covered);
    // The rounded sweeps need not add up to the whole.
    covered = i + 1 == values.size() ? whole : std::min(whole, covered + sweep);
    // The last wedge ends at the whole whatever was rounded away. Seven equal values in a full pie
    // sweep 514 each, 3598 in all, and the last end moves on to 3600 while its sweep stays 514.
    const Point16 to = directionOf(start + way * covered);
    wedges[i] = {from.x, from.y, to.x, to.y, static_cast<std::int16_t>(way * sweep), static_cast<std::int16_t>(i)};
  }
  // Drawn in this order, the widest wedge comes last. Comparing the items too gives equal sweeps a
  // fixed order, which std::sort alone does not.
  std::sort(wedges.begin(), wedges.end(), [](const PieWedge& a, const PieWedge& b) {
    return std::pair(std::abs(a.sweep), a.item) < std::pair(std::abs(b.sweep), b.item);
  });
  return wedges;
}

}  // namespace zeph
