/*
 * Pairs a host row with a feature of the geotable. A match fetches the row's key and refine key,
 * tries them, and on a miss may let the host correct both texts before one more try. Whether to
 * keep asking is remembered between calls, so an answer to stop holds for the matcher's later
 * rows.
 */
#include "geodata/binding/row_matching.h"

#include <array>

#include "display/map/map_instance.h"
#include "geodata/handles.h"

namespace zeph {

RowMatcher::RowMatcher(const MapInstance& map, const MatchedSource& source)
    : map_(map),
      source_(source),
      matcher_(geomatch_Open(*source.geotable, source.refine.get())),
      asks_(source.source.refine != kNoBoundColumn || !source.defaultRefineKey.empty()) {}

HostValue<Placement> RowMatcher::match(std::int32_t hostRow, MatchMode mode) {
  HostValue<std::string> key = api_FetchSourceText(map_, {hostRow}, source_.source.key);
  if (!key) return {key.answer};
  HostValue<std::string> refineKey = {HostAnswer::Value, source_.defaultRefineKey};
  if (source_.source.refine != kNoBoundColumn) refineKey = api_FetchSourceText(map_, {hostRow}, source_.source.refine);
  // A refine value that the host skips does not skip the row; any other failure ends the match
  // with that answer.
  if (!refineKey && refineKey.answer != HostAnswer::Skip) return {refineKey.answer};

  Match found = geomatch_Match(*matcher_, key.value, refineKey.value, mode);
  if (!found && asks_ && map_.unmatchedKey) {
    const std::int32_t answer = askHost(hostRow, key.value, refineKey.value);
    if (answer == ZEPH_UNMATCHED_CANCEL) return {HostAnswer::Failed};
    asks_ = answer != ZEPH_UNMATCHED_STOP_ASKING;
    // After an answer to stop asking, this row still gets its second try with the edited keys.
    if (answer != ZEPH_UNMATCHED_SKIP) found = geomatch_Match(*matcher_, key.value, refineKey.value, mode);
  }
  if (!found) return {HostAnswer::Skip};
  return {HostAnswer::Value, {found.row, std::string(str_Trim(key.value))}};
}

// The host edits the buffers in place, so both texts come back trimmed and cut to kMaxHostText
// even if it changes nothing.
std::int32_t RowMatcher::askHost(std::int32_t hostRow, std::string& key, std::string& refineKey) const {
  constexpr std::int32_t kSize = kMaxHostText + 1;
  std::array<char, kSize> keyBuffer{};
  std::array<char, kSize> refineBuffer{};
  str_CopyN(keyBuffer, str_Trim(key));
  str_CopyN(refineBuffer, str_Trim(refineKey));

  ErrorStore& store = err_CurrentStore();
  const std::int32_t answer =
      map_.unmatchedKey(geo_Handles().matchers.lend(matcher_), hostRow, source_.source.key, keyBuffer.data(), kSize,
                        source_.source.refine, refineBuffer.data(), kSize);
  err_SelectStore(&store);  // Using the matcher makes the default one current.

  key = str_FieldText(keyBuffer);
  refineKey = str_FieldText(refineBuffer);
  return answer;
}

}  // namespace zeph
