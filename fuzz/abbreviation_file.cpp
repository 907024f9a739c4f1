// The input is an abbreviation file; a few street names are rewritten with what it gives.
#include "geodata/find/abbreviations.h"

#include "support/fuzz.h"

namespace zeph {

void fuzz(ByteSpan input) {
  const std::optional<AbbreviationTable> table = find_ParseAbbreviations(asText(input));
  if (!table) return;
  for (std::string text :
       {std::string("12 Main Street Apt 4"), std::string("NORTH EAST AVENUE"), std::string(300, 'A')}) {
    find_RewriteAbbreviations(*table, text);
    fuzzRequire(text.size() <= kMaxFindText, "a rewrite stays within its bound");
  }
}

}  // namespace zeph
