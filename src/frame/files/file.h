// The file layer. A file is first registered, which gives it a handle, and then opened and closed
// any number of times; opens nest. Reads and writes go through the block cache, so a write may fail
// as late as the last close: whoever wrote must look at the result of closing.
//
//   File file = file_Register(path, FileType::Map);
//   OpenFile open(file, FileMode::ReadWrite);
//   return open && file_WriteAt(file, 512, block) && open.close();
//
// An operation on a handle that is not registered pushes InvalidFileHandle and fails.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "frame/files/file_handle.h"
#include "frame/files/file_type.h"
#include "platform/byte_io.h"
#include "platform/system/file_system.h"

namespace zeph {

// --- Registration ---

// Registers the file at path_Locate(path, type), which need not exist. Several handles may name one
// file; they then lock each other out as two processes would.
File file_Register(std::string_view path, FileType type);

// The same, but fails with FileAlreadyRegistered when the file has a handle of that type.
File file_RegisterUnique(std::string_view path, FileType type);

// Registers, uniquely, the companion of a file: its path with the extension of another type.
File file_RegisterRelated(FileHandle file, FileType type);

// Creates and registers an empty file "~MAPnnnn.TMP" in the directory (by default the temporary
// one). The file is removed from the disk when its handle is released.
File file_RegisterTemp(std::string_view directory = {});

// A handle under which the file is registered, or FileHandle::None.
FileHandle file_FindRegistered(std::string_view path, FileType type);

std::string file_GetPath(FileHandle file);
// Ends with "/".
std::string file_GetDirectory(FileHandle file);
std::string file_GetFileName(FileHandle file);
// The path from the directory of `base` when the file lies in or below it, else the full path.
std::string file_GetRelativePath(FileHandle file, FileHandle base);
// The absolute form of a path that is relative to the file's directory.
std::string path_ResolveRelative(std::string_view path, FileHandle file);

// Seconds since 1970; 0 when the file cannot be examined.
std::int32_t file_GetModTime(FileHandle file);

// --- Opening and closing ---

// A file is open either for scattered access or as a stream that is read or written from start to
// end. The same operations serve both, but one kind of open does not nest in the other, and a
// stream remembers a failed write until it is closed, so that its writer need check only the close.
enum class FileUse : std::uint8_t { Blocks, Stream };

// Opens the file, or adds a level when it is open in a mode that covers this one; ReadWrite within
// Read reopens it. The position becomes 0. A busy or write-protected file is tried for four seconds
// (see NoBusyRetry). A failure pushes its cause, except that Create leaves the report of a denied or
// unusual failure to the caller.
[[nodiscard]] bool file_Open(FileHandle file, FileMode mode, FileUse use = FileUse::Blocks);

// Ends one level; the last writes the changed blocks back and closes the file. When they cannot be
// written they are lost, FileWriteFailed is pushed and the result is false.
bool file_Close(FileHandle file);

bool file_IsOpen(FileHandle file);
// The mode of the current open, or else of the last one.
FileMode file_GetMode(FileHandle file);
// True when the latest open found the file changed by someone else since this handle closed it.
bool file_ChangedOnDisk(FileHandle file);

// One level of opening, for the life of the scope.
class [[nodiscard]] OpenFile {
 public:
  OpenFile() = default;
  OpenFile(FileHandle file, FileMode mode, FileUse use = FileUse::Blocks)
      : file_(file_Open(file, mode, use) ? file : FileHandle::None) {}
  OpenFile(OpenFile&& other) noexcept : file_(other.file_) { other.file_ = FileHandle::None; }
  OpenFile& operator=(OpenFile&& other) noexcept;
  ~OpenFile();

  explicit operator bool() const { return file_ != FileHandle::None; }
  // Ends the level now, and says whether it had been opened and everything was written.
  [[nodiscard]] bool close();

 private:
  FileHandle file_ = FileHandle::None;
};

// While one exists, the open of a busy file fails at once.
class [[nodiscard]] NoBusyRetry {
 public:
  NoBusyRetry();
  NoBusyRetry(const NoBusyRetry&) = delete;
  NoBusyRetry& operator=(const NoBusyRetry&) = delete;
  ~NoBusyRetry();

 private:
  bool wasOn_;
};

// --- Reading and writing an open file ---

// The stored formats hold positions as 32-bit numbers; no write may end beyond this.
inline constexpr std::int64_t kMaxFileSize = INT32_MAX;

enum class SeekFrom : std::uint8_t { Start, Current, End };

// Includes what has not reached the disk yet; -1 for an invalid handle.
std::int64_t file_GetSize(FileHandle file);
// The position; -1 for an invalid handle.
std::int64_t file_Tell(FileHandle file);
// Returns the new position, which may lie beyond the end; -1, with no move, for one before 0.
std::int64_t file_Seek(FileHandle file, std::int64_t offset, SeekFrom origin = SeekFrom::Start);

// Reads at the position and moves it; fewer bytes come back at the end of the file or on an error.
[[nodiscard]] std::size_t file_Read(FileHandle file, MutableByteSpan bytes);
// Writes at the position and moves it; a gap left before it holds zeros. Pushes no message.
[[nodiscard]] bool file_Write(FileHandle file, ByteSpan bytes);

// A seek and a read or write; true when every byte was transferred.
[[nodiscard]] bool file_ReadAt(FileHandle file, std::int64_t position, MutableByteSpan bytes);
[[nodiscard]] bool file_WriteAt(FileHandle file, std::int64_t position, ByteSpan bytes);
// The same read, which copies nothing where the bytes lie in one block of the cache and returns them there; otherwise
// it reads them into `buffer`. What comes back holds `buffer.size()` bytes, or none on failure, and is valid until the
// next call on any file.
[[nodiscard]] ByteSpan file_ReadInPlaceAt(FileHandle file, std::int64_t position, MutableByteSpan buffer);

// Cuts the file or extends it with zeros, on the disk at once. Pushes no message.
[[nodiscard]] bool file_SetSize(FileHandle file, std::int64_t size);
// Writes the changed blocks back now. On failure FileWriteFailed is pushed and they stay pending.
[[nodiscard]] bool file_Flush(FileHandle file);

// True once a read has met the end of the file, until the next seek.
bool file_AtEof(FileHandle file);
// True once a read or a write has failed since the file was opened.
bool file_HasError(FileHandle file);

// Opens the file, reads all of it and closes it.
std::optional<Bytes> file_ReadAll(FileHandle file);

// --- Attach and detach ---

// 32 MB at most, which holds the index of a table of a million rows.
inline constexpr std::size_t kDefaultCacheBlocks = 65536;

// Finds the temporary directory and sets how many 512-byte blocks the cache may grow to.
void file_Startup(std::size_t cacheBlocks = kDefaultCacheBlocks);
// Writes back and closes every file, releases every handle and forgets the search path.
void file_Shutdown();

}  // namespace zeph
