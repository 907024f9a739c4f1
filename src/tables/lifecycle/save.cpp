/*
 * Copies the files of an open table to a new place, or deletes them. Both operations collect the
 * component files of the base table in Components first. A copy then goes through
 * StagedTableFiles: each file is built aside, leftovers at the destination are marked for removal,
 * and one commit puts everything in place. A deletion hands the whole set to file_DeleteGroup and
 * closes the table only once that has succeeded. The checks on the table itself come before the
 * first file is staged or deleted.
 */
#include "tables/lifecycle/save.h"

#include <algorithm>

#include "frame/errors.h"
#include "frame/files/path.h"
#include "frame/text/strings.h"
#include "messages/data_files.h"
#include "messages/files.h"
#include "messages/tables.h"
#include "tables/access/access_storage.h"
#include "tables/definition/writer.h"
#include "tables/lifecycle/staged_files.h"
#include "tables/registry/registry.h"

namespace zeph {
namespace {

// The files that belong to a stored table alone.
struct Components {
  struct Component {
    FileHandle file;
    FileType type;
  };

  // A raster or server table gets an empty list. For Access the database is left out, so a
  // deletion never lists it, but the index and map files are still collected; copyFiles adds the
  // database itself.
  explicit Components(const TableDescriptor& table) {
    const DataFile& data = table.dataFile;
    if (data.kind == DataFileKind::Raster || data.kind == DataFileKind::Server) return;
    if (data.kind != DataFileKind::Access) list.push_back({data.file, dat_KindFileType(data.kind)});

    if (table.indexFile) list.push_back({table.indexFile->file, FileType::Index});
    if (!table.indexFile) addIfPresent(table, FileType::Index);
    const std::string mapPath = path_Resolve(tab_ComponentPath(table, FileType::Map));
    for (const FileHandle file : mapf_GetFiles(table.mapStore)) {
      list.push_back({file, file_GetPath(file) == mapPath ? FileType::Map : FileType::ObjectPositions});
    }
  }

  // Passes over an absent file. A handle that is registered already is reused; otherwise `owned`
  // holds the new registration, so the listed handle is good only while this object lives.
  void addIfPresent(const TableDescriptor& table, FileType type) {
    const std::string path = tab_ComponentPath(table, type);
    if (!path_FileExists(path)) return;
    const FileHandle known = file_FindRegistered(path, type);
    list.push_back({known != FileHandle::None ? known : owned.emplace_back(file_Register(path, type)).handle(), type});
  }

  std::vector<Component> list;
  std::vector<File> owned;
};

// The clauses of the copy name none of the source's files, but for an image.
DefinitionClauses clausesOfCopy(const TableDescriptor& table, FileHandle copy) {
  DefinitionClauses clauses = table.clauses;
  clauses.database.clear();
  // The path is taken relative to the copy's definition, so that it still leads to the same image
  // from another folder.
  clauses.file = table.dataFile.kind == DataFileKind::Raster ? file_GetRelativePath(table.dataFile.file, copy) : "";
  return clauses;
}

bool copyFiles(TableDescriptor& table, const std::string& path) {
  Components components(table);
  if (table.dataFile.kind == DataFileKind::Access) {
    components.list.push_back({table.dataFile.file, FileType::AccessDatabase});
    components.addIfPresent(table, FileType::AccessRowIds);
  }
  // A definition that names no file is copied as it stands, with whatever in it this library does not know.
  // A server's is not, since it may hold a password.
  const bool rewritten =
      !table.clauses.file.empty() || !table.clauses.database.empty() || table.dataFile.kind == DataFileKind::Server;
  StagedTableFiles copy(path);
  // Goes in last: the test below then covers the definition too, and pop_back can take off just
  // this entry when the definition is written anew.
  components.list.push_back({table.definitionFile, FileType::Table});

  const auto isOwnFile = [&](const Components::Component& part) {
    return path_IsSameFile(copy.pathOf(part.type), file_GetPath(part.file));
  };
  // Comes before any staging, which would refuse a path in use with the less exact
  // FileAlreadyRegistered.
  if (std::ranges::any_of(components.list, isOwnFile)) return fail(msg::TableSavedOntoItself, table.name);

  // A database that is there already may hold other tables.
  if (table.dataFile.kind == DataFileKind::Access && path_FileExists(copy.pathOf(FileType::AccessDatabase))) {
    return fail(msg::FileExists);
  }

  if (rewritten) components.list.pop_back();
  for (const auto& part : components.list) {
    if (!copy.copy(part.file, part.type)) return false;
  }
  // The swap list has only the handle of this file, so the variable must live until the commit
  // below.
  const File definition = rewritten ? copy.stage(path) : File();
  if (rewritten && !(definition && tab_WriteDefinitionTo(definition, table, clausesOfCopy(table, definition)))) {
    return false;
  }
  // Leftovers are looked for after all staging, because a path with a staged file is exempt. If
  // the source has no index, an old index file at the destination is removed by the commit.
  return copy.removeLeftovers() && copy.commit();
}

bool checkDeletable(const TableRecord& table) {
  const TableDescriptor& base = *table.bases.front();
  if (base.openCount > 0) return fail(msg::TableInUse, table.name);
  if (table.layerKind != TableKind::Raster) return tab_CheckWritable(table);
  // Every raster is marked read-only, for its image.
  return (!table.readOnlyRequest && !tab_IsDeclaredReadOnly(base)) || fail(msg::TableReadOnly, table.name);
}

bool deleteFiles(TableDescriptor& table) {
  // Must outlive file_DeleteGroup, since it may own the registrations behind the handles in
  // `files`.
  const Components components(table);
  std::vector<FileHandle> files = {table.definitionFile};
  for (const auto& part : components.list) {
    if (file_IsOpen(part.file)) return fail(msg::TableInUse, table.name);
    files.push_back(part.file);
  }
  const auto dropFromDatabase = [&data = table.dataFile] {
    return data.kind != DataFileKind::Access || dao_DropTable(data);
  };
  return file_DeleteGroup(files, dropFromDatabase) || fail(msg::TableFilesNotDeleted, table.name);
}

}  // namespace

bool tab_SaveAs(std::string_view name, std::string_view newPath) {
  const TableRef table = tab_FindByName(name);
  if (!table) return fail(msg::TableNotOpened, name);
  const bool isStored = table->layerKind == TableKind::Table && table->tableType == TableType::Base;
  if (!isStored && table->layerKind != TableKind::Raster) return fail(msg::WrongKindOfTable, name);

  TableDescriptor& base = *table->bases.front();
  // Until the access ends, the files do not have all of its changes.
  if (base.dataFile.openCount > 0 && base.dataFile.mode != FileMode::Read) return fail(msg::TableInUse, name);
  if (!copyFiles(base, path_Resolve(path_ApplyTypeExtension(newPath, FileType::Table)))) return false;
  const std::string newName = path_GetBaseName(newPath);
  // Both names change only after the copy is in place. A table "Roads" saved as "ROADS" in another
  // folder just takes the new spelling; a different name goes through tab_MakeFreeName.
  base.name = table->name = str_EqualNoCase(newName, table->name) ? newName : tab_MakeFreeName(newName);
  return true;
}

bool tab_DeleteTable(std::string_view name) {
  if (tab_IsReservedName(name)) return true;
  const TableRef table = tab_RequireOpen(name);
  if (!table) return false;
  if (tab_IsAuxKind(*table) || table->layerKind == TableKind::Drilldown) return fail(msg::WrongKindOfTable, name);
  if (table->refCount > 0) return fail(msg::TableInUse, name);
  // A table that does not own its descriptor skips the checks and the deletion and is only closed.
  // When either fails, the table stays open.
  if (table->ownsDescriptor && (!checkDeletable(*table) || !deleteFiles(*table->bases.front()))) return false;
  return tab_Close(*table);
}

}  // namespace zeph
