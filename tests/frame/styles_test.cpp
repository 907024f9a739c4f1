/*
 * Checks how style records are compared, changed, packed into a style word and written as clause
 * text, and how default fonts are read. The apply calls edit their first argument in place, take
 * from the second what the mask selects, and return whether the visible result changed. That is
 * why those tests look at both the return value and the record.
 */
#include <gtest/gtest.h>

#include "frame/styles/default_styles.h"
#include "frame/styles/style_apply.h"
#include "frame/styles/style_text.h"
#include "platform/device/tools.h"

namespace zeph {
namespace {

SymbolStyle bitmapSymbol(std::string_view name, std::uint32_t options = 0) {
  return {.size = 12, .kind = SymbolKind::Bitmap, .bitmapName = StyleName(name), .bitmapOptions = options};
}

SymbolStyle fontSymbol(std::string_view face) {
  return {.code = 65, .size = 12, .kind = SymbolKind::Font, .font = {.face = StyleName(face)}};
}

TEST(StyleRecords, ANameIsCutAndLeavesNothingOfTheOneBefore) {
  StyleName name(std::string(40, 'x'));
  EXPECT_EQ(name.view(), std::string(31, 'x'));
  // The explicit length passes the zero byte in, and the name must end there. Equality with a
  // fresh name also covers what the 31 letters left behind.
  name = std::string_view("ab\0cd", 5);
  EXPECT_EQ(name, StyleName("ab"));
}

TEST(StyleRecords, PensAndBrushesAreComparedByWhatShows) {
  // Without a pattern nothing is drawn, so width and colour do not count. The top byte of a colour
  // is ignored too.
  EXPECT_TRUE(sty_PenEqual({1, kPenNone, 0, kRed}, {5, kPenNone, 7, kBlack}));
  EXPECT_TRUE(sty_PenEqual({1, kPenSolid, 0, 0x01FF0000}, {1, kPenSolid, 0, kRed}));
  EXPECT_FALSE(sty_PenEqual({1, kPenSolid, 1}, {1, kPenSolid, 0}));
  EXPECT_FALSE(sty_PenEqual({1, 5}, {1, 5 | kPenInterleaved}));

  // A back colour counts only for a hatch whose last field is false. A solid brush hides both the
  // back colour and that field.
  const struct {
    BrushStyle a, b;
    bool equal;
  } brushes[] = {
      {{kBrushNone, kRed}, {kBrushNone, kGrey}, true},
      {{kBrushSolid, kRed, kWhite, true}, {kBrushSolid, kRed, kBlack, false}, true},
      {{kBrushSolid, kRed}, {kBrushSolid, kGrey}, false},
      {{kBrushCross, kRed, kWhite, true}, {kBrushCross, kRed, kBlack, true}, true},
      {{kBrushCross, kRed, kWhite, false}, {kBrushCross, kRed, kBlack, false}, false},
      {{kBrushCross, kRed, kWhite, true}, {kBrushCross, kRed, kWhite, false}, false},
  };
  // The row is taken by reference, since its address gives the index printed on failure.
  for (const auto& row : brushes) EXPECT_EQ(sty_BrushEqual(row.a, row.b), row.equal) << &row - brushes;
}

TEST(StyleRecords, BitmapNamesIgnoreCaseAndFaceNamesDoNot) {
  EXPECT_TRUE(sty_SymbolEqual(bitmapSymbol("pin.bmp"), bitmapSymbol("PIN.BMP")));
  EXPECT_FALSE(sty_SymbolEqual(bitmapSymbol("pin.bmp"), bitmapSymbol("pin.bmp", kBitmapApplyColour)));
  EXPECT_FALSE(sty_SymbolEqual(fontSymbol("Serif"), fontSymbol("SERIF")));
  EXPECT_FALSE(sty_SymbolEqual(kDefaultSymbol, sty_ToFontSymbol(kDefaultSymbol)));
}

TEST(StyleRecords, ThePatternAndItsInterleaveBitAreAppliedApart) {
  // Pattern number and interleave bit share one field. The first mask turns 5 into 9 and leaves
  // the bit, the second clears the bit because the source lacks it, and width and colour stay in
  // both.
  PenStyle pen = {1, 5 | kPenInterleaved};
  EXPECT_TRUE(sty_ApplyPen(pen, {3, 9, 0, kRed}, kApplyPenPattern));
  EXPECT_EQ(pen, (PenStyle{1, 9 | kPenInterleaved}));
  EXPECT_TRUE(sty_ApplyPen(pen, {3, 4, 0, kRed}, kApplyPenInterleave));
  EXPECT_EQ(pen, (PenStyle{1, 9}));
}

TEST(StyleRecords, AChangeThatDoesNotShowIsNotReported) {
  BrushStyle brush = kDefaultBrush;
  // The target is solid, so the new back colour is stored but the call returns false.
  EXPECT_FALSE(sty_ApplyBrush(brush, {kBrushCross, kRed, kGrey, true}, kApplyBrushBackColour));
  EXPECT_EQ(brush, (BrushStyle{kBrushSolid, kWhite, kGrey, true}));
}

TEST(StyleRecords, ApplyingASymbolFollowsTheKindOfTheSource) {
  SymbolStyle source = fontSymbol("Serif");
  // Of these three bits the mask covers only the border, so bold and shadow must not arrive, and
  // neither must the angle or the size.
  source.font.styleBits = kFontBold | kFontBorder | kFontShadow;
  source.angle = 450;

  SymbolStyle target = kDefaultSymbol;
  EXPECT_TRUE(
      sty_ApplySymbol(target, source, kApplySymbolKind | kApplySymbolFace | kApplySymbolRim | kApplySymbolShape));
  SymbolStyle expected = fontSymbol("Serif");
  expected.size = kDefaultSymbol.size;
  expected.font.styleBits = kFontBorder;
  EXPECT_EQ(target, expected);

  // The mask has no kind bit, yet the shape of a bitmap source brings its kind and name and clears
  // the code. The options, 3 in the source, are not taken over.
  EXPECT_TRUE(sty_ApplySymbol(target, bitmapSymbol("pin.bmp", 3), kApplySymbolShape | kApplySymbolSize));
  EXPECT_TRUE(sty_SymbolEqual(target, bitmapSymbol("pin.bmp")));
  EXPECT_EQ(target.code, 0);

  // A bitmap shows a colour only with its apply option, so applying a colour switches that on.
  EXPECT_TRUE(sty_ApplySymbol(target, kDefaultSymbol, kApplySymbolColour));
  EXPECT_EQ(sym_GetStyleFlags(target), kBitmapApplyColour);
}

TEST(StyleRecords, EveryStyleWordSurvivesUnpackingButAClauseKeepsOnlySome) {
  FontStyle font;
  // The same font is reused for all 2048 words, so unpacking must also clear what the previous
  // word set.
  for (std::uint16_t word = 0; word < 0x800; ++word) {
    sty_UnpackSymbolStyleWord(word, font);
    ASSERT_EQ(sty_PackSymbolStyleWord(font), word);
  }
  SymbolStyle symbol = {.font = font};
  // The font still has all eleven bits set from the loop, so 0x131 shows that the others are
  // removed and not merely left unset.
  sty_SetSymbolStyleWord(symbol, 0xFFFF);
  EXPECT_EQ(sty_PackSymbolStyleWord(symbol.font), 0x131);
}

TEST(StyleRecords, AClauseHasABackColourOnlyWhenItShows) {
  FontStyle font = {.styleBits = kFontBold, .face = StyleName("Serif"), .size = 10, .backColour = 0x010000FF};
  EXPECT_EQ(sty_FontClauseText(font), "Font (\"Serif\",1,10,0)");
  // The halo adds 256 to the 1 for bold and makes the back colour visible. It is written as 255,
  // without its top byte.
  font.halo = true;
  EXPECT_EQ(sty_FontClauseText(font), "Font (\"Serif\",257,10,0,255)");
  EXPECT_EQ(sty_BrushClauseText({5, 255, 1, true}), "Brush (5, 255)");
  EXPECT_EQ(sty_BrushClauseText({5, 255, 1, false}), "Brush (5, 255, 1)");
  EXPECT_EQ(sty_PenClauseText({3, 2, 0, kNoColour}), "Pen (3, 2, -1)");
}

TEST(DefaultStyles, AVectorSymbolIsTheNextCharacterOfTheBuiltInFace) {
  // Code 35 becomes character 36, and a missing colour becomes black.
  const SymbolStyle symbol = sty_ToFontSymbol({.code = 35, .colour = kNoColour, .size = 14});
  EXPECT_EQ(symbol, (SymbolStyle{36, kBlack, 14, SymbolKind::Font, {.face = StyleName(kSymbolFaceName)}}));
  EXPECT_EQ(sty_ToFontSymbol(bitmapSymbol("pin.bmp")), bitmapSymbol("pin.bmp"));
}

TEST(DefaultStyles, FontSizesComeFromATextOfFourNumbers) {
  std::array<FontStyle, 4> fonts;
  ASSERT_TRUE(sty_ReadFontSizes("10,12;9 8", fonts));
  EXPECT_EQ((std::array<int, 4>{fonts[0].size, fonts[1].size, fonts[2].size, fonts[3].size}),
            (std::array{10, 12, 9, 8}));
  // The third separator is enough here, while the same text without it is refused.
  EXPECT_TRUE(sty_ReadFontSizes("10,12,9,", fonts));
  for (const char* text : {"", "10,12,9", "10,x,9,8"}) EXPECT_FALSE(sty_ReadFontSizes(text, fonts)) << text;

  EXPECT_FALSE(sty_Defaults().object.font.face.empty());
  EXPECT_GT(sty_Defaults().object.font.size, 0);
}

}  // namespace
}  // namespace zeph
