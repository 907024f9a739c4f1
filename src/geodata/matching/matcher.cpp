/*
 * Turns a key into a row of a geotable's table by searching the indexes of its key columns. The
 * key is trimmed, run through the search format and tried on the columns in order; a hit leaves
 * that column's index on the first matching entry, which the later steps read. With a refining
 * matcher, the rows sharing the key are narrowed to one whose reference point lies in the refining
 * feature. A match in column mode stores the columns that matched, and geomatch_MatchedKeys reads
 * them afterwards.
 */
#include "geodata/matching/matcher.h"

#include <algorithm>

#include "frame/error_store.h"
#include "geodata/matching/key_lookup.h"
#include "geodata/matching/search_format.h"
#include "geometry/relations/containment.h"
#include "language/evaluation/evaluator.h"
#include "tables/cursors/row_cursor.h"
#include "tables/map_store/object_iterator.h"
#include "tables/registry/table_record.h"

namespace zeph {
namespace {

constexpr int kKeyDecimals = 10;

// Null for a column without an index, and once the table has been closed.
IndexFile* indexFileOf(const GeoMatcher& matcher, const KeyColumn& column) {
  return column.index ? matcher.base->indexFile.get() : nullptr;
}

// A hit moves the column's own index entry onto the key, and callers rely on that position. A
// missing index or index file counts as a miss, so the search simply goes on to the next column.
std::optional<RowId> findIn(const GeoMatcher& matcher, KeyColumn& column, std::string_view key) {
  IndexFile* file = indexFileOf(matcher, column);
  return file ? idx_FindText(*file, *column.index, key, kKeyDecimals) : std::nullopt;
}

// The first of the columns that has the key, with its index on the first such entry.
KeyColumn* findColumn(const GeoMatcher& matcher, std::span<KeyColumn> columns, std::string_view key) {
  for (KeyColumn& column : columns) {
    if (findIn(matcher, column, key)) return &column;
  }
  return nullptr;
}

// The row that the column's index is on, and those after it with the same key.
std::vector<RowId> rowsWithKey(const GeoMatcher& matcher, KeyColumn& column) {
  IndexEntry& entry = *column.index;
  // Taken before stepping, because idx_NextKey moves the very entry that holds the key. After the
  // loop the entry no longer stands on the matched key, so its row cannot be read from there any
  // more.
  const Bytes key = entry.key.bytes;
  std::vector<RowId> rows = {entry.key.row};
  while (idx_NextKey(*matcher.base->indexFile, entry) && entry.key.bytes == key) rows.push_back(entry.key.row);
  return rows;
}

// Only the plain keys of the refining matcher are tried. A row whose object cannot be fetched does
// not end the search, but it changes the failure reported if no later column succeeds: the key was
// known, its feature was not.
Match fetchRefiningFeature(GeoMatcher& refine, std::string_view key, MapObject& feature) {
  Match missing = {.failure = MatchFailure::NoRefineKey};
  if (key.empty()) return missing;
  for (KeyColumn& column : refine.plainKeys()) {
    const std::optional<RowId> row = findIn(refine, column, key);
    if (!row) continue;
    if (mapf_FetchObject(refine.base->mapStore, *row, WithCoords::Yes, feature)) return {*row, &column};
    missing.failure = MatchFailure::NotInRefiningFeature;
  }
  return missing;
}

Match matchRefined(GeoMatcher& matcher, KeyColumn& column, std::string_view refineKey, MatchMode mode) {
  const std::vector<RowId> candidates = rowsWithKey(matcher, column);
  // A single row needs no refining in row mode, so the refine key is not even looked at and may be
  // empty. Column mode goes on, because it must also learn which refining column matched.
  if (candidates.size() == 1 && mode == MatchMode::Row) return {candidates.front(), &column};

  MapObject feature;
  const Match refining = fetchRefiningFeature(*matcher.refine, refineKey, feature);
  if (!refining) return refining;

  MapObject object;
  // The first candidate that fits wins, in index order. One whose object cannot be fetched is
  // passed over. Its reference point is converted to the refining table's coordinates before the
  // test, since the feature is in those.
  const auto inside = std::ranges::find_if(candidates, [&](RowId row) {
    return mapf_FetchObject(matcher.base->mapStore, row, WithCoords::Yes, object) &&
           obj_PointInObject(xform_Sys1ToSys2Int(obj_GetRefPoint(object), matcher.toRefine), feature);
  });
  const bool found = inside != candidates.end();
  if (mode == MatchMode::Column) matcher.refine->matched = found ? refining.column : nullptr;
  return found ? Match{*inside, &column} : Match{.failure = MatchFailure::NotInRefiningFeature};
}

// With a refining matcher the plain keys are not searched at all, even if no refined key has the
// value.
std::span<KeyColumn> searchedKeys(GeoMatcher& matcher) {
  return matcher.refine ? matcher.refinedKeys() : matcher.plainKeys();
}

CompiledExpr matchedExpr(const GeoMatcher& matcher) { return matcher.matched ? matcher.matched->expr : CompiledExpr(); }

}  // namespace

// An empty key, or one that no column has, gives the default Match, whose failure is NotFound. The
// remembered column changes only on success, so a failed match leaves the one from before.
Match geomatch_Match(GeoMatcher& matcher, std::string_view key, std::string_view refineKey, MatchMode mode) {
  key = str_Trim(key);
  if (key.empty()) return {};
  KeyColumn* column = findColumn(matcher, searchedKeys(matcher), geo_ScanKey(matcher.searchFormat, key));
  if (!column) return {};

  const Match match = matcher.refine ? matchRefined(matcher, *column, str_Trim(refineKey), mode)
                                     : Match{column->index->key.row, column};
  if (match && mode == MatchMode::Column) matcher.matched = column;
  return match;
}

// The row has to be current before the expression is evaluated, and the cursor stays on it. Errors
// on the way are discarded until the return.
std::string geomatch_KeyText(GeoMatcher& matcher, const KeyColumn& column, RowId row) {
  const DiscardErrors quiet;
  const auto value = cur_GotoRow(*matcher.table, row) ? eval_Evaluate(column.expr) : std::nullopt;
  return value ? val_ToText(*value) : std::string();
}

// The position lives in the column's index entry, not in the caller. A next value therefore
// follows whatever moved that entry last, be it a fetch, a match or a sample count.
std::optional<std::string> geomatch_FetchKey(GeoMatcher& matcher, std::size_t column, bool first) {
  if (column >= matcher.keys.size()) return std::nullopt;
  KeyColumn& key = matcher.keys[column];
  IndexFile* file = indexFileOf(matcher, key);
  if (!file || !(first ? idx_FirstKey(*file, *key.index) : idx_NextKey(*file, *key.index))) return std::nullopt;
  return geomatch_KeyText(matcher, key, key.index->key.row);
}

MatchedKeys geomatch_MatchedKeys(const GeoMatcher& matcher) {
  if (!matcher.table) return {};
  TableRecord& table = *matcher.table;
  // In write mode the first two columns stand for the keys, whatever has been remembered.
  if (matcher.base->writeMode) {
    return {.table = table, .key = expr_DupColumnExpr(table, 0), .refineKey = expr_DupColumnExpr(table, 1)};
  }
  if (!matcher.refine) return {.table = table, .key = matchedExpr(matcher)};
  return {table, matchedExpr(matcher), matcher.refine->table.get(), matchedExpr(*matcher.refine)};
}

void geomatch_AssumeFirstKeys(GeoMatcher& matcher) {
  if (!matcher.matched && !searchedKeys(matcher).empty()) matcher.matched = &searchedKeys(matcher).front();
  // The recursion ends one level down, since geomatch_Open gives a refining matcher no refining
  // matcher of its own.
  if (matcher.refine) geomatch_AssumeFirstKeys(*matcher.refine);
}

// One sample may add to both counts. With 3 plain and 5 refined hits the result is 5 and not
// unrefined; with 4 of each it is 4 and unrefined.
SampleCount geomatch_CountSamples(GeoMatcher& matcher, std::span<const std::string_view> samples) {
  int plain = 0;
  int refined = 0;
  for (const std::string_view sample : samples) {
    if (sample.empty()) continue;
    const std::string key = geo_ScanKey(matcher.searchFormat, sample);
    if (matcher.points && cpf_ReadPoint(*matcher.points, key)) ++plain;
    if (findColumn(matcher, matcher.plainKeys(), key)) ++plain;
    if (findColumn(matcher, matcher.refinedKeys(), key)) ++refined;
  }
  return {std::max(plain, refined), plain >= refined};
}

RowId geomatch_GetRowCount(const GeoMatcher& matcher) { return matcher.table ? tab_GetRowCount(*matcher.table) : 0; }

}  // namespace zeph
