/*
 * Copies, renames, deletes and replaces whole files through their handles. Work that takes away a
 * file's name first closes the file and holds it open through a separate SystemFile while the name
 * changes. Steps that must succeed together go through one RenameTransaction, which sets files
 * aside under temporary names and renames them back unless it is committed. New contents are built
 * in a staged temporary file, synced and renamed over the target. Slots whose file was deleted or
 * swapped are marked knownToDiffer, so that their next open discards the cached blocks.
 */
#include "frame/files/file_operations.h"

#include <array>

#include "frame/errors.h"
#include "frame/files/file_table.h"
#include "frame/files/path.h"
#include "messages/files.h"

namespace zeph {
namespace {

// Directly between the descriptors, so that a large file does not sweep the cache.
bool copyContents(const CachedFile& source, CachedFile& destination) {
  constexpr std::size_t kCopyBufferBytes = std::size_t{64} * 1024;
  Bytes buffer(kCopyBufferBytes);
  // Given full reads, 150000 bytes go in pieces of 65536, 65536 and 18928. A read that fails or
  // finds nothing before source.size is reached makes the copy fail; an empty source succeeds at
  // once.
  for (std::int64_t done = 0; done < source.size;) {
    const auto count = source.disk.readAt(done, buffer).value_or(0);
    const auto piece = std::span(buffer).first(count);
    if (piece.empty() || !destination.disk.writeAt(destination.size, piece)) return false;
    done += std::ssize(piece);
    // The size is also the offset of the next piece, so it must grow with each write. Starting
    // from the present size is what makes the same loop serve for appending.
    destination.size = destination.diskSize = destination.size + std::ssize(piece);
  }
  return true;
}

bool copyFile(FileHandle source, FileHandle destination, CopyMode mode) {
  FileSlot* from = slotOf(source);
  FileSlot* to = slotOf(destination);
  // Opening a file with Create as its own destination would empty it before it was read.
  if (from == nullptr || to == nullptr || path_IsSameFile(from->path, to->path)) return false;

  const OpenFile in(source, FileMode::Read, from->use);
  // The copy reads from the descriptor, so changes still in the cache have to reach the disk
  // first. Opening with the slot's own use keeps addLevel from refusing a file that is already
  // open.
  if (!in || !file_Flush(source)) return false;
  const bool appends = mode == CopyMode::Append;
  OpenFile out(destination, appends ? FileMode::ReadWrite : FileMode::Create, to->use);
  // If the destination is already open, Create may only add a level and empty nothing, hence the
  // explicit size of 0. Appending flushes instead, so that the size matches the disk.
  if (!out || !(appends ? file_Flush(destination) : file_SetSize(destination, 0))) return false;

  // The blocks would be stale once the copy has written beneath the cache.
  fileLayer().cache.drop(to->contents);
  return copyContents(from->contents, to->contents) && out.close();
}

// Shuts every other user out of a file that is about to lose its name.
FileResult seize(FileSlot& slot, SystemFile& lock) {
  // With the levels gone, currentPath looks the file up again and updates slot.path, which callers
  // then use for the rename or removal.
  closeCompletely(slot);
  return lock.open(slot.currentPath(), FileMode::ReadWrite);
}

// A series of renames that is undone, last first, unless it is committed.
class RenameTransaction {
 public:
  RenameTransaction() = default;
  RenameTransaction(const RenameTransaction&) = delete;
  RenameTransaction& operator=(const RenameTransaction&) = delete;
  ~RenameTransaction() {
    // A later rename may occupy a name that an earlier one freed. After T to aside and S to T,
    // undoing must move T back to S before aside returns to T.
    for (auto step = done_.rbegin(); step != done_.rend(); ++step) {
      static_cast<void>(sys_RenameFile(step->to, step->from));
    }
  }

  FileResult rename(const std::string& from, const std::string& to) {
    const FileResult result = sys_RenameFile(from, to);
    if (result) done_.push_back({from, to});
    return result;
  }

  // Gives the file a temporary name, under which the commit removes it.
  FileResult setAside(const std::string& path) {
    std::string aside;
    // Creating the empty file reserves the name, and using the same directory lets a plain rename
    // move the file there.
    FileResult result = createTemporary(path_SplitName(path).directory, FileAudience::OwnerOnly, aside);
    if (!result) return result;
    result = rename(path, aside);
    if (result) {
      setAside_.push_back(aside);
    } else {
      static_cast<void>(sys_RemoveFile(aside));
    }
    return result;
  }

  void commit() {
    // Forgetting the steps is the point of no return: the destructor now has nothing to undo. A
    // removal that fails only leaves a temporary file behind.
    done_.clear();
    for (const std::string& path : setAside_) static_cast<void>(sys_RemoveFile(path));
  }

 private:
  struct Step {
    std::string from;
    std::string to;
  };
  std::vector<Step> done_;
  std::vector<std::string> setAside_;
};

// The staged file must be on the device before it gets the name, or a crash could leave neither.
bool finishStaged(FileSlot& staged) {
  // Returns true for a file that is already closed, so a failure at an earlier close must be
  // caught by whoever closed it.
  if (!closeCompletely(staged)) return false;
  SystemFile file;
  FileResult result = file.open(staged.path, FileMode::Read);
  if (result) result = file.sync();
  if (!result) reportWriteFailure(staged, result);
  return static_cast<bool>(result);
}

bool prepareSwap(const FileSwap& swap, SystemFile& lock) {
  FileSlot* target = slotOf(swap.target);
  if (target == nullptr) return false;
  if (swap.staged != FileHandle::None) {
    FileSlot* staged = slotOf(swap.staged);
    if (staged == nullptr || !finishStaged(*staged)) return false;
  }

  closeCompletely(*target);
  const FileResult locked = openPatiently(lock, target->currentPath(), FileMode::ReadWrite);
  // A missing target is fine. The lock then stays unopened, which file_SwapIn passes on as
  // `exists`.
  if (locked || locked.fault == FileFault::NotFound) return true;
  reportOpenFailure(*target, locked);
  return false;
}

// The last rename never has to be undone, so it can replace its target in one atomic step.
FileResult performSwap(const FileSwap& swap, bool exists, bool isLast, RenameTransaction& renames) {
  const std::string& target = findSlot(swap.target)->path;
  const FileSlot* staged = findSlot(swap.staged);
  // Removal acts on the target's own name, while a replacement below goes where its links lead, so
  // that a link survives it.
  if (staged == nullptr) return exists ? renames.setAside(target) : FileResult{};

  const std::string place = sys_FollowLinks(target);
  const FileResult cleared = exists && !isLast ? renames.setAside(place) : FileResult{};
  return cleared ? renames.rename(staged->path, place) : cleared;
}

bool moveByCopying(FileHandle from, FileHandle to) {
  const bool copied = file_Copy(from, to);
  // file_Delete needs the file to itself, so one still held elsewhere is not moved. The copy is
  // then removed again, to leave one file and not two.
  if (copied && file_Delete(from)) return true;
  if (copied) err_Push(Severity::Error, msg::OldFileNotDeleted, file_GetPath(from));
  file_Delete(to);
  return false;
}

}  // namespace

bool file_Copy(FileHandle source, FileHandle destination, CopyMode mode) {
  if (copyFile(source, destination, mode)) return true;
  return fail(msg::FileCopyFailed, file_GetFileName(destination));
}

bool file_Rename(File& file, std::string_view newPath, FileType type) {
  FileSlot* slot = slotOf(file);
  if (slot == nullptr) return false;
  if (type == FileType::Any) type = slot->type;

  std::string given = path_ResolveRelative(newPath, file);
  if (path_TypeForcesExtension(type)) given = path_ApplyTypeExtension(given, type);
  std::string path = path_Resolve(given);
  // The new name leads back to the same file, as when a.txt becomes A.TXT. The resolved path has
  // the old spelling, so the name is taken from what was given.
  if (path == slot->currentPath()) {
    path = std::string(path_SplitName(path).directory).append(path_SplitName(given).name);
  } else if (file_FindRegistered(path, type) != FileHandle::None || sys_FileStatus(path)) {
    return fail(msg::RenameTargetExists, path);
  }

  if (!closeCompletely(*slot)) return false;
  File renamed = registerPath(path, type);
  SystemFile lock;
  const bool moved = seize(*slot, lock) && sys_RenameFile(slot->path, path);
  // Released before the fallback, which has to open the same file itself.
  static_cast<void>(lock.close());
  if (!moved && path_IsSameFile(slot->path, path)) return fail(msg::FileBusy, slot->name());
  if (!moved && !moveByCopying(file, renamed)) return false;

  findSlot(renamed)->charset = slot->charset;
  // Must precede the assignment, which releases the old handle: release removes whatever lies at
  // the path of a temporary.
  slot->temporary = false;
  file = std::move(renamed);
  return true;
}

bool file_Delete(FileHandle file) {
  FileSlot* slot = slotOf(file);
  SystemFile lock;
  if (slot == nullptr || !seize(*slot, lock) || !sys_RemoveFile(slot->path)) return false;
  slot->knownToDiffer = true;
  return true;
}

bool file_DeleteGroup(std::span<const FileHandle> files, const std::function<bool()>& lastStep) {
  // Declared before the transaction and so destroyed after it: renames are undone while the locks
  // are still held.
  std::vector<SystemFile> locks(files.size());
  RenameTransaction renames;
  for (std::size_t i = 0; i < files.size(); ++i) {
    FileSlot* slot = slotOf(files[i]);
    if (slot == nullptr || !seize(*slot, locks[i]) || !renames.setAside(slot->path)) return false;
  }
  if (lastStep && !lastStep()) return false;
  renames.commit();
  for (const FileHandle file : files) findSlot(file)->knownToDiffer = true;
  return true;
}

File file_RegisterStaged(FileHandle target) {
  FileSlot* slot = slotOf(target);
  if (slot == nullptr) return {};

  // Beside the real file, not beside a link to it, because performSwap renames to that same place.
  const std::string place = sys_FollowLinks(slot->currentPath());
  File staged = file_RegisterTemp(path_SplitName(place).directory);
  if (!staged) return {};
  findSlot(staged)->charset = slot->charset;
  const auto status = sys_FileStatus(place);
  // Read-only permissions are not copied, as they would keep the staged file from being opened for
  // writing.
  if (status && !status->isReadOnly) {
    static_cast<void>(sys_CopyPermissions(place, file_GetPath(staged)));
  }
  return staged;
}

bool file_SwapIn(std::span<const FileSwap> swaps) {
  std::vector<SystemFile> locks(swaps.size());
  for (std::size_t i = 0; i < swaps.size(); ++i) {
    // Each target is locked and each staged file synced before the first rename, so these failures
    // are found while nothing has changed.
    if (!prepareSwap(swaps[i], locks[i])) return false;
  }

  RenameTransaction renames;
  for (std::size_t i = 0; i < swaps.size(); ++i) {
    const bool isLast = i + 1 == swaps.size();
    if (const auto result = performSwap(swaps[i], locks[i].isOpen(), isLast, renames); !result) {
      reportWriteFailure(*findSlot(swaps[i].target), result);
      return false;
    }
  }
  renames.commit();

  for (const FileSwap& swap : swaps) {
    findSlot(swap.target)->knownToDiffer = true;
    // The staged path names no file now, so releasing the handle must not try to remove one. After
    // a failure the mark stays and the staged file is cleaned up.
    if (FileSlot* staged = findSlot(swap.staged)) staged->temporary = false;
  }
  return true;
}

FileReplacement::FileReplacement(FileHandle target) : target_(target), staged_(file_RegisterStaged(target)) {
  // Members are destroyed in reverse order: open_ closes the file before staged_ removes it. If no
  // staged file could be made, open_ stays empty and the object tests false.
  if (staged_) open_ = OpenFile(staged_, FileMode::Create, FileUse::Stream);
}

bool FileReplacement::commit() {
  const std::array swaps = {FileSwap{.target = target_, .staged = staged_}};
  // Closing comes first because it brings up the first failed write of the stream; file_SwapIn
  // would find the file closed and not notice.
  return open_.close() && file_SwapIn(swaps);
}

}  // namespace zeph
