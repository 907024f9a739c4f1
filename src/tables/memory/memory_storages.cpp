/*
 * Puts a list of rows behind two interfaces: MemoryRows handles the attribute values,
 * MemoryObjects the map objects, and MemoryWalk hands out the objects in list order. They hold the
 * MemTable by shared pointer, so a change made through one side shows on the other when both were
 * given the same table. Closing a side clears its own half of the rows.
 */
#include "tables/memory/memory_storages.h"

namespace zeph {
namespace {

std::shared_ptr<MemTable> orNew(std::shared_ptr<MemTable> table) {
  return table ? std::move(table) : std::make_shared<MemTable>();
}

class MemoryRows final : public RowStorage {
 public:
  explicit MemoryRows(std::shared_ptr<MemTable> table) : table_(std::move(table)) {}

  const std::shared_ptr<MemTable>& table() const { return table_; }

  bool create(DataFile&, ColumnSpan) override { return true; }
  bool open(DataFile& data, std::vector<ColumnDef>&) override { return recount(data); }

  // Drops the values but leaves the rows in the list, since the object side may still have objects
  // in them. No row moves, so the iterator stays good.
  void close(DataFile&) override {
    for (auto row = table_->rows().begin(); row != table_->rows().end(); ++row) table_->valuesOf(row).reset();
  }

  bool read(DataFile&, ColumnSpan columns, RowId row) override { return mtab_ReadRow(*table_, row, columns); }
  bool write(DataFile&, ConstColumnSpan columns, RowId row) override { return mtab_WriteRow(*table_, row, columns); }

  std::optional<RowId> append(DataFile& data, ConstColumnSpan columns) override {
    const RowId row = mtab_NextRowId(*table_);
    if (!mtab_AppendRow(*table_, row, columns)) return std::nullopt;
    recount(data);
    return row;
  }

  bool erase(DataFile& data, RowId row) override {
    mtab_DeleteRow(*table_, row);
    return recount(data);
  }

  bool rewind(DataFile&) override {
    table_->rewind();
    return true;
  }

  // Gives 0, not an empty optional, once the position has run off the list; ids given by append
  // start at 1.
  std::optional<RowId> next(DataFile&) override { return table_->stepForward().value_or(0); }

 private:
  // Takes the length of the whole list, rows with just an object included: of three rows, deleting
  // the values of one that has an object leaves the count at 3.
  bool recount(DataFile& data) const {
    data.recordCount = static_cast<RowId>(table_->rows().size());
    return true;
  }

  std::shared_ptr<MemTable> table_;
};

class MemoryWalk final : public ObjectWalk {
 public:
  MemoryWalk(std::shared_ptr<const MemTable> table, const std::optional<Rect32>& area)
      : table_(std::move(table)), area_(area), revision_(table_->revision()), next_(table_->rows().begin()) {}

  WalkStep next(WithCoords, MapObject& object) override {
    // The revision is compared before next_ is touched, because removing a row may leave that
    // iterator dangling.
    while (table_->revision() == revision_ && next_ != table_->rows().end()) {
      const MapObject& stored = (next_++)->object;
      // Rows passed over count too: if the third row is the first to overlap the area, the
      // position that goes with it is 2.
      ++position_;
      if (area_ && !rect_Overlap32(stored.mbr, *area_)) continue;
      object = stored;
      return WalkStep::Object;
    }
    return WalkStep::End;
  }

  ListPosition position() const override { return position_; }

 private:
  // Declared first and so initialised first: revision_ and next_ are read through it after the
  // parameter has been moved from.
  std::shared_ptr<const MemTable> table_;
  std::optional<Rect32> area_;
  std::uint64_t revision_;
  MemTable::Row next_;
  ListPosition position_ = -1;
};

class MemoryObjects final : public ObjectStorage {
 public:
  explicit MemoryObjects(std::shared_ptr<MemTable> table) : table_(std::move(table)) {}

  ~MemoryObjects() override {
    for (auto next = table_->rows().begin(); next != table_->rows().end();) {
      // Steps on before the row is touched, as erasing it would invalidate the iterator. Rows with
      // values lose just their object.
      const auto row = next++;
      row->values ? table_->setObject(row, MapObject()) : table_->eraseRow(row);
    }
  }

  std::unique_ptr<ObjectWalk> beginWalk(const std::optional<Rect32>& area, WalkOrder) override {
    return mtab_IterBegin(table_, area);
  }

  bool fetch(RowId row, WithCoords, MapObject& object) override { return mtab_FetchObject(*table_, row, object); }
  bool rowHasObject(RowId row) override { return table_->findObjectRow(row).has_value(); }

  std::optional<StoredEdit> add(const MapObject& object, RowId row, ListPosition position) override {
    return stored(object, mtab_AddObject(*table_, object, row, position));
  }

  std::optional<StoredEdit> replace(const MapObject& object, RowId row, ListPosition position) override {
    return stored(object, mtab_ModifyObject(*table_, object, row, position));
  }

  std::optional<StoredEdit> remove(RowId row) override { return StoredEdit{mtab_DeleteObject(*table_, row)}; }

 private:
  static StoredEdit stored(const MapObject& object, ObjType removed) {
    return {removed, object.mbr, static_cast<std::uint32_t>(obj_CoordBlockSize(object).value_or(0))};
  }

  std::shared_ptr<MemTable> table_;
};

}  // namespace

std::unique_ptr<RowStorage> mtab_OpenRows(std::shared_ptr<MemTable> table) {
  return std::make_unique<MemoryRows>(orNew(std::move(table)));
}

std::shared_ptr<MemTable> mtab_GetRows(const DataFile& data) {
  // The cast gives null for a null pointer as well as for another kind of storage, so neither
  // needs a test of its own.
  const auto* rows = dynamic_cast<const MemoryRows*>(data.storage.get());
  return rows ? rows->table() : nullptr;
}

std::unique_ptr<ObjectStorage> mtab_CreateStore(std::shared_ptr<MemTable> table) {
  return std::make_unique<MemoryObjects>(orNew(std::move(table)));
}

std::unique_ptr<ObjectWalk> mtab_IterBegin(std::shared_ptr<const MemTable> table, const std::optional<Rect32>& area) {
  return std::make_unique<MemoryWalk>(std::move(table), area);
}

}  // namespace zeph
