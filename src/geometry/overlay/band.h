// The area that an ellipse covers as its centre moves along lines.
#pragma once

#include <optional>
#include <vector>

#include "geometry/overlay/lattice.h"

namespace zeph::overlay {

struct SweptEllipse {
  double dx, dy;  // The half axes.
  int pointsPerTurn;
};

// Whether a ring about a centre ends with the point at a whole turn, which truncation can put a unit from the first.
enum class TurnEnd : bool { Left, Kept };

// The ellipse itself, counter-clockwise from the positive x axis; four points when fewer would hold no area.
Path ringAround(Point32 centre, const SweptEllipse& ellipse, TurnEnd end = TurnEnd::Left);

// What the ellipse covers as it moves from `from` to `to`, counter-clockwise: half the ellipse about `to`, turned away
// from `from`, then half about `from`, each with both its ends. The halves meet where the ellipse touches the lines
// along the segment's sides. The ring of the two points when the ellipse is a point, the ellipse when they are equal.
Path stadiumAround(Point32 from, Point32 to, const SweptEllipse& ellipse);

// The union of the stadiums of every segment of the lines, with the area on the left of the rings; a line of one point
// gets the ellipse about it. The half axes are not both 0. Nothing when tracing fails.
std::optional<std::vector<Path>> bandAround(Lines lines, const SweptEllipse& ellipse);

}  // namespace zeph::overlay
