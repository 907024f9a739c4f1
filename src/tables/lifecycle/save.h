// Copying and deleting the files of an open table. A failure changes no file, and the table can still be used.
#pragma once

#include <string_view>

namespace zeph {

// Copies a base table or the definition of a raster; the copy shares no file with it but the image. The open table
// takes the new base name, and goes on using its own files.
[[nodiscard]] bool tab_SaveAs(std::string_view name, std::string_view newPath);

// Deletes the files, but for an image or a database, and closes the table. A view or a query is only closed. A table
// that is read-only, referenced or locked is refused.
[[nodiscard]] bool tab_DeleteTable(std::string_view name);

}  // namespace zeph
