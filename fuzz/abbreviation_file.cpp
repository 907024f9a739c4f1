// The input is the lines of an abbreviation file; a few street names are rewritten with what it gives.
#include <string>
#include <string_view>
#include <vector>

#include "geodata/find/abbreviations.h"
#include "support/fuzz.h"

namespace zeph {

void fuzz(ByteSpan input) {
  std::vector<std::string> lines;
  std::string_view rest = asText(input);
  for (std::size_t end; (end = rest.find('\n')) != std::string_view::npos; rest.remove_prefix(end + 1)) {
    lines.emplace_back(rest.substr(0, end));
  }
  lines.emplace_back(rest);
  const AbbreviationTable table = find_ParseAbbreviations(lines);
  for (std::string text :
       {std::string("12 Main Street Apt 4"), std::string("NORTH EAST AVENUE"), std::string(300, 'A')}) {
    find_RewriteAbbreviations(table, text);
    fuzzRequire(text.size() <= kMaxFindText, "a rewrite stays within its bound");
  }
}

}  // namespace zeph
