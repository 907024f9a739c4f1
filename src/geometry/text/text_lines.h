// The lines of a text. Searches respect double-byte characters and end at a zero byte.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "geometry/shapes.h"

namespace zeph {

// The position of the first `wanted`, or npos.
[[nodiscard]] std::size_t txt_FindChar(std::string_view text, char wanted);
void txt_ReplaceChar(std::string& text, char from, char to);

// Removes the first line and its line feed from `rest` and returns the line.
std::string_view txt_TakeLine(std::string_view& rest);

// An empty text has no line, and a final line feed starts none.
[[nodiscard]] int obj_CountTextLines(std::string_view text);

// The height of a block of lines, in line heights; at least 1.
[[nodiscard]] double txt_BlockHeight(int lines, LineSpacing spacing);

}  // namespace zeph
