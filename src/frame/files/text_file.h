// Lines of text in an open file, converted between the file's character set and the system's.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "frame/files/file.h"
#include "frame/text/charsets.h"

namespace zeph {

// A file is in the system's set from its registration on.
void file_SetCharset(FileHandle file, Charset charset);
Charset file_GetCharset(FileHandle file);

// The next line, with one line feed in place of its CR, LF or CR LF; the last line may have none.
// Nothing at the end of the file, which a last lone Ctrl-Z also marks. At most `limit` bytes come
// back, the line feed included; the next call returns the rest of a longer line.
std::optional<std::string> file_ReadLine(FileHandle file, std::size_t limit = std::string::npos);

// Writes the text with the line end of the file's character set in place of each line feed. The
// writer of a stream may ignore the result and check the close.
bool file_WriteText(FileHandle file, std::string_view text);

}  // namespace zeph
