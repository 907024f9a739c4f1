// Sorting the numbers of a theme's rows.
#pragma once

#include <vector>

namespace zeph {

// Ascending, in a few passes over the digits of the numbers, so that the time grows with their count alone. The numbers
// must not be NaN; -0 comes before 0.
void rng_SortNumbers(std::vector<double>& numbers);

}  // namespace zeph
