/*
 * Turns values into other kinds in layers: the val_To functions read a Value as a plain type,
 * convertedTo picks one of them by the destination's kind and wraps the result, and val_Assign
 * stores it. Where one conversion rests on another, the inner one reports its own failure and the
 * outer one just passes on the empty result. val_ToTextEx goes the other way, to text, and
 * val_FromField reads a field's text with fallback values in place of errors.
 */
#include "frame/values/convert.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "frame/errors.h"
#include "frame/numeric.h"
#include "frame/text/number_format.h"
#include "frame/text/strings.h"
#include "messages/values.h"

namespace zeph {
namespace {

// Only the first byte counts: "yes" and "1.5" are true, while "0" and a text with a leading blank
// are false. The test for empty must come first, since front() needs a character.
bool readsAsTrue(std::string_view text) {
  return !text.empty() && std::string_view("TY1").find(str_UpperChar(text.front())) != kNotFound;
}

// The cut comes before the trim, so leading blanks use up part of the 511 bytes. The result is a
// view into the value's text and must not outlive it.
std::string_view numberPart(const Value& text) {
  constexpr size_t kMaxNumberText = 511;
  return str_Trim(text.text().substr(0, kMaxNumberText));
}

// For the text parsers, whose empty result carries no error from here: this adds the error and
// passes a parsed number through.
template <typename T>
std::optional<T> orConversionError(std::optional<T> converted) {
  if (!converted) return fail(msg::CannotConvertValue);
  return converted;
}

// T is deduced from both arguments, so the factory must take exactly the payload's type. An empty
// payload stays empty and no error is added here.
template <typename T>
std::optional<Value> valueOf(Value (*make)(T), std::optional<T> payload) {
  return payload ? std::optional(make(*payload)) : std::nullopt;
}

std::string inStyle(std::string plain, TextStyle style) {
  return style == TextStyle::Plain ? std::move(plain) : val_LocaliseNumber(plain);
}

// The source as a value of a kind that is no text.
std::optional<Value> convertedTo(ValueKind kind, const Value& source) {
  switch (kind) {
    case ValueKind::Decimal: return valueOf(Value::ofDecimal, val_ToFloat(source));
    case ValueKind::Float: return valueOf(Value::ofFloat, val_ToFloat(source));
    case ValueKind::Integer: return valueOf(Value::ofInteger, val_ToInt(source));
    case ValueKind::SmallInt: return valueOf(Value::ofSmallInt, val_ToSmallInt(source));
    case ValueKind::Date: return valueOf(Value::ofDate, val_ToDate(source));
    // Uses the reading by first letter, so "No" becomes false, though val_ToLogical would call it
    // true.
    case ValueKind::Logical: return Value::ofLogical(val_TextToLogical(source));
    case ValueKind::Memo:
    // Comes before the test for equal kinds below, so even a memo to a memo or a raw block to a
    // raw block fails.
    case ValueKind::RawBlock: return fail(msg::CannotConvertValue);
    default:
      if (source.kind() == kind) return source;
      // The one pair refused here without an error; val_Assign still clears the destination and
      // returns false.
      if (kind == ValueKind::Object && source.kind() == ValueKind::RowObject) return std::nullopt;
      return fail(msg::CannotConvertValue);
  }
}

}  // namespace

bool val_ToLogical(const Value& value) {
  if (value.isText()) return !value.text().empty();
  if (value.isNumeric()) return value.number() != 0;
  switch (value.kind()) {
    case ValueKind::Logical: return value.logical();
    case ValueKind::Date: return !value.date().isEmpty();
    case ValueKind::Object: return value.record() != nullptr;
    case ValueKind::None:
    case ValueKind::RowObject: return false;
    default: return fail(msg::CannotConvertValue);
  }
}

bool val_TextToLogical(const Value& value) { return value.isText() ? readsAsTrue(value.text()) : val_ToLogical(value); }

std::optional<double> val_ToFloat(const Value& value, TextStyle style) {
  // These kinds share the number() reading, so no conversion can fail for them.
  if (value.isNumeric() || value.kind() == ValueKind::Logical || value.kind() == ValueKind::None) return value.number();
  if (value.isText()) return orConversionError(str_ToDouble(numberPart(value), style));
  if (value.kind() == ValueKind::Date) return date_ToPacked(value.date());
  return fail(msg::CannotConvertValue);
}

std::optional<int32_t> val_ToInt(const Value& value, TextStyle style) {
  if (value.isText()) {
    const std::string_view text = numberPart(value);
    // A text is parsed as an integer directly, not by way of a double. Blank text is settled
    // before the parser sees it.
    return text.empty() ? 0 : orConversionError(str_ToInt32(text, style));
  }
  const std::optional<double> number = val_ToFloat(value);
  if (!number) return std::nullopt;
  // The range is tested before rounding, so 2147483647.4 already fails. A NaN fails both
  // comparisons and ends in the same error.
  if (*number >= INT32_MIN && *number <= INT32_MAX) return util_Round32(*number);
  return fail(msg::NumberOutOfRange);
}

// Narrows the result of val_ToInt, so rounding is done before this range test: 32767.4 becomes
// 32767 and fits, while 32767.5 becomes 32768 and fails.
std::optional<int16_t> val_ToSmallInt(const Value& value, TextStyle style) {
  const std::optional<int32_t> number = val_ToInt(value, style);
  if (!number) return std::nullopt;
  if (!std::in_range<int16_t>(*number)) return fail(msg::NumberOutOfRange);
  return static_cast<int16_t>(*number);
}

std::optional<Date> val_ToDate(const Value& value) {
  if (value.kind() == ValueKind::Date || value.kind() == ValueKind::None) return value.date();
  if (value.isNumeric()) {
    const std::optional<int32_t> packed = val_ToInt(value);
    return packed ? date_FromPacked(*packed) : std::nullopt;
  }
  if (value.isText()) {
    if (value.text().empty()) return Date{};
    // A text that is not empty but parses to the empty date is refused, so only a truly empty text
    // can stand for no date.
    if (const auto date = date_Parse(value.text()); date && !date->isEmpty()) return date;
  }
  return fail(msg::CannotConvertValue);
}

// Makes no range test of its own, unlike val_ToInt; the rounding helpers get the number as it is.
std::optional<Value> val_SetFromDouble(double number, ValueKind kind) {
  switch (kind) {
    case ValueKind::Decimal: return Value::ofDecimal(number);
    case ValueKind::Float: return Value::ofFloat(number);
    case ValueKind::Integer: return Value::ofInteger(util_Round32(number));
    case ValueKind::SmallInt: return Value::ofSmallInt(util_Round16(number));
    case ValueKind::Date: return valueOf(Value::ofDate, date_FromPacked(util_Round32(number)));
    default: return std::nullopt;
  }
}

Value val_FromField(std::string_view field, ValueKind kind, size_t width, int decimals, TextStyle style) {
  if (val_IsTextKind(kind)) {
    Value value(kind, width);
    // Cuts at a whole character, so a double-byte character that straddles the width is dropped,
    // not split.
    value.setText(str_Truncate(field, width));
    return value;
  }
  switch (kind) {
    case ValueKind::Decimal: {
      const double number = str_ToDouble(field, style).value_or(0);
      // Any negative count keeps the number as it was read, not just kGeneralDecimals. With 2
      // decimals, 3.14159 becomes 3.14.
      return Value::ofDecimal(decimals < 0 ? number : util_RoundToDecimals(number, decimals));
    }
    case ValueKind::Float: return Value::ofFloat(str_ToDouble(field, style).value_or(0));
    case ValueKind::Integer: return Value::ofInteger(str_ToInt32(field, style).value_or(0));
    case ValueKind::SmallInt: return Value::ofSmallInt(str_ToInt16(field, style).value_or(0));
    case ValueKind::Date: return Value::ofDate(date_Parse(field).value_or(Date{}));
    case ValueKind::Logical: return Value::ofLogical(readsAsTrue(field));
    default: return Value(kind);
  }
}

std::string val_ToTextEx(const Value& value, int decimals, TextStyle style) {
  if (value.isText()) return std::string(value.text());
  switch (value.kind()) {
    case ValueKind::Decimal:
    case ValueKind::Float:
      // kNoNumber marks a missing number and is written as empty text; it has to be caught before
      // any formatting.
      if (value.number() == kNoNumber) return {};
      if (value.kind() == ValueKind::Float || decimals < 0) return val_FormatGeneral(value.number(), style);
      return inStyle(num_FixedText(value.number(), decimals), style);
    case ValueKind::Integer:
    case ValueKind::SmallInt: return inStyle(std::to_string(value.integer()), style);
    case ValueKind::Date:
      // A month of 0 marks a date with nothing to show, so it never reaches the formatter.
      if (value.date().month == 0) return {};
      return val_FormatDate(value.date(), style == TextStyle::Plain ? kPackedDateFormat : loc_GetDateFormat());
    case ValueKind::Logical: return value.logical() ? "T" : "F";
    case ValueKind::Memo: return "memo";
    // Covers the kinds that hold a record, which writes its own text, and those without one, which
    // give an empty text.
    default: return value.record() != nullptr ? value.record()->toText() : std::string();
  }
}

std::string_view val_ObjectKindName(int objectType) {
  constexpr std::array kNames{
      msg::ObjectNamePoint,   msg::ObjectNameLine, msg::ObjectNameArc,       msg::ObjectNamePolyline,
      msg::ObjectNameRegion,  msg::ObjectNameText, msg::ObjectNameRectangle, msg::ObjectNameRoundedRectangle,
      msg::ObjectNameEllipse, msg::ObjectNameFrame};
  // Codes start at 1 and the array at 0, so code 1 is the point and code 10 the frame; 0 and 11
  // give an empty name. The array must stay in code order.
  return objectType >= 1 && objectType <= std::ssize(kNames) ? res_GetString(kNames[objectType - 1]) : "";
}

bool val_Assign(Value& destination, const Value& source) {
  if (destination.isText()) {
    if (source.isText()) {
      destination.setText(source.text());
    } else {
      destination.setText(val_ToText(source));
    }
    return true;
  }
  // The new value is built apart and moved in only when complete. Text destinations were dealt
  // with above, so convertedTo never has to handle them.
  std::optional<Value> converted = convertedTo(destination.kind(), source);
  if (!converted) {
    val_Clear(destination);
    return false;
  }
  destination = std::move(*converted);
  return true;
}

bool val_AssignText(Value& destination, const Value& source) {
  // A FixedText must keep its width, so it takes the ordinary route, as do destinations that are
  // not text.
  if (!destination.isText() || destination.kind() == ValueKind::FixedText) return val_Assign(destination, source);
  const std::string text = val_ToText(source);
  // Replaces the value by a wider one when needed: width 10 and a text of 14 bytes give width 14.
  // A shorter text leaves the width alone, and so does a width of 0. The text was copied first, so
  // it survives the replacement even if source and destination are the same value.
  if (destination.width() > 0 && destination.width() < text.size())
    destination = Value(destination.kind(), text.size());
  destination.setText(text);
  return true;
}

// With bounds 10 and 1, 5 passes and 5.5 does not. A NaN is unequal to itself and fails the first
// test.
bool val_IsIntInRange(double number, double low, double high) {
  return number == std::trunc(number) && number >= std::min(low, high) && number <= std::max(low, high);
}

// %g keeps six significant digits, so 1234567 is reported as 1.23457e+06.
void val_ReportNumber(Message message, double number) { err_Push(Severity::Error, message, str_Format("%g", number)); }

}  // namespace zeph
