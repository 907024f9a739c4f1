#include "geometry/overlay/arrangement.h"

#include <algorithm>
#include <array>
#include <bit>
#include <limits>
#include <memory>
#include <numeric>
#include <tuple>
#include <utility>

namespace zeph::overlay {
namespace {

// Sorts `count` items by the bits of `bitsOf` from `from` to `to`, above which they have none, and gives where they are
// sorted: in `items` or in `spare`. Two linear passes sort them by their highest bits, which mostly leaves runs of one
// or two for the rest; few items are compared instead.
template <class Item, class BitsOf>
Item* sortByBits(Item* items, Item* spare, std::size_t count, int from, int to, BitsOf bitsOf) {
  const auto before = [&](const Item& a, const Item& b) { return bitsOf(a) < bitsOf(b); };
  constexpr std::size_t kFewItems = 256;
  if (count < kFewItems) {
    std::sort(items, items + count, before);
    return items;
  }
  // About as many places to a digit as there are items, so that few items pay for few places.
  constexpr int kMostDigitBits = 11;
  const int digitBits = std::min(kMostDigitBits, static_cast<int>(std::bit_width(count)));
  const std::uint64_t mask = (std::uint64_t{1} << digitBits) - 1;
  const int top = std::max(from, to - 2 * digitBits);
  std::array<std::array<std::uint32_t, std::size_t{1} << kMostDigitBits>, 2> places;
  for (auto& place : places) std::fill_n(place.begin(), mask + 1, 0);
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint64_t bits = bitsOf(items[i]) >> top;
    ++places[0][bits & mask];
    ++places[1][bits >> digitBits & mask];
  }
  for (int digit = 0; digit < 2; ++digit) {
    auto& place = places[digit];
    const int shift = top + digit * digitBits;
    if (place[bitsOf(items[0]) >> shift & mask] == count) continue;
    std::exclusive_scan(place.begin(), place.begin() + static_cast<std::ptrdiff_t>(mask + 1), place.begin(),
                        std::uint32_t{0});
    for (std::size_t i = 0; i < count; ++i) spare[place[bitsOf(items[i]) >> shift & mask]++] = items[i];
    std::swap(items, spare);
  }
  if (top == from) return items;

  constexpr std::size_t kShortRun = 16;
  for (std::size_t begin = 0; begin < count;) {
    const std::uint64_t run = bitsOf(items[begin]) >> top;
    std::size_t end = begin + 1;
    while (end < count && bitsOf(items[end]) >> top == run) ++end;
    if (end - begin > kShortRun) {
      std::sort(items + begin, items + end, before);
    } else {
      for (std::size_t i = begin + 1; i < end; ++i) {
        const Item item = items[i];
        std::size_t j = i;
        for (; j > begin && before(item, items[j - 1]); --j) items[j] = items[j - 1];
        items[j] = item;
      }
    }
    begin = end;
  }
  return items;
}

// The ends of the fragments as entries, numbered from 0 in the order of PointKey, equal points alike. A fragment mostly
// starts where the one before ends, and that point is one entry: the start of each fragment is the entry before its
// end.
struct Ends {
  // By entry: twice the fragment that ends there, and one; else twice the fragment that starts there.
  std::unique_ptr<std::uint32_t[]> owner;
  std::unique_ptr<std::uint32_t[]> number;  // By entry.
  std::unique_ptr<std::uint32_t[]> sorted;  // The entries in the order of their numbers.
  std::size_t entries = 0;
  std::uint32_t count = 0;  // Of numbers.

  static constexpr std::uint32_t kNoOwner = std::numeric_limits<std::uint32_t>::max();  // After the last entry.
};

// Numbers the sorted entries.
template <class Item, class KeyOf, class EntryOf>
void numberSorted(const Item* items, KeyOf keyOf, EntryOf entryOf, Ends& ends) {
  ends.number = std::make_unique_for_overwrite<std::uint32_t[]>(ends.entries);
  ends.sorted = std::make_unique_for_overwrite<std::uint32_t[]>(ends.entries);
  std::uint32_t count = 0;
  for (std::size_t i = 0; i < ends.entries; ++i) {
    count += i == 0 || keyOf(items[i]) != keyOf(items[i - 1]);
    ends.number[entryOf(items[i])] = count - 1;
    ends.sorted[i] = static_cast<std::uint32_t>(entryOf(items[i]));
  }
  ends.count = count;
}

Ends numberEnds(std::span<const Fragment> fragments) {
  Ends ends;
  if (fragments.empty()) return ends;
  const std::size_t most = 2 * fragments.size();
  const auto points = std::make_unique_for_overwrite<Point32[]>(most);
  ends.owner = std::make_unique_for_overwrite<std::uint32_t[]>(most + 1);
  std::uint32_t entry = 0;
  for (std::uint32_t i = 0; i < fragments.size(); ++i) {
    if (i == 0 || fragments[i].start != fragments[i - 1].end) {
      ends.owner[entry] = 2 * i;
      points[entry++] = fragments[i].start;
    }
    ends.owner[entry] = 2 * i + 1;
    points[entry++] = fragments[i].end;
  }
  ends.entries = entry;
  ends.owner[entry] = Ends::kNoOwner;

  // A point's key counts from the corner of their bounds, in as few bits as the bounds need.
  std::int32_t left = points[0].x, right = left, bottom = points[0].y, top = bottom;
  for (std::size_t i = 0; i < ends.entries; ++i) {
    left = std::min(left, points[i].x);
    right = std::max(right, points[i].x);
    bottom = std::min(bottom, points[i].y);
    top = std::max(top, points[i].y);
  }
  const int yBits = std::bit_width(static_cast<std::uint64_t>(std::int64_t{top} - bottom));
  const int bits = yBits + std::bit_width(static_cast<std::uint64_t>(std::int64_t{right} - left));
  const auto key = [&](Point32 point) {
    return static_cast<std::uint64_t>(std::int64_t{point.x} - left) << yBits |
           static_cast<std::uint64_t>(std::int64_t{point.y} - bottom);
  };

  const int entryBits = std::bit_width(ends.entries);
  if (bits + entryBits <= 64) {  // The entry below the key: half the memory to sort.
    auto items = std::make_unique_for_overwrite<std::uint64_t[]>(ends.entries);
    auto spare = std::make_unique_for_overwrite<std::uint64_t[]>(ends.entries);
    for (std::size_t i = 0; i < ends.entries; ++i) items[i] = key(points[i]) << entryBits | i;
    const std::uint64_t* sorted = sortByBits(items.get(), spare.get(), ends.entries, entryBits, entryBits + bits,
                                             [](std::uint64_t item) { return item; });
    const std::uint64_t entryMask = (std::uint64_t{1} << entryBits) - 1;
    numberSorted(
        sorted, [entryBits](std::uint64_t item) { return item >> entryBits; },
        [entryMask](std::uint64_t item) { return item & entryMask; }, ends);
  } else {
    struct Keyed {
      std::uint64_t key;
      std::uint32_t entry;
    };
    auto items = std::make_unique_for_overwrite<Keyed[]>(ends.entries);
    auto spare = std::make_unique_for_overwrite<Keyed[]>(ends.entries);
    for (std::size_t i = 0; i < ends.entries; ++i) items[i] = {key(points[i]), static_cast<std::uint32_t>(i)};
    const auto keyOf = [](const Keyed& item) { return item.key; };
    const Keyed* sorted = sortByBits(items.get(), spare.get(), ends.entries, 0, bits, keyOf);
    numberSorted(
        sorted, keyOf, [](const Keyed& item) { return item.entry; }, ends);
  }
  return ends;
}

}  // namespace

void Operands::addPath(std::span<const Point32> points, bool closed) {
  for (std::size_t i = 1; i < points.size(); ++i) {
    if (points[i - 1] != points[i]) segments.push_back({points[i - 1], points[i]});
  }
  if (closed && !points.empty() && points.back() != points.front()) segments.push_back({points.back(), points.front()});
}

// Where the edges meet, by vertex in the order of PointKey.
struct Arrangement::Meetings {
  std::vector<Index> firstEdge;  // Of those that start there, and the number of edges at the end.
  std::vector<Index> highs;      // By edge, the vertex where it ends.
};

Arrangement::Arrangement(const Operands& operands, First first)
    : Arrangement(snapRound(operands.segments), operands.firstCount, first) {}

Arrangement::Arrangement(std::vector<Fragment> fragments, std::size_t firstCount, First first)
    : fragments_(std::move(fragments)) {
  sweep(collectEdges(firstCount, first));
}

// Files the fragments by their lower end and then from the bottom up, and makes equal ones one edge.
Arrangement::Meetings Arrangement::collectEdges(std::size_t firstCount, First first) {
  const Ends ends = numberEnds(fragments_);
  const std::uint32_t* number = ends.number.get();
  const std::uint32_t* owners = ends.owner.get();
  const Fragment* fragments = fragments_.data();
  const auto fragmentCount = static_cast<std::uint32_t>(fragments_.size());
  Meetings meetings;
  meetings.firstEdge.resize(ends.count + 1);
  std::vector<Edge> edges;
  edges.reserve(fragmentCount);
  std::vector<Index>& highs = meetings.highs;
  highs.reserve(fragmentCount);

  // Each end of each fragment is met once, in the order of their points, and the lower end (the end, if both are one
  // point) makes it an edge.
  Index vertex = kNone;
  Index fan = 0;  // The first edge of the vertex.
  for (std::size_t k = 0; k < ends.entries; ++k) {
    const std::uint32_t entry = ends.sorted[k];
    const std::uint32_t here = number[entry];
    if (here != vertex) {
      if (edges.size() - fan > 1) orderFan(edges, highs, fan);
      vertex = here;
      fan = static_cast<Index>(edges.size());
      meetings.firstEdge[vertex] = fan;
    }
    // The fragment that ends at the entry, then the one that starts there after it; or one that starts there alone.
    const std::uint32_t owner = owners[entry];
    std::uint32_t i = owner / 2;
    bool atStart = owner % 2 == 0;
    for (;;) {
      const std::uint32_t other = number[atStart ? entry + 1 : entry - 1];
      if (atStart ? other > here : other >= here) {
        const Fragment& fragment = fragments[i];
        const std::int32_t turn = atStart ? 1 : -1;
        const Winding change = fragment.segment >= firstCount ? Winding{0, turn}
                               : first == First::Closed       ? Winding{turn, 0}
                                                              : Winding{};
        edges.push_back({atStart ? fragment.start : fragment.end, atStart ? fragment.end : fragment.start, change});
        highs.push_back(other);
      }
      if (atStart || owners[entry + 1] != owner + 2) break;
      ++i;
      atStart = true;
    }
  }
  if (edges.size() - fan > 1) orderFan(edges, highs, fan);
  meetings.firstEdge.back() = static_cast<Index>(edges.size());
  edges_ = std::move(edges);
  return meetings;
}

// Orders the last edges, which start at one vertex, from the bottom up, and makes equal ones one edge.
void Arrangement::orderFan(std::vector<Edge>& edges, std::vector<Index>& highs, Index begin) {
  const auto below = [&](Index a, Index b) { return sideOf(edges[a].low, edges[a].high, edges[b].high) > 0; };
  const auto end = static_cast<Index>(edges.size());
  constexpr Index kFewEdges = 16;
  if (end - begin == 2) {  // Most often.
    if (highs[begin] == highs[begin + 1]) {
      edges[begin].change = edges[begin].change + edges[begin + 1].change;
      edges.pop_back();
      highs.pop_back();
    } else if (below(begin + 1, begin)) {
      std::swap(edges[begin], edges[begin + 1]);
      std::swap(highs[begin], highs[begin + 1]);
    }
    return;
  }
  if (end - begin <= kFewEdges) {
    for (Index i = begin + 1; i < end; ++i) {
      for (Index j = i; j > begin && below(j, j - 1); --j) {
        std::swap(edges[j], edges[j - 1]);
        std::swap(highs[j], highs[j - 1]);
      }
    }
  } else {
    std::vector<std::pair<Edge, Index>> fan;
    for (Index i = begin; i < end; ++i) fan.emplace_back(edges[i], highs[i]);
    std::sort(fan.begin(), fan.end(),
              [](const auto& a, const auto& b) { return sideOf(a.first.low, a.first.high, b.first.high) > 0; });
    for (Index i = begin; i < end; ++i) std::tie(edges[i], highs[i]) = fan[i - begin];
  }

  Index kept = begin;
  for (Index i = begin + 1; i < end; ++i) {
    if (highs[i] == highs[kept]) {
      edges[kept].change = edges[kept].change + edges[i].change;
    } else {
      edges[++kept] = edges[i];
      highs[kept] = highs[i];
    }
  }
  if (kept + 1 < end) {
    edges.resize(kept + 1);
    highs.resize(kept + 1);
  }
}

// Visits the vertices in the order of PointKey, keeping the edges that span the current one from the bottom up. The
// edges that arrive at a vertex lie together there, most often where the last of them to start was put.
void Arrangement::sweep(const Meetings& meetings) {
  const std::size_t vertexCount = meetings.firstEdge.size() - 1;
  const Index* const firstEdge = meetings.firstEdge.data();
  const Index* const highs = meetings.highs.data();
  Edge* const edges = edges_.data();
  arrivals_.resize(edges_.size());
  vertices_.resize(vertexCount + 1);
  Index* const arrivals = arrivals_.data();
  Vertex* const vertices = vertices_.data();
  // Where each edge went in `active`; it moves when an edge below comes or goes.
  const auto placed = std::make_unique_for_overwrite<Index[]>(edges_.size());
  std::vector<Index> anArrival(vertexCount, kNone);
  std::vector<Index> active;
  Index arrived = 0;
  for (std::size_t v = 0; v < vertexCount; ++v) {
    const Index firstLeaving = firstEdge[v];
    const Index leaving = firstEdge[v + 1] - firstLeaving;
    const Index arrival = anArrival[v];
    const Point32 vertex = leaving > 0 ? edges[firstLeaving].low : edges[arrival].high;
    vertices[v] = {firstLeaving, arrived};

    Index* const bottom = active.data();
    const std::size_t size = active.size();
    std::size_t slot = 0;
    if (arrival != kNone && placed[arrival] < size && bottom[placed[arrival]] == arrival) {
      slot = placed[arrival];
      const bool aloneBelow = slot == 0 || edges[bottom[slot - 1]].high != vertex;
      if (aloneBelow && leaving == 1 && (slot + 1 == size || edges[bottom[slot + 1]].high != vertex)) {
        // The boundary passes: one edge arrives and one leaves in its place.
        edges[firstLeaving].below =
            slot == 0 ? Winding{} : edges[bottom[slot - 1]].below + edges[bottom[slot - 1]].change;
        arrivals[arrived++] = arrival;
        bottom[slot] = firstLeaving;
        placed[firstLeaving] = static_cast<Index>(slot);
        anArrival[highs[firstLeaving]] = firstLeaving;
        continue;
      }
      while (slot > 0 && edges[bottom[slot - 1]].high == vertex) --slot;
    } else {
      const auto passesBelow = [&](Index i) { return sideOf(edges[i].low, edges[i].high, vertex) > 0; };
      slot = std::partition_point(bottom, bottom + size, passesBelow) - bottom;
    }
    Winding winding = slot == 0 ? Winding{} : edges[bottom[slot - 1]].below + edges[bottom[slot - 1]].change;

    std::size_t arriving = 0;
    for (; slot + arriving < size && edges[bottom[slot + arriving]].high == vertex; ++arriving) {
      arrivals[arrived++] = bottom[slot + arriving];
    }
    for (Index i = firstLeaving; i < firstLeaving + leaving; ++i) {
      edges[i].below = winding;
      winding = winding + edges[i].change;
    }

    const auto at = active.begin() + static_cast<std::ptrdiff_t>(slot);
    if (leaving > arriving) active.insert(at, leaving - arriving, 0);
    if (leaving < arriving) active.erase(at, at + static_cast<std::ptrdiff_t>(arriving - leaving));
    Index* const place = active.data() + slot;
    for (Index i = 0; i < leaving; ++i) {
      place[i] = firstLeaving + i;
      placed[firstLeaving + i] = static_cast<Index>(slot + i);
      anArrival[highs[firstLeaving + i]] = firstLeaving + i;
    }
  }
  arrivals_.resize(arrived);
  vertices_.back() = {static_cast<Index>(edges_.size()), arrived};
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
    Step* const steps = steps_.data();
    for (std::size_t i = 0; i < edges_.size(); ++i) {
      const bool above = rule(edges_[i].below + edges_[i].change);
      if (above != rule(edges_[i].below)) steps[i].way = above ? Way::Up : Way::Down;
    }
    const Vertex* const vertices = arrangement.vertices_.data();
    const Index* const arrivals = arrangement.arrivals_.data();
    for (std::size_t v = 0; v + 1 < arrangement.vertices_.size(); ++v) {
      const Vertex here = vertices[v];
      const Vertex end = vertices[v + 1];
      const std::size_t spokes = end.firstEdge - here.firstEdge + end.firstArrival - here.firstArrival;
      if (spokes == 2) {  // Most often: the boundary passes, or does not.
        linkPair(here.firstEdge < end.firstEdge ? here.firstEdge : arrivals[end.firstArrival - 1],
                 here.firstEdge + 1 < end.firstEdge ? here.firstEdge + 1 : arrivals[here.firstArrival],
                 here.firstEdge < end.firstEdge, here.firstEdge + 1 < end.firstEdge);
        continue;
      }
      if (around_.size() < spokes) around_.resize(spokes);
      Spoke* const around = around_.data();
      std::size_t count = 0;
      for (Index i = here.firstEdge; i < end.firstEdge; ++i) {
        if (steps[i].way != Way::None) around[count++] = {i, steps[i].way == Way::Up};
      }
      for (Index i = end.firstArrival; i > here.firstArrival; --i) {
        const Index edge = arrivals[i - 1];
        if (steps[edge].way != Way::None) around[count++] = {edge, steps[edge].way == Way::Down};
      }
      link(around, count);
    }
  }

  std::optional<std::vector<Path>> trace() && {
    for (Index start = 0; start < steps_.size(); ++start) {
      if (steps_[start].way != Way::None && !traceFrom(start)) return std::nullopt;
    }
    return std::move(rings_);
  }

 private:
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

  // Two edges in counter-clockwise order at a vertex that has no others, each leaving it or arriving there.
  void linkPair(Index first, Index second, bool firstLeaves, bool secondLeaves) {
    Step& a = steps_[first];
    Step& b = steps_[second];
    if (a.way == Way::None || b.way == Way::None) {
      if (a.way != Way::None && (a.way == Way::Up) != firstLeaves) a.next = first;
      if (b.way != Way::None && (b.way == Way::Up) != secondLeaves) b.next = second;
      return;
    }
    if ((a.way == Way::Up) != firstLeaves) a.next = second;
    if ((b.way == Way::Up) != secondLeaves) b.next = first;
  }

  // `around` runs counter-clockwise, with arriving and leaving edges in turn. The result lies between an arriving edge
  // and the leaving one before it.
  void link(const Spoke* around, std::size_t count) {
    const Index junction = count > 2 ? static_cast<Index>(placeInPath_.size()) : kNone;
    if (junction != kNone) placeInPath_.push_back(kNone);
    for (std::size_t i = 0; i < count; ++i) {
      Step& step = steps_[around[i].edge];
      if (around[i].leaves) {
        step.junction = junction;
      } else {
        step.next = around[i == 0 ? count - 1 : i - 1].edge;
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
