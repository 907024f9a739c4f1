// The one way to walk a table's objects.
//
//   ObjectCursor cursor;
//   MapObject object;  // refilled, so that reading allocates nothing once it has grown
//   if (!cur_BeginObjectRect(cursor, table, area)) return false;
//   while (cur_NextObject(cursor, WithCoords::Yes, object)) draw(object, cursor.row);
//   return !cur_Failed(cursor);
#pragma once

#include <memory>
#include <optional>

#include "frame/row_id_list.h"
#include "tables/map_store/object_iterator.h"
#include "tables/registry/locks.h"
#include "tables/registry/table_ref.h"

namespace zeph {

// Destroying it ends it. It may outlive the table, and then yields nothing more.
struct ObjectCursor {
  ObjectCursor() = default;
  ObjectCursor(ObjectCursor&&) = default;
  ObjectCursor& operator=(ObjectCursor&&) = delete;

  TableRef table;
  std::shared_ptr<TableDescriptor> descriptor;  // Null for a table without objects.
  RowId row = 0;                                // Of the object last read, in that base table.

  MapStoreAccess access;
  ObjectIterator iterator;
  WalkOrder order = WalkOrder::Stored;
  std::optional<Rect32> area;
  bool cached = false;

  // A query is walked by its rows.
  TableLock queryLock;
  RowId queryRow = 0;
};

// A begin ends any earlier walk, and one that fails leaves the cursor ended. A table without objects is no failure.
// The rows are not locked: hold a TableLock too if they are read along the way.
[[nodiscard]] bool cur_BeginObjectScan(ObjectCursor& cursor, TableRecord& table, WalkOrder order = WalkOrder::Stored);

// The objects whose bounds meet an area in the table's system. For `tolerance` see mapf_IterBeginRect.
[[nodiscard]] bool cur_BeginObjectRect(ObjectCursor& cursor, TableRecord& table, const Rect32& area,
                                       const CSysConverter* tolerance = nullptr);

// The same for drawing: a remote table caches what is read.
[[nodiscard]] bool cur_BeginObjectSearch(ObjectCursor& cursor, TableRecord& table, const Rect32& area,
                                         const CSysConverter* tolerance = nullptr);

// False at the end, on an error, and once the objects have been edited. `object.user` is the row too.
[[nodiscard]] bool cur_NextObject(ObjectCursor& cursor, WithCoords coords, MapObject& object);

// Whether the walk ended on an error.
inline bool cur_Failed(const ObjectCursor& cursor) { return cursor.iterator.failed; }

// The object of a row of the base table, wherever it lies; false when it has none. It does not disturb the walk.
[[nodiscard]] bool cur_ReadRowObject(ObjectCursor& cursor, RowId row, WithCoords coords, MapObject& object);

[[nodiscard]] bool cur_RewindObjectScan(ObjectCursor& cursor);

void cur_EndObjectScan(ObjectCursor& cursor);

}  // namespace zeph
