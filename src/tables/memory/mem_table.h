// Rows in memory: one list whose rows carry attribute values, a map object, or both. A data file of the Memory kind is
// its attribute side and a map store of the Memory kind its object side (memory_storages.h); a table may have either.
#pragma once

#include <cstdint>
#include <list>
#include <memory_resource>
#include <optional>
#include <string_view>
#include <vector>

#include "tables/data/column_def.h"
#include "tables/map_store/object_storage.h"
#include "tables/memory/row_index.h"
#include "tables/memory/row_memory.h"

namespace zeph {

// In the storage of the table that holds them.
using RowValues = std::pmr::vector<Value>;

struct MemTableRow {
  MapObject object;  // of kind None when the row has none; its `user` word is its id on the object side
  std::optional<RowValues> values;
  std::int32_t rowId = 0;  // on the attribute side; 0 for a row that only the object side knows

  bool hasObject() const { return object.kind() != ObjType::None; }
};

// The list with its indexes. Rows are found by id in constant time; of several with one id, the first in the list.
class MemTable {
 public:
  using Rows = std::pmr::list<MemTableRow>;
  using Row = Rows::const_iterator;

  MemTable() = default;
  MemTable(const MemTable&) = delete;
  MemTable& operator=(const MemTable&) = delete;

  const Rows& rows() const { return rows_; }

  // Moves whenever a row leaves its place, which ends the walks over the list.
  std::uint64_t revision() const { return revision_; }

  // Nothing for an id that no row has.
  std::optional<Row> findRow(std::int32_t rowId) const { return find(byRowId_, rowId); }
  std::optional<Row> findObjectRow(std::int32_t rowId) const { return find(byObjectId_, rowId); }
  // The n-th row, from 1.
  std::optional<Row> findRowAt(std::int32_t n) const;

  // ---- Attribute side

  // Never an id that was given before, even when its row is gone.
  std::int32_t nextRowId() const { return highestRowId_ + 1; }
  // Empty, in the table's storage; those of a row that clear() took out when there is one.
  RowValues newValues();
  // Last in the list. A copy of the object goes with it, filed under the same id, unless the object is of kind None.
  Row appendRow(std::int32_t rowId, RowValues values, const MapObject& object = MapObject());
  std::optional<RowValues>& valuesOf(Row row) { return editable(row)->values; }

  // A position of its own in the list, which survives the removal of its row. Rewinding puts it on the first row.
  // A step reports the row at the position and then moves; nothing once it has run off the list.
  void rewind();
  std::optional<std::int32_t> stepForward();
  std::optional<std::int32_t> stepBack();
  std::optional<std::int32_t> goToLast();

  // ---- Object side

  Row insertObjectRow(MapObject object, ListPosition position);
  // Files the object under its `user` word. One of kind None leaves the row without an object.
  void setObject(Row row, MapObject object);
  void moveRow(Row row, ListPosition position);

  // Values and object alike.
  void eraseRow(Row row);

  // Removes every row, and keeps them for new ones: appending refills them in place until they run out. Rows kept by
  // the clear before that and not refilled since are let go.
  void clear();

 private:
  using Index = RowIndex<Row>;

  std::optional<Row> find(const Index& index, std::int32_t id) const;
  Rows::iterator editable(Row row) { return rows_.erase(row, row); }
  void unindexObject(Row row);

  RowMemory nodes_;  // The rows and their values: a cache loads them by the hundred thousand.
  Rows rows_{&nodes_};
  Rows spare_{&nodes_};  // Removed by clear(), and refilled first.
  Index byRowId_;
  Index byObjectId_;
  std::int32_t highestRowId_ = 0;
  std::uint64_t revision_ = 0;
  std::optional<Row> current_;  // nothing: the first row, whichever that is when the next step is taken
  bool ranOffFront_ = false;
};

// ---- Attribute rows. Values pass through the columns' current values, and are converted to the columns' types.

inline std::int32_t mtab_NextRowId(const MemTable& table) { return table.nextRowId(); }

// Last in the list. The id is not checked against those in use.
[[nodiscard]] bool mtab_AppendRow(MemTable& table, std::int32_t rowId, ConstColumnSpan columns);

// The same with an object, as mtab_AddObject would attach it to the row.
[[nodiscard]] bool mtab_AppendRowWithObject(MemTable& table, std::int32_t rowId, ConstColumnSpan columns,
                                            const MapObject& object);

// These fail without a message when no row with values has the id.
[[nodiscard]] bool mtab_ReadRow(const MemTable& table, std::int32_t rowId, ColumnSpan columns);
[[nodiscard]] bool mtab_WriteRow(MemTable& table, std::int32_t rowId, ConstColumnSpan columns);

// Drops the values. A row that has an object stays for the object side.
void mtab_DeleteRow(MemTable& table, std::int32_t rowId);

// The first row whose column A reads as `keyA`, and column B as `keyB` unless that is empty, ignoring case. Columns
// count from 0.
std::optional<std::int32_t> mtab_FindByKey(const MemTable& table, std::string_view keyA, std::size_t columnA,
                                           std::string_view keyB = {}, std::size_t columnB = 0);

// ---- Objects. They are copied in and out whole. The edits return the kind of object that the row had.

ObjType mtab_AddObject(MemTable& table, const MapObject& object, std::int32_t rowId,
                       ListPosition position = kAttachById);
ObjType mtab_ModifyObject(MemTable& table, const MapObject& object, std::int32_t rowId,
                          ListPosition position = kKeepPlace);

// A row that has values stays for the attribute side.
ObjType mtab_DeleteObject(MemTable& table, std::int32_t rowId);

[[nodiscard]] bool mtab_FetchObject(const MemTable& table, std::int32_t rowId, MapObject& object);

}  // namespace zeph
