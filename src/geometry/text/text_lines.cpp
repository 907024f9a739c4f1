/*
 * Splits texts into lines and gives the height of a block of them. Counting takes lines off a view
 * until it is empty, so it agrees with other callers of the same splitter.
 */
#include "geometry/text/text_lines.h"

#include <algorithm>

#include "frame/text/strings.h"

namespace zeph {

std::size_t txt_FindChar(std::string_view text, char wanted) {
  const std::size_t at = str_FindChar(text, wanted);
  return text.substr(0, at).find('\0') == std::string_view::npos ? at : std::string_view::npos;
}

void txt_ReplaceChar(std::string& text, char from, char to) {
  // Stepping by whole characters leaves the second byte of a double-byte character alone.
  for (std::size_t at = 0; at < text.size() && text[at] != '\0'; at = str_NextChar(text, at)) {
    if (text[at] == from) text[at] = to;
  }
}

std::string_view txt_TakeLine(std::string_view& rest) {
  const std::string_view line = rest.substr(0, txt_FindChar(rest, '\n'));
  // The last line may have no line feed to remove.
  rest.remove_prefix(std::min(line.size() + 1, rest.size()));
  return line;
}

int obj_CountTextLines(std::string_view text) {
  int count = 0;
  for (; !text.empty(); ++count) txt_TakeLine(text);
  return count;
}

double txt_BlockHeight(int lines, LineSpacing spacing) {
  if (lines <= 1) return 1;
  switch (spacing) {
    case LineSpacing::Single: return lines;
    // No gap follows the last line: three lines take 4 here.
    case LineSpacing::OneAndHalf: return 1.5 * lines - 0.5;
    case LineSpacing::Double: return 2.0 * lines - 1;
  }
  return 1;
}

}  // namespace zeph
