/*
 * Compares values with the bounds of entries, and sorts and searches the entries by that
 * comparison. Entry 0 takes part in neither, and is the answer when no other entry matches. A
 * binary search relies on the order that rng_SortEntries makes.
 */
#include "themes/entries/lookup.h"

#include <algorithm>
#include <utility>

#include "frame/values/compare.h"

namespace zeph {
namespace {

bool isRange(const ThemeRange& entry) { return entry.high.kind() != ValueKind::None; }

Ordering compareDay(Date date, double day) {
  return date.isEmpty() ? Ordering::Unordered : util_Order<double>(date_ToDayNumber(date), day);
}

// A bound that does not even equal itself matches nothing. Sorting needs a place for it all the same.
Ordering sortOrder(const Value& a, const Value& b) {
  const Ordering order = thm_CompareValues(a, b);
  if (order != Ordering::Unordered) return order;
  // True sorts after false, so bounds that do not equal themselves go to the end, where the binary
  // search expects them. The kind decides between bounds of the same rank.
  const auto rank = [](const Value& v) { return std::pair(thm_CompareValues(v, v) != Ordering::Equal, v.kind()); };
  return util_Order(rank(a), rank(b));
}

}  // namespace

Ordering thm_CompareValues(const Value& a, const Value& b) {
  // Only a date on the left is compared by its day number, so the value goes first and the bound
  // second.
  if (a.kind() == ValueKind::Date && b.isNumeric()) return compareDay(a.date(), b.number());
  if (a.kind() == ValueKind::None || b.kind() == ValueKind::None) return Ordering::Unordered;
  return val_Compare(a, b).value_or(Ordering::Unordered);
}

Ordering rng_CompareValue(const Value& value, const ThemeRange& entry, bool isLast) {
  const Ordering fromLow = thm_CompareValues(value, entry.low);
  if (fromLow != Ordering::Greater || !isRange(entry)) return fromLow;

  const Ordering fromHigh = thm_CompareValues(value, entry.high);
  if (fromHigh == Ordering::Less) return Ordering::Equal;
  // With ranges of 10 to 20 and 20 to 30, a value of 20 is past the first and belongs to the
  // second. The last range has no successor, so it keeps 30.
  return fromHigh == Ordering::Equal && !isLast ? Ordering::Greater : fromHigh;
}

int rng_FindEntry(std::span<const ThemeRange> entries, const Value& value, Search search) {
  const int last = static_cast<int>(entries.size()) - 1;
  // A linear search moves on by one entry whatever the order, and so finds the first match even
  // among unsorted entries.
  for (int low = 1, high = last; low <= high;) {
    const int probe = search == Search::Binary ? (low + high) / 2 : low;
    const Ordering order = rng_CompareValue(value, entries[probe], probe == last);
    if (order == Ordering::Equal) return probe;
    // What does not compare is sorted to the end.
    if (search == Search::Binary && order != Ordering::Greater) {
      high = probe - 1;
    } else {
      low = probe + 1;
    }
  }
  return 0;
}

void rng_SortEntries(std::span<ThemeRange> entries) {
  entries = entries.subspan(1);
  // Has to come before the sort, which goes by the low bound first. An entry without a high bound
  // is Unordered here and stays as it is.
  for (ThemeRange& entry : entries)
    if (thm_CompareValues(entry.high, entry.low) == Ordering::Less) std::swap(entry.low, entry.high);

  std::stable_sort(entries.begin(), entries.end(), [](const ThemeRange& a, const ThemeRange& b) {
    const Ordering lows = sortOrder(a.low, b.low);
    return (lows == Ordering::Equal ? sortOrder(a.high, b.high) : lows) == Ordering::Less;
  });
}

}  // namespace zeph
