// Path texts. Both "\" and "/" are accepted as separators and "/" is returned; a drive letter or a
// network prefix is kept as text and names no file. All scanning is double-byte aware.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frame/files/file_type.h"

namespace zeph {

// The longest path that a host's path buffer is known to hold, without its terminator.
inline constexpr std::size_t kMaxHostPath = 260;

// --- Text only: these never look at the disk ---

// Puts the base directory (see DirectoryScope) before a relative path, drops "." components, lets
// ".." remove the component before it, and removes a final separator other than the root.
std::string path_MakeAbsolute(std::string_view path);

// The absolute form of a path that is relative to a directory of the caller's choice.
std::string path_ResolveRelative(std::string_view path, std::string_view directory);

struct PathParts {
  std::string_view directory;  // ends with its separator or drive colon; may be empty
  std::string_view name;       // with its extension
};
PathParts path_SplitName(std::string_view path);

// Replaces the extension when it is that of any file type, else appends the new one: "a.dat" with
// ".TAB" gives "a.TAB" but "a.old" gives "a.old.TAB". Blanks around the base name are removed. An
// empty extension removes a known one.
std::string path_SetExtension(std::string_view path, std::string_view extension);

// path_SetExtension with the type's extension; no change for a type that has none.
std::string path_ApplyTypeExtension(std::string_view path, FileType type);

// The table name that a file suggests: its base name, cut to 30 bytes and made an identifier.
std::string path_GetBaseName(std::string_view path);

// --- On disk ---

// The absolute path as the disk spells it: each component is looked for exactly, then ignoring
// ASCII case. Components that do not exist stay as given. Use it on any path that goes to another
// library.
std::string path_Resolve(std::string_view path);

// path_Resolve after the extension of a type that forces one has been applied.
std::string path_Locate(std::string_view path, FileType type);

// True when a file (not a directory) exists at path_Locate(path, type).
bool path_FileExists(std::string_view path, FileType type = FileType::Any);

// True when both paths lead to one existing file, through whatever links.
bool path_IsSameFile(std::string_view first, std::string_view second);

// Whether the first file was modified before the second; nothing when either cannot be examined.
std::optional<bool> path_IsOlder(std::string_view first, std::string_view second);

// The full path of a file in the library's own folder or in "zeph/" below it.
std::optional<std::string> path_FindBesideLibrary(std::string_view name, FileType type = FileType::Any);

// The sorted names of a directory's files that end in the extension, in any case.
std::vector<std::string> path_ListFiles(std::string_view directory, std::string_view extension);

// Makes a directory the one that relative paths start from, for the life of the scope. Outside any
// scope that is the working directory of the process, which the library never changes.
class [[nodiscard]] DirectoryScope {
 public:
  explicit DirectoryScope(std::string_view directory);
  DirectoryScope(const DirectoryScope&) = delete;
  DirectoryScope& operator=(const DirectoryScope&) = delete;
  ~DirectoryScope();

 private:
  std::string directory_;
  const std::string* outer_;
};

}  // namespace zeph
