/*
 * Answers a map's data-source callbacks from rows held in memory, and helps to prepare tables and
 * geotables for binding. Constructing a HostData makes it the current one and registers the
 * callbacks, which reach it through a shared pointer. Both kinds of fetch end in findRow, which
 * looks up by position or by key.
 */
#include "support/host_data.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <utility>

#include "frame/errors.h"
#include "support/tables.h"
#include "tables/search/column_index.h"

namespace zeph::test {
namespace {

// The callbacks are plain functions without an object, so they find the rows here. The HostData
// has to live for as long as the map may call them.
const HostData* current = nullptr;

const HostRecord* findRow(std::int32_t row, const char* key, const char* refineKey) {
  const std::vector<HostRecord>& rows = current->rows;
  if (row != ZEPH_ROW_BY_KEY) return row < std::ssize(rows) ? &rows[row] : nullptr;
  // An absent value equals no key. The second column is looked at only when the refine key is not
  // empty, so records of one column will do without it.
  const auto found = std::ranges::find_if(
      rows, [&](const HostRecord& record) { return record[0] == key && (!*refineKey || record[1] == refineKey); });
  return found == rows.end() ? nullptr : &*found;
}

ZephBool fetchText(std::int32_t row, const char* key, const char* refineKey, std::uint32_t column, char* buffer,
                   std::int32_t size, ZephBool* skip, ZephBool* end) {
  const HostRecord* record = findRow(row, key, refineKey);
  // Column ids start at 1. An id beyond the record makes at() throw.
  const std::optional<std::string> text = record ? record->at(column - 1) : std::nullopt;
  *end = !record && row != ZEPH_ROW_BY_KEY;
  *skip = !text;
  // A longer text is cut to size - 1 characters and still terminated.
  if (text) std::snprintf(buffer, size, "%s", text->c_str());
  // While no failing row is set, the comparison with the empty optional is true, so every fetch
  // succeeds. With two rows, a fetch of row 2 succeeds too but reports the end.
  return row != current->failingRow;
}

ZephBool fetchNumber(std::int32_t row, const char* key, const char* refineKey, std::uint32_t column, double* number,
                     ZephBool* skip, ZephBool* end) {
  char text[64] = "";
  const ZephBool fetched = fetchText(row, key, refineKey, column, text, sizeof text, skip, end);
  *number = std::strtod(text, nullptr);
  return fetched;
}

std::int32_t unmatchedKey(ZephGeoMatcher matcher, std::int32_t, std::uint32_t, char* key, std::int32_t, std::uint32_t,
                          char* refineKey, std::int32_t) {
  // The test's function may write other keys into the buffers. Without one, unmatched rows are
  // skipped.
  return current->unmatched ? current->unmatched(matcher, key, refineKey) : ZEPH_UNMATCHED_SKIP;
}

}  // namespace

HostData::HostData(ZephMap map, std::vector<HostRecord> records) : rows(std::move(records)) {
  current = this;
  CVSetDataSourceCallbacks(map, fetchText, fetchNumber, unmatchedKey, nullptr);
}

std::string indexColumns(const std::string& path, const std::vector<std::size_t>& columns) {
  const TestTable table(path);
  for (const std::size_t column : columns) {
    if (!idx_GetOrBuildColumnIndex(table.descriptor(), column)) throw std::runtime_error(err_GetText());
  }
  return path;
}

OwnedGeoTable openGeoTable(const std::string& path) {
  ZephGeoDict geodict = CVgeodict_New();
  OwnedGeoTable geotable(CVgeodict_GetGeoTableIDFromName(geodict, path.c_str(), nullptr));
  // Freed before the result is tested, so that failure does not leave the dictionary behind.
  CVgeodict_Free(geodict);
  if (!geotable) throw std::runtime_error(err_GetText());
  return geotable;
}

// The present settings are read first, so those that the change does not touch are written back as
// they were.
void changeInfo(ZephGeoTable geotable, const std::function<void(ZephGeoTableInfo&)>& change) {
  ZephGeoTableInfo info{};
  CVgeotable_GetInfo(geotable, &info);
  change(info);
  CVgeotable_SetInfo(geotable, &info);
}

}  // namespace zeph::test
