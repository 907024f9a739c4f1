/*
 * Checks the byte-string helpers: searching, case mapping, ordering, trimming, bounded copies,
 * quoting and formatting. Text is held as bytes, so the expected positions are byte offsets even
 * where a character takes two bytes. A ScopedCodePages changes the code page for the rest of its
 * scope, so the lines above it in a test run under the page that was set before.
 */
#include "frame/text/strings.h"

#include <gtest/gtest.h>

#include <vector>

#include "frame/message.h"
#include "frame/text/collation.h"
#include "platform/system/code_page.h"

namespace zeph {
namespace {

using Tokens = std::vector<std::string_view>;

Tokens tokensOf(std::string_view text, std::string_view delimiters) {
  // Each call must move text past the token it returns, or the loop would never end. text is this
  // function's own view, so the caller's is untouched.
  Tokens tokens;
  while (const auto token = str_NextToken(text, delimiters)) tokens.push_back(*token);
  return tokens;
}

// Shift-JIS characters whose second bytes are '\', 'a' and '^'.
const std::string kBackslashTrail = "\x95\x5C";
const std::string kLetterTrail = "\x83\x61";
const std::string kCaretTrail = "\x83\x5E";

TEST(Strings, ASecondByteIsNeverASeparator) {
  // The bytes are 95 5C 5C 78 95 5C. Read one by one, the first '\' is at 1; read as Shift-JIS,
  // characters start at 0, 2, 3 and 4, and the only real separator is at 2.
  const std::string path = kBackslashTrail + "\\x" + kBackslashTrail;
  EXPECT_EQ(str_FindChar(path, '\\'), 1u);
  EXPECT_EQ(str_CharCount(path), 6u);

  const ScopedCodePages japanese({932, 932});
  EXPECT_EQ(str_FindChar(path, '\\'), 2u);
  EXPECT_EQ(str_FindLastChar(path, '\\'), 2u);
  EXPECT_EQ(str_LastIndexOfAny(path, "/\\"), 2u);
  EXPECT_EQ(str_SpanNotIn(path, "/\\"), 2u);
  EXPECT_EQ(str_SpanIn(path, kBackslashTrail), 2u);
  EXPECT_EQ(str_FindAnyOf(path, "\x95\x5D"), kNotFound);
  EXPECT_EQ(str_FindSubstring(path, "\\"), 2u);
  EXPECT_EQ(str_CharCount(path), 4u);
  EXPECT_EQ(str_LastChar(path), 4u);
  EXPECT_EQ(str_PrevChar(path, 2), 0u);
  EXPECT_EQ(tokensOf(path, "\\"), (Tokens{kBackslashTrail, "x" + kBackslashTrail}));
  EXPECT_EQ(tokensOf(path, kBackslashTrail), Tokens{"\\x"});
  // The first 0x5E is a second byte, so only the bare '^' is replaced.
  EXPECT_EQ(res_Substitute(kCaretTrail + "0^0", "x"), kCaretTrail + "0x");
}

TEST(Strings, TwoByteCharactersStayWhole) {
  const ScopedCodePages japanese({932, 932});
  EXPECT_EQ(str_Upper(kLetterTrail + "a"), kLetterTrail + "A");
  EXPECT_EQ(cs_Normalise(kLetterTrail + "a"), kLetterTrail + "A");
  EXPECT_FALSE(str_EqualNoCase(kLetterTrail, "\x83\x41"));
  EXPECT_NE(cs_CollateCompare(kLetterTrail, "\x83\x41"), 0);
  // A limit of 2 would cut between the two bytes, so the whole character is dropped.
  EXPECT_EQ(str_Truncate("a" + kLetterTrail + "b", 2), "a");
  EXPECT_EQ(str_Truncate("a" + kLetterTrail + "b", 3), "a" + kLetterTrail);
  EXPECT_EQ(util_Quote("a" + kLetterTrail, 5), "\"a\"");
  EXPECT_EQ(str_CharCount("a\x83"), 2u);  // a lead byte that ends the text
  EXPECT_TRUE(str_IsAlpha('\xB1'));
}

TEST(Strings, CaseAndClassesCoverTheWholeSystemSet) {
  // Case pairs are not all 0x20 apart: 0xFF goes to 0x9F, while 0xDF and 0xF7 stay.
  EXPECT_EQ(str_Upper("caf\xE9 \x9A\xFF\xDF\xF7"), "CAF\xC9 \x8A\x9F\xDF\xF7");
  EXPECT_EQ(str_Lower("CAF\xC9\xD7"), "caf\xE9\xD7");
  EXPECT_TRUE(str_IsAlpha('\xE9') && str_IsLower('\xE9') && str_IsUpper('\xC9') && str_IsAlnum('7'));
  EXPECT_FALSE(str_IsAlpha('\xD7') || str_IsAlpha('\xB1') || str_IsAlpha('7') || str_IsAlnum('_'));

  const ScopedCodePages cyrillic({1251, 855});
  EXPECT_EQ(str_Upper("\xFF\xF7"), "\xDF\xD7");
}

TEST(Strings, ComparisonIsInDictionaryOrder) {
  const Tokens ascending{"", "_z", "9", "a", "A", "ab", "cote", "Cote", "c\xF4te", "cotes", "Z"};
  for (size_t i = 0; i < ascending.size(); ++i) {
    for (size_t j = 0; j < ascending.size(); ++j) {
      // The expected value is exactly -1, 0 or 1, for each pair in both orders.
      EXPECT_EQ(str_Compare(ascending[i], ascending[j]), (i > j) - (i < j)) << i << " " << j;
    }
  }
  EXPECT_TRUE(str_EqualNoCase("\xC9t\xE9", "\xE9T\xC9"));
  EXPECT_FALSE(str_EqualNoCase("\xE9", "e"));
  EXPECT_TRUE(str_EqualNoCaseN("TABLEs", "tablet", 5));
  EXPECT_EQ(str_CompareNoCaseN("TAB", "tablet", 5), -1);
}

TEST(Strings, TokensTrimmingAndBoundedCopies) {
  EXPECT_EQ(tokensOf(",,a, b,", ", "), (Tokens{"a", "b"}));
  EXPECT_EQ(str_TrimLeft("  \tx "), "x ");
  EXPECT_EQ(str_TrimRight(" x \xA0\x01 \r\n"), " x \xA0");
  EXPECT_EQ(str_Trim("   "), "");

  char field[] = "######";
  str_CopyN(field, "abcdef", 0);
  EXPECT_STREQ(field, "######");
  str_CopyN(field, "abcdef", 4);
  EXPECT_EQ(std::string(field, 6), std::string("abc\0##", 6));
  // Source and destination overlap here, and the rest of the five bytes is filled with zeros.
  str_CopyN(field, field + 2, 5);
  EXPECT_EQ(std::string(field, 6), std::string("c\0\0\0\0#", 6));
}

TEST(Strings, QuotingNeverLeavesAQuoteOpen) {
  // The size counts the terminator: 'a''b' has six characters and needs 7. At 5 the doubled quote
  // does not fit and is left out whole.
  const std::pair<size_t, const char*> cases[] = {{2, ""},      {3, "''"},     {4, "'a'"},           {5, "'a'"},
                                                  {6, "'a'''"}, {7, "'a''b'"}, {kNotFound, "'a''b'"}};
  for (const auto& [size, expected] : cases) EXPECT_EQ(util_QuoteWith("a'b", '\'', size), expected) << size;

  EXPECT_EQ(util_Unquote("'a''b' rest", '\''), "a'b");
  EXPECT_EQ(util_Unquote("'open", '\''), "open");
  EXPECT_EQ(util_Unquote("''", '\''), "");
  EXPECT_EQ(util_Unquote("a''b", '\''), "a''b");
}

TEST(Strings, FormatTakesAnyLength) {
  for (const int width : {1, 64, 65, 1000}) {
    EXPECT_EQ(str_Format("%*d", width, 7), std::string(width - 1, ' ') + "7");
  }
}

}  // namespace
}  // namespace zeph
