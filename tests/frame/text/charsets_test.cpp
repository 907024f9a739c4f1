/*
 * Checks charset names, conversion between charsets, decoding of system text and the collation
 * order. Conversion works in place on the string, so each table row holds the bytes before and
 * after along with the return value. The meaning of "ansi" and of system text follows the current
 * code pages, which ScopedCodePages replaces for part of a test.
 */
#include "frame/text/charsets.h"

#include <gtest/gtest.h>

#include "frame/text/collation.h"
#include "platform/system/code_page.h"

namespace zeph {
namespace {

using enum Charset;

TEST(Charsets, NamesAndAliases) {
  for (int index = 0; index < kCharsetCount; ++index) {
    EXPECT_EQ(cs_IndexFromName(cs_GetName(static_cast<Charset>(index))), static_cast<Charset>(index));
  }
  EXPECT_EQ(cs_IndexFromName("macROMAN"), Charset{21});
  EXPECT_EQ(cs_IndexFromName("xascii"), Charset{34});
  EXPECT_EQ(cs_IndexFromName("PackedEUCTradChinese"), std::nullopt);
  EXPECT_EQ(cs_GetName(Charset{57}), "");
  EXPECT_EQ(cs_GetAlias(MacRoman), "MAC");
  // MacGreek has no alias of its own and falls back to this one.
  EXPECT_EQ(cs_GetAlias(MacGreek), "ANSI");

  EXPECT_EQ(cs_IndexFromName("ansi"), WindowsLatin1);
  const ScopedCodePages greek({1253, 737});
  // The alias is looked up under the current code page, so the same name now gives another
  // charset.
  EXPECT_EQ(cs_IndexFromName("ansi"), WindowsGreek);
  EXPECT_EQ(cs_OemCharset(), CodePage437);
}

TEST(Charsets, Conversions) {
  // A character without a counterpart becomes one underscore, however many bytes it has: 95 5C, B1
  // and a lone 95 at the end give three. An unsupported pair returns false and leaves the text
  // alone, but Japanese text that fails midway also returns false and is cut after the underscore.
  // The literal for 82 is split because the following A would be read as another hex digit.
  const struct {
    Charset from, to;
    std::string text, expected;
    bool converted = true;
  } cases[] = {
      {WindowsLatin1, MacRoman, "caf\xE9\t\x01", "caf\x8E\t_"},
      {WindowsLatin1, Iso8859_1, "\x80\x81\xFF", "__\xFF"},
      {Iso8859_5, WindowsCyrillic, "\xEF", "\xFF"},
      {WindowsHebrew, Iso8859_8, "\xE0\xF9", "\xE0\xF9"},
      {WindowsVietnamese, WindowsLatin1, "a\xE2", "a\xE2"},
      {WindowsLatin1, CodePage437, "\xE9\xC0\x80\x01",
       "\x82"
       "A_\x01"},
      {CodePage437, WindowsLatin1, "\x82", "\xE9"},
      {Lics, WindowsLatin1, "a\xE9", "a_"},
      {WindowsJapanese, WindowsLatin1, "a\x95\x5C\xB1z\x95", "a__z_"},
      {PackedEucJapanese, WindowsLatin1, "a\x8E\xB1z\x8F", "a_z_"},
      {WindowsLatin1, WindowsKorean, "\x95\x5C", "_\\"},
      {WindowsJapanese, PackedEucJapanese, "a\x95\x5C\x88\x9F\xE0\x80", "a\xC9\xBD\xB0\xA1\xDF\xE0"},
      {WindowsJapanese, PackedEucJapanese, "a\xB1z", "a_", false},
      {MacJapanese, PackedEucJapanese, "a\x95", "a_", false},
      {PackedEucJapanese, WindowsJapanese, "\x8E\xB1\x8F\xB0\xA1z\xB0!\xB0", "\xB1_z___"},
      {WindowsKorean, WindowsJapanese, "\xB0\xA1", "\xB0\xA1", false},
      {Lmbcs, WindowsLatin1, "\xE9", "\xE9", false},
      {MacThai, WindowsLatin1, "\xE9", "\xE9", false},
      {Neutral, MacRoman, "\xE9", "\xE9", false},
      {MacRoman, MacRoman, "\xE9", "\xE9", false},
      {MacRoman, Charset{-1}, "\xE9", "\xE9", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(cs_GetName(c.from)) + " to " + std::string(cs_GetName(c.to)));
    std::string text = c.text;
    EXPECT_EQ(cs_Convert(text, c.from, c.to), c.converted);
    EXPECT_EQ(text, c.expected);
  }
}

TEST(Charsets, EveryJapaneseCharacterSurvivesShiftJis) {
  // Rows and cells from A1 to FE give 94 * 94 characters of two bytes. They are converted as one
  // string, so a character of the wrong length would shift those behind it.
  std::string euc;
  for (int row = 0xA1; row <= 0xFE; ++row) {
    for (int cell = 0xA1; cell <= 0xFE; ++cell) euc += {static_cast<char>(row), static_cast<char>(cell)};
  }
  std::string text = euc;
  ASSERT_TRUE(cs_Convert(text, PackedEucJapanese, WindowsJapanese));
  ASSERT_TRUE(cs_Convert(text, WindowsJapanese, PackedEucJapanese));
  EXPECT_EQ(text, euc);
}

TEST(Charsets, SystemTextDecodesToUnicode) {
  EXPECT_EQ(sys_DecodeText("a\x80\x81\xFF"), U"a\u20AC\uFFFD\u00FF");
  const ScopedCodePages japanese({932, 932});
  // The pair 95 5C is one character and B1 stands alone. The next 95 takes the space with it into
  // one replacement character, and the last has no second byte.
  EXPECT_EQ(sys_DecodeText("\x95\x5C\xB1\x95 \x95"), U"\u8868\uFF71\uFFFD\uFFFD");
}

TEST(Collation, TheOrderIsThatOfExistingIndexFiles) {
  // These fixed numbers are computed from the order, so a changed weight that alters them is
  // caught here.
  EXPECT_EQ(cs_SortSignatures().full, 65496);
  EXPECT_EQ(cs_SortSignatures().printable, 24861);
  EXPECT_EQ(cs_CollateCompare("Smith", "sMITH"), 0);
  // Case is ignored, but a trailing space makes the text greater.
  EXPECT_EQ(cs_CollateCompare("smith", "SMITH "), -1);
  EXPECT_EQ(cs_CollateCompare("_", "z"), 1);
  EXPECT_EQ(cs_CollateCompare("\xE9", "z"), 1);
}

TEST(Collation, ADescriptionSetsAndHoldsWeights) {
  // An @ item sets the next weight, and characters in brackets share one. Empty items, values
  // above 0xFF and @q use up no weight, so c has 0x43 and 0x64, the letter d, has 0x44. After 0xFF
  // the weight stays there instead of wrapping, and unlisted characters keep 0.
  const ByteTable table = cs_ParseNormalisation("z; @0x41;a;(b;B);c;;0x100;@0x101;@q;0x64;@0xFF;e;f");
  const std::pair<char, int> weights[] = {{'z', 1},    {'a', 0x41}, {'b', 0x42}, {'B', 0x42}, {'c', 0x43},
                                          {'d', 0x44}, {'e', 0xFF}, {'f', 0xFF}, {'\0', 0}};
  for (const auto& [c, weight] : weights) EXPECT_EQ(table[static_cast<unsigned char>(c)], weight) << c;
}

}  // namespace
}  // namespace zeph
