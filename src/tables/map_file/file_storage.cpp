/*
 * Keeps a map file and its row entries in step with the store's header in memory. An access opens
 * both files and loads the header again if memory is out of date; edits are then staged, and go to
 * the files together when an access ends or too much is staged. Accesses nest and each end saves,
 * so a failing save takes the edits of the outer levels with it. An edit needs a loaded header and
 * an access open for writing.
 */
#include "tables/map_file/file_storage.h"

#include <algorithm>
#include <exception>

#include "frame/error_store.h"
#include "frame/files/file_operations.h"
#include "frame/files/text_file.h"
#include "messages/map_store.h"
#include "platform/scope_exit.h"
#include "tables/map_file/header.h"

namespace zeph {
namespace {

// A long run of edits is written out whenever this much has been staged.
constexpr std::size_t kMaxStagedBytes = std::size_t{64} << 20;

}  // namespace

FileStorage::FileStorage(MapStoreHeader& header, const MapStoreSetup& setup, File map, File id)
    : header_(header),
      rowCount_(setup.rowCount),
      temporary_(setup.temporary),
      file_(std::move(map), std::move(id), file_GetCharset(setup.definitionFile)) {}

std::unique_ptr<FileStorage> FileStorage::registerFiles(MapStoreHeader& header, const MapStoreSetup& setup) {
  File id = file_RegisterRelated(setup.definitionFile, FileType::ObjectPositions);
  File map = id ? file_RegisterRelated(setup.definitionFile, FileType::Map) : File();
  if (!map) return nullptr;
  return std::unique_ptr<FileStorage>(new FileStorage(header, setup, std::move(map), std::move(id)));
}

std::unique_ptr<FileStorage> FileStorage::create(MapStoreHeader& header, const MapStoreSetup& setup) {
  auto storage = registerFiles(header, setup);
  if (!storage) return nullptr;
  MapFile& file = storage->file_;

  OpenFile map(file.blocks.handle(), FileMode::Create);
  if (!map) return mapf_Fail(file, msg::MapFileNotWritten);
  OpenFile id(file.ids.handle(), FileMode::Create);
  const bool madeId = static_cast<bool>(id);
  // loaded_ must be set before the next line, as coverAllRows does nothing while it is false.
  storage->loaded_ = madeId && mapf_NewHeader(file, header);
  storage->loaded_ = storage->loaded_ && storage->coverAllRows() && storage->save() && id.close() && map.close();
  if (storage->loaded_) return storage;

  (void)id.close();
  (void)map.close();
  file_Delete(file.blocks.handle());
  if (madeId) file_Delete(file.ids.handle());
  return mapf_Fail(file, msg::MapFileNotWritten);
}

std::unique_ptr<FileStorage> FileStorage::open(MapStoreHeader& header, const MapStoreSetup& setup) {
  auto storage = registerFiles(header, setup);
  bool reloaded = false;
  // loaded_ starts out false, so this first access loads the header, and ending it leaves the
  // files closed.
  if (!storage || !storage->beginAccess(FileMode::Read, reloaded) || !storage->endAccess(reloaded)) return nullptr;
  return storage;
}

bool FileStorage::load() {
  header_.changed = false;
  loaded_ = mapf_ReadHeader(file_, header_) && rtree_CheckRoot(file_, header_.bounds);
  // mapf_ReadHeader sets the roots before it has loaded the style tables, so a failure can leave
  // them set.
  if (!loaded_) file_.roots = {};
  return loaded_;
}

// Opens one more level of access. `reloaded` is set when memory has to be filled anew and is
// otherwise left as it was, so the caller has to start it at false.
bool FileStorage::beginAccess(FileMode mode, bool& reloaded) {
  if (mode == FileMode::Create) mode = FileMode::ReadWrite;
  if (!file_Open(file_.ids.handle(), mode)) return false;
  ScopeExit closeIds([&] { file_.ids.close(); });
  // Only the outermost level looks for foreign changes: further in, a reload would drop edits that
  // the outer level has staged.
  if (accessLevels_ == 0 && file_.ids.changedByOthers()) loaded_ = false;

  if (!file_Open(file_.blocks.handle(), mode)) return false;
  ScopeExit closeBlocks([&] { file_.blocks.close(); });
  if (accessLevels_ == 0 && file_.blocks.changedByOthers()) loaded_ = false;

  if (!loaded_) {
    reloaded = true;
    file_.blocks.reset();
    file_.ids.reset();
    if (!load()) return false;
  }
  closeIds.dismiss();
  closeBlocks.dismiss();
  ++accessLevels_;
  return true;
}

// Gives the last row an entry, so that the .ID file reaches as far as the table. With 10 rows and
// 7 entries, a 0 is written as entry 10, at byte 36.
bool FileStorage::coverAllRows() {
  if (!rowCount_ || !loaded_ || file_GetMode(file_.ids.handle()) == FileMode::Read) return true;
  const std::int32_t rows = rowCount_();
  return rows <= mapf_IdRowCount(file_) || mapf_IdPut(file_, rows, 0);
}

// After a failure the changes are still pending.
bool FileStorage::save() {
  // The header goes in among the staged changes, so that it is committed with the blocks it
  // describes.
  if (header_.changed && !mapf_WriteHeader(file_, header_)) return false;
  file_.blocks.keepChanges();
  file_.ids.keepChanges();
  StagedFile* const files[] = {&file_.blocks, &file_.ids};
  if (!StagedFile::commit(files)) return mapf_Fail(file_, msg::MapFileNotWritten);
  header_.changed = false;
  return true;
}

// Each end saves. A failure drops all that is staged, so every open level is marked as undone: if
// the inner of two fails, undoneLevels_ is 2, then 1, and the outer end reports failure too, while
// a level begun in between counts as 2 against 1 and can succeed.
bool FileStorage::endAccess(bool& reloaded) {
  if (accessLevels_ == 0) return true;
  // Running out of memory while saving drops the changes as a failure does, and the access ends all the same.
  std::exception_ptr thrown;
  bool kept = false;
  try {
    kept = coverAllRows() && save();
  } catch (...) {
    thrown = std::current_exception();
  }
  if (!kept) {
    undoneLevels_ = accessLevels_;
    reloaded = true;
    file_.blocks.discard();
    file_.ids.discard();
    (void)load();
  }
  const bool saved = accessLevels_ > undoneLevels_;
  undoneLevels_ = std::min(undoneLevels_, --accessLevels_);
  const bool idClosed = file_.ids.close();
  const bool closed = file_.blocks.close() && idClosed;
  if (thrown) std::rethrow_exception(thrown);
  return closed && saved;
}

std::unique_ptr<ObjectWalk> FileStorage::beginWalk(const std::optional<Rect32>& area, WalkOrder order) {
  return std::make_unique<RTreeSearch>(file_, area, order);
}

bool FileStorage::fetch(std::int32_t rowId, WithCoords coords, MapObject& object) {
  return loaded_ && rtree_FetchByRow(file_, cursor_.read, rowId, coords, object);
}

// An entry that cannot be read counts as no object.
bool FileStorage::rowHasObject(std::int32_t rowId) { return mapf_IdGet(file_, rowId).value_or(0) != 0; }

std::int32_t FileStorage::firstRecordedRowAfter(std::int32_t row) {
  if (!loaded_) return 0;
  // An entry that leads nowhere sound is the map file's damage, reported where it is read; here it proves nothing.
  const DiscardErrors quiet;
  for (std::int32_t next = std::max(row, 0) + 1; next <= mapf_IdRowCount(file_); ++next) {
    const auto found = rtree_LocateRecord(file_, cursor_.read, next);
    if (found && found->kind == RowRecord::Found) return next;
  }
  return 0;
}

std::optional<StoredEdit> FileStorage::edit(bool removeOld, const MapObject* object, std::int32_t rowId) {
  if (!loaded_) return mapf_FailDamaged(file_);
  if (accessLevels_ == 0 || file_GetMode(file_.blocks.handle()) == FileMode::Read) {
    return mapf_Fail(file_, msg::MapFileNotWritable);
  }
  // Saved before the new edit starts, so that this commit does not hold half of one.
  if (file_.blocks.stagedBytes() > kMaxStagedBytes && !save()) return std::nullopt;

  MapFileEdit whole(file_);
  StoredEdit result;
  if (removeOld) {
    const auto removed = rtree_DeleteObject(file_, cursor_, rowId);
    if (!removed) return std::nullopt;
    result.removed = *removed;
  }
  if (object) {
    const auto bounds = rtree_InsertObject(file_, cursor_, *object, rowId);
    if (!bounds) return std::nullopt;
    result.bounds = *bounds;
    result.size = obj_FitsShortRecord(*object) ? static_cast<std::uint32_t>(obj_StoredBlockSize(*object)) : 0;
  }
  // Until this line a return undoes both steps, so a replacement that cannot be stored leaves the
  // old object in place.
  whole.keep();
  return result;
}

std::optional<StoredEdit> FileStorage::add(const MapObject& object, std::int32_t rowId, ListPosition) {
  return edit(false, &object, rowId);
}

std::optional<StoredEdit> FileStorage::replace(const MapObject& object, std::int32_t rowId, ListPosition) {
  return edit(true, &object, rowId);
}

std::optional<StoredEdit> FileStorage::remove(std::int32_t rowId) { return edit(true, nullptr, rowId); }

// endAccess does the saving, so beginning and ending an access for writing is enough, at any
// level.
bool FileStorage::savePending() {
  const bool pending =
      header_.changed || file_.ids.hasChanges() || file_.blocks.needsRepair() || file_.ids.needsRepair();
  bool reloaded = false;
  return !loaded_ || !pending || (beginAccess(FileMode::ReadWrite, reloaded) && endAccess(reloaded));
}

bool FileStorage::close() {
  rowCount_ = nullptr;  // The rows may be gone already.
  return temporary_ ? deleteFiles() : savePending();
}

// With both flags cleared, a later close finds nothing to delete or save.
bool FileStorage::deleteFiles() {
  if (!file_DeleteGroup(files())) return false;
  temporary_ = loaded_ = false;
  return true;
}

bool FileStorage::copyFiles(std::string_view path) {
  const File id = file_Register(path, FileType::ObjectPositions);
  const File map = file_Register(path, FileType::Map);
  // Pending edits are written first, since file_Copy is given the files and not what is staged in
  // memory.
  return id && map && savePending() && file_Copy(file_.ids.handle(), id) && file_Copy(file_.blocks.handle(), map);
}

}  // namespace zeph
