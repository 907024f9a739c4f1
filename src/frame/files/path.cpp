#include "frame/files/path.h"

#include <algorithm>

#include "frame/text/identifier.h"
#include "frame/text/strings.h"
#include "platform/system/file_system.h"
#include "platform/system/loader.h"

namespace zeph {
namespace {

constexpr std::string_view kSeparators = "\\/";
constexpr std::size_t kMaxBaseName = 30;

// The directory of the innermost DirectoryScope.
const std::string* baseDirectory = nullptr;

bool isSeparator(char c) { return c == '/' || c == '\\'; }

bool hasDrive(std::string_view path) {
  if (path.size() < 2 || path[1] != ':') return false;
  return (path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z');
}

bool isNetworkPath(std::string_view path) { return path.size() >= 2 && isSeparator(path[0]) && isSeparator(path[1]); }

bool isRelative(std::string_view path) { return path.empty() || (!isSeparator(path[0]) && !hasDrive(path)); }

// What stands before the first separator of an absolute path.
std::string rootOf(std::string_view path) {
  if (hasDrive(path)) return std::string(path.substr(0, 2));
  return isNetworkPath(path) ? "/" : "";
}

std::string normalise(std::string_view absolute) {
  const std::string root = rootOf(absolute);
  std::string result = root;
  for (const std::string_view component : str_Split(absolute.substr(root.size()), kSeparators)) {
    if (component == "..") {
      if (result.size() > root.size()) result.erase(result.rfind('/'));
    } else if (component != ".") {
      result.append("/").append(component);
    }
  }
  if (result == root && !hasDrive(root)) result += '/';
  return result;
}

bool endsWithIgnoringCase(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && str_EqualAsciiNoCase(text.substr(text.size() - end.size()), end);
}

std::string_view withoutKnownExtension(std::string_view name) {
  for (int code = 0; code < kFileTypeCount; ++code) {
    const std::string_view extension = path_TypeExtension(static_cast<FileType>(code));
    if (!extension.empty() && endsWithIgnoringCase(name, extension)) {
      return name.substr(0, name.size() - extension.size());
    }
  }
  return name;
}

// How the directory spells the name. A final point only says that the name has no extension.
std::optional<std::string> findEntry(const std::string& directory, std::string_view name) {
  if (sys_FileStatus(directory + std::string(name))) return std::string(name);
  for (std::string& entry : sys_ListDirectory(directory)) {
    if (str_EqualAsciiNoCase(entry, name)) return std::move(entry);
  }
  const std::size_t last = name.find_last_not_of('.');
  if (last == std::string_view::npos || last + 1 == name.size()) return std::nullopt;
  return findEntry(directory, name.substr(0, last + 1));
}

bool isFile(const std::string& resolved) {
  const auto status = sys_FileStatus(resolved);
  return status && !status->isDirectory;
}

}  // namespace

std::string path_MakeAbsolute(std::string_view path) {
  if (!isRelative(path)) return normalise(path);
  const std::string base = baseDirectory != nullptr ? *baseDirectory : sys_WorkingDirectory();
  return normalise(base + (base.ends_with('/') ? "" : "/") + std::string(path));
}

std::string path_ResolveRelative(std::string_view path, std::string_view directory) {
  const DirectoryScope scope(directory);
  if (isRelative(path) || isNetworkPath(path) || hasDrive(path) || !hasDrive(directory)) {
    return path_MakeAbsolute(path);
  }
  return normalise(rootOf(directory) + std::string(path));
}

PathParts path_SplitName(std::string_view path) {
  // A colon is an ordinary character of a name here, except after a drive letter.
  const std::size_t last = str_LastIndexOfAny(path, kSeparators);
  std::size_t start = hasDrive(path) ? 2 : 0;
  if (last != std::string_view::npos) start = last + 1;
  return {path.substr(0, start), path.substr(start)};
}

std::string path_SetExtension(std::string_view path, std::string_view extension) {
  const PathParts parts = path_SplitName(path);
  std::string_view name = parts.name;
  if (!extension.empty()) name = str_Trim(name);
  name = str_TrimRight(withoutKnownExtension(name));
  return std::string(parts.directory).append(name).append(extension);
}

std::string path_ApplyTypeExtension(std::string_view path, FileType type) {
  const std::string_view extension = path_TypeExtension(type);
  return extension.empty() ? std::string(path) : path_SetExtension(path, extension);
}

std::string path_GetBaseName(std::string_view path) {
  std::string_view name = path_SplitName(path).name;
  name = str_Truncate(name.substr(0, name.rfind('.')), kMaxBaseName);
  return lex_MakeIdentifier(withoutKnownExtension(name));
}

std::string path_Resolve(std::string_view path) {
  std::string absolute = path_MakeAbsolute(path);
  if (!rootOf(absolute).empty() || sys_FileStatus(absolute)) return absolute;

  std::string resolved;
  for (const std::string_view component : str_Split(absolute, kSeparators)) {
    resolved += '/';
    resolved += findEntry(resolved, component).value_or(std::string(component));
  }
  return resolved;
}

std::string path_Locate(std::string_view path, FileType type) {
  if (!path_TypeForcesExtension(type)) return path_Resolve(path);
  return path_Resolve(path_ApplyTypeExtension(path_MakeAbsolute(path), type));
}

bool path_FileExists(std::string_view path, FileType type) { return isFile(path_Locate(path, type)); }

bool path_IsSameFile(std::string_view first, std::string_view second) {
  const auto a = sys_FileStatus(path_Resolve(first));
  const auto b = sys_FileStatus(path_Resolve(second));
  return a && b && a->identity == b->identity;
}

std::optional<bool> path_IsOlder(std::string_view first, std::string_view second) {
  const auto a = sys_FileStatus(path_Resolve(first));
  const auto b = sys_FileStatus(path_Resolve(second));
  if (!a || !b) return std::nullopt;
  return a->modifiedNanoseconds < b->modifiedNanoseconds;
}

std::optional<std::string> path_FindBesideLibrary(std::string_view name, FileType type) {
  const std::string named = path_TypeForcesExtension(type) ? path_ApplyTypeExtension(name, type) : std::string(name);
  std::string path = path_Resolve(loader_PathBesideLibrary(named));
  if (!isFile(path)) return std::nullopt;
  return path;
}

std::vector<std::string> path_ListFiles(std::string_view directory, std::string_view extension) {
  const std::string resolved = path_Resolve(directory);
  std::vector<std::string> names = sys_ListDirectory(resolved);
  std::erase_if(names, [&](const std::string& name) {
    return !endsWithIgnoringCase(name, extension) || !isFile(path_ResolveRelative(name, resolved));
  });
  return names;
}

DirectoryScope::DirectoryScope(std::string_view directory)
    : directory_(path_MakeAbsolute(directory)), outer_(baseDirectory) {
  baseDirectory = &directory_;
}

DirectoryScope::~DirectoryScope() { baseDirectory = outer_; }

}  // namespace zeph
