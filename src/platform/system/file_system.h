// The one seam between the library and the file system.
//
// Paths are absolute, with "/" as the separator, and are taken exactly as given. Any other path
// (relative, with a drive letter, or a network path) names no file. Nothing here pushes a message.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/byte_io.h"

namespace zeph {

enum class FileFault : std::uint8_t { None, NotFound, Exists, TooManyOpen, Denied, NoSpace, Other };

// The outcome of a file-system call; true when it succeeded.
struct [[nodiscard]] FileResult {
  FileFault fault = FileFault::None;
  int systemCode = 0;

  explicit operator bool() const { return fault == FileFault::None; }
  // The system's wording of the failure.
  std::string describe() const;
};

// What makes a file the same file under any of its names.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t node = 0;

  auto operator<=>(const FileIdentity&) const = default;
};

struct FileStatus {
  FileIdentity identity;
  std::int64_t size = 0;
  std::int64_t modifiedNanoseconds = 0;  // since 1970
  bool isDirectory = false;
  bool isReadOnly = false;  // by its mode bits, whoever asks

  bool operator==(const FileStatus&) const = default;
};

// Readers share a file with other readers; a writer shares it with nobody.
enum class FileMode : std::uint8_t { Read = 1, ReadWrite = 2, Create = 3 };

// An open regular file and its advisory lock.
class SystemFile {
 public:
  SystemFile() = default;
  SystemFile(SystemFile&& other) noexcept;
  SystemFile& operator=(SystemFile&& other) noexcept;
  ~SystemFile();

  // A file that is locked by others, or is read-only and opened for writing, is Denied and left
  // untouched: Create empties the file only once it holds the lock.
  FileResult open(const std::string& path, FileMode mode);
  FileResult close();
  bool isOpen() const { return descriptor_ >= 0; }

  // The number of bytes read, which is short only at the end of the file.
  std::optional<std::size_t> readAt(std::int64_t position, MutableByteSpan bytes) const;
  FileResult writeAt(std::int64_t position, ByteSpan bytes) const;
  // Cuts the file or extends it with zeros.
  FileResult resize(std::int64_t size) const;
  // Waits until what was written has reached the device.
  FileResult sync() const;
  std::optional<FileStatus> status() const;

 private:
  int descriptor_ = -1;
};

std::optional<FileStatus> sys_FileStatus(const std::string& path);

// True while a change to the file could still leave its modification time as it is, the clock
// that stamps files being a coarse one.
bool sys_IsFreshlyModified(const FileStatus& status);

enum class FileAudience : std::uint8_t { OwnerOnly, Usual };

// Makes an empty file; Exists when the name is taken, even by a dangling link.
FileResult sys_CreateNewFile(const std::string& path, FileAudience audience);
FileResult sys_CopyPermissions(const std::string& from, const std::string& to);
// Replaces a file that has the new name already.
FileResult sys_RenameFile(const std::string& from, const std::string& to);
FileResult sys_RemoveFile(const std::string& path);

// The path with its symbolic links followed; the path itself when it names no file.
std::string sys_FollowLinks(const std::string& path);
// The names in a directory, sorted, without "." and ".."; none when it cannot be read.
std::vector<std::string> sys_ListDirectory(const std::string& path);
std::string sys_WorkingDirectory();
// The directory that TMPDIR names when it exists, else "/tmp".
std::string sys_TemporaryDirectory();

enum class FileChange : std::uint8_t { Write, Resize, Rename, Remove };

// For tests: the hook is asked before every change to a file, and by returning true makes it fail
// as on a full disk. An empty hook fails nothing.
void sys_SetFileFaultHook(std::function<bool(FileChange)> hook);

}  // namespace zeph
