/*
 * Cuts two sets of lines against each other and strings the fragments together into paths.
 * LinePair loads both sets and extracts pieces of the first only, so the set whose pieces are
 * wanted has to go first. One overlay sorts the fragments by the area beside them; the others look
 * them up among the fragments of the second set, and the union then joins paths end to end out of
 * two LinePools.
 */
#include "geometry/overlay/lines.h"

#include <algorithm>
#include <set>
#include <unordered_set>
#include <utility>

#include "geometry/overlay/arrangement.h"

namespace zeph::overlay {
namespace {

// Two sets of lines as operands, which remembers where each line of the first begins.
struct LinePair {
  LinePair(Lines first, Lines second) {
    for (const auto line : first) {
      // Recorded before the line is added, so it is the index of its first segment. The indices
      // ascend, as the binary search in pieces needs.
      starts.push_back(operands.segments.size());
      operands.addPath(line, false);
    }
    operands.beginSecond();
    for (const auto line : second) operands.addPath(line, false);
  }

  // The first operand's share of all fragments.
  std::span<const Fragment> ofFirst(std::span<const Fragment> all) const {
    // The partition point is right only while the fragments of the first operand precede all
    // others.
    const auto isOfFirst = [this](const Fragment& fragment) { return fragment.segment < operands.firstCount; };
    return {all.begin(), std::partition_point(all.begin(), all.end(), isOfFirst)};
  }

  std::span<const Fragment> ofSecond(std::span<const Fragment> all) const { return all.subspan(ofFirst(all).size()); }

  // Strings together the fragments of the first operand that `keep` accepts.
  template <class Keep>
  std::vector<Path> pieces(std::span<const Fragment> all, Keep keep) const {
    std::vector<Path> paths;
    const Fragment* previous = nullptr;
    for (const Fragment& fragment : ofFirst(all)) {
      if (!keep(fragment)) {
        previous = nullptr;
        continue;
      }
      // Kept neighbours on one segment merge: after (0,0) to (4,0), the fragment (4,0) to (10,0)
      // removes (4,0) again, so a cut leaves a vertex only where a path ends.
      if (previous && previous->segment == fragment.segment) {
        paths.back().pop_back();
      } else if (!previous || std::binary_search(starts.begin(), starts.end(), fragment.segment)) {
        paths.push_back({fragment.start});
      }
      paths.back().push_back(fragment.end);
      previous = &fragment;
    }
    return paths;
  }

  Operands operands;
  std::vector<std::size_t> starts;
};

// Fragments regardless of their direction.
class FragmentSet {
 public:
  explicit FragmentSet(std::span<const Fragment> fragments) {
    for (const Fragment& fragment : fragments) keys_.push_back(keyOfEnds(fragment));
    std::sort(keys_.begin(), keys_.end());
  }

  // Compares whole fragments, so a shared stretch is found only when both operands were cut at the
  // same points.
  bool has(const Fragment& fragment) const {
    return std::binary_search(keys_.begin(), keys_.end(), keyOfEnds(fragment));
  }

 private:
  using Key = std::pair<PointKey, PointKey>;

  // The smaller key goes first, which makes a fragment equal to its reverse.
  static Key keyOfEnds(const Fragment& fragment) { return std::minmax({keyOf(fragment.start), keyOf(fragment.end)}); }

  std::vector<Key> keys_;
};

template <class Piece>
std::unordered_set<PointKey> endsOf(std::span<const Piece> pieces) {
  std::unordered_set<PointKey> ends;
  for (const Piece& piece : pieces) ends.insert({keyOf(piece.start), keyOf(piece.end)});
  return ends;
}

// Lines that are taken out one at a time, by their order or by one of their ends.
class LinePool {
 public:
  explicit LinePool(std::vector<Path> lines) : lines_(std::move(lines)) {
    for (std::size_t i = 0; i < lines_.size(); ++i) {
      if (!lines_[i].empty()) ends_.insert({{keyOf(lines_[i].front()), i}, {keyOf(lines_[i].back()), i}});
    }
  }

  std::size_t size() const { return lines_.size(); }

  // Empty when it was taken before.
  Path take(std::size_t index) {
    // The emptied slot stays, so the indices in ends_ remain valid and the line counts as taken.
    Path line = std::exchange(lines_[index], {});
    if (line.empty()) return line;
    ends_.erase({keyOf(line.front()), index});
    ends_.erase({keyOf(line.back()), index});
    return line;
  }

  // The first line with an end at `point`, turned to start there; empty when there is none.
  Path takeFrom(Point32 point) {
    const auto end = ends_.lower_bound({keyOf(point), 0});
    if (end == ends_.end() || end->first != keyOf(point)) return {};
    Path line = take(end->second);
    if (line.front() != point) std::reverse(line.begin(), line.end());
    return line;
  }

 private:
  std::vector<Path> lines_;
  std::set<std::pair<PointKey, std::size_t>> ends_;
};

// Continues a chain from its last point with lines of the two pools in turn.
void extend(Path& chain, LinePool* next, LinePool* afterNext) {
  // Each line found leaves its pool, so the loop ends even on a ring. It stops once the pool whose
  // turn it is has nothing here, without asking the other.
  for (Path line; !(line = next->takeFrom(chain.back())).empty(); std::swap(next, afterNext)) {
    chain.insert(chain.end(), line.begin() + 1, line.end());
  }
}

}  // namespace

SplitLines splitByArea(Lines lines, Lines rings) {
  const LinePair pair(lines, rings);
  const Arrangement arrangement(pair.operands, Arrangement::First::Open);
  const auto inside = [&](const Fragment& fragment) {
    return arrangement.borders(fragment, [](Winding winding) { return winding.second % 2 != 0; });
  };
  return {pair.pieces(arrangement.fragments(), inside),
          pair.pieces(arrangement.fragments(), [&](const Fragment& fragment) { return !inside(fragment); })};
}

CommonParts commonParts(Lines first, Lines second) {
  const LinePair pair(first, second);
  const std::vector<Fragment> all = snapRound(pair.operands.segments);
  const auto ofFirst = pair.ofFirst(all);
  const auto ofSecond = pair.ofSecond(all);
  const FragmentSet shared(ofSecond);

  CommonParts parts{pair.pieces(all, [&](const Fragment& fragment) { return shared.has(fragment); })};
  std::unordered_set<PointKey> runEnds;
  for (const Path& run : parts.runs) runEnds.insert({keyOf(run.front()), keyOf(run.back())});

  auto unmet = endsOf(ofSecond);
  for (const Fragment& fragment : ofFirst) {
    // Strikes out points within a run. For (0,0) to (10,0) against (2,0), (5,0), (8,0), the run is
    // (2,0) to (8,0); (5,0) goes, and the two run ends remain as meetings.
    if (shared.has(fragment) && !runEnds.contains(keyOf(fragment.end))) unmet.erase(keyOf(fragment.end));
  }

  const std::span<const Segment32> segments = pair.operands.segments;
  const auto firstVertices = endsOf(segments.first(pair.operands.firstCount));
  const auto secondVertices = endsOf(segments.subspan(pair.operands.firstCount));
  for (const Fragment& fragment : ofFirst) {
    for (const Point32 point : {fragment.start, fragment.end}) {
      const PointKey key = keyOf(point);
      // Erasing reports a point once, though it may end one fragment and start the next.
      if (unmet.erase(key) == 0) continue;
      parts.meetings.push_back(
          {point, firstVertices.contains(key) && secondVertices.contains(key), runEnds.contains(key)});
    }
  }
  return parts;
}

std::vector<Path> uniteLines(Lines leader, Lines other) {
  // `other` goes first because only its pieces are extracted; the leaders are copied whole.
  const LinePair pair(other, leader);
  const std::vector<Fragment> all = snapRound(pair.operands.segments);
  const FragmentSet shared(pair.ofSecond(all));

  std::vector<Path> leading;
  for (const auto line : leader) leading.emplace_back(line.begin(), line.end());
  LinePool leaders(std::move(leading));
  LinePool others(pair.pieces(all, [&](const Fragment& fragment) { return !shared.has(fragment); }));

  std::vector<Path> chains;
  for (std::size_t i = 0; i < leaders.size(); ++i) {
    Path chain = leaders.take(i);
    if (chain.empty()) continue;
    // Each pass extends the last point and turns the chain round, so two passes serve both ends
    // and restore the direction. Leader (0,0) to (10,0) with other (5,0) to (15,0) loses the
    // shared half of the latter and becomes (0,0), (10,0), (15,0).
    for (int end = 0; end < 2; ++end) {
      extend(chain, &others, &leaders);
      std::reverse(chain.begin(), chain.end());
    }
    chains.push_back(std::move(chain));
  }
  for (std::size_t i = 0; i < others.size(); ++i) {
    // Pieces that no leader reached stay separate, even where they touch each other.
    if (Path line = others.take(i); !line.empty()) chains.push_back(std::move(line));
  }
  return chains;
}

}  // namespace zeph::overlay
