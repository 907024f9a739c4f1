// Opening and closing: nesting, sharing, and what the cache may keep from one open to the next.

#include <utility>

#include "frame/errors.h"
#include "frame/files/file_table.h"
#include "messages/files.h"
#include "platform/system/clock.h"

namespace zeph {
namespace {

constexpr int kMaxOpenFiles = 255;
constexpr std::int64_t kBusyTimeoutMs = 4000;
constexpr std::int64_t kBusyPauseMs = 20;

// Compares enumerator values, so the order of FileMode matters: a later mode must allow whatever
// an earlier one does.
bool covers(FileMode open, FileMode wanted) { return open >= wanted; }

FileResult openOnDisk(FileSlot& slot, FileMode mode) {
  if (fileLayer().openFiles >= kMaxOpenFiles) return {.fault = FileFault::TooManyOpen};

  SystemFile& disk = slot.contents.disk;
  // Creating looks up the spelling on the disk first, and is tried only once, with no waiting for
  // a busy file.
  if (mode == FileMode::Create) return disk.open(slot.currentPath(), mode);
  // The known path is tried as it stands; the search for another spelling is made only when
  // nothing is found there.
  const FileResult result = openPatiently(disk, slot.path, mode);
  return result.fault == FileFault::NotFound ? openPatiently(disk, slot.currentPath(), mode) : result;
}

bool openAfresh(FileSlot& slot, FileMode mode, FileUse use) {
  if (const FileResult result = openOnDisk(slot, mode); !result) {
    // A Create that ends in Denied or Other pushes no message here, so whoever asked for it has to
    // tell the user.
    const bool leftToCaller =
        mode == FileMode::Create && (result.fault == FileFault::Denied || result.fault == FileFault::Other);
    if (!leftToCaller) reportOpenFailure(slot, result);
    return false;
  }

  FileLayer& layer = fileLayer();
  const std::optional<FileStatus> status = slot.contents.disk.status();
  // False on a first open, where there is no earlier status to compare with. A status that cannot
  // be read now counts as a change if one was read at the last close.
  slot.changedOnDisk = slot.statusAtClose && (slot.statusAtClose != status || slot.knownToDiffer);
  if (slot.changedOnDisk || !slot.keptBlocks || mode == FileMode::Create) {
    layer.cache.drop(slot.contents);
  }

  ++layer.openFiles;
  slot.contents.size = slot.contents.diskSize = status ? status->size : 0;
  slot.openLevels = 1;
  slot.mode = mode;
  slot.use = use;
  // Without a status the size is taken as 0, so the slot is marked as failed lest it pass for an
  // empty file.
  slot.readFailed = !status;
  slot.writeFailure = {};
  return true;
}

// The file's own shared lock would refuse the writer, so the file is let go of in between.
bool reopenForWriting(FileSlot& slot) {
  // Saved first, because closeCompletely sets the level to 0 and openAfresh to 1. From level 2,
  // success leads to 3 and failure back to 2; if reading cannot be resumed either, the file stays
  // closed.
  const int levels = slot.openLevels;
  closeCompletely(slot);
  if (openAfresh(slot, FileMode::ReadWrite, slot.use)) {
    slot.openLevels = levels + 1;
    return true;
  }
  if (openAfresh(slot, FileMode::Read, slot.use)) slot.openLevels = levels;
  return false;
}

bool addLevel(FileSlot& slot, FileMode mode, FileUse use) {
  if (slot.openLevels == 0) return openAfresh(slot, mode, use);
  // A nested open shares the descriptor and keeps the mode already held, even if less was asked
  // for. Nothing is truncated, not even when Create is asked for.
  if (slot.use == use && covers(slot.mode, mode)) {
    ++slot.openLevels;
    slot.changedOnDisk = false;
    return true;
  }
  if (slot.use == use && mode == FileMode::ReadWrite) return reopenForWriting(slot);
  return fail(msg::FileOpenInAnotherWay, slot.name());
}

// Modification times are too coarse to tell our own writes apart.
void tellOtherHandles(const FileSlot& writer, const FileIdentity& identity) {
  for (const auto& other : fileLayer().slots) {
    if (other && other.get() != &writer && other->statusAtClose && other->statusAtClose->identity == identity) {
      other->knownToDiffer = true;
    }
  }
}

}  // namespace

FileResult openPatiently(SystemFile& file, const std::string& path, FileMode mode) {
  FileResult result = file.open(path, mode);
  if (result.fault != FileFault::Denied || !fileLayer().retriesBusyFiles) return result;

  const auto deadline = clock_Milliseconds() + kBusyTimeoutMs;
  // Only Denied is worth waiting for; any other result ends the loop. With a pause of 20 ms in
  // 4000 ms there are at most about 200 more tries.
  while (result.fault == FileFault::Denied && clock_Milliseconds() < deadline) {
    clock_Sleep(kBusyPauseMs);
    result = file.open(path, mode);
  }
  return result;
}

void reportOpenFailure(const FileSlot& slot, const FileResult& failure) {
  switch (failure.fault) {
    case FileFault::NotFound:
    case FileFault::NoSpace: err_Push(Severity::Error, msg::FileNotFound, slot.name()); break;
    case FileFault::Exists: err_Push(Severity::Error, msg::FileExists); break;
    case FileFault::TooManyOpen: err_Push(Severity::Error, msg::TooManyOpenFiles, slot.name()); break;
    case FileFault::Denied: err_Push(Severity::Error, msg::FileBusy, slot.name()); break;
    default: err_Push(Severity::Error, msg::FileOpenFailed, std::to_string(failure.systemCode), slot.name());
  }
}

void reportWriteFailure(const FileSlot& slot, const FileResult& failure) {
  err_Push(Severity::Error, msg::FileWriteFailed, slot.name(), failure.describe());
}

// Ends all levels at once. The status is read after the flush, so that it includes our own writes,
// and before the close, while the descriptor still exists.
bool closeCompletely(FileSlot& slot) {
  if (slot.openLevels == 0) return true;

  FileLayer& layer = fileLayer();
  FileResult result = layer.cache.flush(slot.contents);
  const std::optional<FileStatus> status = slot.contents.disk.status();
  const FileResult closed = slot.contents.disk.close();
  if (result) result = closed;
  // A stream answers at its close for any write that failed earlier; for other uses only the flush
  // and the close count.
  if (result && slot.use == FileUse::Stream) result = slot.writeFailure;

  --layer.openFiles;
  slot.openLevels = 0;
  slot.statusAtClose = status;
  slot.knownToDiffer = false;
  // Unless all of this holds, the next openAfresh drops the blocks and reads from the disk again.
  slot.keptBlocks = result && status && !sys_IsFreshlyModified(*status);
  if (status && slot.mode != FileMode::Read) tellOtherHandles(slot, status->identity);
  if (result) return true;

  layer.cache.drop(slot.contents);
  slot.knownToDiffer = true;  // the owner's idea of the contents is no longer the disk's
  reportWriteFailure(slot, result);
  return false;
}

// A nested open also rewinds, so the outer user of the same handle loses its position.
bool file_Open(FileHandle file, FileMode mode, FileUse use) {
  FileSlot* slot = slotOf(file);
  if (slot == nullptr || !addLevel(*slot, mode, use)) return false;
  slot->position = 0;
  slot->atEnd = false;
  return true;
}

bool file_Close(FileHandle file) {
  if (file == FileHandle::None) return false;
  // Uses findSlot, so that an unregistered handle and a closed file both give the single message
  // FileNotOpen.
  FileSlot* slot = findSlot(file);
  if (slot == nullptr || slot->openLevels == 0) {
    return fail(msg::FileNotOpen, "#" + std::to_string(static_cast<int>(file)));
  }
  if (slot->openLevels == 1) return closeCompletely(*slot);
  --slot->openLevels;
  return true;
}

bool file_IsOpen(FileHandle file) {
  const FileSlot* slot = findSlot(file);
  return slot != nullptr && slot->openLevels > 0;
}

FileMode file_GetMode(FileHandle file) {
  const FileSlot* slot = findSlot(file);
  return slot != nullptr ? slot->mode : FileMode::Read;
}

bool file_ChangedOnDisk(FileHandle file) {
  const FileSlot* slot = findSlot(file);
  return slot != nullptr && slot->changedOnDisk;
}

OpenFile& OpenFile::operator=(OpenFile&& other) noexcept {
  // Takes over the file held so far and closes it on leaving the function, after the new one is in
  // place.
  const OpenFile previous(std::move(*this));
  file_ = std::exchange(other.file_, FileHandle::None);
  return *this;
}

// The file may have been closed under the guard by being deleted, renamed or replaced.
OpenFile::~OpenFile() {
  if (file_IsOpen(file_)) file_Close(file_);
}

// The guard lets go before closing, so its destructor does not close a second level, and a
// repeated call returns false without a message.
bool OpenFile::close() { return file_Close(std::exchange(file_, FileHandle::None)); }

// Remembers the previous setting, not simply true, so that guards can be nested: an inner one
// finds false and puts back false.
NoBusyRetry::NoBusyRetry() : wasOn_(std::exchange(fileLayer().retriesBusyFiles, false)) {}

NoBusyRetry::~NoBusyRetry() { fileLayer().retriesBusyFiles = wasOn_; }

}  // namespace zeph
