/*
 * Works out what a stored table's definition implies: whether it forbids changes, where its
 * component files lie and whether an index file is wanting. Component paths are the definition's
 * own path with another extension. Freeing a descriptor closes the map store, then the rows, and
 * drops the definition with nearly everything else.
 */
#include "tables/registry/table_descriptor.h"

#include "frame/files/path.h"
#include "messages/data_files.h"
#include "messages/files.h"

namespace zeph {
namespace {

TableId lastId = kNoTable;

}  // namespace

// One counter serves records and descriptors, so a larger id was handed out later.
TableId tab_NewId() { return ++lastId; }

bool tab_IsDeclaredReadOnly(const TableDescriptor& descriptor) {
  // Metadata lifts the clause only when it is present and not itself read-only. An edit version of
  // 600 forbids changes whatever the metadata says.
  const bool lifted = !meta_IsEmpty(descriptor.metadata) && !meta_IsReadOnly(descriptor.metadata);
  return descriptor.versions.edit > kNewestDefinitionVersion || (descriptor.clauses.readOnly && !lifted);
}

bool tab_LacksIndexFile(const TableDescriptor& descriptor) {
  // The others keep no index file.
  const DataFileKind kind = descriptor.dataFile.kind;
  const bool indexable = kind == DataFileKind::Native || kind == DataFileKind::Dbase || kind == DataFileKind::Access;
  return indexable && descriptor.definitionFile && !descriptor.indexFile && !descriptor.clauses.idleIndexes.empty();
}

Failure tab_FailIndexFileUnopened(const TableDescriptor& descriptor) {
  const std::string path = tab_ComponentPath(descriptor, FileType::Index);
  const std::string_view name = path_SplitName(path).name;
  return fail(path_FileExists(path) ? msg::IndexFileDamaged : msg::FileNotFound, name);
}

std::string tab_DataFilePath(const TableDescriptor& descriptor) {
  const DefinitionClauses& clauses = descriptor.clauses;
  const std::string& named = clauses.database.empty() ? clauses.file : clauses.database;
  if (!named.empty()) return path_ResolveRelative(named, descriptor.definitionFile);
  return tab_ComponentPath(descriptor, dat_KindFileType(descriptor.dataFile.kind));
}

std::string tab_ComponentPath(const TableDescriptor& descriptor, FileType type) {
  return path_ApplyTypeExtension(file_GetPath(descriptor.definitionFile), type);
}

MapStoreSetup tab_MapStoreSetup(TableDescriptor& descriptor) {
  // The row count is read at each call, through a reference, so the descriptor must outlive the
  // callback.
  return {.definitionFile = descriptor.definitionFile,
          .rowCount = [&descriptor] { return descriptor.dataFile.recordCount; },
          .table = &descriptor};
}

bool tab_FreeDescriptor(TableDescriptor& descriptor) {
  // The objects go first: a remote store reads through the data file.
  const bool objectsWritten = mapf_Close(descriptor.mapStore);
  // Runs even when the objects could not be written; the results are combined only at the end.
  const bool rowsWritten = dat_CloseFile(descriptor.dataFile);
  descriptor.dataFile.recordCount = 0;
  descriptor.dataFile.settings = {};

  descriptor.openCount = 0;
  descriptor.indexUse = {};
  if (descriptor.indexFile) *descriptor.indexFile = {};  // A search may still hold the record.
  descriptor.indexFile.reset();

  descriptor.lockedSides.clear();
  descriptor.sideColumns.clear();
  descriptor.boundColumns.clear();
  descriptor.columnDefs.clear();
  descriptor.metadata = {};
  descriptor.rasterRegistration.reset();
  descriptor.definitionFile.reset();
  descriptor.record = nullptr;
  return objectsWritten && rowsWritten;
}

}  // namespace zeph
