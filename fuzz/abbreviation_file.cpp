// The input is the lines of an abbreviation file; a few street names are rewritten with what it gives.
#include <ranges>

#include "geodata/find/abbreviations.h"
#include "support/fuzz.h"

namespace zeph {

void fuzz(ByteSpan input) {
  std::vector<std::string> lines;
  for (const auto line : std::views::split(asText(input), '\n')) lines.emplace_back(line.begin(), line.end());
  const std::optional<AbbreviationTable> table = find_ParseAbbreviations(lines);
  if (!table) return;
  for (std::string text :
       {std::string("12 Main Street Apt 4"), std::string("NORTH EAST AVENUE"), std::string(300, 'A')}) {
    find_RewriteAbbreviations(*table, text);
    fuzzRequire(text.size() <= kMaxFindText, "a rewrite stays within its bound");
  }
}

}  // namespace zeph
