/*
 * Checks two routines that drop repeated points against plain loops that work out the same answer
 * point by point. Random paths of up to 39 points feed both, from fixed seeds, so that a failure
 * comes back on the next run. One routine narrows to 16 bits and stops at the first point out of
 * bounds, the other clamps and goes on to the end.
 */
#include "platform/distinct_points.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace zeph {
namespace {

// Runs of repeats of every length, now and then a point beyond the bounds, and every length up to a few groups of four.
std::vector<ZephPoint32> pointsWithRepeats(std::mt19937& random, std::size_t count, std::int32_t outside) {
  std::vector<ZephPoint32> points;
  ZephPoint32 point = {0, 0};
  while (points.size() < count) {
    if (random() % 3 != 0)
      point = {static_cast<std::int32_t>(random() % 9) - 4, static_cast<std::int32_t>(random() % 9)};
    // The far point stays current until another is drawn, so it comes in runs as well.
    if (random() % 40 == 0) point.x = outside;
    points.push_back(point);
  }
  return points;
}

TEST(DistinctPoints, NarrowingKeepsWhatDiffersUpToTheFirstPointOutside) {
  std::mt19937 random(7);
  const ZephRect32 bounds = {-4, 0, 4, 8};
  for (std::size_t count = 0; count < 40; ++count) {
    for (int round = 0; round < 20; ++round) {
      const std::vector<ZephPoint32> points = pointsWithRepeats(random, count, 5);
      const ZephPoint32 previous = {static_cast<std::int32_t>(random() % 3), 0};

      std::vector<ZephPoint16> expected;
      std::size_t taken = 0;
      // Other points have x from -4 to 4 and y from 0 to 8, edges that still count as inside, so x
      // alone tells where to stop. With a previous point of (1, 0), the path (1, 0), (3, 2), (5,
      // 2) gives two taken and one kept.
      for (ZephPoint32 last = previous; taken < points.size() && points[taken].x <= 4; last = points[taken++]) {
        if (points[taken].x != last.x || points[taken].y != last.y) {
          expected.push_back({static_cast<std::int16_t>(points[taken].x), static_cast<std::int16_t>(points[taken].y)});
        }
      }
      std::vector<ZephPoint16> out(points.size());
      const DistinctRun run = pts_NarrowDistinctWithin(points, bounds, previous, out.data());
      ASSERT_EQ(run.taken, taken) << count;
      ASSERT_EQ(run.kept, expected.size()) << count;
      for (std::size_t i = 0; i < expected.size(); ++i) {
        ASSERT_TRUE(out[i].x == expected[i].x && out[i].y == expected[i].y) << count << " at " << i;
      }
    }
  }
}

TEST(DistinctPoints, ClampingKeepsTheFirstAndWhatDiffersFromRawNeighbours) {
  std::mt19937 random(11);
  for (std::size_t count = 1; count < 40; ++count) {
    for (int round = 0; round < 20; ++round) {
      std::vector<DevicePoint> points;
      // Distinct points beyond the limit become equal, and stay apart.
      for (const ZephPoint32 p : pointsWithRepeats(random, count, 1000 + static_cast<std::int32_t>(random() % 2))) {
        points.push_back({p.x, p.y});
      }

      std::vector<DevicePoint> expected = {{std::clamp(points[0].x, -3, 3), std::clamp(points[0].y, -3, 3)}};
      for (std::size_t i = 1; i < points.size(); ++i) {
        // The comparison comes before the clamping: (4, 5) and (4, 7) both turn into (3, 3), and
        // both are kept.
        if (points[i] != points[i - 1])
          expected.push_back({std::clamp(points[i].x, -3, 3), std::clamp(points[i].y, -3, 3)});
      }
      std::vector<DevicePoint> out(points.size());
      const std::size_t kept = pts_ClampDistinct(points, -3, 3, out.data());
      ASSERT_EQ(kept, expected.size()) << count;
      out.resize(kept);
      ASSERT_EQ(out, expected) << count;
    }
  }
}

}  // namespace
}  // namespace zeph
