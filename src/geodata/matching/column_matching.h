// Finding the geotables that know the values of a host's columns.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "geodata/geodict/geodict.h"
#include "platform/system/clock.h"

namespace zeph {

struct CandidatePlace {
  std::size_t column = 0;
  std::size_t candidate = 0;
};

struct GeoCandidate {
  std::shared_ptr<GeoTable> geotable;  // Not a copy.
  bool unrefined = true;
  int percentOfSamples = 0;
  int percentOfRows = 0;
  std::optional<CandidatePlace> refinedBy;
};

struct SampledColumn {
  std::vector<std::string_view> samples;  // Trimmed.

  // Found out.
  std::optional<std::size_t> fixedWidth;
  std::vector<GeoCandidate> candidates;
};

struct ColumnMatchOptions {
  int seconds = 0;
  bool testWidths = true;
  std::shared_ptr<GeoTable> only;  // Tried in place of the dictionary's geotables.
  int thresholdPercent = 0;
  std::function<std::int64_t()> milliseconds = clock_Milliseconds;
};

// Whether all columns were examined: not with an empty dictionary, nor when a trial shows that time would run out.
bool geodict_MatchColumns(const GeoDict& geodict, std::span<SampledColumn> columns, const ColumnMatchOptions& options);

}  // namespace zeph
