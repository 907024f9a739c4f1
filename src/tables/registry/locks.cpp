/*
 * Takes and ends locks on tables, at two levels of counting. Each record counts its locks in
 * lockCount, which starts and ends the use of its query, and each base counts its own in
 * openCount, since several views may share it. The first level on a base opens its data, index and
 * side-column files, and the last closes them. TableLock wraps one such level, and tab_BreakLocks
 * ends all those of a record that is closing.
 */
#include "tables/registry/locks.h"

#include <new>
#include <span>

#include "frame/errors.h"
#include "messages/runtime.h"
#include "messages/tables.h"
#include "platform/scope_exit.h"
#include "tables/query/query_state.h"
#include "tables/registry/registry.h"
#include "tables/search/column_index.h"

namespace zeph {
namespace {

using Slot = std::optional<std::size_t>;

// True while a lock is being taken. A TableLock made during that time stays empty and pushes no
// error.
bool lockInProgress = false;

bool closeFiles(TableDescriptor& base) {
  bool written = true;
  // Here and below the call stands before `&& written`, so that every file is closed even after an
  // earlier one has failed.
  for (SideColumn* side : base.lockedSides) written = dat_SideEnd(*side) && written;
  base.lockedSides.clear();
  if (base.indexUse) written = base.indexUse.close() && written;
  return dat_EndAccess(base.dataFile) && written;
}

bool openCompanions(TableDescriptor& base, Slot slot) {
  if (base.indexFile && !(base.indexUse = idx_Use(*base.indexFile, FileMode::Read))) return false;
  base.lockedSides.reserve(base.sideColumns.size());
  for (std::size_t i = 0; i < base.sideColumns.size(); ++i) {
    // With a slot of 2, for example, only the third side column is opened and noted in
    // lockedSides, which is the list that closeFiles goes through.
    if (slot && *slot != i) continue;
    if (!dat_SideBegin(*base.sideColumns[i])) return false;
    base.lockedSides.push_back(base.sideColumns[i].get());
  }
  return true;
}

bool lockBase(TableDescriptor& base, FileMode mode, Slot slot) {
  // A base in write mode is opened for writing even under a read lock.
  if (base.writeMode) mode = FileMode::ReadWrite;
  if (base.openCount > 0) {
    // A nested access leaves the file open for writing until the outer one ends.
    if (mode != FileMode::Read && !DataAccess(base.dataFile, mode)) return false;
  } else {
    // The flag is set before the refresh runs, so the check is made once per base, however often
    // the table is locked.
    if (base.dataFile.kind == DataFileKind::Access && !std::exchange(base.indexAgeChecked, true)) {
      idx_RefreshAccessIndexes(base);
    }
    if (!dat_BeginAccess(base.dataFile, mode)) return false;
    // If a companion fails to open, this closes the data file and those companions that did open.
    // The level has not been counted yet, so no unlock would do it.
    ScopeExit undo([&] { closeFiles(base); });
    if (!openCompanions(base, slot)) return false;
    undo.dismiss();
  }
  ++base.openCount;
  return true;
}

bool unlockBases(std::span<const std::shared_ptr<TableDescriptor>> bases) {
  bool written = true;
  for (const auto& base : bases) {
    if (--base->openCount == 0) written = closeFiles(*base) && written;
  }
  return written;
}

bool lock(TableRecord& table, FileMode mode, Slot slot) {
  std::size_t locked = 0;
  // Gives back just the bases locked so far: if the third fails, `locked` is 2 and the first two
  // are unlocked.
  ScopeExit undo([&] { unlockBases(std::span(table.bases).first(locked)); });
  for (; locked < table.bases.size(); ++locked) {
    if (!lockBase(*table.bases[locked], mode, slot)) return false;
  }
  if (table.lockCount == 0 && !qry_BeginUse(table)) return false;
  undo.dismiss();
  ++table.lockCount;
  return true;
}

bool unlock(TableRecord& table) {
  // The query's use ends while the base files are still open, in the reverse of the order in
  // lock().
  if (--table.lockCount == 0) qry_EndUse(table);
  return unlockBases(table.bases);
}

// The end of a write lock within another lock must not leave its failure to the outer one, which may never ask.
bool flushOpenFiles(const TableRecord& table) {
  // A file that is missing or already closed counts as written, which is the case when the lock
  // that ended was the outermost.
  const auto flush = [](FileHandle file) { return file == FileHandle::None || !file_IsOpen(file) || file_Flush(file); };
  bool written = true;
  for (const auto& base : table.bases) {
    written = flush(base->dataFile.file) && (!base->indexFile || flush(base->indexFile->file)) && written;
  }
  return written;
}

}  // namespace

TableLock::TableLock(TableRecord& table, FileMode mode, Slot slot) : mode_(mode) {
  if (lockInProgress || (mode != FileMode::Read && !tab_CheckWritable(table))) return;
  const ScopedValue inProgress(lockInProgress, true);
  // The general message is added only if no more specific error was pushed on the way.
  const std::uint64_t pushes = err_PushCount();
  if (!table.closed && lock(table, mode, slot)) {
    table_ = table.shared_from_this();
  } else if (err_PushCount() == pushes) {
    err_Push(Severity::Error, msg::TableNotLocked, tab_DisplayName(table));
  }
}

TableLock& TableLock::operator=(TableLock&& other) noexcept {
  // `taken` leaves with the old lock and ends it in its destructor. Assigning a lock to itself
  // keeps it.
  TableLock taken(std::move(other));
  std::swap(table_, taken.table_);
  std::swap(mode_, taken.mode_);
  return *this;
}

TableLock::~TableLock() {
  try {
    static_cast<void>(end());
  } catch (const std::bad_alloc&) {
    err_Push(Severity::Error, msg::OutOfMemory);
  }
}

bool TableLock::end() {
  // Emptied first, so a second end(), or the destructor after an explicit one, unlocks nothing. A
  // closed table is not unlocked either, because tab_BreakLocks has already ended its levels.
  const std::shared_ptr<TableRecord> table = std::move(table_);
  return table && !table->closed && unlock(*table) && (mode_ == FileMode::Read || flushOpenFiles(*table));
}

bool tab_BreakLocks(TableRecord& table) {
  bool written = true;
  while (table.lockCount > 0) written = unlock(table) && written;
  return written;
}

}  // namespace zeph
