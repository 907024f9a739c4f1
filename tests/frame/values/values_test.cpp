/*
 * Checks how values own their text, compare, convert to other kinds, turn into text and are
 * assigned, and which numbers the style values accept. A conversion that fails returns an empty
 * result and leaves a message, which tells it apart from one that yields zero. The messages gather
 * in a store that outlasts each call, so the checks clear it, through failedWith or err_Clear,
 * before a later one relies on its content.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "frame/errors.h"
#include "frame/values/compare.h"
#include "frame/values/convert.h"
#include "frame/values/style_values.h"
#include "messages/values.h"

namespace zeph {
namespace {

using Kind = ValueKind;

const Value kDate = Value::ofDate({1998, 7, 15});

Value text(std::string_view characters) { return Value::ofText(characters); }

// Whether the work failed with that message; it leaves the store empty for the next check.
template <typename Result>
bool failedWith(Message message, const Result& result) {
  // The store must be asked before it is cleared, and an empty result without the right message
  // does not count.
  const bool failed = !result && err_Holds(message);
  err_Clear();
  return failed;
}

TEST(Values, OwnTheirTextAndKeepTheirShapeWhenCleared) {
  std::string source = "a text too long to be stored in place";
  Value value = Value::ofText(source, Kind::BorrowedText);
  const Value copy = value;
  // The cleared value becomes plain Text, while the copy taken before keeps its characters.
  val_Clear(value);
  EXPECT_EQ(value.kind(), Kind::Text);
  EXPECT_EQ(value.text(), "");
  EXPECT_EQ(copy.text(), source);

  Value fixed = Value::ofText("abc", Kind::FixedText);
  val_Clear(fixed);
  // Fixed text is cleared to blanks, so its width of 3 survives.
  EXPECT_EQ(fixed.text(), "   ");
  EXPECT_EQ(val_StorageSize(fixed), 3u);
}

TEST(Values, Comparison) {
  // No value stands for kinds that cannot be compared; Unordered is for kinds that can, where one
  // side has no place in the order, such as NaN or an empty text against a date. Two texts are
  // compared as texts, so "19980715" is Less than "7/15/1998" although both name the same day;
  // against a date the text is converted first.
  const struct {
    Value a, b;
    std::optional<Ordering> expected;
  } cases[] = {
      {Value::ofInteger(3), Value::ofFloat(3), Ordering::Equal},
      {Value::ofSmallInt(-1), Value::ofDecimal(-0.5), Ordering::Less},
      {Value::ofFloat(NAN), Value::ofInteger(0), Ordering::Unordered},
      {text("abc"), Value::ofName("ABC"), Ordering::Equal},
      {text("19980715"), text("7/15/1998"), Ordering::Less},
      {kDate, text("7/15/1998"), Ordering::Equal},
      {text("19990101"), kDate, Ordering::Greater},
      {kDate, text(""), Ordering::Unordered},
      {Value::ofLogical(true), text("F"), Ordering::Equal},
      {Value(), Value::ofLogical(true), Ordering::Less},
      {kDate, text("soon"), std::nullopt},
      {kDate, Value::ofInteger(19980715), std::nullopt},
      {text("1"), Value::ofInteger(1), std::nullopt},
      {Value::ofText("a", Kind::Memo), text("a"), std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(val_ToText(c.a) + " against " + val_ToText(c.b));
    err_Clear();
    EXPECT_EQ(val_Compare(c.a, c.b), c.expected);
    // The silent comparison must come first, because the reporting one below leaves the message in
    // the store.
    EXPECT_FALSE(err_Holds(msg::CannotCompareValues));
    EXPECT_EQ(val_Compare(c.a, c.b, OnMismatch::Report), c.expected);
    EXPECT_EQ(err_Holds(msg::CannotCompareValues), !c.expected);
  }
  EXPECT_FALSE(val_Equal(text("abc"), text("ABC")));
  // The order of arguments matters: "abc" against the entry "ABC" is Equal, but "ABC" against the
  // entry "abc" is Less. An entry has to be in upper case to match.
  EXPECT_EQ(val_CompareToEntry(text("abc"), text("ABC")), Ordering::Equal);
  EXPECT_EQ(val_CompareToEntry(text("ABC"), text("abc")), Ordering::Less);
  // Entries go by byte value, 0xE9 after 0x7A, and not in dictionary order.
  EXPECT_EQ(val_CompareEntries(text("\xE9"), text("z")), Ordering::Greater);
}

TEST(Values, ToNumbersDatesAndLogicals) {
  // Halves round away from zero, so -2.5 gives -3. Text gives the number it begins with, blank
  // text gives 0, and a date gives its year, month and day as one number.
  const std::pair<Value, int32_t> integers[] = {{Value::ofFloat(2147483647.0), INT32_MAX},
                                                {Value::ofDecimal(-2.5), -3},
                                                {text("  42  "), 42},
                                                {text(" "), 0},
                                                {text("4x"), 4},
                                                {kDate, 19980715},
                                                {Value(), 0}};
  for (const auto& [value, number] : integers) EXPECT_EQ(val_ToInt(value), number);
  EXPECT_EQ(val_ToFloat(text("1,234.5"), TextStyle::Localised), 1234.5);
  EXPECT_EQ(val_ToDate(Value::ofFloat(19980715.2)), kDate.date());
  // val_ToLogical finds even the text "no" true; val_TextToLogical is the one that reads the word.
  EXPECT_TRUE(val_TextToLogical(text("yes")) && val_ToLogical(text("no")) && val_ToLogical(kDate));
  EXPECT_FALSE(val_TextToLogical(text("no")) || val_TextToLogical(text("")) || val_ToLogical(Value(Kind::Object)));
  EXPECT_EQ(err_GetCount(), 0);

  // The range is checked before rounding: 2147483647.4 would round to the largest integer, yet it
  // fails.
  EXPECT_TRUE(failedWith(msg::NumberOutOfRange, val_ToInt(Value::ofFloat(2147483647.4))));
  EXPECT_TRUE(failedWith(msg::NumberOutOfRange, val_ToInt(Value::ofFloat(NAN))));
  EXPECT_TRUE(failedWith(msg::NumberOutOfRange, val_ToSmallInt(text("40000"))));
  EXPECT_TRUE(failedWith(msg::CannotConvertValue, val_ToFloat(text(""))));
  EXPECT_TRUE(failedWith(msg::CannotConvertValue, val_ToInt(Value(Kind::Pen))));
  EXPECT_TRUE(failedWith(msg::CannotConvertValue, val_ToDate(Value::ofInteger(19980230))));
  EXPECT_TRUE(failedWith(msg::CannotConvertValue, val_ToDate(text("00000000"))));
  EXPECT_TRUE(failedWith(msg::CannotConvertValue, val_ToLogical(Value(Kind::Memo))));
}

TEST(Values, FromFieldsAndDoubles) {
  const struct {
    const char* field;
    Kind kind;
    const char* expected;
  } cases[] = {{"abcdefg", Kind::Text, "abcde"},
               {"ab", Kind::FixedText, "ab   "},
               {"1.26", Kind::Decimal, "1.3"},
               {"1.26", Kind::Float, "1.26"},
               {" -7 ", Kind::Integer, "-7"},
               {"40000", Kind::SmallInt, "0"},
               {"7/4/1998", Kind::Date, "19980704"},
               {"x", Kind::Date, ""},
               {"y", Kind::Logical, "T"}};
  for (const auto& c : cases) {
    // With a width of 5 and one decimal, Text is cut, FixedText padded and Decimal rounded to 1.3,
    // while Float keeps 1.26. A field that cannot be read gives a zero or an empty date of the
    // kind asked for.
    const Value value = val_FromField(c.field, c.kind, 5, 1);
    EXPECT_EQ(value.kind(), c.kind);
    EXPECT_EQ(val_ToText(value), c.expected);
  }
  EXPECT_EQ(val_SetFromDouble(-2.5, Kind::SmallInt)->integer(), -3);
  EXPECT_EQ(val_SetFromDouble(19980715, Kind::Date)->date(), kDate.date());
  EXPECT_FALSE(val_SetFromDouble(1, Kind::Text));
}

TEST(Values, TextForms) {
  // The number of decimals pads a Decimal but adds no zeros to a Float.
  EXPECT_EQ(val_ToText(Value::ofDecimal(2), 2), "2.00");
  EXPECT_EQ(val_ToText(Value::ofFloat(2), 2), "2");
  EXPECT_EQ(val_ToText(Value::ofDecimal(kNoNumber), 2), "");
  EXPECT_EQ(val_ToTextEx(kDate, kGeneralDecimals, TextStyle::Localised), "07/15/1998");
  EXPECT_EQ(val_ToText(Value::ofText("long", Kind::Memo)), "memo");
  EXPECT_EQ(val_ToText(Value(Kind::Pen)), "");
  EXPECT_EQ(val_ToText(*val_FromBrush(2, 255, 0)), "Brush (2, 255, 0)");
  EXPECT_EQ(val_ObjectKindName(3), "Arc");
  EXPECT_EQ(val_ObjectKindName(11), "");
  EXPECT_EQ(err_GetCount(), 0);
}

TEST(Values, AssignmentKeepsTheKindOfTheDestination) {
  Value narrow(Kind::Text, 1);
  // val_Assign cuts "3.5" to the width of 1, whereas val_AssignText stores the whole text.
  // Assigning the value to itself must not lose the text.
  EXPECT_TRUE(val_Assign(narrow, Value::ofFloat(3.5)));
  EXPECT_EQ(narrow.text(), "3");
  EXPECT_TRUE(val_AssignText(narrow, Value::ofFloat(3.5)));
  EXPECT_EQ(narrow.text(), "3.5");
  EXPECT_TRUE(val_Assign(narrow, narrow));
  EXPECT_EQ(narrow.text(), "3.5");

  Value fixed(Kind::FixedText, 4);
  EXPECT_TRUE(val_AssignText(fixed, narrow));
  EXPECT_EQ(fixed.text(), "3.5 ");

  Value number(Kind::SmallInt);
  EXPECT_TRUE(val_Assign(number, Value::ofFloat(3.5)));
  EXPECT_EQ(number.integer(), 4);
  // A failed assignment keeps the kind but resets the content, so the earlier 4 is gone.
  EXPECT_TRUE(failedWith(msg::CannotConvertValue, val_Assign(number, text("four"))));
  EXPECT_EQ(number.kind(), Kind::SmallInt);
  EXPECT_EQ(number.integer(), 0);

  Value pen(Kind::Pen);
  EXPECT_TRUE(val_Assign(pen, *val_FromPen(3, 2, 255)));
  EXPECT_EQ(val_GetPen(pen)->width, 3);
  EXPECT_TRUE(failedWith(msg::CannotConvertValue, val_Assign(pen, *val_FromBrush(2, 0, 0))));
  // A brush cannot go into a pen, and the pen set before is dropped as well.
  EXPECT_EQ(val_GetPen(pen), nullptr);

  Value object(Kind::Object);
  EXPECT_FALSE(val_Assign(object, Value(Kind::RowObject)));
  EXPECT_EQ(err_GetCount(), 0);
}

TEST(StyleValues, NumbersAreChecked) {
  EXPECT_FALSE(val_FromPen(10, 2, 0));
  // err_GetText puts a space after the message, hence the one added here.
  EXPECT_EQ(err_GetText(), res_Format(msg::StyleNumberOutOfRange, "10") + " ");
  EXPECT_TRUE(val_FromPen(0, 1, 0) && val_FromPen(0, 2, 0, 300) && val_FromFont("Arial", 0, 0, 0, 0));
  EXPECT_FALSE(val_FromPen(2048, 2, 0) || val_FromBrush(0, 0, 0) || val_FromFont("Arial", 0, 1000, 0, 0));
  EXPECT_FALSE(val_FromVectorSymbol(35, 0, 49) || val_FromFontSymbol(35, 0, 9, "Arial", 0, 3601));
}

TEST(StyleValues, HoldTheRecordAskedFor) {
  EXPECT_EQ(*val_GetBrush(*val_FromBrush(5, 255, std::nullopt)), (BrushStyle{5, 255, kWhite, true}));
  // Style 1 alone gives a box; with 0x100 added the same bit no longer does.
  EXPECT_TRUE(val_GetFont(*val_FromFont("Arial", 1, 9, 0, kRed))->box);
  EXPECT_FALSE(val_GetFont(*val_FromFont("Arial", 0x101, 9, 0, kRed))->box);

  const SymbolStyle symbols[] = {
      kDefaultSymbol,
      {.code = 65,
       .size = 12,
       .kind = SymbolKind::Font,
       .font = {.styleBits = kFontBold, .halo = true, .face = StyleName("Arial")},
       .angle = 450},
      {.colour = kRed, .size = 48, .kind = SymbolKind::Bitmap, .bitmapName = StyleName("pin.bmp"), .bitmapOptions = 2}};
  // Each record goes into a value and comes back equal in every field, for the default, font and
  // bitmap symbols.
  for (const SymbolStyle& symbol : symbols) EXPECT_EQ(*val_GetSymbol(val_FromSymbolStyle(symbol).value()), symbol);
}

}  // namespace
}  // namespace zeph
