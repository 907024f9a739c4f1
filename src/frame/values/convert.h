// Values as other kinds and as text. A conversion that fails records an error and gives nothing; a
// value of kind None converts to zero, false and the empty date.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "frame/message.h"
#include "frame/text/number_parse.h"
#include "frame/values/value.h"

namespace zeph {

// True for a text that is not empty, a number that is not 0, a real date or a present object. A kind
// that has no truth records an error and is false.
bool val_ToLogical(const Value& value);
// The same, but a text is true when it begins with T, Y or 1 in either case.
bool val_TextToLogical(const Value& value);

// A text is read as far as it is a number; a date gives its packed number.
[[nodiscard]] std::optional<double> val_ToFloat(const Value& value, TextStyle style = TextStyle::Plain);
// These round half away from zero and fail outside the type's range. A blank text is 0.
[[nodiscard]] std::optional<int32_t> val_ToInt(const Value& value, TextStyle style = TextStyle::Plain);
[[nodiscard]] std::optional<int16_t> val_ToSmallInt(const Value& value, TextStyle style = TextStyle::Plain);
// A number is read as a packed date; 0 and the empty text give the empty date.
[[nodiscard]] std::optional<Date> val_ToDate(const Value& value);

// The number as a value of a numeric kind, or as a packed date. Any other kind gives nothing, without
// an error.
[[nodiscard]] std::optional<Value> val_SetFromDouble(double number, ValueKind kind);

// For a `decimals` argument: as many as the number needs.
inline constexpr int kGeneralDecimals = -1;

// The value of a kind that a field's text stands for; the kind's empty value when it does not read as
// one. A text is cut to `width`, a Decimal rounded to `decimals`.
Value val_FromField(std::string_view field, ValueKind kind, size_t width, int decimals = kGeneralDecimals,
                    TextStyle style = TextStyle::Plain);

// The text form of any value; it never fails. Only a Decimal heeds `decimals`. A plain date is
// "yyyyMMdd", a localised one is in the user's format.
std::string val_ToTextEx(const Value& value, int decimals, TextStyle style);
inline std::string val_ToText(const Value& value, int decimals = kGeneralDecimals) {
  return val_ToTextEx(value, decimals, TextStyle::Plain);
}

// The display name of a map object's type code, which is an object value's text form; empty for a
// type that has none.
std::string_view val_ObjectKindName(int objectType);

// Converts the source to the destination's kind and stores it there, a text cut to the destination's
// width. On failure the destination is left empty.
[[nodiscard]] bool val_Assign(Value& destination, const Value& source);
// The same, but a Text or Name widens to take the whole text.
[[nodiscard]] bool val_AssignText(Value& destination, const Value& source);

// Whether the number is whole and between the bounds, which may come in either order.
bool val_IsIntInRange(double number, double low, double high);
// Records an error whose argument is the number.
void val_ReportNumber(Message message, double number);

}  // namespace zeph
