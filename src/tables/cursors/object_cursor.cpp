/*
 * Walks the objects of a table, either through the map store's iterator or, for a query, by going
 * through the result rows and fetching the object of each. The begin functions share one routine,
 * which ends the old walk, collects the table, descriptor, file access and any query lock, and
 * only then starts the iterator. Whether the query lock is held later decides how cur_NextObject
 * steps. The cursor also keeps the order, area and caching choice, from which a rewind starts
 * again.
 */
#include "tables/cursors/object_cursor.h"

#include "tables/cursors/row_cursor.h"
#include "tables/query/query_state.h"
#include "tables/registry/table_record.h"

namespace zeph {
namespace {

// Takes what the walk needs, and then has `start` begin it.
template <class Start>
bool begin(ObjectCursor& cursor, TableRecord& table, Start start) {
  const TableRef held(table);
  cur_EndObjectScan(cursor);
  cursor.table = held;
  TableDescriptor* const descriptor = tab_GetObjectDescriptor(table);
  // Success with a null descriptor: cur_NextObject then returns false at once, and a rewind has
  // nothing to do.
  if (!descriptor) return true;

  cursor.descriptor = descriptor->shared_from_this();
  cursor.access = MapStoreAccess(descriptor->mapStore, FileMode::Read);
  const bool isQuery = qry_ResultOf(table) != nullptr;
  if (cursor.access && isQuery) cursor.queryLock = TableLock(table);
  if (cursor.access && (!isQuery || cursor.queryLock) && start(descriptor->mapStore)) {
    // Kept as the iterator holds it, not as the caller gave it, because a rewind passes it back
    // without the tolerance.
    cursor.area = cursor.iterator.area;
    return true;
  }
  cur_EndObjectScan(cursor);
  return false;
}

bool nextOfQuery(ObjectCursor& cursor, WithCoords coords, MapObject& object) {
  TableRecord& table = *cursor.table;
  // The row is raised before use, so a walk starting at 0 visits 1 up to the count. Rows without a
  // base row or a fetched object are skipped, and a base row that several result rows share is not
  // filtered out.
  while (cursor.queryRow < tab_GetRowCount(table)) {
    const RowId row = cur_QueryRowId(table, ++cursor.queryRow, *cursor.descriptor);
    if (row > 0 && mapf_FetchObject(cursor.iterator, cursor.descriptor->mapStore, row, coords, object)) return true;
  }
  return false;
}

}  // namespace

bool cur_BeginObjectScan(ObjectCursor& cursor, TableRecord& table, WalkOrder order) {
  return begin(cursor, table, [&](MapStore& store) {
    cursor.order = order;
    return mapf_IterBegin(cursor.iterator, store, order);
  });
}

bool cur_BeginObjectRect(ObjectCursor& cursor, TableRecord& table, const Rect32& area, const CSysConverter* tolerance) {
  return begin(cursor, table,
               [&](MapStore& store) { return mapf_IterBeginRect(cursor.iterator, store, area, tolerance); });
}

bool cur_BeginObjectSearch(ObjectCursor& cursor, TableRecord& table, const Rect32& area,
                           const CSysConverter* tolerance) {
  // A query fetches its objects row by row, so it takes the plain walk and `cached` stays false.
  if (qry_ResultOf(table)) return cur_BeginObjectRect(cursor, table, area, tolerance);
  return begin(cursor, table, [&](MapStore& store) {
    // Has to be set inside the start step, since begin() resets the whole cursor first and would
    // wipe an earlier setting.
    cursor.cached = true;
    return mapf_IterBeginRectCached(cursor.iterator, store, area, tolerance);
  });
}

bool cur_NextObject(ObjectCursor& cursor, WithCoords coords, MapObject& object) {
  if (!cursor.descriptor || !cursor.table) return false;
  const bool read = cursor.queryLock ? nextOfQuery(cursor, coords, object)
                                     : mapf_IterNext(cursor.iterator, cursor.descriptor->mapStore, coords, object);
  if (read) cursor.row = static_cast<RowId>(object.user);
  return read;
}

bool cur_ReadRowObject(ObjectCursor& cursor, RowId row, WithCoords coords, MapObject& object) {
  return cursor.descriptor && cursor.table && mapf_FetchObject(cursor.descriptor->mapStore, row, coords, object);
}

bool cur_RewindObjectScan(ObjectCursor& cursor) {
  // With the query row back at 0, the next read of a query begins at its row 1.
  cursor.row = cursor.queryRow = 0;
  if (!cursor.descriptor || !cursor.table) return true;

  MapStore& store = cursor.descriptor->mapStore;
  mapf_IterEnd(cursor.iterator);
  mapf_InvalidateCache(store);
  if (!cursor.area) return mapf_IterBegin(cursor.iterator, store, cursor.order);
  return cursor.cached ? mapf_IterBeginRectCached(cursor.iterator, store, *cursor.area)
                       : mapf_IterBeginRect(cursor.iterator, store, *cursor.area);
}

void cur_EndObjectScan(ObjectCursor& cursor) {
  // The query lock goes first, then the iterator, then the file access it read through, and the
  // descriptor and table last. The cursor is rebuilt empty, so it can be begun again or ended
  // twice.
  std::destroy_at(&cursor);  // Its members must go last first, which no assignment would do.
  std::construct_at(&cursor);
}

}  // namespace zeph
