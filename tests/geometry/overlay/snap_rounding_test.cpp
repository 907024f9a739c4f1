#include "geometry/overlay/snap_rounding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>

#include "geometry/overlay/segment_tree.h"
#include "support/objects.h"

namespace zeph::test {
namespace {

using overlay::ChainTree;
using overlay::Fragment;
using overlay::SegmentTree;

// Short and long segments in a small area, so that many boxes meet, some of them only at an edge or a corner.
std::vector<Segment32> crowd(std::mt19937& random, std::size_t count) {
  std::vector<Segment32> segments;
  while (segments.size() < count) {
    const Point32 start{int(random() % 60), int(random() % 60)};
    const int reach = random() % 4 == 0 ? 40 : 6;
    const Point32 end{start.x + int(random() % (2 * reach + 1)) - reach,
                      start.y + int(random() % (2 * reach + 1)) - reach};
    if (start != end) segments.push_back({start, end});
  }
  return segments;
}

bool boxesMeet(const Segment32& a, const Segment32& b) {
  return rect_Overlap32(rect_FromPoints32(a.start, a.end), rect_FromPoints32(b.start, b.end));
}

// A few segments are swept from the left and many go into a tree; both must find every meeting pair once.
TEST(SegmentTree, FindsEachPairOfMeetingBoxesOnce) {
  std::mt19937 random(5);
  for (const std::size_t count : {2u, 9u, 100u, 256u, 257u, 900u}) {
    SCOPED_TRACE(count);
    const std::vector<Segment32> segments = crowd(random, count);
    std::set<std::pair<std::uint32_t, std::uint32_t>> expected, found;
    for (std::uint32_t i = 0; i < count; ++i) {
      for (std::uint32_t j = i + 1; j < count; ++j) {
        if (boxesMeet(segments[i], segments[j])) expected.insert({i, j});
      }
    }
    const SegmentTree tree(segments);
    std::size_t visits = 0;
    tree.forEachPair([&](std::uint32_t i, std::uint32_t j) {
      found.insert({std::min(i, j), std::max(i, j)});
      ++visits;
    });
    EXPECT_EQ(found, expected);
    EXPECT_EQ(visits, expected.size());

    for (const Point32 point : {Point32{30, 30}, segments[0].end, Point32{-1, 61}}) {
      std::set<std::uint32_t> holding, held;
      for (std::uint32_t i = 0; i < count; ++i) {
        if (rect_PointIn32(point, rect_FromPoints32(segments[i].start, segments[i].end))) holding.insert(i);
      }
      tree.forEachAt(point, [&](std::uint32_t i) { EXPECT_TRUE(held.insert(i).second); });
      EXPECT_EQ(held, holding);
    }
  }
}

// Paths of many short steps that turn slowly, each laid again a little off and backwards, and straight stretches of
// unit steps along one line, laid again overlapping and the other way: long chains that meet many others.
std::vector<Segment32> windings(std::mt19937& random, int paths, int steps) {
  std::vector<Segment32> segments;
  const auto lay = [&](const std::vector<Point32>& points) {
    for (std::size_t i = 1; i < points.size(); ++i) {
      if (points[i] != points[i - 1]) segments.push_back({points[i - 1], points[i]});
    }
  };
  for (int k = 0; k < paths; ++k) {
    std::vector<Point32> path{{int(random() % 200), int(random() % 200)}};
    double heading = double(random() % 628) / 100;
    for (int i = 0; i < steps; ++i) {
      heading += (double(random() % 1001) - 500) / 2000;
      const double length = 1 + double(random() % 9);
      path.push_back({path.back().x + int(std::lround(length * std::cos(heading))),
                      path.back().y + int(std::lround(length * std::sin(heading)))});
    }
    lay(path);
    std::vector<Point32> again(path.rbegin(), path.rend());
    for (Point32& point : again) point = {point.x + int(random() % 3) - 1, point.y + 2};
    lay(again);
  }
  for (const bool upright : {true, false}) {
    std::vector<Point32> line, back;
    for (int i = 0; i <= 60; ++i) line.push_back(upright ? Point32{40, i} : Point32{i, 40});
    for (int i = 80; i >= 20; --i) back.push_back(upright ? Point32{40, i} : Point32{i, 40});
    lay(line);
    lay(back);
  }
  return segments;
}

// Chains leave out only neighbours along them, and find each other pair once, on few long chains and on many short.
TEST(ChainTree, FindsEachPairOfMeetingBoxesButNeighboursOnce) {
  std::mt19937 random(7);
  const std::vector<std::vector<Segment32>> cases{crowd(random, 900), windings(random, 1, 30),
                                                  windings(random, 6, 300)};
  for (std::size_t c = 0; c < cases.size(); ++c) {
    SCOPED_TRACE(c);
    const std::vector<Segment32>& segments = cases[c];
    const auto count = static_cast<std::uint32_t>(segments.size());
    std::set<std::pair<std::uint32_t, std::uint32_t>> meeting, found;
    for (std::uint32_t i = 0; i < count; ++i) {
      for (std::uint32_t j = i + 1; j < count; ++j) {
        if (boxesMeet(segments[i], segments[j])) meeting.insert({i, j});
      }
    }
    const ChainTree tree(segments);
    tree.forEachPair([&](std::uint32_t i, std::uint32_t j) {
      EXPECT_TRUE(found.insert({std::min(i, j), std::max(i, j)}).second) << i << " " << j;
    });
    std::size_t leftOut = 0;
    for (const auto& [i, j] : meeting) {
      if (found.count({i, j})) continue;
      ++leftOut;
      EXPECT_TRUE(j == i + 1 && segments[i].end == segments[j].start) << i << " " << j;
    }
    for (const auto& pair : found) EXPECT_TRUE(meeting.count(pair));
    if (c > 0) {
      EXPECT_GT(leftOut, count / 2);
    }

    std::vector<Point32> points{{40, 30}, {30, 40}, {40, 70}, {-5, -5}};
    for (std::uint32_t i = 0; i < count; i += 7) points.push_back(segments[i].end);
    for (const Point32 point : points) {
      std::set<std::uint32_t> holding, held;
      for (std::uint32_t i = 0; i < count; ++i) {
        if (rect_PointIn32(point, rect_FromPoints32(segments[i].start, segments[i].end))) holding.insert(i);
      }
      tree.forEachAt(point, [&](std::uint32_t i) { EXPECT_TRUE(held.insert(i).second); });
      EXPECT_EQ(held, holding);
    }
  }
}

// The cuts do not depend on how the segments fall into chains: the same segments, each followed by a short one far
// off so that none follows another, are cut at the same points. A closed ring among them ends where it starts.
TEST(SnapRounding, CutsAlikeWhetherSegmentsFormChainsOrNot) {
  std::mt19937 random(11);
  std::vector<Segment32> segments = windings(random, 6, 300);
  std::vector<Point32> ring;
  for (int i = 0; i < 90; ++i) {
    const double angle = 6.283185307179586 * i / 90;
    ring.push_back({100 + int(std::lround(90 * std::cos(angle))), 100 + int(std::lround(60 * std::sin(angle)))});
  }
  for (std::size_t i = 0; i < ring.size(); ++i) {
    const Point32 next = ring[(i + 1) % ring.size()];
    if (next != ring[i]) segments.push_back({ring[i], next});
  }
  std::vector<Segment32> apart;
  for (std::size_t i = 0; i < segments.size(); ++i) {
    apart.push_back(segments[i]);
    const int far = 1'000'000 + 4 * int(i);
    apart.push_back({{far, far}, {far + 1, far}});
  }

  const std::vector<Fragment> chained = overlay::snapRound(segments);
  std::vector<Fragment> alone;
  for (const Fragment& fragment : overlay::snapRound(apart)) {
    if (fragment.segment % 2 == 0) alone.push_back({fragment.start, fragment.end, fragment.segment / 2});
  }
  EXPECT_GT(chained.size(), segments.size());
  ASSERT_EQ(chained.size(), alone.size());
  for (std::size_t k = 0; k < chained.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(chained[k].segment, alone[k].segment);
    EXPECT_EQ(chained[k].start, alone[k].start);
    EXPECT_EQ(chained[k].end, alone[k].end);
  }
}

// Two segments that cross half a unit off the lattice in both directions meet at the point rounded up, whether the
// crossing's quotients fit in 64 bits or need 128.
TEST(SnapRounding, CrossingsRoundHalvesUpAtEveryScale) {
  for (const std::int32_t k : {1, 3, 600'000'001}) {
    SCOPED_TRACE(k);
    const std::vector<Segment32> segments{{{0, 0}, {3 * k, k}}, {{0, k}, {3 * k, 0}}};
    const Point32 crossing{(3 * k + 1) / 2, (k + 1) / 2};
    const std::vector<Fragment> fragments = overlay::snapRound(segments);
    ASSERT_EQ(fragments.size(), 4u);
    EXPECT_EQ(fragments[0].end, crossing);
    EXPECT_EQ(fragments[1].start, crossing);
    EXPECT_EQ(fragments[2].end, crossing);
    EXPECT_EQ(fragments[3].start, crossing);
  }
}

}  // namespace
}  // namespace zeph::test
