// Natural breaks: a local search that lowers the sum over the ranges of row count times standard deviation. The rows
// within one rounding step move together, since no bound could come between them.
#include <algorithm>
#include <cmath>
#include <limits>

#include "frame/numeric.h"
#include "themes/ranges/breaks.h"

namespace zeph {
namespace {

// Count, sum and sum of squares are enough to work out a deviation, so rows can join or leave a
// range without the rest of it being read again.
struct Moments {
  double count = 0;
  double sum = 0;
  double squares = 0;

  void add(double value) {
    count += 1;
    sum += value;
    squares += value * value;
  }

  // A sign of 1 joins the rows to these, and -1 takes them out again.
  void add(const Moments& rows, double sign) {
    count += sign * rows.count;
    sum += sign * rows.sum;
    squares += sign * rows.squares;
  }

  // Rows 1 and 3 give a count of 2, a sum of 4 and squares of 10: the mean is 2, the variance 10 /
  // 2 - 4 = 1, and the scatter 2. For nearly equal values, rounding errors can push the variance
  // just below 0, where the root would be NaN and every comparison with it false.
  double scatter() const {
    if (count <= 0) return 0;
    const double mean = sum / count;
    const double variance = squares / count - mean * mean;
    return variance > 0 ? count * std::sqrt(variance) : 0;
  }
};

// The first and last row of a range by value, not by position; the moves search for the positions.
// The last value starts at minus infinity, so a range that was given no rows has its first above
// its last.
struct RangeStats {
  double first = 0;
  double last = -std::numeric_limits<double>::infinity();
  Moments rows;

  bool hasRowsToGive() const { return rows.count > 0 && first <= last; }
};

class BreakSearch {
 public:
  // Needs at least one value and one range, since both sizes are used less 1. Rows are counted per
  // range first, because the sums are then taken over runs of that length.
  BreakSearch(std::span<const double> values, double step, std::span<const RangeBounds> start)
      : values_(values), step_(step), ranges_(start.size()) {
    assignRows(start);
    sumRows();
  }

  void improve() {
    moveSinglyUntilSettled();
    for (int round = 0; round < 2; ++round) {
      for (std::size_t i = 0; i < borderCount(); ++i) moveTwice(i, &BreakSearch::moveDown);
      for (std::size_t i = borderCount(); i-- > 0;) moveTwice(i, &BreakSearch::moveUp);
    }
    moveSinglyUntilSettled();
  }

  // A range ends where the next one starts, so there are no gaps: with a step of 10, ranges whose
  // first rows are 12 and 27 meet at 20. The maximum with the low bound keeps an empty range from
  // ending below its start.
  void writeBounds(std::span<RangeBounds> bounds) const {
    double low = roundedDown(ranges_.front().first);
    for (std::size_t i = 0; i < ranges_.size(); ++i) {
      const double high =
          i < borderCount() ? roundedDown(ranges_[i + 1].first) : util_RoundToMultiple(ranges_[i].last, step_);
      bounds[i] = {low, std::max(low, high)};
      low = bounds[i].high;
    }
  }

 private:
  // Border i lies between ranges i and i + 1.
  std::size_t borderCount() const { return ranges_.size() - 1; }
  double roundedDown(double value) const { return rng_RoundToStep(value, step_, Rounding::Down); }
  double roundedUp(double value) const { return rng_RoundToStep(value, step_, Rounding::Up); }

  // A walk that runs off the end stays on the last row.
  double valueAt(std::size_t row) const { return values_[std::min(row, values_.size() - 1)]; }

  // A row goes to the first range whose upper bound is above it, so a value on a bound belongs to
  // the range that starts there: between 0 to 10 and 10 to 20, a 10 falls into the second.
  void assignRows(std::span<const RangeBounds> start) {
    std::size_t row = 0;
    for (std::size_t i = 0; i < ranges_.size(); ++i) {
      RangeStats& range = ranges_[i];
      range.first = valueAt(row);
      while (valueAt(row) < start[i].high) {
        range.rows.count += 1;
        range.last = valueAt(row);
        if (++row >= values_.size()) break;
      }
    }
    ranges_.back().last = valueAt(row);
    ranges_.back().rows.count += 1;
  }

  void sumRows() {
    std::size_t row = 0;
    for (RangeStats& range : ranges_) {
      // The length has to be read before the next line clears it together with the sums.
      const std::size_t end = row + static_cast<std::size_t>(range.rows.count);
      range.rows = {};
      for (; row < end; ++row) range.rows.add(valueAt(row));
    }
  }

  // Always tries the lowest border first. One that would not move is not tried again until a range beside it changes.
  void moveSinglyUntilSettled() {
    // One flag for each border; a single range has none, and the loop ends at once.
    std::vector<bool> settled(borderCount());
    for (std::size_t i = 0; i < borderCount();) {
      if (settled[i] || !(moveUp(i) || moveDown(i))) {
        settled[i++] = true;
        continue;
      }
      // The borders on both sides share a range that has just changed, so their earlier refusal no
      // longer holds.
      if (i + 1 < borderCount()) settled[i + 1] = false;
      if (i > 0) settled[--i] = false;
    }
  }

  // Keeps two moves, or none.
  void moveTwice(std::size_t border, bool (BreakSearch::*move)(std::size_t)) {
    const RangeStats below = ranges_[border];
    const RangeStats above = ranges_[border + 1];
    if (!(this->*move)(border) || (this->*move)(border)) return;
    ranges_[border] = below;
    ranges_[border + 1] = above;
  }

  // Hands the highest rows of the lower range to the range above, all those of one rounding step
  // at once.
  bool moveUp(std::size_t border) {
    RangeStats& from = ranges_[border];
    RangeStats& to = ranges_[border + 1];
    if (!from.hasRowsToGive()) return false;

    const double value = from.last;
    // With a step of 10 and a last row of 27, the floor is 20 and a 24 goes along. The test for
    // equality is needed when the value is its own floor, as at a step of 0: no row of that value
    // is above the floor, and nothing would move.
    const double floor = roundedDown(value);
    Moments moved;
    auto row = std::upper_bound(values_.begin(), values_.end(), value);
    while (row != values_.begin() && (*(row - 1) == value || *(row - 1) > floor)) moved.add(*--row);
    if (!transferIfBetter(from.rows, to.rows, moved)) return false;

    to.first = value;
    from.last = row == values_.begin() ? *row : *(row - 1);
    return true;
  }

  // The mirror image: the lowest rows of the upper range go to the range below. From a first row
  // of 21 with a step of 10, the rows under 30 move.
  bool moveDown(std::size_t border) {
    RangeStats& from = ranges_[border + 1];
    RangeStats& to = ranges_[border];
    if (!from.hasRowsToGive()) return false;

    const double value = from.first;
    const double ceiling = roundedUp(value);
    Moments moved;
    std::size_t row = std::lower_bound(values_.begin(), values_.end(), value) - values_.begin();
    while (row < values_.size() && (values_[row] == value || values_[row] < ceiling)) moved.add(values_[row++]);
    if (!transferIfBetter(from.rows, to.rows, moved)) return false;

    to.last = value;
    from.first = valueAt(row);
    return true;
  }

  // Tries the move on copies, so a refusal leaves both ranges as they were. Taking 9 from {1, 9}
  // to {10} lowers the sum from 8 + 0 to 0 + 1 and is kept. A tie is refused, or the same rows
  // could go back and forth without end.
  static bool transferIfBetter(Moments& from, Moments& to, const Moments& moved) {
    Moments smaller = from;
    Moments larger = to;
    smaller.add(moved, -1);
    larger.add(moved, 1);
    const bool better = smaller.scatter() + larger.scatter() < from.scatter() + to.scatter();
    if (better) {
      from = smaller;
      to = larger;
    }
    return better;
  }

  std::span<const double> values_;
  double step_;
  std::vector<RangeStats> ranges_;
};

}  // namespace

// The ranges are both the start of the search and its result. The search copies what it needs from
// them when it is built, so they can be overwritten at the end.
void rng_NaturalBreaks(std::span<const double> values, double step, std::span<RangeBounds> ranges) {
  BreakSearch search(values, step, ranges);
  search.improve();
  search.writeBounds(ranges);
}

}  // namespace zeph
