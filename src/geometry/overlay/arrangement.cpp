#include "geometry/overlay/arrangement.h"

#include <algorithm>
#include <array>
#include <limits>
#include <numeric>
#include <utility>

namespace zeph::overlay {
namespace {

// Sorts by PointKey in a few linear passes over x, which leave little for a comparing sort to do.
template <class Item, class PointOf>
void sortByPoint(std::vector<Item>& items, PointOf pointOf) {
  const auto before = [&](const Item& a, const Item& b) { return keyOf(pointOf(a)) < keyOf(pointOf(b)); };
  constexpr std::size_t kFewItems = 256;
  if (items.size() < kFewItems) return std::sort(items.begin(), items.end(), before);

  const auto [lowest, highest] = std::minmax_element(items.begin(), items.end(), before);
  const std::int64_t left = pointOf(*lowest).x;
  const std::int64_t width = pointOf(*highest).x - left;
  constexpr int kDigitBits = 11;
  constexpr std::size_t kDigits = 1 << kDigitBits;

  std::vector<Item> spare(items.size());
  int dropped = 0;  // Low bits that two digits do not cover.
  while (width >> dropped >= static_cast<std::int64_t>(kDigits * kDigits)) ++dropped;
  const auto column = [&](const Item& item) { return static_cast<std::size_t>(pointOf(item).x - left) >> dropped; };
  for (const int shift : {0, kDigitBits}) {
    std::array<std::uint32_t, kDigits> place{};
    for (const Item& item : items) ++place[(column(item) >> shift) % kDigits];
    std::exclusive_scan(place.begin(), place.end(), place.begin(), std::uint32_t{0});
    for (const Item& item : items) spare[place[(column(item) >> shift) % kDigits]++] = item;
    items.swap(spare);
  }
  for (auto run = items.begin(); run != items.end();) {
    const auto end = std::find_if(run + 1, items.end(), [&](const Item& item) { return column(item) != column(*run); });
    if (end - run > 1) std::sort(run, end, before);
    run = end;
  }
}

}  // namespace

void Operands::addPath(std::span<const Point32> points, bool closed) {
  for (std::size_t i = 1; i < points.size(); ++i) {
    if (points[i - 1] != points[i]) segments.push_back({points[i - 1], points[i]});
  }
  if (closed && !points.empty() && points.back() != points.front()) segments.push_back({points.back(), points.front()});
}

Arrangement::Arrangement(const Operands& operands, First first)
    : Arrangement(snapRound(operands.segments), operands.firstCount, first) {}

Arrangement::Arrangement(std::vector<Fragment> fragments, std::size_t firstCount, First first)
    : fragments_(std::move(fragments)) {
  collectEdges(firstCount, first);
  sweep();
}

// Sorts the fragments by their lower end and then from the bottom up, and makes equal ones one edge.
void Arrangement::collectEdges(std::size_t firstCount, First first) {
  edges_.reserve(fragments_.size());
  for (const Fragment& fragment : fragments_) {
    const bool rises = keyOf(fragment.start) < keyOf(fragment.end);
    const std::int32_t turn = rises ? 1 : -1;
    const Winding change = fragment.segment >= firstCount ? Winding{0, turn}
                           : first == First::Closed       ? Winding{turn, 0}
                                                          : Winding{};
    edges_.push_back({rises ? fragment.start : fragment.end, rises ? fragment.end : fragment.start, change});
  }
  sortByPoint(edges_, [](const Edge& edge) { return edge.low; });

  auto kept = edges_.begin();
  for (auto run = edges_.begin(); run != edges_.end();) {
    const auto end = std::find_if(run + 1, edges_.end(), [&](const Edge& edge) { return edge.low != run->low; });
    if (end - run > 1) {
      std::sort(run, end, [](const Edge& a, const Edge& b) { return sideOf(a.low, a.high, b.high) > 0; });
    }
    for (*kept = *run++; run != end; ++run) {
      if (run->high == kept->high) {
        kept->change = kept->change + run->change;
      } else {
        *++kept = *run;
      }
    }
    ++kept;
  }
  edges_.erase(kept, edges_.end());
}

// Visits the vertices in the order of PointKey, keeping the edges that span the current one from the bottom up.
void Arrangement::sweep() {
  std::vector<Point32> ends(edges_.size());
  std::transform(edges_.begin(), edges_.end(), ends.begin(), [](const Edge& edge) { return edge.high; });
  sortByPoint(ends, [](Point32 point) { return point; });

  arrivals_.reserve(edges_.size());
  vertices_.reserve(edges_.size() + 1);
  std::vector<Index> active;
  Index next = 0;
  while (arrivals_.size() < ends.size()) {
    vertices_.push_back({next, static_cast<Index>(arrivals_.size())});
    Point32 vertex = ends[arrivals_.size()];
    if (next < edges_.size() && keyOf(edges_[next].low) < keyOf(vertex)) vertex = edges_[next].low;

    const auto passesBelow = [&](Index i) { return sideOf(edges_[i].low, edges_[i].high, vertex) > 0; };
    auto slot = std::partition_point(active.begin(), active.end(), passesBelow);
    Winding winding = slot == active.begin() ? Winding{} : edges_[slot[-1]].below + edges_[slot[-1]].change;

    std::size_t arriving = 0;
    while (arrivals_.size() < ends.size() && ends[arrivals_.size()] == vertex) arrivals_.push_back(slot[arriving++]);

    const Index firstLeaving = next;
    for (; next < edges_.size() && edges_[next].low == vertex; ++next) {
      edges_[next].below = winding;
      winding = winding + edges_[next].change;
    }

    const std::size_t leaving = next - firstLeaving;
    if (leaving > arriving) slot = active.insert(slot, leaving - arriving, 0);
    if (leaving < arriving) slot = active.erase(slot, slot + static_cast<std::ptrdiff_t>(arriving - leaving));
    std::iota(slot, slot + static_cast<std::ptrdiff_t>(leaving), firstLeaving);
  }
  vertices_.push_back({next, static_cast<Index>(arrivals_.size())});
}

bool Arrangement::borders(const Fragment& fragment, FaceRule rule) const {
  const bool rises = keyOf(fragment.start) < keyOf(fragment.end);
  const Point32 low = rises ? fragment.start : fragment.end;
  const Point32 high = rises ? fragment.end : fragment.start;
  const auto edge = std::partition_point(edges_.begin(), edges_.end(), [&](const Edge& other) {
    return other.low == low ? sideOf(low, other.high, high) > 0 : keyOf(other.low) < keyOf(low);
  });
  return rule(edge->below) || rule(edge->below + edge->change);
}

// Follows the edges that have the result on one side only, directed so that it is on their left.
class Arrangement::Tracer {
 public:
  Tracer(const Arrangement& arrangement, FaceRule rule) : edges_(arrangement.edges_), steps_(edges_.size()) {
    for (std::size_t i = 0; i < edges_.size(); ++i) {
      const bool above = rule(edges_[i].below + edges_[i].change);
      if (above != rule(edges_[i].below)) steps_[i].way = above ? Way::Up : Way::Down;
    }
    for (std::size_t v = 0; v + 1 < arrangement.vertices_.size(); ++v) {
      const Vertex here = arrangement.vertices_[v];
      const Vertex end = arrangement.vertices_[v + 1];
      around_.clear();
      for (Index i = here.firstEdge; i < end.firstEdge; ++i) note(i, Way::Up);
      for (Index i = end.firstArrival; i > here.firstArrival; --i) note(arrangement.arrivals_[i - 1], Way::Down);
      link();
    }
  }

  std::optional<std::vector<Path>> trace() && {
    for (Index start = 0; start < steps_.size(); ++start) {
      if (steps_[start].way != Way::None && !traceFrom(start)) return std::nullopt;
    }
    return std::move(rings_);
  }

 private:
  static constexpr Index kNone = std::numeric_limits<Index>::max();

  enum class Way : std::uint8_t { None, Up, Down };

  struct Step {
    Index next = kNone;
    Index junction = kNone;  // Of the vertex it leaves, when the boundary passes there more than once.
    Way way = Way::None;     // None also once it is traced.
  };

  struct Spoke {
    Index edge;
    bool leaves;
  };

  void note(Index edge, Way leavingWay) {
    if (steps_[edge].way != Way::None) around_.push_back({edge, steps_[edge].way == leavingWay});
  }

  // `around_` runs counter-clockwise, with arriving and leaving edges in turn. The result lies between an arriving edge
  // and the leaving one before it.
  void link() {
    const Index junction = around_.size() > 2 ? static_cast<Index>(placeInPath_.size()) : kNone;
    if (junction != kNone) placeInPath_.push_back(kNone);
    for (std::size_t i = 0; i < around_.size(); ++i) {
      Step& step = steps_[around_[i].edge];
      if (around_[i].leaves) {
        step.junction = junction;
      } else {
        step.next = (i == 0 ? around_.back() : around_[i - 1]).edge;
      }
    }
  }

  bool traceFrom(Index start) {
    Index at = start;
    do {
      if (at == kNone || steps_[at].way == Way::None) return false;
      Step& step = steps_[at];
      if (step.junction != kNone) {
        // A walk that comes back to a vertex has gone round a ring of its own, such as a hole that touches the outside.
        if (placeInPath_[step.junction] != kNone) closeRing(placeInPath_[step.junction]);
        placeInPath_[step.junction] = static_cast<Index>(path_.size());
        junctionsInPath_.push_back(step.junction);
      }
      path_.push_back(step.way == Way::Up ? edges_[at].low : edges_[at].high);
      step.way = Way::None;
      at = step.next;
    } while (at != start);
    closeRing(0);
    return true;
  }

  void closeRing(Index from) {
    rings_.emplace_back(path_.begin() + from, path_.end());
    path_.resize(from);
    for (; !junctionsInPath_.empty() && placeInPath_[junctionsInPath_.back()] >= from; junctionsInPath_.pop_back()) {
      placeInPath_[junctionsInPath_.back()] = kNone;
    }
  }

  std::span<const Edge> edges_;
  std::vector<Step> steps_;
  std::vector<Spoke> around_;
  std::vector<Index> placeInPath_;  // By junction.
  std::vector<Index> junctionsInPath_;
  Path path_;
  std::vector<Path> rings_;
};

std::optional<std::vector<Path>> Arrangement::rings(FaceRule rule) const { return Tracer(*this, rule).trace(); }

}  // namespace zeph::overlay
