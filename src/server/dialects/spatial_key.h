// Spatial keys: texts that name the cells of a quadtree over a table's bounds. The keys of all cells within a cell sort
// together, so a window becomes a few ranges of an ordinary index.
//
// A key is "A" and one letter from A to P for every two levels, the earlier level in the letter's high two bits. The
// two bits of a level are 2 for the right half plus 1 for the upper half.
#pragma once

#include <string>
#include <vector>

#include "csys/rect.h"

namespace zeph {

// The key of the smallest cell that holds the rectangle; empty when that is not inside the bounds.
std::string sql_KeyText(const RectD& bounds, const RectD& rect);

// Both ends are included.
struct KeyRange {
  std::string low;
  std::string high;
};

// At most 16 ranges that hold the key of every point inside the window; none when that is not inside the bounds.
std::vector<KeyRange> sql_KeyRanges(const RectD& bounds, const RectD& window);

}  // namespace zeph
