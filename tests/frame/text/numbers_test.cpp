/*
 * Checks rounding and saturating arithmetic, number parsing, and number texts in plain, localised
 * and laid-out form. The parsers return no value on bad input, and the str_Parse forms also tell
 * where they stopped. The format settings are shared by the num_ and val_ calls, so one test sets
 * and restores them, while the sys_ calls get their layout as an argument.
 */
#include <gtest/gtest.h>

#include "frame/numeric.h"
#include "frame/text/number_format.h"
#include "platform/scope_exit.h"

namespace zeph {
namespace {

TEST(Numeric, RoundingAndSaturation) {
  // Halves round away from zero, NAN gives 0, and values out of range stop at the nearest limit.
  const std::pair<double, int32_t> cases[] = {{2.5, 3}, {-2.5, -3},         {-0.4, 0},
                                              {NAN, 0}, {1e300, INT32_MAX}, {-1e300, INT32_MIN}};
  for (const auto& [x, rounded] : cases) EXPECT_EQ(util_Round32(x), rounded) << x;
  EXPECT_EQ(util_RoundClamp16(-40000), -32768);
  // The quotient -1.5 goes up to -1 here, unlike the halves above.
  EXPECT_EQ(util_RoundToMultiple(-7.5, 5), -5);
  EXPECT_EQ(util_AddSat32(INT32_MIN, -1), INT32_MIN);
  EXPECT_EQ(util_AddClamped(INT32_MAX, INT32_MAX), kCoordinateLimit);
  // The product is 9,600,000,000, so it needs more than 32 bits before the division.
  EXPECT_EQ(util_MulDivRound(100'000'000, 96, 72), 133'333'333);
  // Division by zero returns the dividend, and INT32_MIN / -1 is held at INT32_MAX.
  const int32_t divisions[][3] = {{7, 2, 4},   {-7, 2, -4}, {7, -2, -4},
                                  {-7, -2, 4}, {5, 0, 5},   {INT32_MIN, -1, INT32_MAX}};
  for (const auto& [a, b, quotient] : divisions) EXPECT_EQ(util_DivRound(a, b), quotient) << a << "/" << b;
  EXPECT_EQ(util_ColourSimilarity(0, 0xFFFFFF), 0);
  // One of three channels differs fully, which leaves two thirds of 1000.
  EXPECT_EQ(util_ColourSimilarity(0xFF0000, 0), 667);
}

TEST(NumberParsing, Integers) {
  EXPECT_EQ(str_ToInt16("-32768"), -32768);
  EXPECT_EQ(str_ToInt16("32768"), std::nullopt);
  EXPECT_EQ(str_ToInt32("-2147483648"), INT32_MIN);
  for (const char* text : {"", " ", "+", "+-1", "- 1", "x1", "2147483648", "99999999999999999999"}) {
    EXPECT_EQ(str_ToInt32(text), std::nullopt) << text;
  }
  // Parsing stops at the point, after two blanks, the sign and two digits.
  EXPECT_EQ(str_ParseInt32(" \t+12.5")->end, 5u);
  EXPECT_EQ(str_ToUInt32("-1"), UINT32_MAX);
  EXPECT_EQ(str_ToUInt32("4294967296"), std::nullopt);
  EXPECT_EQ(str_ParseHex32("0xFf;")->value, 255u);
  // No hex digit follows the x, so only the 0 is read and the end is 1.
  EXPECT_EQ(str_ParseHex32("0xz")->end, 1u);
}

TEST(NumberParsing, Doubles) {
  // A lone point counts as 0 and trailing text is ignored. A value too small becomes 0, while one
  // too large is refused below.
  const std::pair<const char*, double> cases[] = {{".", 0}, {" -.5e1x", -5}, {"+3.e", 3}, {"1e-999", 0}, {"0x10", 0}};
  for (const auto& [text, number] : cases) EXPECT_EQ(str_ToDouble(text), number) << text;
  for (const char* text : {"", ".x", "-", "1e999", "nan", "inf"}) EXPECT_EQ(str_ToDouble(text), std::nullopt) << text;
  EXPECT_EQ(str_ToDouble("1,234.5"), 1);
  EXPECT_EQ(str_ToDouble("1,234.5", TextStyle::Localised), 1234.5);
}

TEST(NumberTexts, PlainForms) {
  const std::pair<double, const char*> general[] = {
      {0, "0"}, {1.0 / 3, "0.333333"}, {1234.5678, "1234.57"}, {-123456789.126, "-123456789.13"}, {1.5e12, "1.5e+12"}};
  for (const auto& [number, text] : general) EXPECT_EQ(val_FormatGeneral(number), text);
  EXPECT_EQ(val_FormatFixed12(2.5), "2.5");
  EXPECT_EQ(val_FormatFixed12(300), "300");
  // 309 digits, the sign, the point and two decimals make 313.
  EXPECT_EQ(num_FixedText(-1e308, 2).size(), 313u);

  const std::pair<double, int> significant[] = {{0.00123, 3}, {120, 2}, {1.5, 3}, {100.5, 5},
                                                {-5, 0},      {0, 0},   {1e20, 1}};
  for (const auto& [number, count] : significant) EXPECT_EQ(num_CountSignificant(number), count) << number;
  EXPECT_EQ(num_DecimalsOfText("1.250"), 3);
  EXPECT_EQ(num_DecimalsOfText("1.25e+10"), 3);

  EXPECT_EQ(val_InsertGroupSeparators("-1234567.5", ',', 3), "-1,234,567.5");
  EXPECT_EQ(val_InsertGroupSeparators("-123", ',', 3), "-123");
  // With 9 as the last argument only the separator nearest the end is put in.
  EXPECT_EQ(val_InsertGroupSeparators("1234567", ',', 3, 9), "1234,567");
}

TEST(NumberTexts, TheSettingsApplyOnceTheyHaveALocale) {
  EXPECT_EQ(num_FormatDouble(1234.5678, {.precision = 6}), "1234.57");

  // This is set up before the settings change, so they are reset even if the test leaves early.
  const ScopeExit restore([] { num_SetFormatSettings({}); });
  const NumberFormat german{
      .leadingZero = true, .decimalSeparator = ",", .thousandsSeparator = ".", .negativeOrder = 1};
  num_SetFormatSettings({german, {.number = german, .positiveOrder = 3, .symbol = "DM"}, 1031});
  EXPECT_EQ(num_FormatDouble(-1234.5678, {.precision = 6}), "-1.234,57");
  EXPECT_EQ(num_FormatDouble(1234, {.currency = true}), "1.234 DM");
  // The exponent form keeps its point despite the German settings.
  EXPECT_EQ(num_FormatDouble(1234, {.exponent = true}), "1.23e+03");
  EXPECT_EQ(num_Localise("Paris", false, 0), std::nullopt);
  // Only the decimal separator is changed here and no groups are added, whereas the reverse call
  // also removes groups.
  EXPECT_EQ(val_LocaliseNumber("1234.5"), "1234,5");
  EXPECT_EQ(val_DelocaliseNumber("1.234.567,5"), "1234567.5");
}

TEST(NumberTexts, Layouts) {
  // Rounding carries through all the digits and adds one, so grouping has to come after it.
  EXPECT_EQ(sys_FormatNumber("-999999.995", {}), "(1,000,000.00)");
  // A value that rounds to zero loses its sign, and the default layout has no leading zero.
  EXPECT_EQ(sys_FormatNumber("-0.001", {}), ".00");
  EXPECT_EQ(sys_FormatNumber("0.4", {.digits = 0}), "0");
  // Grouping 32 means three digits next to the point and then groups of two.
  EXPECT_EQ(sys_FormatNumber("123456789", {.digits = 1, .grouping = 32}), "12,34,56,789.0");
  EXPECT_EQ(sys_FormatNumber("-1234", {.digits = 0, .grouping = 0, .negativeOrder = 4}), "1234 -");
  EXPECT_EQ(sys_FormatCurrency("-1.5", {.number = {.negativeOrder = 15}, .symbol = "kn"}), "(1.50 kn)");
  // An order number outside the known layouts gives no text. For negatives, plain numbers accept 4
  // but not 5, while currency accepts 15.
  EXPECT_EQ(sys_FormatNumber("1", {.negativeOrder = 5}), std::nullopt);
  EXPECT_EQ(sys_FormatCurrency("1", {.positiveOrder = 4}), std::nullopt);
}

}  // namespace
}  // namespace zeph
