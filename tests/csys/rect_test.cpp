/*
 * Pins the edge rules of the rectangle helpers: touching and empty rectangles, integer arithmetic
 * that stops at its limits, and the rounding of wide coordinates into narrow ones. The cases are
 * literals and share no state.
 */
#include "csys/rect.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zeph {
namespace {

TEST(Rect, EdgesCountAsInsideYetAFlatRectangleIsEmpty) {
  const Rect32 r = {0, 0, 10, 10};
  EXPECT_EQ(rect_Union32(kEmptyRect32, r), r);
  EXPECT_TRUE(rect_Overlap32(r, {10, 10, 20, 20}));
  EXPECT_FALSE(rect_Overlap32(r, {11, 0, 20, 10}));
  EXPECT_TRUE(rect_Inside32(r, r));
  EXPECT_FALSE(rect_PointIn32({5, 11}, r));
  // The two share the edge x = 10, which leaves zero width.
  EXPECT_TRUE(rect_IsEmpty32(rect_Intersect32(r, {10, 0, 20, 10})));
  EXPECT_EQ(rect_BoundsD(std::array<PointD, 2>{{{-3, -1}, {-5, -2}}}), (RectD{-5, -2, -3, -1}));
}

TEST(Rect, IntegerArithmeticSaturates) {
  EXPECT_EQ(rect_Midpoint32({2000000000, -3}, {2000000000, 0}), (Point32{2000000000, -1}));
  // A negative margin can turn the rectangle over: top becomes 20 and bottom -10, and the result
  // is put back in order.
  EXPECT_EQ(rect_Inflate32({0, 0, 10, 10}, INT32_MIN, -20), (Rect32{-1000000000, -10, 1000000000, 20}));
  EXPECT_EQ(rect_Inflate16({-32000, 0, 32000, 0}, 1000, 1), (Rect16{-32768, -1, 32767, 1}));
  EXPECT_EQ(geom_PointDistance({0, 0}, {2, 2}), 2);
  EXPECT_EQ(geom_PointDistance({INT32_MIN, INT32_MIN}, {INT32_MAX, INT32_MAX}), INT32_MAX);
}

TEST(Rect, NarrowingClampsAndRoundsHalvesOutwards) {
  EXPECT_EQ(rect_RectDTo32({2.5, -2.5, 3e9, NAN}), (Rect32{3, -3, 1000000000, 0}));
  EXPECT_EQ(rect_RectDTo16({-4e4, -0.5, 20000, 4e4}, DeviceRange::Drawing), (Rect16{-1000, -1, 11000, 11000}));
  EXPECT_EQ(rect_RectDTo16({-4e4, -0.5, 20000, 4e4}, DeviceRange::Full), (Rect16{-32768, -1, 20000, 32767}));

  const Point32 wide[] = {{5, 5}, {5, 5}, {20000, 6}, {30000, 6}, {5, 5}};
  Point16 narrow[5];
  // Clamping makes 20000 and 30000 the same point, 11000, so duplicates are judged after
  // narrowing. The last {5, 5} stays because only neighbours are merged.
  ASSERT_EQ(rect_Points32To16Distinct(wide, narrow, DeviceRange::Drawing), 3U);
  EXPECT_EQ(narrow[1], (Point16{11000, 6}));
  EXPECT_EQ(narrow[2], (Point16{5, 5}));
}

TEST(Rect, SegmentsMeetAtTheirEndsButNotWhenParallel) {
  EXPECT_EQ(rect_SegIntersectD({0, 0}, {4, 4}, {0, 4}, {4, 0}), (PointD{2, 2}));
  EXPECT_EQ(rect_SegIntersectD({0, 0}, {4, 4}, {4, 4}, {9, 0}), (PointD{4, 4}));
  EXPECT_FALSE(rect_SegIntersectD({0, 0}, {4, 4}, {5, 5}, {9, 0}));
  EXPECT_FALSE(rect_SegIntersectD({0, 0}, {4, 4}, {1, 1}, {2, 2}));
}

}  // namespace
}  // namespace zeph
