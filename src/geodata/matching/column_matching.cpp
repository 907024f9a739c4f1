/*
 * Finds which geotables could match columns of sample texts. Each geotable is opened as a matcher
 * and tried on the columns, and those that reach the threshold become candidates. A first group of
 * columns is timed to judge whether the rest can be scanned within the allowance. At the end,
 * candidates that need refining are paired with a candidate of another column that can refine
 * them.
 */
#include "geodata/matching/column_matching.h"

#include <algorithm>

#include "geodata/matching/matcher.h"

namespace zeph {
namespace {

// Many short samples of one length are taken for a code, which only a key of that width can hold.
std::optional<std::size_t> fixedWidthOf(std::span<const std::string_view> samples) {
  // Six samples of two characters give a width of 2; five such samples, or six of which one is
  // longer, give none.
  constexpr std::size_t kMinSamples = 6;
  constexpr std::size_t kWidestCode = 5;
  if (samples.size() < kMinSamples) return std::nullopt;
  const std::size_t width = samples.front().size();
  const bool same = std::ranges::all_of(samples, [&](std::string_view sample) { return sample.size() == width; });
  return same && width <= kWidestCode ? std::optional(width) : std::nullopt;
}

bool hasKeyOfWidth(const GeoKeySet& keys, std::size_t width) {
  return std::ranges::count(std::span(keys.width).first(geotable_KeyCount(keys)), width) != 0;
}

// Compressed points and tables with a search format pass whatever the width; others need a key of
// exactly that width, their own or a refined one.
bool mayHoldWidth(const GeoTableInfo& info, std::size_t width) {
  return info.compressedPoints || info.searchFormat[0] != '\0' || hasKeyOfWidth(info.keys, width) ||
         hasKeyOfWidth(info.refinedKeys, width);
}

constexpr int kWhole = 100;  // per cent
constexpr std::int64_t kMillisecondsPerHundredth = 10;
constexpr std::int64_t kHundredthsPerSecond = 100;

// Rounds down, so 2 of 3 is 66, and gives 0 when there is nothing to compare with.
int percent(int part, std::int64_t whole) { return whole > 0 ? static_cast<int>(part * kWhole / whole) : 0; }

void scanColumns(std::span<const std::shared_ptr<GeoTable>> geotables, std::span<SampledColumn> columns,
                 int threshold) {
  for (const auto& geotable : geotables) {
    // One without keys is passed over, as it would be by failing to open, but quietly: it is no fault of the call.
    if (!geomatch_HasKeys(geotable->info)) continue;
    const auto matcher = geomatch_Open(*geotable, nullptr);
    if (!matcher) continue;
    for (SampledColumn& column : columns) {
      // Once a column's list is full, later geotables are not considered for it, even if they
      // would match better.
      if (column.samples.empty() || column.candidates.size() == ZEPH_GEO_MAX_CANDIDATES) continue;
      const bool possible = !column.fixedWidth || mayHoldWidth(geotable->info, *column.fixedWidth);
      // A width that rules the table out counts as nothing found, which still passes a threshold
      // of 0.
      const SampleCount count = possible ? geomatch_CountSamples(*matcher, column.samples) : SampleCount{};
      const int ofSamples = percent(count.found, std::ssize(column.samples));
      if (ofSamples < std::clamp(threshold, 0, kWhole)) continue;
      const int ofRows = percent(count.found, geomatch_GetRowCount(*matcher));
      column.candidates.push_back({geotable, count.unrefined, ofSamples, ofRows, std::nullopt});
    }
  }
}

// Only a candidate that needs no refining itself will do, and the column's own are passed over.
// The first match in column order is taken and returned as a pair of indexes.
std::optional<CandidatePlace> findRefiner(std::span<const SampledColumn> columns, const SampledColumn& own,
                                          std::string_view refiningFile) {
  for (std::size_t column = 0; column < columns.size(); ++column) {
    if (&columns[column] == &own) continue;
    const std::vector<GeoCandidate>& candidates = columns[column].candidates;
    const auto found = std::ranges::find_if(candidates, [&](const GeoCandidate& candidate) {
      return candidate.unrefined && str_EqualNoCase(candidate.geotable->path(), refiningFile);
    });
    if (found != candidates.end()) return CandidatePlace{column, static_cast<std::size_t>(found - candidates.begin())};
  }
  return std::nullopt;
}

void pairColumns(std::span<SampledColumn> columns) {
  for (SampledColumn& column : columns) {
    for (GeoCandidate& candidate : column.candidates) {
      if (candidate.unrefined) continue;
      candidate.refinedBy = findRefiner(columns, column, str_FieldText(candidate.geotable->info.refiningFile));
    }
  }
}

}  // namespace

bool geodict_MatchColumns(const GeoDict& geodict, std::span<SampledColumn> columns, const ColumnMatchOptions& options) {
  for (SampledColumn& column : columns) {
    column.fixedWidth = options.testWidths ? fixedWidthOf(column.samples) : std::nullopt;
    column.candidates.clear();
  }
  // Also keeps the division below from having a zero divisor.
  if (geodict.tables.empty()) return false;

  constexpr std::int64_t kTrialsPerSecond = 8;
  // With 10 seconds and 20 geotables, 10 * 8 / 20 = 4 columns are tried first. The trial is at
  // least 1, which keeps the later division valid.
  const std::int64_t affordable = options.seconds * kTrialsPerSecond / std::ssize(geodict.tables);
  const std::int64_t trial = std::max<std::int64_t>(std::min(affordable, std::ssize(columns)), 1);
  const std::span<SampledColumn> rest = columns.subspan(std::min<std::size_t>(trial, columns.size()));
  const auto geotables = options.only ? std::span(&options.only, 1) : std::span(geodict.tables);
  const auto hundredths = [&] { return options.milliseconds() / kMillisecondsPerHundredth; };

  const std::int64_t start = hundredths();
  scanColumns(geotables, columns.first(columns.size() - rest.size()), options.thresholdPercent);
  const std::int64_t spent = hundredths() - start;

  const bool inTime =
      rest.empty() || spent / trial * std::ssize(rest) <= options.seconds * kHundredthsPerSecond - spent;
  if (inTime && !rest.empty()) scanColumns(geotables, rest, options.thresholdPercent);
  // Must follow the scans, since the places it stores are indexes into the finished lists. It also
  // runs when time was short, for the columns that were scanned.
  pairColumns(columns);
  return inTime;
}

}  // namespace zeph
