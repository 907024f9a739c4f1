// Work on a table's rows lies within a lock, which holds the data, index and side-column files of its base tables
// open. Locks nest, writing within reading too.
//
//   TableLock lock(table, FileMode::ReadWrite);
//   return lock && dat_AppendRecord(base.dataFile, base.columnDefs) && lock.end();
#pragma once

#include <cstddef>
#include <memory>
#include <optional>

#include "platform/system/file_system.h"

namespace zeph {

struct TableRecord;

// The table may be closed while the lock lives.
class [[nodiscard]] TableLock {
 public:
  TableLock() = default;

  // For writing, a read-only table fails with TableReadOnly; side columns can be written under either lock. With a
  // `slot`, only the side column of that number is held open.
  explicit TableLock(TableRecord& table, FileMode mode = FileMode::Read, std::optional<std::size_t> slot = {});

  TableLock(TableLock&&) noexcept = default;
  TableLock& operator=(TableLock&& other) noexcept;
  ~TableLock();

  explicit operator bool() const { return table_ != nullptr; }

  // Unlocks now, and says whether the lock had been taken and everything was written. Whoever edits must ask.
  [[nodiscard]] bool end();

 private:
  std::shared_ptr<TableRecord> table_;
  FileMode mode_ = FileMode::Read;
};

// Ends every lock of a table that is closing. False when pending changes could not be written.
bool tab_BreakLocks(TableRecord& table);

}  // namespace zeph
