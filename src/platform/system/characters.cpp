/*
 * Builds a table of traits for the bytes of the current ANSI code page and compares text by it.
 * buildTable joins the page's Unicode mapping with the character classes of a private locale, and
 * sys_Characters keeps one table that it rebuilds when the code page changes. sys_CompareText
 * takes characters off both texts as Weights and decides by rank, then by length, then by accent
 * and last by case.
 */
#include "platform/system/characters.h"

#include <algorithm>
#include <clocale>
#include <cwctype>

#include "platform/system/code_page.h"

namespace zeph {
namespace {

// Bands of ByteTraits::rank; signs lie below them all.
constexpr uint32_t kDigitRanks = 1U << 24;
// Code points end at 0x10FFFF, below 1 << 24, so adding one to the start of a band never reaches
// the next band.
constexpr uint32_t kLetterRanks = 2U << 24;
constexpr uint32_t kPairRanks = 3U << 24;

bool isLeadByte(int codePage, size_t code) {
  switch (codePage) {
    // Bytes 0xA0 to 0xDF, between the two ranges, are characters by themselves.
    case 932: return (code >= 0x81 && code <= 0x9F) || (code >= 0xE0 && code <= 0xFC);
    case 936:
    case 949:
    case 950: return code >= 0x81 && code <= 0xFE;
    default: return false;
  }
}

// A private locale that knows the classes of all of Unicode.
class UnicodeClasses {
 public:
  UnicodeClasses() : locale_(newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr)) {
    // With only the plain C locale, letters beyond ASCII are not alphabetic, so buildTable ranks
    // them as signs.
    if (locale_ == nullptr) locale_ = newlocale(LC_CTYPE_MASK, "C", nullptr);
  }
  ~UnicodeClasses() { freelocale(locale_); }
  UnicodeClasses(const UnicodeClasses&) = delete;
  UnicodeClasses& operator=(const UnicodeClasses&) = delete;

  bool isAlpha(char32_t c) const { return iswalpha_l(c, locale_) != 0; }
  bool isUpper(char32_t c) const { return iswupper_l(c, locale_) != 0; }
  bool isLower(char32_t c) const { return iswlower_l(c, locale_) != 0; }
  char32_t upper(char32_t c) const { return towupper_l(c, locale_); }
  char32_t lower(char32_t c) const { return towlower_l(c, locale_); }

 private:
  locale_t locale_;
};

CharacterTable buildTable(int codePage) {
  const UnicodeTable unicode = sys_UnicodeTable(codePage);
  const UnicodeClasses classes;
  CharacterTable table{.codePage = codePage};
  for (size_t code = 0; code < unicode.size(); ++code) {
    const char32_t c = unicode[code];
    const auto byteOf = [&](char32_t other) {
      const auto found = std::find(unicode.begin(), unicode.end(), other);
      // A byte keeps itself when the page lacks the other case. It also does so when the case
      // changes nothing, because several bytes may share a code point and the search would return
      // the first of them.
      const bool keep = other == c || found == unicode.end();
      return static_cast<char>(keep ? code : static_cast<size_t>(found - unicode.begin()));
    };
    ByteTraits& byte = table.bytes[code];
    byte = {.unicode = c,
            .rank = c,
            .upper = byteOf(classes.upper(c)),
            .lower = byteOf(classes.lower(c)),
            .isLead = isLeadByte(codePage, code),
            .isAlpha = classes.isAlpha(c),
            .isUpper = classes.isUpper(c),
            .isLower = classes.isLower(c)};
    // É and é both get the rank of e; takeCharacter tells them apart at the lower levels.
    if (byte.isAlpha) byte.rank = kLetterRanks + sys_WithoutAccent(classes.lower(c));
    if (c >= '0' && c <= '9') byte.rank = kDigitRanks + c;
    table.doubleByte = table.doubleByte || byte.isLead;
  }
  return table;
}

// What one character weighs at each level of the comparison.
struct Weights {
  uint32_t rank = 0;
  uint32_t accent = 0;
  uint32_t capital = 0;
};

// The text must not be empty. A lead byte at the very end has no partner and is weighed as a
// single byte.
Weights takeCharacter(std::string_view& text, const CharacterTable& table) {
  const ByteTraits& byte = table[text.front()];
  if (byte.isLead && text.size() > 1) {
    const uint32_t pair = static_cast<unsigned char>(text[0]) * 256U + static_cast<unsigned char>(text[1]);
    text.remove_prefix(2);
    return {.rank = kPairRanks + pair};
  }
  const bool capital = byte.lower != text.front();
  text.remove_prefix(1);
  // The accent level uses the lower-case byte, so É and é tie there and differ only as capitals.
  return {byte.rank, static_cast<unsigned char>(byte.lower), capital ? 1U : 0U};
}

int order(size_t a, size_t b) { return static_cast<int>(a > b) - static_cast<int>(a < b); }

}  // namespace

const CharacterTable& sys_Characters() {
  static constinit CharacterTable table;
  // Callers share one static table, so a reference obtained earlier shows the new page after a
  // rebuild.
  const int codePage = sys_GetCodePages().ansi;
  if (table.codePage != codePage) table = buildTable(codePage);
  return table;
}

char32_t sys_WithoutAccent(char32_t character) {
  constexpr char32_t kFirstAccented = 0xC0;
  constexpr std::string_view kPlainLetters =
      "AAAAAA CEEEEIIII NOOOOO OUUUUY  "
      "aaaaaa ceeeeiiii nooooo ouuuuy y";
  // A character below 0xC0 wraps to a huge index and fails the bound. For é, 0xE9 - 0xC0 = 41
  // finds e; a blank marks a character without a plain letter.
  const size_t index = character - kFirstAccented;
  if (index >= kPlainLetters.size() || kPlainLetters[index] == ' ') return character;
  return static_cast<char32_t>(kPlainLetters[index]);
}

int sys_CompareText(std::string_view a, std::string_view b, LetterCase letterCase) {
  const CharacterTable& table = sys_Characters();
  int byAccent = 0;
  int byCase = 0;
  while (!a.empty() && !b.empty()) {
    const Weights left = takeCharacter(a, table);
    const Weights right = takeCharacter(b, table);
    if (left.rank != right.rank) return order(left.rank, right.rank);
    // Only the first difference in accent counts, and it waits until the ranks of the whole text
    // have tied.
    if (byAccent == 0) byAccent = order(left.accent, right.accent);
    if (byCase == 0) byCase = order(left.capital, right.capital);
  }
  // At least one text is used up here, so this puts the one with characters left later, whatever
  // the accents were.
  if (a.size() != b.size()) return order(a.size(), b.size());
  return byAccent != 0 || letterCase == LetterCase::Ignored ? byAccent : byCase;
}

}  // namespace zeph
