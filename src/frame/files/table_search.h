// Finding a table's definition file along the host's search path.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zeph {

// Sets the ";"-separated directories to search (the first 4095 bytes of the list, less one final
// backslash). Nothing is searched until this is called.
void path_SetSearchPath(std::string_view directories);

// The name with the table extension when that file exists; else the first file of that name in a
// directory of the search path or below it, depth first. The result is a full path.
std::optional<std::string> path_FindTable(std::string_view name);

}  // namespace zeph
