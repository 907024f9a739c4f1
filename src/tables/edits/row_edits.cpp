#include "tables/edits/row_edits.h"

#include <string>
#include <vector>

#include "frame/errors.h"
#include "messages/data_files.h"
#include "messages/features.h"
#include "messages/tables.h"
#include "tables/map_store/object_iterator.h"
#include "tables/registry/hooks.h"
#include "tables/registry/locks.h"
#include "tables/registry/registry.h"

namespace zeph {
namespace {

// One for each stored column; nothing for a row that does not exist.
using RowValues = std::optional<std::vector<Value>>;

// The values of a row before and after an edit, and which columns the edit sets.
struct RowChange {
  RowValues before;
  RowValues after;
  std::span<const FieldText> fields;
};

bool isStored(const MapObject& object) { return object.kind() != ObjType::None; }

// One edit of a table: the accesses that it needs, and the order that lets any failure be taken back.
class RowEdit {
 public:
  explicit RowEdit(TableRecord& table) : table_(table), base_(tab_GetMainDescriptor(table)) {
    if (!tab_CheckWritable(table)) return;
    if (!base_ || table.objectTable == 0) {
      err_Push(Severity::Error, msg::WrongKindOfTable, tab_DisplayName(table));
      return;
    }
    rows_ = TableLock(table, FileMode::ReadWrite);
    if (rows_) objects_ = MapStoreAccess(base_->mapStore, FileMode::ReadWrite);
  }

  explicit operator bool() const { return static_cast<bool>(objects_); }

  std::optional<RowId> add(std::span<const FieldText> fields, const MapObject& object) {
    for (ColumnDef& column : base_->columnDefs) column.clearValue();
    const RowChange change{std::nullopt, valuesWith(fields), fields};
    if (!change.after) return std::nullopt;
    if (base_->dataFile.kind == DataFileKind::Memory) return addInMemory(*change.after, object);
    if (onServer()) return addOnServer(*change.after, object);

    const RowId row = base_->dataFile.recordCount + 1;
    return apply(row, change, {}, object) ? std::optional(row) : std::nullopt;
  }

  bool modify(RowId row, std::span<const FieldText> fields, const MapObject& object) {
    if (!read(row)) return false;
    const RowChange change{valuesWith({}), valuesWith(fields), fields};
    if (!change.after) return false;
    return onServer() ? modifyOnServer(row, change, object) : apply(row, change, objectOf(row), object);
  }

  RowDeletion erase(RowId row) {
    if (!read(row)) return RowDeletion::Failed;
    if (onServer()) return tab_Hooks().deleteServerRow(*base_, row) ? RowDeletion::WithObject : RowDeletion::Failed;
    const MapObject object = objectOf(row);
    if (!apply(row, {valuesWith({}), std::nullopt, {}}, object, {})) return RowDeletion::Failed;
    return isStored(object) ? RowDeletion::WithObject : RowDeletion::WithoutObject;
  }

 private:
  bool read(RowId row) {
    if (dat_ReadRecord(base_->dataFile, base_->columnDefs, row)) return true;
    return fail(msg::NoSuchRow, tab_DisplayName(table_), std::to_string(row));
  }

  MapObject objectOf(RowId row) {
    MapObject object;
    return mapf_FetchObject(base_->mapStore, row, WithCoords::Yes, object) ? object : MapObject();
  }

  // The columns' current values, with those of the fields in their places.
  RowValues valuesWith(std::span<const FieldText> fields) const {
    std::vector<Value> values;
    values.reserve(base_->columnDefs.size());
    for (const ColumnDef& column : base_->columnDefs) values.push_back(column.value);
    for (const FieldText& field : fields) {
      if (field.column >= values.size()) {
        return fail(msg::NoSuchField, tab_DisplayName(table_), std::to_string(static_cast<int>(field.column)));
      }
      const ColumnDef& column = base_->columnDefs[field.column];
      values[field.column] = val_FromField(field.text, column.type, column.width, column.decimals);
    }
    return values;
  }

  void setColumns(const std::vector<Value>& values) {
    for (std::size_t i = 0; i < values.size(); ++i) base_->columnDefs[i].value = values[i];
  }

  // Such a row has its id only once it exists, and leaves no trace when it is deleted. An object that cannot go in,
  // refused or for want of memory, takes the row out again.
  std::optional<RowId> addInMemory(const std::vector<Value>& values, const MapObject& object) {
    setColumns(values);
    const auto row = dat_AppendRecord(base_->dataFile, base_->columnDefs);
    if (!row) return row;
    try {
      if (mapf_AddObject(base_->mapStore, object, *row)) return row;
    } catch (...) {
      static_cast<void>(dat_DeleteRecord(base_->dataFile, *row));
      throw;
    }
    static_cast<void>(dat_DeleteRecord(base_->dataFile, *row));
    return std::nullopt;
  }

  bool onServer() const { return base_->dataFile.kind == DataFileKind::Server; }

  std::optional<RowId> addOnServer(const std::vector<Value>& values, const MapObject& object) {
    setColumns(values);
    const auto row = tab_Hooks().addServerRow(*base_, object);
    if (!row) return fail(msg::RecordNotWritten);
    return row;
  }

  bool modifyOnServer(RowId row, const RowChange& change, const MapObject& object) {
    std::vector<bool> unchanged(base_->columnDefs.size(), true);
    for (const FieldText& field : change.fields) unchanged[field.column] = false;
    setColumns(*change.after);
    return tab_Hooks().modifyServerRow(*base_, row, unchanged, object) || fail(msg::RecordNotWritten);
  }

  // What can be refused comes first, since a record cannot be un-appended. The objects are written out last: their
  // store is the one that can take its changes back by itself.
  // Running out of memory part of the way undoes the change as a failure does.
  bool apply(RowId row, RowChange change, const MapObject& oldObject, const MapObject& newObject) {
    if (!keysAreFree(row, change) || !putObject(row, newObject)) return false;
    bool written = false;
    try {
      written =
          putRecord(row, change) && readBack(row, change) && putKeys(row, change.before, change.after) && rows_.end();
      if (written && objects_.end()) return true;
    } catch (...) {
      undo(row, change, oldObject, written);
      throw;
    }
    undo(row, change, oldObject, written);
    return false;
  }

  void undo(RowId row, const RowChange& change, const MapObject& oldObject, bool written) {
    if (!written) static_cast<void>(putObject(row, oldObject));
    restoreValues(row, change);
  }

  void restoreValues(RowId row, const RowChange& change) {
    if (!rows_) rows_ = TableLock(table_, FileMode::ReadWrite);
    if (!rows_) return;
    if (change.before || row <= base_->dataFile.recordCount) writeRecord(row, change.before);
    // It is not known how far the keys had got, so take out both sets.
    putKeys(row, change.after, std::nullopt);
    putKeys(row, change.before, std::nullopt);
    putKeys(row, std::nullopt, change.before);
  }

  bool putObject(RowId row, const MapObject& object) {
    MapStore& store = base_->mapStore;
    return isStored(object) ? mapf_ModifyObject(store, object, row) : mapf_DeleteObject(store, row);
  }

  bool putRecord(RowId row, const RowChange& change) {
    if (change.before) return (change.after && change.fields.empty()) || writeRecord(row, change.after);
    if (change.after) setColumns(*change.after);
    return dat_AppendRecord(base_->dataFile, base_->columnDefs) == row;
  }

  // A field may clamp or round its value, and the keys must be those of what it holds.
  bool readBack(RowId row, RowChange& change) {
    if (!change.after || !base_->indexFile) return true;
    if (!read(row)) return false;
    change.after = valuesWith({});
    return true;
  }

  bool writeRecord(RowId row, const RowValues& values) {
    if (!values) return dat_DeleteRecord(base_->dataFile, row);
    setColumns(*values);
    return dat_WriteRecord(base_->dataFile, base_->columnDefs, row);
  }

  // Nothing when there are no values, or the column has no index.
  std::optional<KeyValue> keyOf(RowId row, const RowValues& values, std::size_t number) const {
    const ColumnDef& column = base_->columnDefs[number];
    if (!values || !column.index || !base_->indexFile) return std::nullopt;
    KeyValue key = column.index->key;
    key_SetFromColumn(key, (*values)[number], column.decimals);
    key_Encode(key);
    key.row = row;
    return key;
  }

  bool keysAreFree(RowId row, const RowChange& change) {
    for (const FieldText& field : change.fields) {
      ColumnDef& column = base_->columnDefs[field.column];
      auto key = keyOf(row, change.after, field.column);
      if (!key || !column.index || !column.index->unique) continue;
      if (idx_FindKey(*base_->indexFile, *column.index, *key) && key->row != row) {
        return fail(msg::KeyNotUnique, column.name, field.text);
      }
    }
    return true;
  }

  // An index may lack an old key, and a unique one refuses a second empty value: only an error is a failure.
  bool putKeys(RowId row, const RowValues& from, const RowValues& to) {
    if (!base_->indexFile) return true;
    IndexFile& file = *base_->indexFile;
    IndexUse use = idx_Use(file, FileMode::ReadWrite);
    if (!use) return false;

    const std::uint64_t errors = err_PushCount();
    for (std::size_t number = 0; number < base_->columnDefs.size(); ++number) {
      auto& index = base_->columnDefs[number].index;
      const auto oldKey = keyOf(row, from, number);
      const auto newKey = keyOf(row, to, number);
      if (!index || (oldKey && newKey && oldKey->bytes == newKey->bytes)) continue;
      if (oldKey) static_cast<void>(idx_DeleteKey(file, *index, *oldKey));
      if (newKey) static_cast<void>(idx_InsertKey(file, *index, *newKey));
    }
    return use.close() && err_PushCount() == errors;
  }

  TableRecord& table_;
  TableDescriptor* base_;
  TableLock rows_;
  MapStoreAccess objects_;
};

}  // namespace

std::optional<RowId> tab_AddRow(TableRecord& table, std::span<const FieldText> fields, const MapObject& object) {
  RowEdit edit(table);
  return edit ? edit.add(fields, object) : std::nullopt;
}

bool tab_ModifyRow(TableRecord& table, RowId row, std::span<const FieldText> fields, const MapObject& object) {
  RowEdit edit(table);
  return edit && edit.modify(row, fields, object);
}

RowDeletion tab_DeleteRow(TableRecord& table, RowId row) {
  RowEdit edit(table);
  return edit ? edit.erase(row) : RowDeletion::Failed;
}

}  // namespace zeph
