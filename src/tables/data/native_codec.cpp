// Native data files keep integers, dates and floats in binary, inside character fields.

#include "frame/text/strings.h"
#include "tables/data/field_codec.h"

namespace zeph {
namespace {

// 0 for a type that is not kept so.
std::size_t binaryWidth(ValueKind type) {
  // These are sizes on disk and must equal what `decode` reads and `encode` writes. A Date takes
  // two bytes for the year and one each for month and day.
  switch (type) {
    case ValueKind::SmallInt: return 2;
    case ValueKind::Integer:
    case ValueKind::Date: return 4;
    case ValueKind::Float: return 8;
    default: return 0;
  }
}

std::optional<XbaseField> describe(const ColumnDef& column) {
  const std::string name(str_Truncate(column.name, XbaseField::kMaxName));
  const auto width = static_cast<std::size_t>(column.width);
  if (column.type == ValueKind::Text) return XbaseField{name, FieldType::Character, width};
  if (column.type == ValueKind::Decimal) return XbaseField{name, FieldType::Numeric, width, column.decimals};
  if (column.type == ValueKind::Logical) return XbaseField{name, FieldType::Logical};
  // The width comes from the type, not from the column, whose own width plays no part for binary
  // values.
  if (binaryWidth(column.type) > 0) return XbaseField{name, FieldType::Character, binaryWidth(column.type)};
  return std::nullopt;
}

bool match(const XbaseField& field, ColumnDef& column) {
  // Set before the checks, so the column takes the field's width even when the field is then
  // refused.
  column.width = static_cast<int>(field.width);
  switch (field.type) {
    case FieldType::Character:
      // A field of width 0 would otherwise match each type for which binaryWidth gives 0. Integer
      // and Date both take 4 bytes, so the column's type alone decides how they are read.
      return column.type == ValueKind::Text || (field.width > 0 && field.width == binaryWidth(column.type));
    case FieldType::Logical: return column.type == ValueKind::Logical;
    case FieldType::Memo: return column.type == ValueKind::Memo;
    case FieldType::Numeric: return val_IsRealKind(column.type);
    default: return false;
  }
}

bool decode(ByteSpan bytes, const XbaseField& field, ColumnDef& column) {
  // Tested before the column's type, because a Float may be kept as text in a numeric field or as
  // 8 binary bytes in a character field.
  if (field.type == FieldType::Numeric) {
    dat_DecodeNumberText(bytes, column);
    return true;
  }

  ByteReader in(bytes);
  switch (column.type) {
    case ValueKind::Integer: column.value = Value::ofInteger(in.i32()); return true;
    case ValueKind::SmallInt: column.value = Value::ofSmallInt(in.i16()); return true;
    // The braces fix the order of the reads: year, then month, then day, as putDate writes them.
    case ValueKind::Date: column.value = Value::ofDate({in.i16(), in.u8(), in.u8()}); return true;
    case ValueKind::Logical: column.value = Value::ofLogical(in.u8() != 0); return true;
    case ValueKind::Float: column.value = Value::ofFloat(in.f64()); return true;
    default: return false;
  }
}

// The type of the number decides how many bytes are written, so it must agree with binaryWidth.
// Without a number nothing is written and the result is false.
template <class Number>
bool put(ByteWriter& out, const std::optional<Number>& number) {
  if (number) out.write(*number);
  return number.has_value();
}

bool putDate(ByteWriter& out, const std::optional<Date>& date) {
  if (!date) return false;
  out.i16(date->year);
  out.u8(date->month);
  out.u8(date->day);
  return true;
}

bool encode(const ColumnDef& column, const XbaseField& field, MutableByteSpan bytes) {
  if (field.type == FieldType::Numeric) {
    // A Decimal brings its own decimals. For another real type the field's count is used, since
    // `match` does not copy it to the column.
    return dat_EncodeNumberText(column, column.type == ValueKind::Decimal ? column.decimals : field.decimals, bytes);
  }

  ByteWriter out(bytes);
  switch (column.type) {
    case ValueKind::Integer: return put(out, val_ToInt(column.value));
    case ValueKind::SmallInt: return put(out, val_ToSmallInt(column.value));
    case ValueKind::Date: return putDate(out, val_ToDate(column.value));
    case ValueKind::Logical: out.u8(val_TextToLogical(column.value) ? 1 : 0); return true;
    case ValueKind::Float: return put(out, val_ToFloat(column.value));
    default: return false;
  }
}

}  // namespace

// No field is passed over here, whereas the dBASE codec leaves out memo and picture fields. Memo
// fields go to `match` instead.
constinit const FieldCodec kNativeCodec = {
    describe, [](const XbaseField&) { return false; }, match, decode, encode, HeaderRoom::None};

}  // namespace zeph
