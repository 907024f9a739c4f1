/*
 * Decides whether a host's record is fit to be applied or computed. Each theme type has a function
 * that pairs ZEPH_CHECK_ bits with the outcome of a test, and a test counts only if its bit is in
 * the mask. The two api_CheckRecordTo functions choose function and mask by the record's type and
 * turn a bad result into an error. They must run before code that trusts the record's type, counts
 * or columns, such as api_TakeItems.
 */
#include "themes/record/validation.h"

#include <algorithm>
#include <initializer_list>

#include "frame/errors.h"
#include "messages/themes.h"
#include "zeph/units.h"

namespace zeph {
namespace {

constexpr int kMaxStartAngle = 3600;

// One test: the bit that asks for it, and its outcome.
struct Check {
  std::uint32_t bit;
  bool passed;
};

// The mask only decides which outcomes count. All of them have been worked out by the time the
// list is built, so each test must be able to run on any field values, even when its bit is not
// set.
bool passes(std::uint32_t mask, std::initializer_list<Check> checks) {
  return std::all_of(checks.begin(), checks.end(),
                     [&](Check check) { return (mask & check.bit) == 0 || check.passed; });
}

bool within(int value, int low, int high) { return value >= low && value <= high; }

// The codes are compared one by one, so nothing depends on their being consecutive.
bool isScaling(int code) {
  return code == ZEPH_SCALE_SQUARE_ROOT || code == ZEPH_SCALE_LINEAR || code == ZEPH_SCALE_LOGARITHMIC;
}

// An id of 0 stands for no column. Whether another id is really bound is not tested here;
// api_TakeItems finds that out. The caller must keep `count` within the array.
bool hasColumns(const ThemeRecord& record, int count) {
  return std::none_of(record.columns, record.columns + count, [](std::uint32_t id) { return id == 0; });
}

// The tests common to bars and pies. The size is left to the callers, since each type has a bit of
// its own for it.
template <class Chart>
bool isValidChart(const ThemeRecord& record, const Chart& chart, std::uint32_t mask) {
  const bool countable = within(chart.itemCount, 1, ZEPH_MAX_CHART_ITEMS);
  // hasColumns runs whatever the mask is, so an item count that is out of range must not reach it;
  // 1 is used in its place. The same happens when the count is not being checked, and then only
  // the first column is looked at. With both bits set and 3 items, columns 0 to 2 must all be
  // given.
  const int columns = countable && (mask & ZEPH_CHECK_CHART_ITEM_COUNT) != 0 ? chart.itemCount : 1;
  return passes(mask, {{ZEPH_CHECK_CHART_ITEM_COUNT, countable},
                       {ZEPH_CHECK_CHART_LARGEST_VALUE, chart.largestValue >= 0},
                       {ZEPH_CHECK_CHART_HORIZONTAL, within(chart.horizontal, ZEPH_CHART_LEFT, ZEPH_CHART_CENTRED)},
                       {ZEPH_CHECK_CHART_VERTICAL, within(chart.vertical, ZEPH_CHART_ABOVE, ZEPH_CHART_CENTRED)},
                       {ZEPH_CHECK_CHART_SIZE_MODE, chart.sizeMode <= ZEPH_SIZE_PER_ITEM},
                       {ZEPH_CHECK_CHART_SIZE_UNIT, api_IsChartSizeUnit(chart.sizeUnit)},
                       {ZEPH_CHECK_CHART_SCALING, isScaling(chart.scaling)},
                       {ZEPH_CHECK_CHART_COLUMNS, hasColumns(record, columns)}});
}

// Sets the error only for a bad record. The api_IsValid functions just answer, so they can be
// asked without raising one.
bool checked(bool valid) { return valid ? true : fail(msg::BadThemeRecord); }

}  // namespace

// Accepts units of paper and no units of ground, so kilometres are refused. api_ReadTheme asks
// this too, before it converts a chart to the map's paper unit.
bool api_IsChartSizeUnit(int unit) {
  return unit == ZEPH_UNIT_INCH || unit == ZEPH_UNIT_MILLIMETRE || unit == ZEPH_UNIT_CENTIMETRE ||
         unit == ZEPH_UNIT_POINT || unit == ZEPH_UNIT_PICA;
}

bool api_IsValidRangeTheme(const ThemeRecord& record, std::uint32_t mask) {
  const ZephRangeTheme& ranges = record.as.ranges;
  return passes(mask, {{ZEPH_CHECK_RANGE_METHOD, ranges.method <= ZEPH_RANGES_STANDARD_DEVIATION},
                       {ZEPH_CHECK_RANGE_COUNT, within(ranges.lastEntry, 1, ZEPH_MAX_RANGES)},
                       {ZEPH_CHECK_RANGE_SPREAD, ranges.spread <= 1},
                       {ZEPH_CHECK_RANGE_COLUMN, hasColumns(record, 1)}});
}

bool api_IsValidBarTheme(const ThemeRecord& record, std::uint32_t mask) {
  const ZephBarTheme& bars = record.as.bars;
  return isValidChart(record, bars, mask) &&
         passes(mask, {{ZEPH_CHECK_BAR_SIZE, bars.size > 0}, {ZEPH_CHECK_BAR_WIDTH, bars.width > 0}});
}

bool api_IsValidPieTheme(const ThemeRecord& record, std::uint32_t mask) {
  const ZephPieTheme& pies = record.as.pies;
  // The shared tests come first, and the pie's own are reached only if those pass.
  return isValidChart(record, pies, mask) &&
         passes(mask, {{ZEPH_CHECK_PIE_START_ANGLE, within(pies.startAngle, 0, kMaxStartAngle)},
                       {ZEPH_CHECK_PIE_SIZE, pies.size > 0}});
}

bool api_IsValidSymbolTheme(const ThemeRecord& record, std::uint32_t mask) {
  // Zero is accepted, but a NaN is not, as its comparison is false.
  return passes(mask, {{ZEPH_CHECK_SYMBOL_LARGEST_VALUE, record.as.symbols.largestValue >= 0},
                       {ZEPH_CHECK_SYMBOL_SCALING, isScaling(record.as.symbols.scaling)},
                       {ZEPH_CHECK_SYMBOL_COLUMN, hasColumns(record, 1)}});
}

bool api_IsValidDotTheme(const ThemeRecord& record, std::uint32_t mask) {
  return passes(mask,
                {{ZEPH_CHECK_DOT_SIZE, record.as.dots.smallDots <= 1}, {ZEPH_CHECK_DOT_COLUMN, hasColumns(record, 1)}});
}

bool api_CheckRecordToApply(const ThemeRecord& record) {
  switch (record.type) {
    case ZEPH_THEME_RANGES: return checked(api_IsValidRangeTheme(record, kAllChecks));
    case ZEPH_THEME_BARS: return checked(api_IsValidBarTheme(record, kAllChecks));
    case ZEPH_THEME_PIES: return checked(api_IsValidPieTheme(record, kAllChecks));
    case ZEPH_THEME_SYMBOLS: return checked(api_IsValidSymbolTheme(record, kAllChecks));
    case ZEPH_THEME_DOTS: return checked(api_IsValidDotTheme(record, kAllChecks));
    // For individual values only the number of entries is tested. A last entry of 0 is allowed and
    // leaves just the entry for unmatched rows.
    case ZEPH_THEME_VALUES: return checked(within(record.as.values.lastEntry, 0, ZEPH_MAX_THEME_VALUES));
    default: return checked(false);
  }
}

bool api_CheckRecordToCompute(const ThemeRecord& record) {
  // Computing reads from a chart record only how many items there are and their columns. A size or
  // bar width of 0, which fails when applying, passes here.
  constexpr std::uint32_t kChartItems = ZEPH_CHECK_CHART_ITEM_COUNT | ZEPH_CHECK_CHART_COLUMNS;
  switch (record.type) {
    // kAllChecks has every bit set, so the exclusive or takes out just this one. A spread flag of
    // 7 passes here but fails in api_CheckRecordToApply.
    case ZEPH_THEME_RANGES: return checked(api_IsValidRangeTheme(record, kAllChecks ^ ZEPH_CHECK_RANGE_SPREAD));
    case ZEPH_THEME_BARS: return checked(api_IsValidBarTheme(record, kChartItems));
    case ZEPH_THEME_PIES: return checked(api_IsValidPieTheme(record, kChartItems));
    case ZEPH_THEME_SYMBOLS: return checked(api_IsValidSymbolTheme(record, ZEPH_CHECK_SYMBOL_COLUMN));
    case ZEPH_THEME_DOTS: return checked(api_IsValidDotTheme(record, kAllChecks));
    case ZEPH_THEME_VALUES: return checked(record.as.values.lastEntry <= ZEPH_MAX_THEME_VALUES);
    default: return checked(false);
  }
}

}  // namespace zeph
