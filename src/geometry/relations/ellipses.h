// Relations of ellipses, each given by the frame it is inscribed in.
#pragma once

#include "csys/rect.h"

namespace zeph {

// Whether the segment meets the ellipse's outline.
[[nodiscard]] bool spat_SegmentMeetsEllipse(Point32 s0, Point32 s1, const Rect32& frame);

[[nodiscard]] bool spat_EllipseBoundariesMeet(const Rect32& a, const Rect32& b);
[[nodiscard]] bool spat_EllipseInEllipse(const Rect32& inner, const Rect32& outer);
[[nodiscard]] bool spat_EllipsesIntersect(const Rect32& a, const Rect32& b);

}  // namespace zeph
