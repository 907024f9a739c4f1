// Overlays whose result is a set of lines. The lines keep their direction and gain a vertex only where they are cut.
#pragma once

#include <span>
#include <vector>

#include "geometry/overlay/lattice.h"

namespace zeph::overlay {

struct SplitLines {
  std::vector<Path> inside;  // With the pieces that run along the boundary.
  std::vector<Path> outside;
};

SplitLines splitByArea(Lines lines, Lines rings);

struct Meeting {
  Point32 point;
  bool atVertices;  // Both have a vertex there.
  bool endsRun;
};

struct CommonParts {
  std::vector<Path> runs;         // Where the two coincide.
  std::vector<Meeting> meetings;  // Each other common point and each end of a run, once, in the order of `first`.
};

CommonParts commonParts(Lines first, Lines second);

// All of `leader` and what `other` adds to it, joined wherever a line of one ends at an end of a line of the other.
std::vector<Path> uniteLines(Lines leader, Lines other);

}  // namespace zeph::overlay
