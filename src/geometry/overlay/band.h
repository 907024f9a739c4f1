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

// The ellipse itself, counter-clockwise from the positive x axis.
Path ringAround(Point32 centre, const SweptEllipse& ellipse);

// The rings of the area, with it on their left. The half axes are not both 0. Nothing when tracing fails.
std::optional<std::vector<Path>> bandAround(Lines lines, const SweptEllipse& ellipse);

}  // namespace zeph::overlay
