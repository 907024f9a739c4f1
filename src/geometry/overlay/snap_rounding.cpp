#include "geometry/overlay/snap_rounding.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <utility>

#include "geometry/overlay/segment_tree.h"

namespace zeph::overlay {
namespace {

// A point that a segment is to pass through.
struct Cut {
  std::uint32_t segment;
  Point32 point;
};

// Whether a segment whose box holds `centre` enters its square, which has its left and lower edges only.
// `side` is the side of the segment that the centre lies on.
bool entersSquare(const Segment32& segment, Int128 side) {
  const Offset64 along = geom_Offset(segment.start, segment.end);
  const Int128 reach = std::abs(along.x) + std::abs(along.y);
  const bool meetsLowerLeftCorner = 2 * side == along.x - along.y;
  return (-reach < 2 * side && 2 * side < reach) || meetsLowerLeftCorner;
}

// Whether `point` lies in the box of the segment and is neither of its ends.
bool withinBox(const Segment32& segment, Point32 point) {
  return rect_PointIn32(point, rect_FromPoints32(segment.start, segment.end)) && point != segment.start &&
         point != segment.end;
}

// Where two segments cross.
struct Crossing {
  Point32 point;
  std::uint32_t a, b;
};

class CutFinder {
 public:
  explicit CutFinder(std::span<const Segment32> segments) : segments_(segments), tree_(segments) {}

  std::vector<Cut> find() && {
    tree_.forEachPair([this](std::uint32_t i, std::uint32_t j) { examine(i, j); });

    std::sort(crossings_.begin(), crossings_.end(),
              [](const Crossing& a, const Crossing& b) { return keyOf(a.point) < keyOf(b.point); });
    crossings_.erase(std::unique(crossings_.begin(), crossings_.end(),
                                 [](const Crossing& a, const Crossing& b) { return a.point == b.point; }),
                     crossings_.end());
    if (!crossings_.empty()) linkPartners();
    for (const Crossing& crossing : crossings_) offerAround(crossing);
    if (rounded_) cuts_.insert(cuts_.end(), nearMisses_.begin(), nearMisses_.end());
    return std::move(cuts_);
  }

 private:
  // Most points offered lie outside the segment's box, which is quickly seen; the rest of the work is kept out of line,
  // so that the many callers inline only that test.
  void offer(std::uint32_t index, Point32 hot) {
    if (withinBox(segments_[index], hot)) offerWithinBox(index, hot);
  }

  [[gnu::noinline]] void offerWithinBox(std::uint32_t index, Point32 hot) {
    const Segment32& segment = segments_[index];
    const Int128 side = sideOf(segment.start, segment.end, hot);
    if (entersSquare(segment, side)) (side == 0 ? cuts_ : nearMisses_).push_back({index, hot});
  }

  // A segment whose box holds a crossing has a box that meets those of the two segments that cross there: it is one of
  // them, the segment before or after one of them, or a partner of one. The one with fewer partners and those about it
  // are offered the crossing, unless both have many or the partners were not kept.
  void offerAround(const Crossing& crossing) {
    const auto partners = [&](std::uint32_t i) { return firstPartner_[i + 1] - firstPartner_[i]; };
    const std::uint32_t fewer = partnersKept_ && partners(crossing.a) > partners(crossing.b) ? crossing.b : crossing.a;
    if (!partnersKept_ || partners(fewer) > kManyPartners) {
      tree_.forEachAt(crossing.point, [&](std::uint32_t i) { offer(i, crossing.point); });
      return;
    }
    offer(fewer, crossing.point);
    if (fewer > 0) offer(fewer - 1, crossing.point);
    if (fewer + 1 < segments_.size()) offer(fewer + 1, crossing.point);
    for (std::uint32_t at = firstPartner_[fewer]; at < firstPartner_[fewer + 1]; ++at) {
      offer(partners_[at], crossing.point);
    }
  }

  // Files the pairs by each of their segments.
  void linkPartners() {
    if (!partnersKept_) return;
    // Each segment's count, then where its partners end; filled from the back, that becomes where they start.
    firstPartner_.assign(segments_.size() + 1, 0);
    for (const auto& [i, j] : pairs_) {
      ++firstPartner_[i];
      ++firstPartner_[j];
    }
    for (std::size_t i = 1; i < firstPartner_.size(); ++i) firstPartner_[i] += firstPartner_[i - 1];
    partners_.resize(2 * pairs_.size());
    for (auto pair = pairs_.rbegin(); pair != pairs_.rend(); ++pair) {
      partners_[--firstPartner_[pair->second]] = pair->first;
      partners_[--firstPartner_[pair->first]] = pair->second;
    }
  }

  // Keeps a pair of segments that are not next to each other in their path.
  void keep(std::uint32_t i, std::uint32_t j) {
    if (!partnersKept_ || j == i + 1) return;
    if (pairs_.size() < kMostPairs + kMostPairsEach * segments_.size()) {
      pairs_.push_back({i, j});
    } else {
      partnersKept_ = false;
      pairs_ = {};
    }
  }

  // Whether a segment's end is the start of the next one, which is offered with that one.
  bool endFollows(std::uint32_t i) const {
    return i + 1 < segments_.size() && segments_[i + 1].start == segments_[i].end;
  }

  void examine(std::uint32_t i, std::uint32_t j) {
    keep(i, j);
    const Segment32& a = segments_[i];
    const Segment32& b = segments_[j];
    if (a.end == b.start) {  // Most pairs are neighbours in a ring, which cannot cross.
      if (!endFollows(j)) offer(i, b.end);
      offer(j, a.start);
      return;
    }
    offer(i, b.start);
    if (!endFollows(j)) offer(i, b.end);
    offer(j, a.start);
    if (!endFollows(i)) offer(j, a.end);

    if (const auto crossing = roundedCrossing(a, b, rounded_)) crossings_.push_back({*crossing, i, j});
  }

  // Beyond so many pairs, crossings are looked up in the tree.
  static constexpr std::size_t kMostPairs = 1 << 20;
  static constexpr std::size_t kMostPairsEach = 8;
  static constexpr std::uint32_t kManyPartners = 64;

  std::span<const Segment32> segments_;
  ChainTree tree_;
  std::vector<Crossing> crossings_;
  // The pairs of segments whose boxes meet, less those that follow each other, while there are few enough; then filed
  // by segment, each segment's partners starting at its place in `firstPartner_`.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs_;
  bool partnersKept_ = true;
  std::vector<std::uint32_t> firstPartner_;
  std::vector<std::uint32_t> partners_;
  std::vector<Cut> cuts_;        // Hot centres that lie exactly on a segment.
  std::vector<Cut> nearMisses_;  // Those that it only passes.
  bool rounded_ = false;
};

// The cuts in the order of their segments, and within each in the order found: sorted where they are few, and counted
// out by segment where they are many.
std::vector<Cut> filedBySegment(std::vector<Cut> found, std::size_t segmentCount) {
  constexpr std::size_t kSegmentsToSortedCut = 8;
  if (found.size() * kSegmentsToSortedCut < segmentCount) {
    std::stable_sort(found.begin(), found.end(), [](const Cut& a, const Cut& b) { return a.segment < b.segment; });
    return found;
  }
  // Where each segment's cuts end, and from the back, where they start.
  std::vector<std::uint32_t> end(segmentCount, 0);
  for (const Cut& cut : found) ++end[cut.segment];
  for (std::size_t i = 1; i < end.size(); ++i) end[i] += end[i - 1];
  std::vector<Cut> filed(found.size());
  for (auto cut = found.rbegin(); cut != found.rend(); ++cut) filed[--end[cut->segment]] = *cut;
  return filed;
}

}  // namespace

std::vector<Fragment> snapRound(std::span<const Segment32> segments) {
  std::vector<Cut> cuts = filedBySegment(CutFinder(segments).find(), segments.size());
  std::vector<Fragment> fragments;
  fragments.reserve(segments.size() + cuts.size());
  auto cut = cuts.begin();
  for (std::uint32_t i = 0; i < segments.size(); ++i) {
    const auto begin = cut;
    while (cut != cuts.end() && cut->segment == i) ++cut;
    if (cut - begin > 1) {
      const Offset64 along = geom_Offset(segments[i].start, segments[i].end);
      std::sort(begin, cut,
                [along](const Cut& a, const Cut& b) { return geom_Dot(along, geom_Offset(a.point, b.point)) > 0; });
    }
    Point32 from = segments[i].start;
    for (auto at = begin; at != cut; ++at) {
      if (at->point != from) fragments.push_back({from, at->point, i});
      from = at->point;
    }
    fragments.push_back({from, segments[i].end, i});
  }
  return fragments;
}

}  // namespace zeph::overlay
