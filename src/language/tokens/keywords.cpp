/*
 * Maps reserved words and signs to token numbers and back, over one constant table generated from
 * keywords.def. Words come first, sorted for a binary search; signs follow and are tried in turn
 * as prefixes.
 */
#include "language/tokens/keywords.h"

#include <algorithm>
#include <array>
#include <span>

namespace zeph {
namespace {

struct KeywordEntry {
  std::string_view text;
  Keyword keyword;
  bool startsStatement;
};

constexpr KeywordEntry kKeywordTable[] = {
#define ZEPH_KEYWORD(name, text, number, startsStatement) {text, Keyword::name, startsStatement},
#include "language/tokens/keywords.def"
#undef ZEPH_KEYWORD
};

// Must grow with each word added to the list, or the boundary check on Hash below fails.
constexpr std::size_t kWordCount = 510;
constexpr std::size_t kLongestWord = 32;  // longer than every reserved word
constexpr auto kWords = std::span(kKeywordTable).first<kWordCount>();
constexpr auto kSigns = std::span(kKeywordTable).subspan<kWordCount>();

static_assert(kSigns.front().keyword == Keyword::Hash);
static_assert(std::is_sorted(kWords.begin(), kWords.end(),
                             [](const KeywordEntry& a, const KeywordEntry& b) { return a.text < b.text; }));

// Scans from the start, since the table is ordered by text and not by number.
const KeywordEntry* findEntry(Keyword keyword) {
  for (const KeywordEntry& entry : kKeywordTable) {
    if (entry.keyword == keyword) return &entry;
  }
  return nullptr;
}

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::string_view lex_KeywordText(Keyword keyword) {
  const KeywordEntry* entry = findEntry(keyword);
  return entry ? entry->text : std::string_view();
}

std::optional<Keyword> lex_FindKeyword(std::string_view word) {
  std::array<char, kLongestWord> buffer{};
  // A longer word would overrun the buffer; one of exactly 32 characters still fits.
  if (word.size() > buffer.size()) return std::nullopt;
  std::transform(word.begin(), word.end(), buffer.begin(), lowerAscii);
  const std::string_view lower(buffer.data(), word.size());

  const auto entry =
      std::partition_point(kWords.begin(), kWords.end(), [&](const KeywordEntry& e) { return e.text < lower; });
  // The search stops at the first entry not below the word, which for an unreserved word is merely
  // its neighbour.
  if (entry == kWords.end() || entry->text != lower) return std::nullopt;
  return entry->keyword;
}

std::optional<Keyword> lex_FindSign(std::string_view text) {
  // The first match wins, so a sign must precede its own prefixes: with "<" ahead of "<=", the
  // text "<=5" would give "<".
  for (const KeywordEntry& sign : kSigns) {
    if (text.starts_with(sign.text)) return sign.keyword;
  }
  return std::nullopt;
}

bool lex_IsStatementKeyword(Keyword keyword) {
  const KeywordEntry* entry = findEntry(keyword);
  return entry && entry->startsStatement;
}

}  // namespace zeph
