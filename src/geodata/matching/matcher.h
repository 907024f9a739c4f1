// Finding the row of a geotable's table that has a key, optionally within the feature that a second key names.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "csys/converter.h"
#include "geodata/geodict/geotable.h"
#include "geodata/table_hold.h"
#include "language/expressions/byte_code.h"
#include "tables/data/compressed_points.h"
#include "tables/index/index_file.h"
#include "tables/map_store/map_store.h"
#include "tables/registry/locks.h"

namespace zeph {

struct KeyColumn {
  CompiledExpr expr;
  std::optional<IndexEntry> index;  // A drilldown table has none, so nothing is found in it.
};

// It holds its tables open and locked. Members are let go from the last to the first.
struct GeoMatcher {
  std::span<KeyColumn> plainKeys() { return std::span(keys).first(plainKeyCount); }
  std::span<KeyColumn> refinedKeys() { return std::span(keys).subspan(plainKeyCount); }

  std::string searchFormat;
  std::unique_ptr<CpfFile> points;  // A compressed-point geotable has this, and neither a table nor keys.

  TableHold table;
  std::shared_ptr<TableDescriptor> base;  // Rows are given as its rows.
  TableLock lock;
  std::vector<KeyColumn> keys;
  std::size_t plainKeyCount = 0;
  const KeyColumn* matched = nullptr;  // By the last match that was to remember it.

  // With a refining table. Its matcher has access to its objects too.
  MapStoreAccess objects;
  std::shared_ptr<GeoMatcher> refine;
  CSysConverter toRefine;
};

// `refine` may be null. Null on failure, with a message: a geotable without keys says whether its table has no
// indexed column or the geotable lists none.
std::shared_ptr<GeoMatcher> geomatch_Open(const GeoTable& geotable, const GeoTable* refine);

// Whether a matcher could find anything by the geotable: it lists a key, or its table is of compressed points.
inline bool geomatch_HasKeys(const GeoTableInfo& info) {
  return info.compressedPoints || info.keys.count != 0 || info.refinedKeys.count != 0;
}

enum class MatchMode : std::uint8_t {
  Row = ZEPH_MATCH_ROW,
  Column = ZEPH_MATCH_COLUMN  // Always refines, and remembers the columns that matched.
};

enum class MatchFailure : std::int8_t {
  NotFound = ZEPH_MATCH_NOT_FOUND,
  NoRefineKey = ZEPH_MATCH_NO_REFINE_KEY,
  NotInRefiningFeature = ZEPH_MATCH_FAILED,
};

struct Match {
  explicit operator bool() const { return column != nullptr; }

  RowId row = 0;
  const KeyColumn* column = nullptr;
  MatchFailure failure = MatchFailure::NotFound;  // When there is no column.
};

// Blanks around the keys do not count.
Match geomatch_Match(GeoMatcher& matcher, std::string_view key, std::string_view refineKey, MatchMode mode);

// What a key column holds in a row; empty when it cannot be read.
std::string geomatch_KeyText(GeoMatcher& matcher, const KeyColumn& column, RowId row);

// The first or the next value of one of `keys`, in sort order.
std::optional<std::string> geomatch_FetchKey(GeoMatcher& matcher, std::size_t column, bool first);

// The columns that a host's keys are values of: those remembered, or a drilldown table's first two.
struct MatchedKeys {
  TableRef table;
  CompiledExpr key;
  TableRef refineTable;  // None for a drilldown table, which holds the refine key itself.
  CompiledExpr refineKey;
};
MatchedKeys geomatch_MatchedKeys(const GeoMatcher& matcher);

// Where no column is remembered, remembers the first that a match would try.
void geomatch_AssumeFirstKeys(GeoMatcher& matcher);

struct SampleCount {
  int found = 0;
  bool unrefined = true;  // The plain keys found at least as many as the refined ones, and `found` is theirs.
};
SampleCount geomatch_CountSamples(GeoMatcher& matcher, std::span<const std::string_view> samples);

// 0 for compressed points.
RowId geomatch_GetRowCount(const GeoMatcher& matcher);

}  // namespace zeph
