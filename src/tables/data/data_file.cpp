/*
 * Routes each operation on a table's rows to the storage object that suits the kind of file, and
 * keeps the bookkeeping that all kinds share in DataFile. Most operations go through `attempt`,
 * which makes the storage on first use and sees that a failure leaves a message. Access is counted
 * in levels: the storage hears of the first begin, the last end, and a change from reading to
 * writing in between. Closing ends what is still open and drops the storage, so that a later
 * operation makes a new one.
 */
#include "tables/data/data_file.h"

#include <algorithm>
#include <array>

#include "frame/errors.h"
#include "frame/files/file_operations.h"
#include "messages/data_files.h"
#include "tables/data/field_codec.h"

namespace zeph {
namespace {

constexpr int kMaxAccessLevels = 254;

// Indexed by the number of the kind, with Memory as the highest. A slot stays null until a factory
// is registered for it.
struct StorageRegistry {
  std::array<RowStorageFactory, static_cast<std::size_t>(DataFileKind::Memory) + 1> factories{};
};

StorageRegistry registry;

// A table without attributes still numbers its rows, for the sake of its objects.
class CountingStorage final : public RowStorage {
 public:
  bool create(DataFile& /*data*/, ColumnSpan /*columns*/) override { return true; }
  bool open(DataFile& /*data*/, std::vector<ColumnDef>& /*columns*/) override { return true; }
  bool read(DataFile& /*data*/, ColumnSpan /*columns*/, RowId /*row*/) override { return true; }
  // The storage keeps no count of its own: dat_AppendRecord stores the id given here as the new
  // `recordCount`, so the next append gives one more.
  std::optional<RowId> append(DataFile& data, ConstColumnSpan /*columns*/) override { return data.recordCount + 1; }
  bool write(DataFile& /*data*/, ConstColumnSpan /*columns*/, RowId /*row*/) override { return true; }
  bool erase(DataFile& /*data*/, RowId /*row*/) override { return true; }
};

// The built-in kinds are decided first, so a factory registered for one of them is not consulted.
std::unique_ptr<RowStorage> newStorage(DataFileKind kind) {
  switch (kind) {
    case DataFileKind::None: return std::make_unique<CountingStorage>();
    case DataFileKind::Dbase: return dat_NewXbaseStorage(kDbaseCodec);
    case DataFileKind::Native: return dat_NewXbaseStorage(kNativeCodec);
    case DataFileKind::Raster:
    case DataFileKind::View: return std::make_unique<RowStorage>();  // Can be locked, but has no rows.
    default: break;
  }
  const auto code = static_cast<std::size_t>(kind);
  // Null for a kind without a factory, which `attempt` turns into a failure with the fallback
  // message.
  return code < registry.factories.size() && registry.factories[code] ? registry.factories[code]() : nullptr;
}

// Runs an operation of the file's storage, and explains a failure that the storage has not.
template <class Operation>
bool attempt(DataFile& data, Message fallback, Operation operation) {
  // Comparing the count before and after shows whether the storage pushed a message of its own. If
  // it did, the more general fallback is left out.
  const std::uint64_t pushes = err_PushCount();
  // A storage that is already there is kept, whether the caller prepared it or an earlier
  // operation made it.
  if (!data.storage) data.storage = newStorage(data.kind);
  if (data.storage && operation(*data.storage)) return true;
  if (err_PushCount() == pushes) err_Push(Severity::Error, fallback);
  return false;
}

void clearValues(ColumnSpan columns) {
  for (ColumnDef& column : columns) column.clearValue();
}

bool openStorage(RowStorage& storage, DataFile& data, std::vector<ColumnDef>& columns) {
  const bool opened = storage.open(data, columns);
  // Must come after `open`, which may replace the columns or change their widths, since an empty
  // text is sized by its width. It also runs when opening failed.
  clearValues(columns);
  return opened;
}

}  // namespace

FileType dat_KindFileType(DataFileKind kind) {
  switch (kind) {
    case DataFileKind::Dbase: return FileType::Dbase;
    case DataFileKind::WksSpreadsheet: return FileType::WksSpreadsheet;
    case DataFileKind::DelimitedText: return FileType::Text;
    case DataFileKind::XlsSpreadsheet: return FileType::XlsSpreadsheet;
    case DataFileKind::Native: return FileType::NativeData;
    case DataFileKind::Raster: return FileType::Raster;
    case DataFileKind::Access: return FileType::AccessDatabase;
    case DataFileKind::View: return FileType::View;
    default: return FileType::Any;
  }
}

DataFileSettings dat_DefaultSettings(DataFileKind kind) {
  switch (kind) {
    case DataFileKind::DelimitedText: return {.charset = cs_SystemCharset(), .delimiter = '\t'};
    case DataFileKind::Dbase:
    case DataFileKind::Native:
    case DataFileKind::Access:
    case DataFileKind::Memory: return {.charset = cs_SystemCharset()};
    default: return {};
  }
}

void dat_RegisterStorage(DataFileKind kind, RowStorageFactory factory) {
  // `at` throws std::out_of_range for a number beyond Memory. Registering a kind again replaces
  // its factory for storages made from then on.
  registry.factories.at(static_cast<std::size_t>(kind)) = factory;
}

bool dat_CreateFile(DataFile& data, std::vector<ColumnDef>& columns) {
  std::vector<std::string> names;
  // The list starts empty, so names are unique within this table: "Name" and "NAME" become "Name"
  // and "NAME_2". This precedes `create`, which is given the final names.
  for (ColumnDef& column : columns) column.name = tab_MakeColumnName(column.name, names);

  return attempt(data, msg::DataFileNotCreated, [&](RowStorage& storage) {
    if (!storage.create(data, columns)) return false;
    if (openStorage(storage, data, columns)) return true;
    // The file of any other kind may hold more than this table.
    if (data.kind == DataFileKind::Dbase || data.kind == DataFileKind::Native) file_Delete(data.file);
    return false;
  });
}

bool dat_OpenFile(DataFile& data, std::vector<ColumnDef>& columns) {
  return attempt(data, msg::DataAccessFailed, [&](RowStorage& storage) { return openStorage(storage, data, columns); });
}

bool dat_CloseFile(DataFile& data, ColumnSpan columns) {
  // Folds nested levels into one, so that the single end below is the last one and reaches the
  // storage. Three open levels become 1 and then 0; with none open, nothing is ended.
  data.openCount = std::min(data.openCount, 1);
  const bool written = dat_EndAccess(data);
  // The storage is closed and released while `data.file` is still set, and the file is let go
  // after it.
  if (data.storage) data.storage->close(data);
  data.storage.reset();
  data.file.reset();
  clearValues(columns);
  return written;
}

bool dat_BeginAccess(DataFile& data, FileMode mode) {
  const bool writes = mode != FileMode::Read;
  return attempt(data, msg::DataAccessFailed, [&](RowStorage& storage) {
    // Neither refusal pushes a message, so the caller sees the fallback.
    if (data.accessRefused || data.openCount == kMaxAccessLevels) return false;
    if (data.openCount == 0) {
      // Any mode but Read counts as writing and is kept as ReadWrite, so the test for an upgrade
      // has two modes to tell apart.
      data.mode = writes ? FileMode::ReadWrite : FileMode::Read;
      if (!storage.beginAccess(data, data.mode)) return false;
    } else if (writes && data.mode == FileMode::Read) {
      // An upgrade lasts until the outermost end. After begin for reading, begin for writing and
      // one end, the mode is still ReadWrite.
      if (!storage.allowWriting(data)) return false;
      data.mode = FileMode::ReadWrite;
    }
    // Counted only once the storage has agreed, so a begin that failed needs no end.
    ++data.openCount;
    return true;
  });
}

bool dat_EndAccess(DataFile& data) {
  // An end without a begin succeeds and does nothing. The level is taken off before the storage is
  // called, so it is gone even if writing fails.
  if (data.openCount == 0 || --data.openCount > 0) return true;
  return attempt(data, msg::RecordNotWritten, [&](RowStorage& storage) { return storage.endAccess(data); });
}

bool dat_ReadRecord(DataFile& data, ColumnSpan columns, RowId row) {
  // Does not use `attempt`, which would push a message for a deleted or missing row.
  if (!data.storage) data.storage = newStorage(data.kind);
  if (!data.storage || !data.storage->read(data, columns, row)) return false;
  data.currentRecord = row;
  return true;
}

std::optional<RowId> dat_AppendRecord(DataFile& data, ConstColumnSpan columns) {
  // Grows before the attempt, so a failed append counts as a change too.
  ++data.changeCount;
  std::optional<RowId> row;
  attempt(data, msg::RecordNotWritten, [&](RowStorage& storage) {
    row = storage.append(data, columns);
    return row.has_value();
  });
  // The id of a row in memory is not its position.
  if (row && data.kind != DataFileKind::Memory) data.recordCount = data.currentRecord = *row;
  return row;
}

bool dat_WriteRecord(DataFile& data, ConstColumnSpan columns, RowId row) {
  ++data.changeCount;
  if (!attempt(data, msg::RecordNotWritten, [&](RowStorage& storage) { return storage.write(data, columns, row); })) {
    return false;
  }
  data.currentRecord = row;
  return true;
}

bool dat_DeleteRecord(DataFile& data, RowId row) {
  ++data.changeCount;
  if (!attempt(data, msg::RecordNotDeleted, [&](RowStorage& storage) { return storage.erase(data, row); }))
    return false;
  // The deleted row becomes the current one, and `recordCount` stays because it includes deleted
  // rows.
  data.currentRecord = row;
  return true;
}

}  // namespace zeph
