// A file whose changes are held in memory until they are committed.
//
// One edit of a map file touches many blocks in two files. Staging them lets a failed edit be taken back without
// touching the disk, and lets a commit put the bytes that are most likely to be refused, the new ones, first.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

#include "frame/files/file_handle.h"
#include "platform/byte_io.h"
#include "platform/system/file_system.h"

namespace zeph {

class StagedFile {
 public:
  explicit StagedFile(File file) : file_(std::move(file)) {}

  FileHandle handle() const { return file_; }

  // Ends one level of file_Open.
  bool close();
  // Whether the latest file_Open found that someone else has written the file.
  bool changedByOthers() const;

  // Takes the file, which must be open, as it is on the disk.
  void reset();
  // Goes back to the last commit.
  void discard();

  std::uint32_t size() const { return size_; }
  std::size_t stagedBytes() const { return pages_.size() * kPageSize; }
  bool hasChanges() const { return !pages_.empty() || size_ != diskSize_; }

  // A failed commit could not restore the disk either. Reads are not affected; the next commit for writing tries again.
  bool needsRepair() const { return needsRepair_; }

  // Moves whenever the content may have changed.
  std::uint64_t generation() const { return generation_; }

  // These push no message. A write may extend the file; a gap before it holds zeros.
  [[nodiscard]] bool read(std::uint32_t position, MutableByteSpan bytes) const;
  // The same read, which may leave the bytes where they lie: see file_ReadInPlaceAt. Empty when it fails.
  [[nodiscard]] ByteSpan readInPlace(std::uint32_t position, MutableByteSpan buffer) const;
  [[nodiscard]] bool write(std::uint32_t position, ByteSpan bytes);
  void truncate(std::uint32_t size);

  // Keeps, or takes back, all changes since either was last called.
  void keepChanges() noexcept;
  void undoChanges() noexcept;

  // Writes the changes of all the files, or else restores them on the disk and leaves the changes staged.
  [[nodiscard]] static bool commit(std::span<StagedFile* const> files);

 private:
  static constexpr std::uint32_t kPageSize = 512;
  using Page = std::array<std::uint8_t, kPageSize>;

  struct SavedPage {
    std::uint32_t number;
    bool wasStaged;
    Page bytes;
  };

  class Commit;

  [[nodiscard]] bool readDisk(std::uint32_t position, MutableByteSpan bytes) const;
  [[nodiscard]] bool readCommitted(std::uint32_t number, Page& page) const;
  Page* stage(std::uint32_t number);

  File file_;
  std::uint32_t diskSize_ = 0;
  std::uint32_t size_ = 0;
  std::uint32_t keptSize_ = 0;
  std::uint64_t generation_ = 0;
  std::unordered_map<std::uint32_t, Page> pages_;
  std::vector<SavedPage> undo_;
  std::unordered_map<std::uint32_t, Page> repairs_;  // what the disk should hold, and may not
  bool needsRepair_ = false;
  std::optional<FileStatus> unrepairedStatus_;  // how the file was left
};

}  // namespace zeph
