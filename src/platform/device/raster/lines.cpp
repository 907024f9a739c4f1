#include "platform/device/raster/lines.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "platform/device/raster/painter.h"
#include "platform/device/raster/stepper.h"

namespace zeph {
namespace {

// Calls plot(major, minor) for the pixels of a line whose major coordinate lies in [low, high).
// The points are given as (major, minor), and must differ.
template <typename Plot>
void walk(DevicePoint from, DevicePoint to, int low, int high, Plot plot) {
  const int direction = to.x > from.x ? 1 : -1;
  const int length = std::abs(to.x - from.x);
  const int first = std::max(0, direction > 0 ? low - from.x : from.x - high + 1);
  const int end = std::min(length, direction > 0 ? high - from.x : from.x - low + 1);
  if (first >= end) return;

  const std::int64_t rise = 2 * std::int64_t{to.y - from.y};
  Stepper minor(first * rise + length, rise, 2 * std::int64_t{length});  // rounded to nearest
  for (int i = first; i < end; ++i, minor.advance()) {
    plot(from.x + i * direction, from.y + minor.value());
  }
}

void thinLine(Painter& painter, DevicePoint from, DevicePoint to) {
  const int dx = std::abs(to.x - from.x);
  const int dy = std::abs(to.y - from.y);
  const DeviceRect& clip = painter.clip();
  if (from == to) return;
  if (dx >= dy) {
    walk(from, to, clip.left, clip.right, [&](int x, int y) { painter.pixel(x, y); });
  } else {
    walk({from.y, from.x}, {to.y, to.x}, clip.top, clip.bottom, [&](int y, int x) { painter.pixel(x, y); });
  }
}

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Part of a row; empty unless low <= high.
struct Interval {
  double low = kInfinity;
  double high = -kInfinity;

  void include(const Interval& other) {
    if (other.low > other.high) return;
    low = std::min(low, other.low);
    high = std::max(high, other.high);
  }
};

// The x for which low <= slope * x <= high.
Interval solve(double slope, double low, double high) {
  if (slope > 0) return {low / slope, high / slope};
  if (slope < 0) return {high / slope, low / slope};
  return low <= 0 && high >= 0 ? Interval{-kInfinity, kInfinity} : Interval{};
}

// The points within a radius of the segment from (0, 0) to (dx, dy).
class Capsule {
 public:
  Capsule(double dx, double dy, double radius)
      : dx_(dx), dy_(dy), radius_(radius), length_(std::sqrt(dx * dx + dy * dy)) {}

  // A capsule is convex, so a row of it is the hull of that row of its two ends and its shaft.
  Interval row(double y) const {
    Interval row = discRow(0, y);
    if (length_ == 0) return row;
    row.include(discRow(dx_, y - dy_));
    const Interval along = solve(dx_, -y * dy_, length_ * length_ - y * dy_);
    const Interval across = solve(dy_, y * dx_ - radius_ * length_, y * dx_ + radius_ * length_);
    row.include({std::max(along.low, across.low), std::min(along.high, across.high)});
    return row;
  }

 private:
  Interval discRow(double centre, double y) const {
    if (std::abs(y) > radius_) return {};
    const double half = std::sqrt(radius_ * radius_ - y * y);
    return {centre - half, centre + half};
  }

  double dx_;
  double dy_;
  double radius_;
  double length_;
};

void wideLine(Painter& painter, DevicePoint from, DevicePoint to, int width) {
  const int before = width / 2;
  const int after = width - before;
  const DeviceRect area = painter.clip().intersection({std::min(from.x, to.x) - before, std::min(from.y, to.y) - before,
                                                       std::max(from.x, to.x) + after, std::max(from.y, to.y) + after});
  if (area.empty()) return;

  const double shift = width % 2 == 0 ? 0.5 : 0.0;
  const auto column = [&](double x) {
    const double within = std::clamp<double>(x + from.x - shift, area.left, area.right);
    return static_cast<int>(std::ceil(within));
  };
  const Capsule capsule(to.x - from.x, to.y - from.y, width / 2.0);
  for (int y = area.top; y < area.bottom; ++y) {
    const Interval row = capsule.row(y - from.y + shift);
    painter.span(y, column(row.low), column(row.high));
  }
}

}  // namespace

void raster_Line(Painter& painter, DevicePoint from, DevicePoint to, int width) {
  if (width > 1) {
    wideLine(painter, from, to, width);
  } else {
    thinLine(painter, from, to);
  }
}

void raster_Polyline(Painter& painter, std::span<const DevicePoint> points, int width) {
  for (std::size_t i = 1; i < points.size(); ++i) {
    const DevicePoint from = points[i - 1];
    const DevicePoint to = points[i];
    // Most edges of a detailed map only step to the next pixel.
    if (width == 1 && (std::abs(to.x - from.x) | std::abs(to.y - from.y)) == 1) {
      painter.pixel(from.x, from.y);
    } else {
      raster_Line(painter, from, to, width);
    }
  }
}

}  // namespace zeph
