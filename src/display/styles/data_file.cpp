/*
 * Reads at most `limit` bytes from the start of a file; a failed open or read gives none.
 */
#include "display/styles/data_file.h"

#include "platform/system/file_system.h"

namespace zeph {

Bytes sty_ReadDataFile(const std::string& path, std::size_t limit) {
  SystemFile file;
  if (!file.open(path, FileMode::Read)) return {};

  Bytes bytes(limit);
  bytes.resize(file.readAt(0, bytes).value_or(0));
  return bytes;
}

}  // namespace zeph
