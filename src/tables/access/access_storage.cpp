#include "tables/access/access_storage.h"

#include <algorithm>

#include "frame/errors.h"
#include "frame/files/file_operations.h"
#include "frame/files/path.h"
#include "frame/text/strings.h"
#include "messages/access_tables.h"
#include "messages/data_files.h"
#include "platform/access/recordset.h"
#include "tables/access/field_values.h"
#include "tables/access/row_id_file.h"

namespace zeph {
namespace {

constexpr std::size_t kMaxErrorDescription = 255;

using FieldValues = std::vector<AccessFieldValue>;

std::string_view ownKeyName() { return res_GetString(msg::OwnKeyFieldName); }

Failure failFrom(const AccessDatabase& database) {
  const AccessError& error = database.error();
  if (error.code == AccessErrorCode::EngineUnavailable) return fail(msg::DatabaseEngineUnavailable);
  return fail(msg::DatabaseError, str_Truncate(error.description, kMaxErrorDescription));
}

bool addKeyIndex(AccessDatabase& database, std::string_view table, std::string_view field) {
  return database.createUniqueIndex(table, res_GetString(msg::OwnKeyIndexName), field);
}

// Within a transaction.
bool addKeyField(AccessDatabase& database, std::string_view table) {
  return database.addCounterField(table, ownKeyName()) && addKeyIndex(database, table, ownKeyName());
}

struct KeyedFields {
  std::vector<AccessField> fields;
  std::optional<std::size_t> key;
  bool indexed = false;
  bool counted = false;  // Its numbers are never given twice.
};

// The key is a counter with a unique index to itself, or else the first counter.
std::optional<KeyedFields> findKey(AccessDatabase& database, std::string_view table) {
  auto fields = database.fields(table);
  const auto indexes = fields ? database.indexes(table) : std::nullopt;
  if (!indexes) return std::nullopt;

  KeyedFields found{.fields = std::move(*fields), .key = {}};
  for (std::size_t i = 0; i < found.fields.size() && !found.indexed; ++i) {
    if (!found.fields[i].counter) continue;
    found.indexed = std::ranges::any_of(*indexes, [&](const AccessIndex& index) {
      return index.unique && index.fields == std::vector{found.fields[i].name};
    });
    if (found.indexed || !found.key) found.key = i;
  }
  found.counted = found.key && database.countsItself(table, found.fields[*found.key].name);
  return found;
}

bool completeKey(AccessDatabase& database, std::string_view table, const KeyedFields& found) {
  AccessTransaction transaction(database);
  if (!transaction) return false;
  if (!found.key) return addKeyField(database, table) && transaction.commit();
  const std::string& key = found.fields[*found.key].name;
  return (found.counted || database.adoptCounter(table, key)) && (found.indexed || addKeyIndex(database, table, key)) &&
         transaction.commit();
}

// The position of each column's field; nothing when the columns are not those of the table.
std::optional<std::vector<std::size_t>> matchColumns(const KeyedFields& found, ConstColumnSpan columns) {
  std::vector<std::size_t> positions;
  for (std::size_t i = 0; i < found.fields.size(); ++i) {
    const AccessField& field = found.fields[i];
    if (!dao_IsHeld(field.type) || (i == found.key && field.name == ownKeyName())) continue;
    if (positions.size() == columns.size() || !dao_FieldMatchesColumn(field, columns[positions.size()])) {
      return std::nullopt;
    }
    positions.push_back(i);
  }
  if (positions.empty() || positions.size() != columns.size()) return std::nullopt;
  return positions;
}

bool replaceTable(AccessDatabase& database, std::string_view table, std::span<const AccessField> fields) {
  if (!database.dropTable(table) && database.error().code != AccessErrorCode::NoSuchTable) return false;
  return database.createTable(table, fields) && addKeyField(database, table);
}

class AccessStorage final : public RowStorage {
 public:
  bool create(DataFile& data, ColumnSpan columns) override;
  bool open(DataFile& data, std::vector<ColumnDef>& columns) override;
  void close(DataFile& data) override;
  bool drop(DataFile& data);

  bool beginAccess(DataFile& data, FileMode mode) override;
  bool endAccess(DataFile& /*data*/) override { return !rows_ || rows_->close(); }
  bool allowWriting(DataFile& /*data*/) override { return records_ && !database_.isReadOnly(); }

  bool read(DataFile& data, ColumnSpan columns, RowId row) override;
  std::optional<RowId> append(DataFile& data, ConstColumnSpan columns) override;
  bool write(DataFile& data, ConstColumnSpan columns, RowId row) override;
  bool erase(DataFile& data, RowId row) override;

 private:
  bool openTable(DataFile& data, ConstColumnSpan columns);
  bool countRows(DataFile& data);
  bool recordIsMissing() const { return database_.error().code == AccessErrorCode::NoCurrentRecord; }
  std::optional<FieldValues> changedValues(ConstColumnSpan columns, const AccessRecord* stored) const;
  bool addRecord(ConstColumnSpan columns, RowId row);
  bool writeRecord(ConstColumnSpan columns, RowId row);

  AccessDatabase database_;
  std::optional<AccessRecordset> records_;  // Both are present while the table is open.
  std::optional<RowIdFile> rows_;
  std::vector<std::size_t> fieldOfColumn_;
  std::optional<std::size_t> keyField_;
};

bool AccessStorage::create(DataFile& data, ColumnSpan columns) {
  std::vector<AccessField> fields;
  for (const ColumnDef& column : columns) {
    const auto field = dao_FieldForColumn(column);
    if (!field) return false;
    fields.push_back(*field);
  }
  DataFileSettings& settings = data.settings;
  const File rowIds = file_RegisterRelated(settings.definitionFile, FileType::AccessRowIds);
  if (fields.empty() || !rowIds) return false;
  if (settings.tableName.starts_with('~')) settings.tableName = str_TrimLeft(settings.tableName.substr(1));

  AccessDatabase database;
  const std::string path = file_GetPath(data.file);
  if (!database.open(path, settings.password, settings.readOnly) &&
      (database.error().code != AccessErrorCode::FileNotFound || !database.create(path, settings.password))) {
    return failFrom(database);
  }
  AccessTransaction transaction(database);
  if (!transaction || !replaceTable(database, settings.tableName, fields)) return failFrom(database);

  // Should the commit fail, an old table gets its rows back when it is next opened.
  const bool hadRowIds = path_FileExists(file_GetPath(rowIds));
  if (FileReplacement empty(rowIds); !empty || !empty.commit()) return false;
  if (!transaction.commit()) {
    if (!hadRowIds) file_Delete(rowIds);
    return failFrom(database);
  }

  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (fields[i].type == AccessFieldType::Double) columns[i].type = ValueKind::Float;
    if (fields[i].type == AccessFieldType::Long) columns[i].readOnly = false;
  }
  settings.noIndex = true;
  return true;
}

bool AccessStorage::open(DataFile& data, std::vector<ColumnDef>& columns) {
  if (openTable(data, columns)) return true;
  close(data);
  return false;
}

bool AccessStorage::openTable(DataFile& data, ConstColumnSpan columns) {
  const DataFileSettings& settings = data.settings;
  if (!database_.open(file_GetPath(data.file), settings.password, settings.readOnly)) return failFrom(database_);
  auto found = findKey(database_, settings.tableName);
  if (!found) return failFrom(database_);

  // The database is changed only once nothing else stands against the table.
  auto positions = matchColumns(*found, columns);
  if (!positions) return fail(msg::DataFileMismatch, file_GetFileName(data.file));
  File rowIds = file_RegisterRelated(settings.definitionFile, FileType::AccessRowIds);
  if (!rowIds || !OpenFile(rowIds, FileMode::Read)) return false;
  if (!(found->indexed && found->counted) && !database_.isReadOnly()) {
    found = completeKey(database_, settings.tableName, *found) ? findKey(database_, settings.tableName) : std::nullopt;
    if (!found) return failFrom(database_);
  }

  fieldOfColumn_ = std::move(*positions);
  keyField_ = found->key;
  records_.emplace(database_, settings.tableName, std::move(found->fields), keyField_);
  const auto readOnlyUse = keyField_ ? RowIdFile::Use::ReadOnly : RowIdFile::Use::Unused;
  rows_.emplace(std::move(rowIds), database_.isReadOnly() ? readOnlyUse : RowIdFile::Use::ReadWrite);
  return countRows(data);
}

// Records that other programs have added become the last rows.
bool AccessStorage::countRows(DataFile& data) {
  const auto keys = records_->keys();
  if (!keys) return failFrom(database_);
  if (!rows_->load(*keys)) return false;
  data.recordCount = rows_->rowCount();
  return true;
}

void AccessStorage::close(DataFile& /*data*/) {
  rows_.reset();
  records_.reset();
  database_ = {};
}

bool AccessStorage::drop(DataFile& data) {
  if (!records_) return false;
  if (!database_.dropTable(data.settings.tableName) && database_.error().code != AccessErrorCode::NoSuchTable) {
    return failFrom(database_);
  }
  file_Delete(rows_->handle());
  close(data);
  return true;
}

bool AccessStorage::beginAccess(DataFile& data, FileMode mode) {
  if (!records_ || (mode != FileMode::Read && !allowWriting(data)) || !rows_->open(mode)) return false;
  if (!file_ChangedOnDisk(rows_->handle()) || countRows(data)) return true;
  static_cast<void>(rows_->close());
  return false;
}

bool AccessStorage::read(DataFile& /*data*/, ColumnSpan columns, RowId row) {
  if (!records_ || columns.size() != fieldOfColumn_.size() || rows_->keyOf(row) == RowIdFile::kNoKey) return false;
  const auto record = records_->seek(rows_->keyOf(row));
  if (!record) {
    if (!recordIsMissing()) return failFrom(database_);
    static_cast<void>(rows_->setKey(row, RowIdFile::kNoKey));
    return false;
  }
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const std::size_t field = fieldOfColumn_[i];
    columns[i].value = dao_ReadField((*record)[field], records_->fields()[field], columns[i]);
  }
  return true;
}

// A field can hold more than its column shows: a null, a time of day, a longer text. So it is set only when the column
// differs from what reading `stored` would give.
std::optional<FieldValues> AccessStorage::changedValues(ConstColumnSpan columns, const AccessRecord* stored) const {
  if (columns.size() != fieldOfColumn_.size()) return std::nullopt;
  FieldValues values;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const std::size_t position = fieldOfColumn_[i];
    if (position == keyField_) continue;
    const AccessField& field = records_->fields()[position];
    auto value = dao_FieldValue(columns[i].value, field, columns[i]);
    if (!value) return std::nullopt;
    if (stored && value == dao_FieldValue(dao_ReadField((*stored)[position], field, columns[i]), field, columns[i])) {
      continue;
    }
    values.push_back({position, std::move(*value)});
  }
  return values;
}

bool AccessStorage::addRecord(ConstColumnSpan columns, RowId row) {
  const auto values = changedValues(columns, nullptr);
  if (!values) return false;
  AccessTransaction transaction(database_);
  const auto key = transaction ? records_->add(*values) : std::nullopt;
  if (!key) return failFrom(database_);
  const RowId oldCount = rows_->rowCount();
  if (!rows_->setKey(row, *key)) return false;
  if (transaction.commit()) return true;
  static_cast<void>(rows_->setKey(row, RowIdFile::kNoKey) && rows_->truncate(oldCount));
  return failFrom(database_);
}

bool AccessStorage::writeRecord(ConstColumnSpan columns, RowId row) {
  const std::int32_t key = rows_->keyOf(row);
  if (key == RowIdFile::kNoKey) return addRecord(columns, row);
  const auto stored = records_->seek(key);
  if (!stored) return recordIsMissing() ? addRecord(columns, row) : failFrom(database_);
  const auto values = changedValues(columns, &*stored);
  return values && (records_->edit(key, *values) || failFrom(database_));
}

std::optional<RowId> AccessStorage::append(DataFile& data, ConstColumnSpan columns) {
  if (!records_) return std::nullopt;
  const RowId row = rows_->rowCount() + 1;
  return write(data, columns, row) ? std::optional(row) : std::nullopt;
}

bool AccessStorage::write(DataFile& data, ConstColumnSpan columns, RowId row) {
  if (!records_ || row < 1 || row > rows_->rowCount() + 1 || !writeRecord(columns, row))
    return fail(msg::DatabaseRowNotWritten, std::to_string(row));
  data.recordCount = rows_->rowCount();
  return true;
}

bool AccessStorage::erase(DataFile& /*data*/, RowId row) {
  if (!records_) return false;
  const std::int32_t key = rows_->keyOf(row);
  if (key == RowIdFile::kNoKey) return true;
  if (!records_->erase(key) && !recordIsMissing()) return failFrom(database_);
  return rows_->setKey(row, RowIdFile::kNoKey);
}

}  // namespace

std::unique_ptr<RowStorage> dao_NewStorage() { return std::make_unique<AccessStorage>(); }

bool dao_DropTable(DataFile& data) {
  auto* storage = dynamic_cast<AccessStorage*>(data.storage.get());
  return storage && storage->drop(data);
}

}  // namespace zeph
