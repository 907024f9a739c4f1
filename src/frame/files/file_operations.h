// Operations on whole files: copying, renaming, deleting and replacing.
//
// A file that is write-protected, or open under another handle or in another process, is never
// deleted, renamed or replaced. Under its own handle it is closed first, whatever its level.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "frame/files/file.h"

namespace zeph {

enum class CopyMode : std::uint8_t { Replace, Append };

// Copies all of the source, pending changes included. A failure pushes FileCopyFailed.
[[nodiscard]] bool file_Copy(FileHandle source, FileHandle destination, CopyMode mode = CopyMode::Replace);

// Moves the file, by copying when it cannot be renamed, and gives `file` a new handle for the new
// path. A relative path starts from the file's directory; FileType::Any keeps the type. Fails with
// RenameTargetExists when the path is registered or taken.
[[nodiscard]] bool file_Rename(File& file, std::string_view newPath, FileType type = FileType::Any);

// Removes the file from the disk; the handle stays registered. Pushes no message.
bool file_Delete(FileHandle file);

// Removes all of the files or none. Pushes no message. `lastStep` is for work that cannot be undone:
// it runs once the files are sure to go, and its failure brings them back.
[[nodiscard]] bool file_DeleteGroup(std::span<const FileHandle> files, const std::function<bool()>& lastStep = {});

struct FileSwap {
  FileHandle target = FileHandle::None;  // need not exist
  // A file_RegisterStaged file that takes the target's place; None to have the target removed.
  FileHandle staged = FileHandle::None;
};

// A temporary file in which to build the next contents of the target: beside it, and with its
// permissions and character set.
File file_RegisterStaged(FileHandle target);

// Carries out all of the swaps or none. The staged handles name no file afterwards. A failure
// pushes its cause.
[[nodiscard]] bool file_SwapIn(std::span<const FileSwap> swaps);

// Writes a whole file aside and renames it into place, so that the target holds either its old
// contents or all of the new. Without a commit the target is left alone.
//
//   FileReplacement out(target);
//   if (!out) return false;
//   file_WriteText(out.handle(), text);
//   return out.commit();
class [[nodiscard]] FileReplacement {
 public:
  explicit FileReplacement(FileHandle target);

  explicit operator bool() const { return static_cast<bool>(open_); }
  // The empty file to write, open as a stream.
  FileHandle handle() const { return staged_; }
  // False, with the cause pushed, when any write failed or the target cannot be replaced.
  [[nodiscard]] bool commit();

 private:
  FileHandle target_;
  File staged_;
  OpenFile open_;
};

}  // namespace zeph
