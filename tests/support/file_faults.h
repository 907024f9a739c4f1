// Makes changes to files fail, as on a full disk.
#pragma once

#include <optional>

#include "platform/system/file_system.h"

namespace zeph::test {

// Fails the n-th change to any file (counting from 1) that is attempted while it exists. Writes are
// cached, so most of them happen when a file is flushed or closed. To try every one in turn:
//
//   for (int n = 1;; ++n) {
//     const FailingWrite fault(n);
//     const bool succeeded = operation();
//     if (!fault.happened()) break;
//     ...
//   }
class FailingWrite {
 public:
  enum class Extent { Once, FromThenOn };

  // Counts writes and resizes, or else only changes of the given kind.
  explicit FailingWrite(int n, Extent extent = Extent::FromThenOn, std::optional<FileChange> only = std::nullopt) {
    sys_SetFileFaultHook([this, n, extent, only](FileChange change) {
      const bool isWrite = change == FileChange::Write || change == FileChange::Resize;
      if (only ? change != *only : !isWrite) return false;
      ++seen_;
      const bool fails = extent == Extent::Once ? seen_ == n : seen_ >= n;
      happened_ = happened_ || fails;
      return fails;
    });
  }
  FailingWrite(const FailingWrite&) = delete;
  FailingWrite& operator=(const FailingWrite&) = delete;
  ~FailingWrite() { sys_SetFileFaultHook({}); }

  bool happened() const { return happened_; }

 private:
  int seen_ = 0;
  bool happened_ = false;
};

}  // namespace zeph::test
