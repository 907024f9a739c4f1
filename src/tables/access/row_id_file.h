#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "frame/files/file.h"
#include "frame/row_id_list.h"

namespace zeph {

// The key of each row's record, in the ".aid" file beside a table's definition. Each operation opens the file as it
// needs it; between `open` and `close` changes are gathered, and others cannot make any.
class RowIdFile {
 public:
  static constexpr std::int32_t kNoKey = 0;

  enum class Use : std::uint8_t {
    ReadWrite,
    ReadOnly,  // Changes are kept in memory only.
    Unused,    // The same, and the rows in the file are ignored.
  };

  RowIdFile(File file, Use use) : file_(std::move(file)), use_(use) {}

  FileHandle handle() const { return file_; }
  [[nodiscard]] bool open(FileMode mode) { return file_Open(file_, mode); }
  [[nodiscard]] bool close() { return file_Close(file_); }

  // Reads the file anew, and gives a row at the end to each of the keys, which ascend, that has none.
  [[nodiscard]] bool load(std::span<const std::int32_t> keys);

  RowId rowCount() const { return static_cast<RowId>(keys_.size()); }
  // kNoKey for a row that is deleted or does not exist.
  std::int32_t keyOf(RowId row) const { return row >= 1 && row <= rowCount() ? keys_[row - 1] : kNoKey; }
  // The row after the last is added.
  [[nodiscard]] bool setKey(RowId row, std::int32_t key) { return setKeys(row, {&key, 1}); }
  // Takes back the rows after the first `count`.
  [[nodiscard]] bool truncate(RowId count);

 private:
  bool setKeys(RowId firstRow, std::span<const std::int32_t> keys);

  File file_;
  Use use_;
  std::vector<std::int32_t> keys_;
};

}  // namespace zeph
