/*
 * Checks how numbers are split into theme ranges, from the bare arithmetic up to whole themes on a
 * map. The arithmetic tests sort a list with dataOf, ask for breaks and flatten the bounds with
 * breaksOf, so that a case is a plain list of numbers. The theme tests build a table of squares in
 * a ThemeBase, compute a record from it and compare bounds and row counts. Ranges are numbered
 * from 1, and entry 0 takes the rows that fall in none of them. The random data comes from fixed
 * seeds, so a failure can be repeated.
 */
#include <gmock/gmock.h>

#include <cmath>
#include <numeric>
#include <random>

#include "messages/themes.h"
#include "support/themes.h"
#include "themes/entries/lookup.h"
#include "themes/ranges/number_sort.h"
#include "themes/ranges/theme_ranges.h"

namespace zeph::test {
namespace {

using Numbers = std::vector<double>;
using testing::DoubleNear;
using testing::ElementsAre;
using testing::Pointwise;

// The list must not be empty, since front and back are read from it. It is copied into the result,
// not moved, because those two reads come after the copy.
RangeData dataOf(Numbers values) {
  std::sort(values.begin(), values.end());
  return {.values = values, .minimum = values.front(), .maximum = values.back()};
}

// The first low bound and every high one; empty on failure.
Numbers breaksOf(const RangeData& data, const RangeRule& rule, int count) {
  // Each later low bound is compared with the high one before it, so a gap or overlap between
  // ranges fails the test here, and the flat list loses nothing. For the first range the
  // comparison holds by itself, as its low bound has just been added.
  Numbers breaks;
  for (const RangeBounds& range : rng_ComputeBreaks(data, rule, count).value_or(std::vector<RangeBounds>{})) {
    if (breaks.empty()) breaks.push_back(range.low);
    EXPECT_EQ(range.low, breaks.back());
    breaks.push_back(range.high);
  }
  return breaks;
}

// Breaks at the edges of what each method can do. Ten numbers in four equal counts give 3, 3, 2
// and 2. Equal numbers are never parted: in 1 1 2 2 2 3 the middle falls among the 2s, so the
// break moves to 3 and the last range has no width. A split value becomes a break itself: the mean
// of 0, 10, 20 and 130 is 40, with one range below it and three of width 30 above. A split outside
// the data or on its maximum fails. The deviation is that of a sample: 5 - 2.14 = 2.86.
TEST(RangeBreaks, FollowTheirMethod) {
  using enum RangeMethod;
  const Numbers oneToTen = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  const struct {
    Numbers values;
    RangeRule rule;
    int count;
    Numbers breaks;
  } cases[] = {
      {oneToTen, {EqualCount, 0.01}, 4, {1, 4, 7, 9, 10}},
      {{1, 1, 2, 2, 2, 3}, {EqualCount, 1}, 2, {1, 3, 3}},
      {{1, 1, 2, 2, 2, 3, 4, 5, 6, 7, 8, 9}, {EqualCount, 1}, 3, {1, 3, 5, 9}},
      {oneToTen, {EqualCount, 1, SplitMode::Given, 6}, 4, {1, 4, 6, 8, 10}},
      {oneToTen, {EqualCount, 1, SplitMode::Given, 50}, 4, {}},
      {{100, 200}, {EqualRanges, 1, SplitMode::Given, 150}, 4, {100, 125, 150, 175, 200}},
      {{0, 10, 20, 130}, {EqualRanges, 1, SplitMode::Mean}, 4, {0, 40, 70, 100, 130}},
      {{0, 90}, {EqualRanges, 1, SplitMode::Midpoint}, 3, {0, 45, 68, 90}},
      {{100, 200}, {EqualRanges, 1, SplitMode::Given, 200}, 4, {}},
      {{2, 4, 4, 4, 5, 5, 7, 9}, {StandardDeviation, 0.01}, 4, {2, 2.86, 5, 7.14, 9}},
      {{7}, {StandardDeviation, 1}, 3, {7, 7, 7, 7}},
      {{0.1, 0.1, 0.1}, {StandardDeviation, 0}, 2, {0.1, 0.1, 0.1}},
      {{1, 2, 3, 4, 20, 21, 22, 50, 51}, {NaturalBreaks, 1}, 3, {1, 20, 50, 51}},
      {oneToTen, {Custom}, 2, {}},
  };
  // Pointwise also compares the lengths, so an expected empty list means that the computation
  // failed. The index of the case is printed with a mismatch.
  for (const auto& c : cases)
    EXPECT_THAT(breaksOf(dataOf(c.values), c.rule, c.count), Pointwise(DoubleNear(1e-9), c.breaks)) << &c - cases;
}

TEST(RangeBreaks, RoundToAStep) {
  // Zero must come out without a minus sign, and 0.37 as the very double written 0.3, which 3 *
  // 0.1 is not. A number already on a step stays where it is in both directions, also for steps up
  // to 1e14.
  EXPECT_EQ(rng_RoundToStep(0.04, 0.1, Rounding::Down), 0);
  EXPECT_FALSE(std::signbit(rng_RoundToStep(-0.04, 0.1, Rounding::Up)));
  EXPECT_EQ(rng_RoundToStep(0.37, 0.1, Rounding::Down), 0.3);
  for (double step = 1; step < 1e15; step *= 10)
    for (const Rounding way : {Rounding::Down, Rounding::Up}) EXPECT_EQ(rng_RoundToStep(7 * step, step, way), 7 * step);

  // The default step follows the spread of the data: 3456 gives 10, and 0.5 gives 0.001. Without
  // any spread it is 1. Dates also go by 1, although their spread here, 9998, is wider than the
  // one that gives 10.
  EXPECT_EQ(rng_DefaultStep(dataOf({0, 3456})), 10);
  EXPECT_DOUBLE_EQ(rng_DefaultStep(dataOf({1, 1.5})), 0.001);
  EXPECT_EQ(rng_DefaultStep(dataOf({5, 5})), 1);
  EXPECT_EQ(rng_DefaultStep({.values = {}, .minimum = 1, .maximum = 9999, .kind = ValueKind::Date}), 1);
}

// Adds up, over the ranges, the number of values times their standard deviation; lower means more
// uniform. For the values 1 and 3 the term is sqrt(2 * 10 - 4 * 4) = 2, which is two values times
// a deviation of 1. An empty range adds 0.
double scatterOf(const RangeData& data, const Numbers& breaks) {
  double total = 0;
  for (std::size_t i = 1; i < breaks.size(); ++i) {
    const auto from = std::lower_bound(data.values.begin(), data.values.end(), breaks[i - 1]);
    // A value on a break belongs to the range above it, but the last range runs to the end of the
    // list, or the maximum would be left out.
    const auto to = i + 1 == breaks.size() ? data.values.end() : std::lower_bound(from, data.values.end(), breaks[i]);
    const double sum = std::accumulate(from, to, 0.0);
    total += std::sqrt(static_cast<double>(to - from) * std::inner_product(from, to, from, 0.0) - sum * sum);
  }
  return total;
}

TEST(RangeBreaks, NaturalOnesAreMoreUniformThanEqualCounts) {
  std::mt19937 random(1);
  for (int round = 0; round < 50; ++round) {
    Numbers values(300);
    // Whole numbers keep the sums in scatterOf exact, so a range of equal values gives 0 under the
    // root and not a tiny negative number, which would turn the total into NaN.
    for (double& value : values) value = std::round(std::lognormal_distribution(4.0, 1.0)(random));
    const RangeData data = dataOf(values);
    // Runs through 2 to 8 ranges.
    const int count = 2 + round % 7;
    EXPECT_LT(scatterOf(data, breaksOf(data, {RangeMethod::NaturalBreaks, 1}, count)),
              scatterOf(data, breaksOf(data, {RangeMethod::EqualCount, 1}, count)));
  }
}

// Long enough lists go by their digits; the signs, exponents and repeats are where such a sort goes wrong.
TEST(RangeNumbers, SortAsAComparisonWould) {
  std::mt19937 random(1);
  const auto mixed = [&](std::size_t count) {
    // The exponents go beyond both ends of a double: near 1030 the result can be infinite, near
    // -1080 it is 0 with either sign, and a little above that it is subnormal. NaN does not occur,
    // which matters because it would never equal itself in the comparison below.
    std::uniform_int_distribution<int> exponent(-1080, 1030);
    Numbers numbers(count);
    for (double& number : numbers) {
      number = std::ldexp(std::uniform_real_distribution(-1.0, 1.0)(random), exponent(random));
      if (random() % 8 == 0) number = static_cast<double>(random() % 5) - 2;  // repeats, and 0
      if (random() % 64 == 0) number = -0.0;
    }
    return numbers;
  };
  Numbers positive(20'000);
  for (double& number : positive) number = std::lognormal_distribution(10.0, 0.6)(random);

  for (Numbers numbers : {mixed(10), mixed(5'000), mixed(100'000), positive, Numbers(9'000, 7.5)}) {
    Numbers expected = numbers;
    std::ranges::sort(expected);
    rng_SortNumbers(numbers);
    // Equality takes -0.0 and 0.0 for the same number, so it cannot see their order. The check
    // after it maps a minus sign to false and the rest to true, and false sorts first.
    ASSERT_EQ(numbers, expected);
    EXPECT_TRUE(std::ranges::is_sorted(numbers, {}, [](double n) { return !std::signbit(n); }));  // -0 before 0
  }
}

TEST(RangeLookup, GivesEachValueOneEntry) {
  std::vector<ThemeRange> entries(4);
  // The bounds are out of order, and one pair is the wrong way round. Sorting must give 0 to 10,
  // 10 to 20 and 20 to 30, and leave entry 0 in its place.
  const double bounds[][2] = {{30, 20}, {0, 10}, {10, 20}};
  for (int i = 0; i < 3; ++i) {
    entries[i + 1].low = Value::ofDecimal(bounds[i][0]);
    entries[i + 1].high = Value::ofDecimal(bounds[i][1]);
  }
  rng_SortEntries(entries);

  // A shared bound belongs to the upper range, so 10 finds entry 2, while 30 still belongs to the
  // last one. Numbers of different kinds compare with each other; an empty value, a text, NaN or a
  // date finds entry 0.
  const std::pair<Value, int> cases[] = {{Value::ofInteger(0), 1},  {Value::ofFloat(10), 2},  {Value::ofFloat(30), 3},
                                         {Value::ofFloat(30.5), 0}, {Value::ofFloat(-1), 0},  {Value(), 0},
                                         {Value::ofText("x"), 0},   {Value::ofFloat(NAN), 0}, {Value::ofDate({}), 0}};
  for (const auto& [value, entry] : cases)
    for (const Search search : {Search::Linear, Search::Binary})
      EXPECT_EQ(rng_FindEntry(entries, value, search), entry);
}

// Duplicates, negatives, dates and deleted rows, by every method.
TEST(RangeThemes, CoverAndCountRandomRows) {
  std::mt19937 random(2);
  std::vector<std::vector<Cell>> cells(300);
  for (auto& row : cells) {
    const double real = std::normal_distribution(-20.0, 300.0)(random);
    const Date date = date_AddDays({1990, 1, 1}, random() % 4000);
    row = {static_cast<int>(random() % 12) - 4, real, date, 32767 - static_cast<int>(random() % 20000)};
  }
  // Makes sure that the largest 16-bit integer occurs, where a high bound rounded upwards would no
  // longer fit.
  cells.back()[3] = 32767;
  ThemeBase base(
      {{"a", ValueKind::Integer}, {"b", ValueKind::Float}, {"c", ValueKind::Date}, {"d", ValueKind::SmallInt}},
      rowsOfSquares(cells));
  // Rows count from 1 and cells from 0, so these are the same three rows. Both must go, or the
  // tallies below would count rows that the table no longer has.
  deleteRows(*base.table, {1, 2, 3});
  cells.erase(cells.begin(), cells.begin() + 3);

  // The trial number encodes the column, the method and the number of ranges. Trial 37 takes
  // column 1, method 1 + 9 % 4 = 2 and, as 37 / 16 is 2, sixteen ranges.
  for (int trial = 0; trial < 4 * 4 * 3; ++trial) {
    SCOPED_TRACE(trial);
    const int column = trial % 4;
    ThemeRecord record = rangeRecord(1 + trial / 4 % 4, std::array{1, 5, 16}[trial / 16]);
    record.columns[0] = column + 1;
    record = base.computed(record);
    const ZephRangeTheme& ranges = record.as.ranges;

    std::size_t total = 0;
    for (int i = 1; i <= ranges.lastEntry; ++i) {
      const ZephStyleSet& range = ranges.entries[i];
      if (i > 1) {
        EXPECT_EQ(range.low, ranges.entries[i - 1].high);
      }
      // Counts again without the library. If one range is 3 to 3 and the next 3 to 7, a row with 3
      // belongs to the first, as the second sees the same low bound before it.
      const auto tally = std::count_if(cells.begin(), cells.end(), [&](const auto& row) {
        const double value = *num_ValueToDouble(row[column].value);
        // A range without width holds its one value.
        if (value == range.low) return i == 1 || ranges.entries[i - 1].low != value;
        return value > range.low && (value < range.high || (i == ranges.lastEntry && value == range.high));
      });
      EXPECT_EQ(range.rowCount, tally);
      EXPECT_GT(tally, 0);
      total += range.rowCount;
    }
    EXPECT_EQ(total, cells.size());

    const ZephLayer theme = base.create(record);
    ThemeRecord again = base.read(theme);
    // Set by hand before the bytes are compared, so this field takes no part in the comparison.
    // The rest must survive creating and reading back, and then a recalculation from unchanged
    // rows.
    again.fromTable = 1;
    EXPECT_EQ(std::memcmp(&again, &record, sizeof(ZephThemeRecord)), 0);
    EXPECT_TRUE(CVRecalcThemeRanges(base.map, theme, &again));
    EXPECT_EQ(std::memcmp(&again, &record, sizeof(ZephThemeRecord)), 0);
    EXPECT_EQ(themeOf(theme).part.totalRows, cells.size());
  }
}

TEST(RangeThemes, KeepOrDropEmptyRanges) {
  // Four equal widths from 0 to 100 put 0 and 1 in the first range and 100 in the last, and leave
  // two empty between them. Those stay while keepEmpty is set, and the recalculation drops them
  // from both the record and the theme.
  ThemeBase base({{"n", ValueKind::Float}}, rowsOfSquares({{0.0}, {1.0}, {100.0}, {kNoNumber}}));
  ThemeRecord record = rangeRecord(ZEPH_RANGES_EQUAL_WIDTH, 4);
  record.as.ranges.keepEmpty = 1;
  record = base.computed(record);
  EXPECT_EQ(record.as.ranges.lastEntry, 4);
  EXPECT_EQ(record.as.ranges.entries[1].rowCount, 2);
  EXPECT_EQ(record.as.ranges.entries[0].rowCount, 0) << "a null is counted nowhere";

  const ZephLayer theme = base.create(record);
  record.as.ranges.keepEmpty = 0;
  ASSERT_TRUE(CVRecalcThemeRanges(base.map, theme, &record));
  EXPECT_EQ(record.as.ranges.lastEntry, 2);
  EXPECT_EQ(base.read(theme).as.ranges.lastEntry, 2);
}

TEST(RangeThemes, ComeFromTheHostsExtremesOrBounds) {
  ThemeBase base({{"n", ValueKind::Integer}}, rowsOfSquares({{5}, {15}, {99}}));
  ThemeRecord record = rangeRecord(ZEPH_RANGES_NATURAL_BREAKS, 2);
  // With extremes from the host there are no single values to look for natural breaks in, so the
  // method falls back to equal widths, which meet at 10.
  record.fromTable = 0;
  record.dataMaximum = 20;
  record = base.computed(record);
  EXPECT_EQ(record.as.ranges.method, ZEPH_RANGES_EQUAL_WIDTH);
  EXPECT_EQ(record.as.ranges.entries[2].low, 10);

  // Custom bounds are kept and just counted against the table: 5 lies in the first range, 15 in
  // the second, and 99 is beyond both and goes to entry 0.
  record.as.ranges.method = ZEPH_RANGES_CUSTOM;
  record.fromTable = 1;
  record = base.computed(record);
  for (int i = 0; i <= 2; ++i) EXPECT_EQ(record.as.ranges.entries[i].rowCount, 1);
}

TEST(RangeThemes, FailWithoutNumbers) {
  ThemeBase base({{"name", ValueKind::Text, 8}, {"n", ValueKind::Float}}, rowsOfSquares({{"Ayr", kNoNumber}}));
  ThemeRecord record = rangeRecord(ZEPH_RANGES_EQUAL_COUNT, 2);
  const auto failsWith = [&](std::uint32_t column, Message message) {
    // Without this, a message left by an earlier call could pass for the one expected now.
    err_Clear();
    record.columns[0] = column;
    return !CVComputeThemeInfo(base.map, base.layer.handle, &record) && err_Holds(message);
  };
  EXPECT_TRUE(failsWith(1, msg::NoValuesForRanges));
  EXPECT_TRUE(failsWith(2, msg::NoValuesForRanges));
  EXPECT_TRUE(failsWith(3, msg::ThemeColumnUnknown));
  deleteRows(*base.table, {1});
  EXPECT_TRUE(failsWith(2, msg::ThemeTableEmpty));
}

TEST(RangeThemes, ShareOutAWeightAmongListedRows) {
  ThemeBase base({{"n", ValueKind::Integer}, {"weight", ValueKind::Integer}},
                 rowsOfSquares({{40, 1}, {10, 8}, {30, 3}, {20, 4}, {99, 50}}));
  Theme theme(*base.table, 2);
  ThemePart& part = theme.part;
  part.items[0].expr = base.table->columns[0].expr;
  // Row 5, with its weight of 50, is left out. By number the listed weights are 8, 4, 3 and 1, so
  // half of their sum of 16 is reached by the 10 alone. The break is therefore at 20, and three
  // rows share the second range.
  part.rowList = {1, 2, 3, 4};
  part.valuesFromTable = true;
  part.ranges.method = RangeMethod::EqualSums;

  ASSERT_TRUE(thm_ApplyRanges(part, *thm_ReadRangeData(part, base.table->columns[1].expr)));
  EXPECT_THAT((Numbers{part.entries[1].high.number(), part.entries[2].high.number()}), ElementsAre(20, 40));
  EXPECT_EQ(part.entries[2].rowCount, 3);
  EXPECT_FALSE(theme.valueForRow(5));
}

}  // namespace
}  // namespace zeph::test
