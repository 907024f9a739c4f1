// Finding the entry that a value belongs to. A range holds its low bound and, if it is the last, its high bound.
#pragma once

#include <span>

#include "frame/ordering.h"
#include "themes/theme.h"

namespace zeph {

// As val_Compare, but a date compares with a number by its day number. Unordered for what does not compare.
[[nodiscard]] Ordering thm_CompareValues(const Value& a, const Value& b);

// Where the value lies from the entry: Equal is within it.
[[nodiscard]] Ordering rng_CompareValue(const Value& value, const ThemeRange& entry, bool isLast);

enum class Search : bool { Linear, Binary };

// 0 when no entry from 1 on holds the value. A binary search needs sorted entries.
[[nodiscard]] int rng_FindEntry(std::span<const ThemeRange> entries, const Value& value, Search search);

// Turns reversed ranges round, and sorts all entries but the first by their bounds.
void rng_SortEntries(std::span<ThemeRange> entries);

}  // namespace zeph
