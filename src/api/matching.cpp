// Matchers, and matching columns against the geodictionary.
#include "api/arguments.h"
#include "api/guard.h"
#include "frame/error_store.h"
#include "frame/memory.h"
#include "geodata/handles.h"
#include "geodata/matching/column_matching.h"
#include "geodata/matching/matcher.h"
#include "zeph/geodict.h"

using namespace zeph;

namespace {

// A text that needs no trimming is not written to.
std::string_view trimInPlace(char* text) {
  // The result is a view into the host's own buffer. For "  ab " whole has 5 characters and
  // trimmed has 2, so "ab" moves to the front and the terminator goes to text[2]. A null text
  // counts as empty and returns before the writes.
  const std::string_view whole = textOrEmpty(text);
  const std::string_view trimmed = str_Trim(whole);
  if (trimmed.size() == whole.size()) return whole;
  // memmove and not memcpy, because trimmed lies inside text and the two ranges can overlap.
  std::memmove(text, trimmed.data(), trimmed.size());
  text[trimmed.size()] = '\0';
  return text;
}

SampledColumn takeSamples(const ZephGeoColumnSamples& host) {
  SampledColumn column;
  // A null array or a count of 0 or less gives a column without samples.
  for (int i = 0; host.samples && i < host.sampleCount; ++i) column.samples.push_back(trimInPlace(host.samples[i]));
  return column;
}

void giveCandidates(const SampledColumn& column, ZephGeoColumnSamples& host) {
  // width is written just for a fixed-width column, so the host has to look at fixedWidth before
  // reading it.
  host.fixedWidth = column.fixedWidth.has_value();
  if (column.fixedWidth) host.width = static_cast<uint8_t>(*column.fixedWidth);
  host.candidateCount = 0;
  for (const GeoCandidate& candidate : column.candidates) {
    // ZEPH_GEO_UNPAIRED in pairedColumn marks a candidate without a partner; its pairedCandidate
    // of 0 then has no meaning.
    const CandidatePlace pair = candidate.refinedBy.value_or(CandidatePlace{ZEPH_GEO_UNPAIRED, 0});
    // Each candidate gets a handle to its own copy of the geotable, so giving up one handle leaves
    // the others usable.
    host.candidates[host.candidateCount] = {
        .geotable = geo_Handles().geotables.give(geotable_Copy(*candidate.geotable)),
        .unrefined = candidate.unrefined,
        .pairedColumn = static_cast<uint16_t>(pair.column),
        .pairedCandidate = static_cast<uint16_t>(pair.candidate),
        .percentOfSamples = candidate.percentOfSamples,
        .percentOfRows = candidate.percentOfRows};
    ++host.candidateCount;
  }
}

// The block is a new copy, so it does not depend on the expression it came from. A missing
// expression gives a null handle.
MemHandle copyOf(const CompiledExpr& expr) { return expr.missing() ? nullptr : mem_NewCopy(expr.block()); }

}  // namespace

// The samples of all columns are gathered before matching, because a candidate can name a column
// and candidate that refine it. Results go back by index, sampled[i] to columns[i], even when
// geodict_MatchColumns answers false. An unknown geodict or only handle also gives false, but
// leaves the host's records untouched.
ZephBool CVgeodict_MatchColumns(ZephGeoDict geodict, ZephGeoColumnSamples* columns, int32_t columnCount,
                                int32_t seconds, ZephBool noWidthTest, ZephGeoTable only, int32_t threshold) {
  return guarded(DefaultErrorStore, [&] {
    // Nothing to match counts as done: the answer is true and the columns stay as they were.
    if (!geodict || !columns || columnCount <= 0 || seconds < 0) return true;
    const auto dict = geo_Handles().geodicts.find(geodict);
    // noWidthTest is turned round, since the option says whether to test. A null only means no
    // restriction; one that is given but not found is refused below and not taken for none.
    const ColumnMatchOptions options = {seconds, noWidthTest == 0, geo_Handles().geotables.find(only), threshold};
    if (!dict || (only && !options.only)) return false;

    std::vector<SampledColumn> sampled;
    for (const ZephGeoColumnSamples& column : std::span(columns, columnCount)) sampled.push_back(takeSamples(column));
    const bool complete = geodict_MatchColumns(*dict, sampled, options);
    for (int32_t i = 0; i < columnCount; ++i) giveCandidates(sampled[i], columns[i]);
    return complete;
  });
}

ZephGeoMatcher CVgeomatch_Open(ZephGeoTable geotable, ZephGeoTable refine) {
  return guarded(DefaultErrorStore, [&]() -> ZephGeoMatcher {
    const auto table = geo_Handles().geotables.find(geotable);
    const auto refining = geo_Handles().geotables.find(refine);
    // refine may be null, but a handle that is given has to be found; otherwise the matcher would
    // open without its refining table.
    if (!table || (refine && !refining)) return nullptr;
    return geo_Handles().matchers.give(geomatch_Open(*table, refining.get()));
  });
}

void CVgeomatch_Close(ZephGeoMatcher matcher) {
  guarded([&] { geo_Handles().matchers.free(matcher); });
}

// A match answers 1 in column mode and the row in row mode; a failed match answers its failure
// code. key is trimmed in the host's buffer, while refineKey is touched only if the matcher has a
// refining table.
int32_t CVgeomatch_Match(ZephGeoMatcher matcher, char* key, char* refineKey, char* buffer, int32_t size,
                         uint16_t mode) {
  return guardedOr<int32_t>(ZEPH_MATCH_FAILED, [&]() -> int32_t {
    err_SelectStore(nullptr);
    const auto open = geo_Handles().matchers.find(matcher);
    if (!open) return ZEPH_MATCH_FAILED;

    // Every mode other than ZEPH_MATCH_ROW is taken as column matching, which returns before
    // buffer is used.
    const MatchMode wanted = mode == ZEPH_MATCH_ROW ? MatchMode::Row : MatchMode::Column;
    const std::string_view trimmed = trimInPlace(key);
    const Match match = geomatch_Match(*open, trimmed, open->refine ? trimInPlace(refineKey) : "", wanted);
    if (!match) return static_cast<int32_t>(match.failure);
    if (wanted == MatchMode::Column) return 1;
    if (buffer) copyToHost(geomatch_KeyText(*open, *match.column, match.row), buffer, size);
    return match.row;
  });
}

ZephBool CVgeomatch_FetchKey(ZephGeoMatcher matcher, int16_t column, char* buffer, int32_t size, ZephBool first) {
  return guarded(DefaultErrorStore, [&] {
    const auto open = geo_Handles().matchers.find(matcher);
    // A negative column is refused before geomatch_FetchKey sees it. Without a key, buffer is not
    // written.
    const auto key = open && column >= 0 ? geomatch_FetchKey(*open, column, first != 0) : std::nullopt;
    if (key) copyToHost(*key, buffer, size);
    return key.has_value();
  });
}

int32_t CVgeomatch_BindDynamicColumn(ZephGeoMatcher matcher, ZephDynamicColumnSource* source) {
  return guardedOr<int32_t>(ZEPH_MATCH_FAILED, [&]() -> int32_t {
    err_SelectStore(nullptr);
    const auto open = geo_Handles().matchers.find(matcher);
    if (!open || !given(source != nullptr, "source")) return ZEPH_MATCH_FAILED;

    const MatchedKeys keys = geomatch_MatchedKeys(*open);
    // No matched keys is not a failure: the answer is 0, and source stays as it was.
    if (!keys.table) return 0;
    // The tables are lent as bare pointers, whereas the expressions are copies made for the
    // source.
    source->keyTable = keys.table.get();
    source->keyExpression = copyOf(keys.key);
    if (keys.refineTable) source->refineTable = keys.refineTable.get();
    // Also entered for a refining table without a key expression; copyOf then writes null, so the
    // field does not keep an earlier value.
    if (keys.refineTable || !keys.refineKey.missing()) source->refineExpression = copyOf(keys.refineKey);
    return 0;
  });
}
