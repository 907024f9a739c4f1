// Cuts segments so that any two pieces are equal, share an end, or are apart.
//
// Crossings must become integer points, and moving one can make new crossings. Snap rounding avoids that: the unit
// square around each vertex and each crossing is "hot", and every segment is bent through the centre of each hot square
// it passes. No point moves by more than half a unit in x or y. When no crossing needs rounding, nothing moves at all.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "geometry/overlay/lattice.h"

namespace zeph::overlay {

struct Fragment {
  Point32 start, end;
  std::uint32_t segment;  // The index of the segment it is a piece of.
};

// The pieces come in the order and direction of the segments, none of which may have zero length.
std::vector<Fragment> snapRound(std::span<const Segment32> segments);

}  // namespace zeph::overlay
