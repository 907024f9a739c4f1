/*
 * Opens a file as one of two kinds of lookup table and finds the position of a name in it. The
 * metadata decides the kind at opening, and after that the presence of `points` tells which it is.
 * Compressed points give a longitude and latitude, while a map table is searched through its
 * column indexes and gives the reference point of the row's object. Both end in the native
 * coordinates of the caller's system.
 */
#include "geodata/lookup/lookup_table.h"

#include <algorithm>

#include "csys/converter.h"
#include "csys/spaces.h"
#include "frame/error_store.h"
#include "frame/text/strings.h"
#include "geodata/matching/key_lookup.h"
#include "messages/geodata.h"
#include "tables/map_store/object_iterator.h"
#include "tables/metadata/metadata_text.h"
#include "tables/registry/table_record.h"
#include "zeph/geodict.h"

namespace zeph {
namespace {

// A file whose metadata cannot be loaded simply counts as a map table, so the errors of this trial
// are discarded.
bool isCompressedPoints(std::string_view path) {
  const DiscardErrors quiet;
  const File file = file_Register(path, FileType::Table);
  KeyTree tree;
  return file && meta_LoadFile(tree, file) && meta_IsCompressedPoints(tree);
}

// The first number in the format.
int keyWidthOf(std::string_view format) {
  constexpr int kNarrowest = 2;
  constexpr int kWidest = 10;
  format.remove_prefix(str_SpanNotIn(format, "0123456789"));
  const auto width = str_ToDouble(format.substr(0, str_SpanIn(format, "0123456789")));
  // "%5d" gives 5, "%12d" is held to 10, and a format without digits gives 0, which is raised to
  // 2.
  return static_cast<int>(std::clamp<double>(width.value_or(0), kNarrowest, kWidest));
}

std::optional<PointD> positionOf(MapStore& store, RowId row, const CoordSys& system) {
  const MapStoreAccess access(store, FileMode::Read);
  MapObject object;
  if (!access || !mapf_FetchObject(store, row, WithCoords::Yes, object)) return fail(msg::ObjectUnreadable);
  const CSysConverter converter = xform_BuildConverter(mapf_GetCoordSys(store), system);
  // The point goes from the table's system to the wanted one in integer coordinates first, and
  // then to native ones.
  return xform_SysToNative(xform_Sys1ToSys2IntToD(obj_GetRefPoint(object), converter), system);
}

std::optional<PointD> lookup_FindInTable(TableRecord& table, std::string_view name, const CoordSys& system) {
  TableDescriptor* base = tab_GetMainDescriptor(table);
  // Names are found through the indexes alone.
  if (base && tab_LacksIndexFile(*base)) return tab_FailIndexFileUnopened(*base);
  if (!base || !base->indexFile) return std::nullopt;
  const IndexUse use = idx_Use(*base->indexFile, FileMode::Read);
  if (!use) return std::nullopt;

  for (const ColumnDef& column : base->columnDefs) {
    if (!column.index) continue;
    // The search works on a copy, so it cannot change the column's own entry.
    IndexEntry entry = *column.index;
    const std::optional<RowId> row = idx_FindText(*base->indexFile, entry, name, column.decimals);
    // The first column that yields a position wins. A row whose object cannot be read does not end
    // the search; the next indexed column is tried.
    if (const auto position = row ? positionOf(base->mapStore, *row, system) : std::nullopt) return position;
  }
  return std::nullopt;
}

}  // namespace

std::shared_ptr<LookupTable> lookup_Open(std::string_view file) {
  const std::string path = geo_LocateTable(file);
  auto lookup = std::make_shared<LookupTable>();
  if (!isCompressedPoints(path)) {
    lookup->table = TableHold::open(path, TableHold::Listing::Visible);
    return lookup->table ? lookup : nullptr;
  }

  lookup->points = cpf_Open(path);
  if (!lookup->points) return nullptr;
  const std::string format = meta_GetValue(lookup->points->metadata, "\\FIELDS\\COL1\\SEARCHFORMAT").value_or("");
  lookup->searchFormat = str_Truncate(format, ZEPH_GEO_FORMAT_SIZE - 1);
  lookup->keyWidth = keyWidthOf(lookup->searchFormat);
  return lookup;
}

std::optional<PointD> lookup_Find(const LookupTable& lookup, std::string_view name, const CoordSys& system) {
  // Quotes are taken off for a map table only. A lookup without points must have its table open,
  // as lookup_Open ensures.
  if (!lookup.points) return lookup_FindInTable(*lookup.table, util_Unquote(name), system);
  const std::optional<PointD> lonLat = cpf_ReadPoint(*lookup.points, name);
  return lonLat ? std::optional(xform_LonLatToNative(*lonLat, system)) : std::nullopt;
}

}  // namespace zeph
