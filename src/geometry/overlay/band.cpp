// The band is the union of a strip along each segment and a fan on the outside of each turn. Their outlines, added up,
// are one walk out along the right of the line and back along its other side, which goes through the vertex on the
// inside of a turn. The band is whatever that walk winds around.
#include "geometry/overlay/band.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "geometry/overlay/arrangement.h"

namespace zeph::overlay {
namespace {

using std::numbers::pi;

// Walks through vertices cross each other, quadratically often in a wide band around a jagged line. Such a line is
// taken in stretches with this many of them.
constexpr int kSharpTurnsPerStretch = 16;

// Fewer points than this make no area around a point: it gets a diamond instead.
constexpr int kMinRingPoints = 3;
constexpr int kDiamondPoints = 4;

// A segment in the space where the ellipse is the unit circle.
struct Heading {
  PointD direction;
  double length;

  PointD right() const { return {direction.y, -direction.x}; }
};

class Outliner {
 public:
  explicit Outliner(const SweptEllipse& ellipse)
      : ellipse_(ellipse), maxStep_(pi / std::ceil(ellipse.pointsPerTurn / 2.0)) {}

  // Whether the walk must go through the vertex on the inside of this turn.
  bool isSharp(Point32 before, Point32 vertex, Point32 after) const {
    return !stripsCoverCorner(headingOf(before, vertex), headingOf(vertex, after));
  }

  // The walk along the right of a closed sequence of points, of which no two neighbours are equal.
  Path walk(std::span<const Point32> points) const {
    Path outline;
    Heading in = headingOf(points.back(), points.front());
    for (std::size_t i = 0; i < points.size(); ++i) {
      const Point32 vertex = points[i];
      const Point32 before = points[(i == 0 ? points.size() : i) - 1];
      const Point32 after = points[i + 1 == points.size() ? 0 : i + 1];
      const Heading out = headingOf(vertex, after);
      const double cosine = rect_Dot(in.direction, out.direction);
      const Int128 side = sideOf(before, vertex, after);

      if (side > 0 || (side == 0 && cosine < 0)) {
        addFan(outline, vertex, in, out);
      } else if (i > 0 && stripsCoverCorner(in, out)) {  // Were every corner cut, a ring could lose its middle.
        const PointD sum{in.right().x + out.right().x, in.right().y + out.right().y};
        outline.push_back(offset(vertex, {sum.x / (1 + cosine), sum.y / (1 + cosine)}));
      } else {
        outline.insert(outline.end(), {offset(vertex, in.right()), vertex, offset(vertex, out.right())});
      }
      in = out;
    }
    return outline;
  }

 private:
  Heading headingOf(Point32 from, Point32 to) const {
    const PointD difference = rect_VecDiff32(to, from);
    const PointD scaled{difference.x / std::max(ellipse_.dx, 1.0), difference.y / std::max(ellipse_.dy, 1.0)};
    const double length = std::sqrt(rect_Dot(scaled, scaled));
    return {{scaled.x / length, scaled.y / length}, length};
  }

  Point32 offset(Point32 vertex, PointD by) const {
    return rect_PointDTo32({vertex.x + by.x * ellipse_.dx, vertex.y + by.y * ellipse_.dy});
  }

  // On the inside of a turn the two strips overlap in a kite. When both are long enough to hold it whole, the walk can
  // leave it out and turn where their edges cross.
  bool stripsCoverCorner(const Heading& in, const Heading& out) const {
    if (ellipse_.dx == 0 || ellipse_.dy == 0) return false;
    constexpr double kNearlyBack = 1e-6;
    const double sine = std::abs(rect_Cross(in.direction, out.direction));
    const double onePlusCosine = 1 + rect_Dot(in.direction, out.direction);
    return onePlusCosine > kNearlyBack && std::min(in.length, out.length) >= std::max(sine, sine / onePlusCosine);
  }

  void addFan(Path& outline, Point32 vertex, const Heading& in, const Heading& out) const {
    constexpr double kSlack = 1e-9;  // Half a turn must not round up to one step more.
    const double turn =
        std::atan2(std::abs(rect_Cross(in.direction, out.direction)), rect_Dot(in.direction, out.direction));
    const int steps = static_cast<int>(std::ceil(turn / maxStep_ - kSlack));
    outline.push_back(offset(vertex, in.right()));
    for (int step = 1; step < steps; ++step) {
      const double sine = std::sin(turn * step / steps);
      const double cosine = std::cos(turn * step / steps);
      const PointD from = in.right();
      outline.push_back(offset(vertex, {from.x * cosine - from.y * sine, from.x * sine + from.y * cosine}));
    }
    outline.push_back(offset(vertex, out.right()));
  }

  SweptEllipse ellipse_;
  double maxStep_;
};

// Unites shapes in a balanced order as they come, so that each edge takes part in few unions.
class Union {
 public:
  // `paths` are closed and wind counter-clockwise around the shape, possibly more than once.
  [[nodiscard]] bool add(const std::vector<Path>& paths) {
    if (!push(paths, 1)) return false;
    while (parts_.size() > 1 && parts_[parts_.size() - 2].shapes == parts_.back().shapes) {
      if (!uniteLastTwo()) return false;
    }
    return true;
  }

  std::optional<std::vector<Path>> finish() && {
    if (parts_.empty()) return std::vector<Path>{};
    while (parts_.size() > 1) {
      if (!uniteLastTwo()) return std::nullopt;
    }
    return std::move(parts_.back().rings);
  }

 private:
  struct Part {
    std::vector<Path> rings;
    std::size_t shapes;
  };

  bool push(const std::vector<Path>& paths, std::size_t shapes) {
    Operands operands;
    for (const Path& path : paths) operands.addPath(path, true);
    operands.beginSecond();
    auto rings = Arrangement(operands).rings([](Winding winding) { return winding.first > 0; });
    if (rings) parts_.push_back({std::move(*rings), shapes});
    return rings.has_value();
  }

  bool uniteLastTwo() {
    Part both = std::move(parts_.back());
    parts_.pop_back();
    std::move(parts_.back().rings.begin(), parts_.back().rings.end(), std::back_inserter(both.rings));
    both.shapes += parts_.back().shapes;
    parts_.pop_back();
    return push(both.rings, both.shapes);
  }

  std::vector<Part> parts_;
};

Path outAndBack(std::span<const Point32> line) {
  Path points(line.begin(), line.end());
  points.insert(points.end(), line.rbegin() + 1, line.rend() - 1);
  return points;
}

// `line` has two points or more, and no two neighbours are equal.
bool addLine(Union& band, const Outliner& outliner, std::span<const Point32> line) {
  std::size_t start = 0;
  int sharpTurns = 0;
  for (std::size_t i = 1; i + 1 < line.size(); ++i) {
    sharpTurns += outliner.isSharp(line[i - 1], line[i], line[i + 1]);
    if (sharpTurns < kSharpTurnsPerStretch) continue;
    if (!band.add({outliner.walk(outAndBack(line.subspan(start, i - start + 1)))})) return false;
    start = i;
    sharpTurns = 0;
  }
  if (start > 0 || line.front() != line.back()) return band.add({outliner.walk(outAndBack(line.subspan(start)))});

  // A ring in one stretch has no ends to round.
  const Path backwards(line.rbegin() + 1, line.rend());
  return band.add({outliner.walk(line.subspan(1)), outliner.walk(backwards)});
}

}  // namespace

Path ringAround(Point32 centre, const SweptEllipse& ellipse) {
  const int count = ellipse.pointsPerTurn < kMinRingPoints ? kDiamondPoints : ellipse.pointsPerTurn;
  const double step = 2 * pi / count;
  Path ring;
  for (int i = 0; i < count; ++i) {
    ring.push_back(rect_PointDTo32({std::trunc(std::cos(i * step) * ellipse.dx + centre.x),
                                    std::trunc(std::sin(i * step) * ellipse.dy + centre.y)}));
  }
  return ring;
}

std::optional<std::vector<Path>> bandAround(Lines lines, const SweptEllipse& ellipse) {
  const Outliner outliner(ellipse);
  Union band;
  for (const auto line : lines) {
    Path points;
    std::unique_copy(line.begin(), line.end(), std::back_inserter(points));
    if (points.size() == 1 && !band.add({ringAround(points.front(), ellipse)})) return std::nullopt;
    if (points.size() > 1 && !addLine(band, outliner, points)) return std::nullopt;
  }
  return std::move(band).finish();
}

}  // namespace zeph::overlay
