// The input is a search text, a line feed and a name that it is scored against.
#include "geodata/find/abbreviations.h"
#include "geodata/find/find.h"
#include "geodata/find/fuzzy_score.h"
#include "support/fuzz.h"

namespace zeph {

void fuzz(ByteSpan input) {
  const std::string_view all = asText(input);
  const std::string_view text = all.substr(0, all.find('\n'));
  // For "ab\ncd" the name starts at 3. Without a line feed the text is the whole input, and the
  // clamp gives an empty name where `substr` would otherwise throw.
  const std::string_view name = all.substr(std::min(text.size() + 1, all.size()));

  const int score = find_FuzzyScore(text, name);
  fuzzRequire(score >= 0 && score <= 100, "a score lies between 0 and 100");

  std::string split(text);
  // Starts negative, so a split that reports success without setting the number fails the check.
  std::int64_t number = -1;
  if (find_SplitHouseNumber(split, number)) fuzzRequire(!split.empty() && number >= 0, "a split leaves a name");

  const AbbreviationTable table = find_ParseAbbreviations(std::vector<std::string>{
      "!WORD", "STREET ST", "AVENUE \"AVE\"", "X", "!INSIDE", "A AAAAAAAA", "!CUTWORD", "APT"});
  // Cut to the limit first, so that only the rewrite itself can exceed it.
  std::string rewritten(text.substr(0, kMaxFindText));
  find_RewriteAbbreviations(table, rewritten);
  fuzzRequire(rewritten.size() <= kMaxFindText, "a rewrite stays within its bound");
}

}  // namespace zeph
