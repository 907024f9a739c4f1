/*
 * Builds, records and discards the stored indexes of single columns. A request for a column
 * returns the entry it already has, or creates the index file if there is none, inserts a key for
 * each row that can be read, and then writes the table definition. The column definition receives
 * its entry after the keys are filled, flushed and closed, so an entry found there belongs to a
 * completed index. When a step fails, the new index is dropped, or the whole file if it was new. A
 * refresh discards the index file and repeats these steps for the columns that had an index.
 */
#include "tables/search/column_index.h"

#include <algorithm>

#include "frame/cancel.h"
#include "frame/error_store.h"
#include "frame/files/file_operations.h"
#include "frame/files/path.h"
#include "messages/tables.h"
#include "platform/scope_exit.h"
#include "platform/system/clock.h"
#include "platform/system/log.h"
#include "tables/definition/writer.h"
#include "tables/registry/table_record.h"

namespace zeph {
namespace {

constexpr std::int64_t kSliceMilliseconds = 200;

bool isWritable(const TableDescriptor& table) {
  // A descriptor without a record is judged by its own flag alone.
  return table.readOnly == ReadOnly::No && (!table.record || table.record->readOnly == ReadOnly::No);
}

// Reads into values of its own, so that the table's current row stays what it is.
bool fillIndex(TableDescriptor& table, std::size_t column, IndexEntry& entry) {
  DataFile& data = table.dataFile;
  const DataAccess access(data, FileMode::Read);
  if (!access) return false;
  const ScopedValue keepCurrent(data.currentRecord, data.currentRecord);
  std::vector<ColumnDef> values = table.columnDefs;
  KeyValue key = entry.key;
  const std::uint64_t pushes = err_PushCount();

  // Starting at 0 makes the first row log and poll at once. After a poll at 1000 ms the next comes
  // with the first row begun at 1200 ms or later, so a slow row delays it.
  std::int64_t sliceEnd = 0;
  for (key.row = 1; key.row <= data.recordCount; ++key.row) {
    if (const std::int64_t now = clock_Milliseconds(); now >= sliceEnd) {
      log_Debug(res_GetString(msg::IndexingRows));
      if (map_PollCancel()) return false;
      sliceEnd = now + kSliceMilliseconds;
    }
    if (dat_ReadRecord(data, values, key.row)) {
      key_SetFromColumn(key, values[column].value, values[column].decimals);
      if (!idx_InsertKey(*table.indexFile, entry, key)) return false;
    }
    // The read returns false for a deleted row and for a failed one alike. An unchanged error
    // count means the row is skipped; a changed one ends the build.
    if (err_PushCount() != pushes) return false;  // A deleted row pushes nothing.
  }
  return true;
}

// Gives the column its index, or leaves the index file without one.
bool addIndex(TableDescriptor& table, std::size_t column, bool unique) {
  IndexFile& file = *table.indexFile;
  ColumnDef& def = table.columnDefs[column];
  IndexUse use = idx_Use(file, FileMode::ReadWrite);
  if (!use) return fail(msg::IndexFileNotWritable, table.name);
  auto entry = idx_DefineIndex(file, def.type, static_cast<std::size_t>(def.width), unique);
  if (!entry) return fail(msg::IndexNotDefined, def.name);

  // Closing is part of the condition because it can fail too. The column definition has no entry
  // yet at this point, so a failure has just the index file to undo.
  if (!fillIndex(table, column, *entry) || !file_Flush(file.file) || !use.close()) {
    idx_DropIndex(file, *entry);
    return false;
  }
  def.index = std::move(entry);
  return true;
}

bool createIndexFile(TableDescriptor& table) {
  table.indexFile = idx_CreateFile(file_Register(tab_ComponentPath(table, FileType::Index), FileType::Index));
  return table.indexFile || fail(msg::IndexFileNotWritable, table.name);
}

enum class OnDisk : bool { Keep, Delete };

void giveUpIndexes(TableDescriptor& table, OnDisk onDisk) {
  for (ColumnDef& def : table.columnDefs) def.index.reset();
  if (!table.indexFile) return;
  // The table's own use ends before the file is deleted. The shared object is then emptied, not
  // merely released: a search may still hold it, and idx_SearchNext stops once the file handle is
  // FileHandle::None.
  table.indexUse = {};
  if (onDisk == OnDisk::Delete) file_Delete(table.indexFile->file);
  *table.indexFile = {};
  table.indexFile.reset();
}

bool buildIndex(TableDescriptor& table, std::size_t column, bool unique) {
  if (!idx_CanBuildColumnIndex(table)) return fail(msg::TableReadOnly, table.name);
  const bool isNewFile = !table.indexFile;
  if (isNewFile && !createIndexFile(table)) return false;

  std::optional<IndexEntry>& index = table.columnDefs[column].index;
  if (addIndex(table, column, unique) && tab_WriteDefinition(table)) {
    // A table that is already open gets a lasting read use here, as its index file may not have
    // existed when it was opened.
    if (table.openCount > 0 && !table.indexUse) table.indexUse = idx_Use(*table.indexFile, FileMode::Read);
    return true;
  }
  // The order matters: giving up a new file also resets `index`, so the next line does not touch
  // the file pointer that is now null. With an older file, `index` is still set if writing the
  // definition was what failed.
  if (isNewFile) giveUpIndexes(table, OnDisk::Delete);
  if (index) idx_DropIndex(*table.indexFile, *std::exchange(index, std::nullopt));
  return false;
}

}  // namespace

bool idx_CanBuildColumnIndex(const TableDescriptor& descriptor) {
  const DataFileKind kind = descriptor.dataFile.kind;
  if (kind != DataFileKind::Native && kind != DataFileKind::Dbase && kind != DataFileKind::Access) return false;
  if (!isWritable(descriptor) || !descriptor.definitionFile) return false;
  return descriptor.indexFile || !path_FileExists(tab_ComponentPath(descriptor, FileType::Index));
}

IndexEntry* idx_GetOrBuildColumnIndex(TableDescriptor& descriptor, std::size_t column, bool unique) {
  // Throws for a column number out of range, before any file is touched; the helpers index without
  // a check.
  ColumnDef& def = descriptor.columnDefs.at(column);
  if (def.index && def.index->unique != unique) {
    err_Push(Severity::Error, msg::IndexUniquenessDiffers, def.name);
  } else if (def.index || buildIndex(descriptor, column, unique)) {
    return &*def.index;
  }
  return fail(msg::IndexNotBuilt, def.name);
}

void idx_RefreshAccessIndexes(TableDescriptor& descriptor) {
  if (!descriptor.indexFile) return;
  const std::string indexPath = file_GetPath(descriptor.indexFile->file);
  // If the ages cannot be compared, the indexes stay as they are.
  if (!path_IsOlder(indexPath, file_GetPath(descriptor.dataFile.file)).value_or(false)) return;
  if (!isWritable(descriptor)) return giveUpIndexes(descriptor, OnDisk::Keep);

  const DiscardErrors quiet;
  // Copied first, because giving up the indexes clears the entries that tell which columns had one
  // and whether it was unique.
  const std::vector<ColumnDef> before = descriptor.columnDefs;
  giveUpIndexes(descriptor, OnDisk::Delete);
  bool rebuilt = createIndexFile(descriptor);
  for (std::size_t column = 0; rebuilt && column < before.size(); ++column) {
    if (before[column].index) rebuilt = addIndex(descriptor, column, before[column].index->unique);
  }
  // Indexes that the definition does not name by their new numbers must not stay either.
  if (rebuilt && tab_WriteDefinition(descriptor)) return;
  // One column that fails gives up the indexes of all the columns, and the definition is written
  // again without them.
  giveUpIndexes(descriptor, OnDisk::Delete);
  static_cast<void>(tab_WriteDefinition(descriptor));
}

}  // namespace zeph
