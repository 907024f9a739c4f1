/*
 * Divides the values of a column into ranges by one of several methods. A one-time object widens
 * the data's limits to whole steps, lets the chosen method append ranges from the lowest up, and
 * finally stretches the first and last to those limits. Each bound is normally passed on as the
 * start of the next range, so neighbours touch. The methods that walk the rows share one row
 * position, which makes the order of their calls matter.
 */
#include "themes/ranges/breaks.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "csys/rect.h"
#include "frame/numeric.h"

namespace zeph {
namespace {

// One computation. The ranges are appended from the lowest, and the methods that walk the rows go on where the
// previous range ended.
class Divider {
 public:
  // The limits are only ever widened: min and max keep the data's own limit should rounding land
  // inside it.
  Divider(const RangeData& data, const RangeRule& rule, int count)
      : data_(data),
        values_(data.values),
        rule_(rule),
        count_(count),
        low_(std::min(data.minimum, rng_RoundToStep(data.minimum, rule.step, Rounding::Down))),
        high_(std::max(data.maximum, rng_RoundToStep(data.maximum, rule.step, Rounding::Up))) {}

  // Moves the ranges out, so a Divider serves for one call only.
  std::optional<std::vector<RangeBounds>> divide() && {
    if (count_ < 1 || !runMethod()) return std::nullopt;
    ranges_.front().low = std::min(ranges_.front().low, low_);
    ranges_.back().high = std::max(ranges_.back().high, high_);
    return std::move(ranges_);
  }

 private:
  bool runMethod() {
    // Equal ranges need just the limits; the other methods have to have rows.
    if (values_.empty() && rule_.method != RangeMethod::EqualRanges) return false;
    switch (rule_.method) {
      case RangeMethod::EqualCount: return equalCount();
      case RangeMethod::EqualRanges: return equalRanges();
      case RangeMethod::NaturalBreaks:
        if (!equalCount()) return false;
        // Natural breaks take the equal-count ranges as their starting point, so these must have
        // been filled first.
        rng_NaturalBreaks(values_, rule_.step, ranges_);
        return true;
      case RangeMethod::StandardDeviation: standardDeviations(); return true;
      case RangeMethod::EqualSums: return equalSums();
      case RangeMethod::Custom: break;
    }
    return false;
  }

  double rounded(double number) const { return util_RoundToMultiple(number, rule_.step); }
  std::int64_t rowCount() const { return static_cast<std::int64_t>(values_.size()); }
  double sum() const { return std::accumulate(values_.begin(), values_.end(), 0.0); }
  double mean() const { return values_.empty() ? 0 : sum() / static_cast<double>(rowCount()); }

  // At the end the last row stays the current one.
  bool nextRow() {
    if (row_ + 1 == values_.size()) return false;
    ++row_;
    return true;
  }

  // Rounding must not turn a range round, nor take it past `limit`.
  double append(double low, double high, double limit) {
    // With a low of 10, a bound rounded to 9.8 gives the empty range 10 to 10. The result, not the
    // wish, is what the next range must start from.
    ranges_.push_back({low, std::max(low, std::min(limit, high))});
    return ranges_.back().high;
  }

  double splitValue() const {
    if (rule_.splitMode == SplitMode::Mean) return rounded(mean());
    return rounded(rule_.splitMode == SplitMode::Midpoint ? (low_ + high_) / 2 : rule_.splitValue);
  }

  bool equalCount() {
    std::int64_t rowsBelow = 0;
    int rangesBelow = 0;
    double start = low_;
    if (rule_.splitMode != SplitMode::None) {
      const double split = splitValue();
      const auto isBelow = [&](double value) { return rounded(value) < split; };
      // Needs the values in ascending order. The search starts at the second row, so the first
      // counts as below whatever the split.
      rowsBelow = std::partition_point(values_.begin() + 1, values_.end(), isBelow) - values_.begin();
      // Shares the ranges out by rows, rounding down: with 4 of 10 rows below and 5 ranges, 4 * 5
      // / 10 = 2 lie below the split. If all of them did, none would be left for the rows above,
      // and the method fails.
      rangesBelow = static_cast<int>(rowsBelow * count_ / rowCount());
      if (rangesBelow == count_) return false;
      if (rangesBelow > 0) {
        fillEqualCount(rangesBelow, rowsBelow, low_, split);
        start = split;
      }
    }
    fillEqualCount(count_ - rangesBelow, rowCount() - rowsBelow, start, high_);
    return true;
  }

  void fillEqualCount(int ranges, std::int64_t rows, double low, double high) {
    std::int64_t owed = 0;
    for (int i = 0; i < ranges - 1; ++i) {
      // The remainder goes to the first ranges: 10 rows in 3 ranges are owed as 4, 3 and 3. What
      // takeRows leaves over or overdraws carries into the next range.
      owed += rows / ranges + (i < rows % ranges ? 1 : 0);
      low = append(low, takeRows(owed), high);
    }
    append(low, high, high);

    // Leaves the position on the last row below `high`, or on row 0, for the call that fills the
    // ranges above a split.
    const auto above = std::lower_bound(values_.begin() + static_cast<std::ptrdiff_t>(row_), values_.end(), high);
    row_ = std::max<std::ptrdiff_t>(above - values_.begin() - 1, 0);
  }

  // Takes the rows that are owed, at least one, and gives the bound after them. Rows that round to the same value
  // cannot be parted, and each that comes along for that reason costs the following ranges two.
  double takeRows(std::int64_t& owed) {
    // The current row is the first one taken. For 1, 2, 2, 3 with a step of 1 and 2 owed, the walk
    // takes 1 and 2, the second 2 comes along and brings `owed` to -2, and 3 is returned as the
    // bound and stays current.
    --owed;
    while (owed > 0 && nextRow()) --owed;
    const double bound = rounded(values_[row_]);
    while (nextRow()) {
      if (rounded(values_[row_]) > bound) return values_[row_];
      owed -= 2;
    }
    return bound;
  }

  bool equalRanges() {
    const double split = splitValue();
    int rangesBelow = 0;
    // Shares the ranges out by width, rounding down: from 0 to 100 with a split at 30, 5 ranges
    // give 1.5, so one lies below and four above. Equal limits would divide by zero.
    if (rule_.splitMode != SplitMode::None && high_ != low_)
      rangesBelow = static_cast<int>(clampNumber((split - low_) * count_ / (high_ - low_), 0, count_));
    if (rangesBelow == count_) return false;

    if (rangesBelow > 0) fillEqualRanges(rangesBelow, low_, split);
    fillEqualRanges(count_ - rangesBelow, rangesBelow > 0 ? split : low_, high_);
    return true;
  }

  void fillEqualRanges(int ranges, double low, double high) {
    const double width = (high - low) / ranges;
    for (int i = 0; i < ranges - 1; ++i) low = append(low, rounded(low + width), high);
    append(low, high, high);
  }

  void standardDeviations() {
    const auto rows = static_cast<double>(rowCount());
    const double total = sum();
    const double squares = std::inner_product(values_.begin(), values_.end(), values_.begin(), 0.0);
    const double variance = rows > 1 ? (squares - total * total / rows) / (rows - 1) : 0;
    // Rounding can push the variance of nearly equal values just below 0, where the root would not
    // be a number.
    const double deviation = variance > 0 ? std::sqrt(variance) : 0;

    const int rangesBelowMean = (count_ + 1) / 2;
    const auto bound = [&](int i) {
      // Bounds lie whole deviations from the mean. Four ranges run from -2 to +2 deviations; five
      // run from -3 to +2, the odd one lying below. Clamping can leave outer ranges empty.
      return clampNumber(rounded(total / rows - deviation * (rangesBelowMean - i)), low_, high_);
    };
    for (int i = 0; i < count_; ++i) append(bound(i), bound(i + 1), high_);
  }

  bool equalSums() {
    if (data_.weights.size() != values_.size()) return false;
    double target = 0;
    double running = 0;
    double low = low_;
    for (int i = 0; i < count_ - 1; ++i) {
      // The target grows from the start instead of being reset, so a range that falls short is
      // made up for by later ones. With weights 5, 1, 1, 5 and two ranges the target is 6, and the
      // third row starts the second range.
      target += data_.totalWeight / count_;
      // The row that would exceed the target starts the next range.
      while (running + data_.weights[row_] <= target) {
        running += data_.weights[row_];
        if (!nextRow()) break;
      }
      low = append(low, rounded(values_[row_]), high_);
    }
    append(low, high_, high_);
    return true;
  }

  const RangeData& data_;
  // In ascending order; the binary searches and the walk over the rows depend on it.
  std::span<const double> values_;
  const RangeRule& rule_;
  int count_;
  double low_;
  double high_;
  std::size_t row_ = 0;
  std::vector<RangeBounds> ranges_;
};

}  // namespace

double rng_RoundToStep(double number, double step, Rounding direction) {
  if (step == 0) return number;
  const auto whole = [&](double x) { return direction == Rounding::Up ? std::ceil(x) : std::floor(x); };
  // Of a power of ten and its reciprocal, work with the one that is a whole number, and so exact.
  const double reciprocal = 1 / step;
  // For 0.237 down to a step of 0.01 this takes the floor of 23.7 and divides 23 by 100, giving
  // 0.23.
  const double rounded = step >= 1 ? whole(number / step) * step : whole(number * reciprocal) / reciprocal;
  if (!std::isfinite(rounded)) return number;
  // Turns a negative zero into a plain one.
  return rounded == 0 ? 0 : rounded;
}

double rng_DefaultStep(const RangeData& data) {
  const double span = std::abs(data.maximum - data.minimum);
  // Dates go by whole days. A span that is zero, infinite or not a number has no usable logarithm,
  // so it gets 1 as well.
  if (data.kind == ValueKind::Date || !std::isnormal(span)) return 1;
  // A hundredth of the span's power of ten.
  constexpr int kDigitsBelowSpan = 2;
  // A span of 4500 has the power 1000 and so a step of 10.
  return std::pow(10.0, std::floor(std::log10(span)) - kDigitsBelowSpan);
}

std::optional<std::vector<RangeBounds>> rng_ComputeBreaks(const RangeData& data, const RangeRule& rule, int count) {
  // Gives nothing for a count below 1, the custom method, missing rows where they are needed,
  // weights that do not match the rows, or a split that leaves no range above it.
  return Divider(data, rule, count).divide();
}

}  // namespace zeph
