/*
 * Makes and fills tables of points from the host's rows, and describes them as geotables. Both
 * filling functions go through refill, which clears the table before it adds points. The two that
 * make a geotable check the path, get the table, and build the description only once the table is
 * ready. When a step after that fails, a table created here is deleted again.
 */
#include "geodata/binding/point_binding.h"

#include "frame/errors.h"
#include "frame/files/path.h"
#include "geodata/lookup/lookup_table.h"
#include "geodata/lookup/point_table.h"
#include "messages/runtime.h"
#include "tables/host/host_tables.h"
#include "tables/registry/table_record.h"

namespace zeph {
namespace {

bool addPoints(const MapInstance& map, const PointSource& source, PointTableEdit& edit) {
  for (std::int32_t row = 0; row < INT32_MAX; ++row) {
    const HostValue<HostPoint> point = bind_FetchPoint(map, row, source, edit.coordSys());
    if (point.answer == HostAnswer::End) break;
    // Skipped rows fall through to the next one. A point that can't be added ends the filling like
    // a failed fetch.
    if (point.answer == HostAnswer::Failed || (point && !edit.add(point.value.key, point.value.position))) return false;
  }
  return true;
}

// Without a source the table is left empty.
bool refill(const MapInstance& map, TableRecord& table, const PointSource* source) {
  PointTableEdit edit(table);
  // Each step runs only if the one before succeeded, so the edit is ended only with all the points
  // in. With no source it is ended right after clearing.
  return edit && edit.clear() && (!source || addPoints(map, *source, edit)) && edit.end();
}

// The path as a geotable can hold it.
std::optional<std::string> pointTablePath(std::string_view file) {
  std::string path = path_ApplyTypeExtension(file, FileType::Table);
  // The length is tested with the extension on, as that is what gets stored. Emptiness is tested
  // on the name given, which the extension could hide.
  if (file.empty() || path.size() > kMaxGeoText) return fail(msg::InvalidArgument, "file");
  return path;
}

std::shared_ptr<GeoTable> describe(const TableRecord& table, std::string_view path, int keyWidth) {
  auto geotable = std::make_shared<GeoTable>();
  str_CopyN(geotable->info.tablePath, path);
  str_CopyN(geotable->info.tableName, table.name);
  const ColumnDef& name = table.bases.front()->columnDefs[tab_FindColumn(table, kNameColumn).value_or(0)];
  // A name column without an index is described by index number 1.
  geotable_AddKey(geotable->info.keys, name.index ? name.index->number : 1, keyWidth, ValueKind::Text);
  return geotable;
}

}  // namespace

bool bind_FillPointTable(const MapInstance& map, std::string_view file, const PointSource& source) {
  const TableHold table = TableHold::open(geo_LocateTable(file), TableHold::Listing::Hidden);
  return table && refill(map, *table, &source);
}

std::shared_ptr<GeoTable> bind_MakeLookupPointTable(const MapInstance& map, std::string_view file,
                                                    const LookupTable& lookup, BoundColumnId key, bool readRows) {
  const std::optional<std::string> path = pointTablePath(file);
  if (!path) return nullptr;
  // Must be asked before the table is opened or created, because it decides below how a failure is
  // undone.
  const bool existed = path_FileExists(*path);
  const TableRef table =
      existed ? api_OpenTable(*path, TableVisibility::Hidden) : api_CreateTable(*path, lookup.keyWidth);
  if (!table) return nullptr;

  const PointSource source = {.key = key, .lookup = &lookup};
  // An existing table loses its old rows here even when no rows are to be read.
  if (!refill(map, *table, readRows ? &source : nullptr)) {
    const std::string alias = table->name;
    // Only a table created by this call is deleted; one that was there before is just closed.
    existed ? api_CloseTable(alias) : api_DeleteTable(alias);
    return nullptr;
  }
  auto geotable = describe(*table, *path, lookup.keyWidth);
  // Later searches can then write names in the same form as the lookup table.
  str_CopyN(geotable->info.searchFormat, lookup.searchFormat);
  return geotable;
}

std::shared_ptr<GeoTable> bind_MakeEmptyPointTable(std::string_view file, std::string_view description,
                                                   const CoordSys* system, int keyWidth) {
  const std::optional<std::string> path = pointTablePath(file);
  // An existing file is never opened or overwritten here; the result is null.
  if (!path || path_FileExists(*path)) return nullptr;
  // A width out of range is not refused but becomes the greatest one: 0 gives kMaxKeyWidth.
  if (keyWidth < 1 || keyWidth > kMaxKeyWidth) keyWidth = kMaxKeyWidth;
  const TableRef table = api_CreateTable(*path, keyWidth, description, system);
  if (!table) return nullptr;

  if (!lookup_BeginGeonameSearch(*table)) {
    // The table is certain to be new at this point, so deleting it takes nothing that was there
    // before.
    api_DeleteTable(table->name);
    return nullptr;
  }
  auto geotable = describe(*table, *path, keyWidth);
  str_CopyN(geotable->info.description, description);
  geotable->directory = path_SplitName(*path).directory;
  return geotable;
}

}  // namespace zeph
