/*
 * Reads the values of a theme's rows into sorted numbers with their extremes, and turns these into
 * bounds for the theme's entries. One read serves several attempts: the same data can be divided
 * again without rounding or into fewer ranges, each time judged by whether a range stays empty.
 * Ranges go to the entries from 1 on, while entry 0 gets no bounds here. Rows are counted last,
 * once the bounds are final.
 */
#include "themes/ranges/theme_ranges.h"

#include <algorithm>

#include "frame/errors.h"
#include "messages/themes.h"
#include "themes/entries/lookup.h"
#include "themes/entries/rows.h"
#include "themes/ranges/number_sort.h"

namespace zeph {
namespace {

// Sorts value and weight as pairs, so each weight stays with its row; both lists must be equally
// long. Rows of equal value keep their order.
void sortWithWeights(RangeData& data) {
  std::vector<std::pair<double, double>> rows(data.values.size());
  for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = {data.values[i], data.weights[i]};
  std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (std::size_t i = 0; i < rows.size(); ++i) std::tie(data.values[i], data.weights[i]) = rows[i];
}

// The ranges are computed in full before an entry is touched, so a failure leaves the old bounds
// in place. The iterator advances before each write, which skips entry 0.
bool takeBounds(ThemePart& part, const RangeData& data) {
  const auto bounds = rng_ComputeBreaks(data, part.ranges, part.lastEntry());
  if (!bounds) return fail(msg::NoValuesForRanges);

  auto entry = part.entries.begin();
  for (const RangeBounds& range : *bounds) {
    ++entry;
    entry->low = num_DoubleToValue(range.low, data.kind);
    entry->high = num_DoubleToValue(range.high, data.kind);
  }
  for (ThemeRange& each : part.entries) each.shown = true;
  return true;
}

// Judged from the sorted values, so that trying fewer and fewer ranges does not read the table again each time.
bool hasEmptyRange(const ThemePart& part, const RangeData& data) {
  const auto entryOf = [&](double value) {
    return rng_FindEntry(part.entries, num_DoubleToValue(value, data.kind), Search::Binary);
  };
  // Sorted values reach the entries in runs, so each run is counted once and skipped by binary
  // search. Values 1, 2 and 15 in the ranges 0 to 10, 10 to 20 and 20 to 30 make two runs for
  // three ranges: one is empty.
  int filled = 0;
  for (auto row = data.values.begin(); row != data.values.end(); ++filled) {
    const int entry = entryOf(*row);
    row = std::partition_point(row, data.values.end(), [&](double value) { return entryOf(value) == entry; });
  }
  return filled < part.lastEntry();
}

bool countIfFromTable(ThemePart& part) { return !part.valuesFromTable || thm_CountValueRows(part); }

}  // namespace

std::optional<RangeData> thm_ReadRangeData(const ThemePart& part, const CompiledExpr& weight) {
  if (val_IsTextKind(thm_GetValueKind(part))) return fail(msg::NoValuesForRanges);

  RangeData data;
  const bool walked = thm_ForEachRowOfFilledTable(part, [&](RowId) {
    const double rowWeight = weight.missing() ? 0 : thm_EvaluateNumber(weight).value_or(0);
    // Has to come before the return below, or rows without a usable value would be missing from
    // the total.
    data.totalWeight += rowWeight;
    const Value value = thm_Evaluate(part.expr());
    if (!thm_IsClassifiable(part, value)) return;

    // Whole numbers turn real when they overflow, so one expression can give both.
    data.kind = data.values.empty() || data.kind == value.kind() ? value.kind() : ValueKind::Float;
    data.values.push_back(num_ValueToDouble(value).value_or(0));
    // Added only along with a value, which keeps the two lists equally long for the sort.
    if (!weight.missing()) data.weights.push_back(rowWeight);
  });
  if (!walked) return std::nullopt;

  if (weight.missing()) {
    rng_SortNumbers(data.values);
  } else {
    sortWithWeights(data);
  }
  const double excluded = part.exclusion ? part.exclusion->number() : 0;
  data.minimum = data.values.empty() ? excluded : data.values.front();
  data.maximum = data.values.empty() ? excluded : data.values.back();
  return data;
}

bool thm_ApplyRanges(ThemePart& part, const RangeData& data) {
  return (part.ranges.method == RangeMethod::Custom || takeBounds(part, data)) && countIfFromTable(part);
}

bool thm_ComputeRanges(ThemePart& part, const RangeData& data, EmptyRanges empty) {
  part.ranges.step = rng_DefaultStep(data);
  if (empty == EmptyRanges::Ignore || part.ranges.method == RangeMethod::Custom) return thm_ApplyRanges(part, data);

  if (!takeBounds(part, data)) return false;
  if (part.ranges.method == RangeMethod::EqualCount && hasEmptyRange(part, data)) {
    // Rounding can move a bound past all the rows of a narrow range, so the same count is tried
    // with exact bounds.
    part.ranges.step = 0;
    if (!takeBounds(part, data)) return false;
  }
  // Not the empty range itself goes: the last entry is removed and the data divided anew among
  // those left, down to a single range.
  while (empty == EmptyRanges::Drop && part.lastEntry() > 1 && hasEmptyRange(part, data)) {
    part.entries.pop_back();
    if (!takeBounds(part, data)) return false;
  }
  return countIfFromTable(part);
}

}  // namespace zeph
