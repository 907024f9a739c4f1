// The state of the file layer. Internal to it.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frame/files/block_cache.h"
#include "frame/files/file.h"
#include "frame/text/charsets.h"

namespace zeph {

// What a handle stands for.
struct FileSlot {
  std::string path;  // absolute, and spelt as on the disk when the file was last looked for
  FileType type = FileType::Any;
  Charset charset{};
  bool temporary = false;  // removed from the disk on release

  CachedFile contents;
  int openLevels = 0;
  FileMode mode = FileMode::Read;
  FileUse use = FileUse::Blocks;
  std::int64_t position = 0;
  bool atEnd = false;
  bool readFailed = false;
  FileResult writeFailure;  // the first since the file was opened

  // How this handle left the file, by which the next open judges the cached blocks.
  std::optional<FileStatus> statusAtClose;
  bool keptBlocks = false;
  bool knownToDiffer = false;  // whatever the status says
  bool changedOnDisk = false;

  std::string name() const;
  // Looks for the file again, in case it has appeared since under another spelling.
  const std::string& currentPath();
};

struct FileLayer {
  BlockCache cache;
  std::vector<std::unique_ptr<FileSlot>> slots;  // null where a handle is free
  int openFiles = 0;
  bool retriesBusyFiles = true;
  std::string temporaryDirectory;
  int temporaryCounter = 0;
  std::string searchPath;
};

// Made on first use, ended by file_Shutdown.
FileLayer& fileLayer();

// Null, with InvalidFileHandle pushed, when the handle is not registered.
FileSlot* slotOf(FileHandle file);
// The same without a message.
FileSlot* findSlot(FileHandle file);

// Closes the file, if it is open, whatever its level; false when changes were lost.
bool closeCompletely(FileSlot& slot);

// Pushes the message that fits a failed open or write.
void reportOpenFailure(const FileSlot& slot, const FileResult& failure);
void reportWriteFailure(const FileSlot& slot, const FileResult& failure);

// Opens a file on the disk, waiting for it while it is busy.
FileResult openPatiently(SystemFile& file, const std::string& path, FileMode mode);

// Creates an empty file under the next free temporary name in a resolved directory.
FileResult createTemporary(std::string_view directory, FileAudience audience, std::string& path);

// Enters a resolved path into the table.
File registerPath(std::string path, FileType type);

}  // namespace zeph
