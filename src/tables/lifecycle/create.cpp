/*
 * Makes the files of new tables, and gives existing tables a map file or takes it away. New files
 * are built under staged names and put in place together by the commit at the end, so that a
 * failure halfway spares an earlier table; an Access database is the exception, as its driver
 * works in place. createAndOpen then opens the result by its path like any other table, because
 * the descriptor it was built from has been emptied. The map functions change the base table's
 * descriptor directly and follow up with tab_UpdateObjectTable.
 */
#include "tables/lifecycle/create.h"

#include <functional>

#include "frame/errors.h"
#include "frame/files/path.h"
#include "frame/files/text_file.h"
#include "messages/data_files.h"
#include "messages/tables.h"
#include "platform/scope_exit.h"
#include "tables/definition/writer.h"
#include "tables/lifecycle/open.h"
#include "tables/lifecycle/staged_files.h"

namespace zeph {
namespace {

// A database holds other tables too. Its driver creates this one in place, so that is the last thing that can fail.
bool createInDatabase(TableDescriptor& table, StagedTableFiles& files, FileHandle definition) {
  std::vector<std::string> names;
  // One list serves all columns, so that a name can be held against those made before it.
  for (ColumnDef& def : table.columnDefs) def.name = tab_MakeColumnName(def.name, names);
  table.dataFile.file = file_Register(tab_DataFilePath(table), FileType::AccessDatabase);
  table.dataFile.settings.definitionFile = table.definitionFile;
  // The definition goes into its staged file, so a driver that fails afterwards leaves the real
  // definition alone.
  return files.removeLeftovers(FileType::AccessRowIds) && files.checkTargets() &&
         tab_WriteDefinitionTo(definition, table, table.clauses) && dat_CreateFile(table.dataFile, table.columnDefs);
}

bool createOwnFile(TableDescriptor& table, StagedTableFiles& files, FileHandle definition) {
  // The descriptor holds the staged data file here, not the one at the final path.
  table.dataFile.file = files.stage(tab_DataFilePath(table));
  return table.dataFile.file && files.removeLeftovers() && dat_CreateFile(table.dataFile, table.columnDefs) &&
         tab_WriteDefinitionTo(definition, table, table.clauses);
}

// Map files without objects beside a staged file and named after it, whose .ID file covers the rows that the table
// has. They go with the store.
bool createTemporaryMap(MapStore& store, FileHandle staged, const CoordSys& coordSys,
                        std::function<std::int32_t()> rowCount = {}) {
  return mapf_Create(store, MapStoreKind::MapFile, coordSys,
                     {.definitionFile = staged, .rowCount = std::move(rowCount), .temporary = true});
}

bool stageMapFiles(StagedTableFiles& files, FileHandle definition, const CoordSys& coordSys) {
  MapStore fresh;
  if (!createTemporaryMap(fresh, definition, coordSys)) return false;
  const std::vector<FileHandle> made = mapf_GetFiles(fresh);
  // mapf_GetFiles gives the map file first and the .ID file second. Both must be copied before
  // `fresh` goes out of scope, as its files go with it.
  return files.copy(made[0], FileType::Map) && files.copy(made[1], FileType::ObjectPositions);
}

bool createFiles(TableDescriptor& table, const std::string& path, const CoordSys* coordSys) {
  // Empties the descriptor on every way out from here, success included, so a caller has to take
  // what it still needs beforehand.
  const ScopeExit release([&] { tab_FreeDescriptor(table); });
  if (tab_FindOpenDefinition(path)) return fail(msg::TableInUse, table.name);
  if (table.readOnly != ReadOnly::No) return fail(msg::TableReadOnly, table.name);
  if (!tab_CheckNewName(table.name)) return false;
  // Indexes of an earlier table belong to the files being replaced; the new table starts without
  // any.
  for (ColumnDef& def : table.columnDefs) def.index.reset();

  // Only a path that nobody else has registered can be staged.
  const Charset charset = file_GetCharset(table.definitionFile);
  table.definitionFile.reset();
  StagedTableFiles files(path);
  const File definition = files.stage(path);
  if (!definition) return false;
  // From here the descriptor names the final path, while `definition` is the staged file that is
  // written.
  table.definitionFile = file_Register(path, FileType::Table);
  file_SetCharset(table.definitionFile, charset);

  const auto create = table.dataFile.kind == DataFileKind::Access ? createInDatabase : createOwnFile;
  const bool staged = (!coordSys || stageMapFiles(files, definition, *coordSys)) && create(table, files, definition);
  // The commit runs only when every file has been staged. A failure in staging the map, in
  // creating the files or in the commit ends in this general message.
  return (staged && files.commit()) || fail(msg::DataFileNotCreated);
}

TableRef createAndOpen(TableDescriptor& blueprint, const CoordSys* coordSys) {
  // Path and options are taken now, because createFiles empties the blueprint before the table is
  // opened.
  const std::string path = file_GetPath(blueprint.definitionFile);
  const OpenOptions options{.alias = blueprint.name,
                            .password = blueprint.dataFile.settings.password,
                            .noIndex = blueprint.dataFile.kind == DataFileKind::Access};
  return !path.empty() && createFiles(blueprint, path, coordSys) ? tab_OpenTable(path, options) : TableRef();
}

bool checkMappable(const TableRecord& table) {
  const bool isStored = table.layerKind == TableKind::Table && table.tableType == TableType::Base && !table.generated;
  if (!isStored) return fail(msg::WrongKindOfTable, table.name);
  if (!tab_CheckWritable(table)) return false;
  return table.bases.front()->dataFile.kind != DataFileKind::Server || fail(msg::WrongKindOfTable, table.name);
}

// Builds the empty files under another name, so that the old objects stay unless the new files can take their place.
bool replaceMapFiles(TableDescriptor& table, const CoordSys& coordSys) {
  const File nameGiver = file_RegisterStaged(table.definitionFile);
  MapStore fresh;
  // The row count comes from the table in use, unlike in stageMapFiles, where the new table has no
  // rows yet.
  if (!nameGiver || !createTemporaryMap(fresh, nameGiver, coordSys, tab_MapStoreSetup(table).rowCount)) return false;

  const std::vector<FileHandle> targets = mapf_GetFiles(table.mapStore);
  const std::vector<FileHandle> staged = mapf_GetFiles(fresh);
  const FileSwap swaps[] = {{targets[0], staged[0]}, {targets[1], staged[1]}};
  // The two files change places as a pair, since the entries of one .ID file mean nothing beside
  // another map file. The store is opened again only after the swap has succeeded.
  return file_SwapIn(swaps) && mapf_Open(table.mapStore, MapStoreKind::MapFile, tab_MapStoreSetup(table));
}

}  // namespace

TableRef tab_RebuildTable(TableDescriptor& blueprint) {
  // A descriptor with a record is in use by an open table, and createFiles would empty it under
  // that table.
  if (blueprint.record) {
    err_Push(Severity::Error, msg::TableInUse, blueprint.name);
    return {};
  }
  return createAndOpen(blueprint, nullptr);
}

TableRef tab_CreateNativeTable(std::string_view path, std::vector<ColumnDef> columns, const CoordSys* coordSys,
                               std::string_view description) {
  TableDescriptor blueprint;
  blueprint.name = tab_MakeFreeName(path_GetBaseName(path));
  blueprint.description = description;
  blueprint.columnDefs = std::move(columns);
  // This must be the sole registration of the path, or createFiles could not stage it later.
  blueprint.definitionFile = file_RegisterUnique(path_ApplyTypeExtension(path, FileType::Table), FileType::Table);
  return blueprint.definitionFile ? createAndOpen(blueprint, coordSys) : TableRef();
}

bool tab_MakeMappable(TableRecord& table, const CoordSys& coordSys) {
  if (!checkMappable(table)) return false;
  TableDescriptor& base = *table.bases.front();
  if (base.dataFile.settings.secondNativeForm) return fail(msg::TableCannotHaveMap, table.name);

  // An existing map file may hold objects, so its successor is built aside and swapped in.
  // Otherwise there is nothing to preserve and the files are created directly.
  const bool created = base.mapStore.kind == MapStoreKind::MapFile
                           ? replaceMapFiles(base, coordSys)
                           : mapf_Create(base.mapStore, MapStoreKind::MapFile, coordSys, tab_MapStoreSetup(base));
  // Needed after a failure too: replaceMapFiles can swap the files and then fail to open them.
  tab_UpdateObjectTable(base);
  return created;
}

bool tab_CreateMapStore(std::string_view name, const CoordSys& coordSys) {
  const TableRef table = tab_RequireOpen(name);
  return table && tab_MakeMappable(*table, coordSys);
}

bool tab_DropMapStore(std::string_view name) {
  const TableRef table = tab_RequireOpen(name);
  if (!table || !checkMappable(*table)) return false;
  TableDescriptor& base = *table->bases.front();
  // Whatever keeps the files from being deleted is reported as a read-only table, and the object
  // table is then not updated.
  if (!mapf_DeleteFiles(base.mapStore)) return fail(msg::TableReadOnly, name);
  tab_UpdateObjectTable(base);
  return true;
}

}  // namespace zeph
