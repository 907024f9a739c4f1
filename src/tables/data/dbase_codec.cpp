// dBASE files keep every value as text.

#include "frame/text/number_parse.h"
#include "frame/text/strings.h"
#include "tables/data/field_codec.h"

namespace zeph {
namespace {

// The width covers the whole text, including the sign, the decimal point and the decimals.
struct NumberShape {
  std::size_t width;
  int decimals;
};

// The numeric field of a column; nothing for a column that is no number.
std::optional<NumberShape> shapeOf(const ColumnDef& column) {
  switch (column.type) {
    case ValueKind::Decimal: return NumberShape{static_cast<std::size_t>(column.width), column.decimals};
    // 11 characters hold "-2147483648", and the 6 of a SmallInt hold "-32768".
    case ValueKind::Integer: return NumberShape{11, 0};
    case ValueKind::SmallInt: return NumberShape{6, 0};
    // Nine decimals and the point leave nine characters for the sign and the whole digits.
    case ValueKind::Float: return NumberShape{19, 9};
    default: return std::nullopt;
  }
}

std::string fieldName(std::string_view columnName) {
  const auto isLetter = [](char c) { return c >= 'A' && c <= 'Z'; };
  std::string name = str_Upper(columnName);
  for (std::size_t at = 0; at < name.size();) {
    const std::size_t length = str_NextChar(name, at) - at;
    // A character of several bytes becomes as many underscores, so the name keeps its length and
    // `at` still lands on the next character.
    if (!isLetter(name[at]) && !str_IsDigit(name[at])) name.replace(at, length, length, '_');
    at += length;
  }
  // The first character is replaced, not pushed along: "_id" has become "_ID" and ends as "AID".
  // An empty name becomes "A".
  if (name.empty() || !isLetter(name[0])) name.replace(0, 1, "A");
  return name.substr(0, XbaseField::kMaxName);
}

std::optional<XbaseField> describe(const ColumnDef& column) {
  const std::string name = fieldName(column.name);
  // Numbers come first because four column types share the Numeric field and differ only in its
  // shape. What remains is matched by type.
  if (const auto shape = shapeOf(column)) return XbaseField{name, FieldType::Numeric, shape->width, shape->decimals};
  switch (column.type) {
    case ValueKind::Text: return XbaseField{name, FieldType::Character, static_cast<std::size_t>(column.width)};
    case ValueKind::Date: return XbaseField{name, FieldType::Date};
    case ValueKind::Logical: return XbaseField{name, FieldType::Logical};
    default: return std::nullopt;
  }
}

// `suits` would refuse these two field types, as no column type is paired with them.
bool ignores(const XbaseField& field) { return field.type == FieldType::Memo || field.type == FieldType::Picture; }

bool suits(const XbaseField& field, const ColumnDef& column) {
  const std::optional<NumberShape> shape = shapeOf(column);
  switch (field.type) {
    // Only Text columns get here, since `match` has already accepted other types for a character
    // field.
    case FieldType::Character: return static_cast<int>(field.width) == column.width;
    case FieldType::Date: return column.type == ValueKind::Date;
    case FieldType::Logical: return column.type == ValueKind::Logical;
    case FieldType::Floating:
    // Both measures must agree exactly: a Decimal of width 10 with 2 decimals does not suit a
    // field of 10 with 3.
    case FieldType::Numeric: return shape && shape->width == field.width && shape->decimals == field.decimals;
    default: return false;
  }
}

bool match(const XbaseField& field, ColumnDef& column) {
  // A definition may declare a character field as any type, and have its text read as that.
  if (field.type == FieldType::Character && column.type != ValueKind::Text) return true;
  // Past this point the field is accepted, so a refused column keeps its width and decimals. So
  // does a column of another type on a character field, which returned above.
  if (!suits(field, column)) return false;
  column.width = static_cast<int>(field.width);
  // Only numbers have decimals; the byte of another field is whatever its writer left there.
  const bool isNumber = field.type == FieldType::Numeric || field.type == FieldType::Floating;
  column.decimals = isNumber ? field.decimals : 0;
  return true;
}

Date parseDate(std::string_view text) {
  // The text is four digits of year, two of month and two of day, without separators. A shorter
  // text or a part that is no number, as in a blank field, gives the empty date.
  if (text.size() < kPackedDateLength) return {};
  const auto year = str_ToInt16(text.substr(0, 4));
  const auto month = str_ToInt16(text.substr(4, 2));
  const auto day = str_ToInt16(text.substr(6, 2));
  if (!year || !month || !day) return {};
  return {*year, static_cast<std::uint8_t>(*month), static_cast<std::uint8_t>(*day)};
}

bool decode(ByteSpan bytes, const XbaseField& /*field*/, ColumnDef& column) {
  const std::string_view text = asText(bytes);
  switch (column.type) {
    case ValueKind::Decimal:
    case ValueKind::Float: dat_DecodeNumberText(bytes, column); return true;
    // Text that is no number reads as 0, so a blank field and a stored 0 look the same afterwards.
    case ValueKind::Integer: column.value = Value::ofInteger(str_ToInt32(text).value_or(0)); return true;
    case ValueKind::SmallInt: column.value = Value::ofSmallInt(str_ToInt16(text).value_or(0)); return true;
    case ValueKind::Date: column.value = Value::ofDate(parseDate(text)); return true;
    // Only the very first character counts: "T" and "yes" are true, while " T", "F" and a blank
    // are false.
    case ValueKind::Logical: column.value = Value::ofLogical(text.find_first_of("TtYy") == 0); return true;
    default: return false;
  }
}

// Fails for a text that does not fit, as in a character field that is too narrow for its column.
bool putText(MutableByteSpan bytes, const std::optional<std::string>& text) {
  // Text that is too long is refused, not cut, because a number or date with its end missing would
  // read back as another value. Shorter text is padded with spaces.
  if (!text || text->size() > bytes.size()) return false;
  ByteWriter(bytes).text(*text, bytes.size(), ' ');
  return true;
}

bool putInteger(MutableByteSpan bytes, std::optional<std::int32_t> number) {
  // Uses the width of the actual field, which may be a character field with a width other than the
  // 11 or 6 given to new files.
  return number && putText(bytes, dat_FormatNumber(*number, bytes.size(), 0));
}

// A character field states no decimals, so a Float gets as many digits as there is room for.
bool putGeneralNumber(MutableByteSpan bytes, std::optional<double> number) {
  // Starts with the digits a double holds for sure and gives up one at a time. A third in 8
  // characters ends at 6 digits, "0.333333". It fails when one digit is still too long, or when
  // there is no number.
  for (int digits = kSignificantDigits; number && digits > 0; --digits) {
    if (putText(bytes, str_Format("%*.*g", static_cast<int>(bytes.size()), digits, *number))) return true;
  }
  return false;
}

bool putDate(MutableByteSpan bytes, std::optional<Date> date) {
  // Writes the eight characters that parseDate reads, so a narrower field makes it fail.
  return date && putText(bytes, str_Format("%04d%02d%02d", date->year, date->month, date->day));
}

bool encode(const ColumnDef& column, const XbaseField& field, MutableByteSpan bytes) {
  switch (column.type) {
    case ValueKind::Float:
      if (field.type == FieldType::Character) return putGeneralNumber(bytes, val_ToFloat(column.value));
      // A Float in a numeric field is written like a Decimal. Its `decimals` are the field's by
      // then, because `match` copied them.
      [[fallthrough]];
    case ValueKind::Decimal: return dat_EncodeNumberText(column, column.decimals, bytes);
    case ValueKind::Integer: return putInteger(bytes, val_ToInt(column.value));
    case ValueKind::SmallInt: return putInteger(bytes, val_ToSmallInt(column.value));
    case ValueKind::Date: return putDate(bytes, val_ToDate(column.value));
    case ValueKind::Logical: return putText(bytes, val_TextToLogical(column.value) ? "T" : "F");
    default: return false;
  }
}

}  // namespace

// The functions must stand in the order of FieldCodec's members. constinit has the table filled
// before any code runs, so it can be used during the start-up of other files.
constinit const FieldCodec kDbaseCodec = {describe, ignores, match, decode, encode, HeaderRoom::Any};

}  // namespace zeph
