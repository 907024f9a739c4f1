/*
 * Tests clipping to a rectangle for single segments, closed rings and open polylines, with 32-bit
 * and 16-bit points. Hand-made cases fix the exact points and their order. Random stars are
 * compared by area with GEOS, and clipping that converts on the way is compared with converting
 * first and clipping afterwards.
 */
#include "geometry/clip.h"

#include <gtest/gtest.h>

#include "support/geos_bridge.h"
#include "support/objects.h"

namespace zeph::test {
namespace {

constexpr Rect32 kWindow{0, 0, 20, 20};

// Repeats the first point at the end, which is what marks a path as a ring. The path must not be
// empty.
Path closed(Path ring) {
  ring.push_back(ring.front());
  return ring;
}

Path clipped(const Path& points, const Rect32& rect = kWindow) {
  // Starts with three points in the output, so that a clip that appends instead of replacing shows
  // up, above all where nothing is left.
  Path out(3);
  EXPECT_TRUE(clip_Polygon(points, rect, out));
  return out;
}

TEST(Clip, SegmentsKeepTheirDirection) {
  // The third case meets x = 20 at y 1.25 and x = 0 at y 1.75, which round to 1 and 2. The fourth
  // spans more than a 32-bit difference can hold. The fifth overlaps the window in both axes but
  // passes its corner.
  const struct {
    Segment32 given;
    std::optional<Segment32> expected;
  } cases[] = {
      {{{-10, 5}, {10, 5}}, Segment32{{0, 5}, {10, 5}}},
      {{{10, 5}, {-10, 5}}, Segment32{{10, 5}, {0, 5}}},
      {{{30, 1}, {-10, 2}}, Segment32{{20, 1}, {0, 2}}},
      {{{INT32_MIN, INT32_MIN}, {INT32_MAX, INT32_MAX}}, Segment32{{0, 0}, {20, 20}}},
      {{{-10, 15}, {5, 40}}, std::nullopt},
      {{{-10, 5}, {-1, 9}}, std::nullopt},
  };
  for (const auto& c : cases) {
    // Works on a copy, because clip_Segment moves the end points in place.
    Segment32 segment = c.given;
    const bool visible = clip_Segment(segment.start, segment.end, kWindow);
    EXPECT_EQ(visible ? std::optional(segment) : std::nullopt, c.expected) << &c - cases;
  }
}

TEST(Clip, RingsComeOutClosedAndPolylinesOpen) {
  EXPECT_EQ(clipped(closed(box(1, 1, 5, 5))), closed(box(1, 1, 5, 5)));
  EXPECT_EQ(clipped(closed(box(-9, -9, 99, 99))), (Path{{20, 20}, {20, 0}, {0, 0}, {0, 20}, {20, 20}}));
  EXPECT_EQ(clipped(closed(box(30, 0, 40, 9))), Path());
  // The first and last points differ, so the result stays open. The repeated start is dropped, and
  // the two points at x = 30 move to the edge at x = 20.
  EXPECT_EQ(clipped({{5, 5}, {5, 5}, {10, 5}, {30, 5}, {30, 9}, {10, 9}}),
            (Path{{5, 5}, {10, 5}, {20, 5}, {20, 9}, {10, 9}}));
  EXPECT_EQ(clipped({}), Path());
}

TEST(Clip, SixteenBitPointsAndAMaximum) {
  const std::vector<Point16> ring{{-5, 5}, {10, 5}, {10, 9}, {-5, 9}, {-5, 5}};
  std::vector<Point16> out;
  // The clipped ring needs five points with the closing one, so a maximum of four fails and five
  // is just enough.
  EXPECT_FALSE(clip_Polygon(ring, kWindow, out, 4));
  EXPECT_TRUE(clip_Polygon(ring, kWindow, out, 5));
  EXPECT_EQ(out, (std::vector<Point16>{{0, 5}, {10, 5}, {10, 9}, {0, 9}, {0, 5}}));
}

TEST(Clip, AreasAgreeWithGeos) {
  std::mt19937 random(4);
  for (const std::int32_t size : {100'000, 900'000'000}) {
    std::uniform_int_distribution<std::int32_t> place(-size, size);
    for (int round = 0; round < 200; ++round) {
      const Path ring = closed(star(random, {0, 0}, size, 3 + round % 40));
      const Rect32 rect = rect_Normalize32({place(random), place(random), place(random), place(random)});
      const GeosShape whole(region({ring}));
      const double expected = whole.intersection(GeosShape(obj_NewFramed(ObjType::Rectangle, rect))).area();

      const Path part = clipped(ring, rect);
      EXPECT_TRUE(rect_Inside32(rect_Bounds32(part), rect));
      // Rounding each corner to whole units shifts the edges slightly, which changes the area in
      // proportion to their length, hence the length as tolerance. Fewer than four points cannot
      // form a closed ring with an area.
      ASSERT_NEAR(part.size() < 4 ? 0 : GeosShape(region({part})).area(), expected, whole.length()) << round;
    }
  }
}

TEST(Clip, APointOutsideIsFoundWhereverItLies) {
  // Along one row, so that both crossings of the spike land on the same point of the edge.
  const Rect32 rect = {0, 0, 1000, 20};
  // The spike is tried at both ends and on either side of multiples of 256. Its two crossings must
  // merge into one point, so the result still has 600.
  for (const std::size_t spike : {0, 1, 2, 254, 255, 256, 257, 300, 511, 598, 599}) {
    Path line;
    for (std::int32_t x = 1; x <= 600; ++x) line.push_back({x, 5});
    Path expected = line;
    line[spike] = {1100, 5};
    expected[spike] = {1000, 5};
    EXPECT_EQ(clipped(line, rect), expected) << spike;
  }
}

TEST(Clip, ConvertingOnTheWayInGivesWhatConvertingFirstGives) {
  // Shrinks a tenth, so that rings of several batches cross the limits and bring repeated points.
  const CSysConverter converter = xform_BuildDisplayOnlyConverter({-500, -500, 500, 500}, {-5000, -5000, 5000, 5000});
  const Rect32 limits = {-300, -200, 250, 320};
  std::mt19937 random(7);
  for (const int corners : {3, 200, 257, 1500}) {
    for (const Path& points : {closed(star(random, {100, -40}, 4000, corners)), star(random, {0, 0}, 3000, corners)}) {
      Path converted(points.size());
      xform_SysToDeviceInt(points, converted, converter);
      std::vector<Point16> expected;
      // The point already in the output must be gone afterwards.
      std::vector<Point16> out = {{1, 1}};
      ASSERT_TRUE(clip_Polygon(converted, limits, expected));
      ASSERT_TRUE(clip_Polygon(points, converter, limits, out));
      EXPECT_EQ(out, expected) << corners;
    }
  }
}

}  // namespace
}  // namespace zeph::test
