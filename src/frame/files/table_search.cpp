#include "frame/files/table_search.h"

#include <set>
#include <vector>

#include "frame/files/file_table.h"
#include "frame/files/path.h"
#include "frame/text/strings.h"

namespace zeph {
namespace {

constexpr std::size_t kMaxSearchPath = 4095;

// Symbolic links can lead in circles, so no directory is entered twice.
std::optional<std::string> findBelow(std::string_view top, std::string_view name, std::set<FileIdentity>& visited) {
  std::vector<std::string> pending = {path_Resolve(top)};
  while (!pending.empty()) {
    std::string directory = std::move(pending.back());
    pending.pop_back();
    const auto status = sys_FileStatus(directory);
    if (!status || !status->isDirectory || !visited.insert(status->identity).second) continue;

    if (!directory.ends_with('/')) directory += '/';
    const std::string candidate = directory + std::string(name);
    if (path_FileExists(candidate)) return path_Resolve(candidate);

    const std::vector<std::string> entries = sys_ListDirectory(directory);
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
      pending.push_back(directory + *entry);
    }
  }
  return std::nullopt;
}

}  // namespace

void path_SetSearchPath(std::string_view directories) {
  directories = str_Truncate(directories, kMaxSearchPath);
  const std::size_t backslash = str_LastIndexOfAny(directories, "\\");
  if (!directories.empty() && backslash == directories.size() - 1) directories.remove_suffix(1);
  fileLayer().searchPath = directories;
}

std::optional<std::string> path_FindTable(std::string_view name) {
  const std::string given = path_ApplyTypeExtension(name, FileType::Table);
  if (path_FileExists(given)) return path_Resolve(given);

  std::set<FileIdentity> visited;
  for (const std::string_view directory : str_Split(fileLayer().searchPath, ";")) {
    if (auto found = findBelow(directory, path_SplitName(given).name, visited)) return found;
  }
  return std::nullopt;
}

}  // namespace zeph
