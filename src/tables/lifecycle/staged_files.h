// The next files of a table, built aside and then put in place all together.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "frame/files/file_operations.h"

namespace zeph {

class StagedTableFiles {
 public:
  explicit StagedTableFiles(std::string definitionPath) : definitionPath_(std::move(definitionPath)) {}

  // The path of the table's file of that type.
  std::string pathOf(FileType type) const;

  // An empty file that is to take the path. Fails when an open table uses the path. It must be kept until the commit.
  File stage(std::string_view path);

  [[nodiscard]] bool copy(FileHandle source, FileType type);

  // Has what an earlier table left beside the definition removed, unless a file is staged for it or it is of the type
  // to keep. Fails when another program is editing that table.
  [[nodiscard]] bool removeLeftovers(FileType kept = FileType::Any);

  // Whether every file that is to be replaced or removed can be, as of now.
  [[nodiscard]] bool checkTargets() const;

  [[nodiscard]] bool commit();

 private:
  FileHandle addTarget(std::string_view path);

  std::string definitionPath_;
  std::vector<File> owned_;
  std::vector<FileSwap> swaps_;
};

}  // namespace zeph
