// The libraries that the engine loads at run time.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/system/loader.h"

namespace zeph {

// Loads the resource library, or tells the user that it is missing.
[[nodiscard]] bool res_Load();
void res_Unload();

// Null while it is not loaded.
const SharedLibrary* res_GetLibrary();

// The resource library's own text of a number; empty when it has none.
std::string_view res_LibraryText(int number);

// Tells the user of a failure of the resource library, and which file was looked for.
void res_ReportFailure(std::string_view text);

// Loads any other library; a failure pushes its cause.
[[nodiscard]] std::optional<SharedLibrary> win_LoadLibrary(const std::string& path);

}  // namespace zeph
