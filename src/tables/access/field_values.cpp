#include "tables/access/field_values.h"

#include <cmath>
#include <limits>

#include "frame/text/strings.h"
#include "frame/values/convert.h"
#include "messages/access_tables.h"
#include "messages/definition_words.h"
#include "tables/access/ole_date.h"

namespace zeph {
namespace {

constexpr int kCurrencyWidth = 20;
constexpr int kCurrencyDecimals = 4;
constexpr double kCurrencyScale = 10000;

std::optional<AccessFieldType> fieldTypeOf(const ColumnDef& column) {
  switch (column.type) {
    case ValueKind::Text: return AccessFieldType::Text;
    case ValueKind::Decimal:
      return column.width == kCurrencyWidth && column.decimals == kCurrencyDecimals ? AccessFieldType::Currency
                                                                                    : AccessFieldType::Double;
    case ValueKind::Integer: return AccessFieldType::Long;
    case ValueKind::SmallInt: return AccessFieldType::Integer;
    case ValueKind::Date: return AccessFieldType::Date;
    case ValueKind::Logical: return AccessFieldType::Boolean;
    case ValueKind::Float: return AccessFieldType::Double;
    default: return std::nullopt;
  }
}

ValueKind columnTypeOf(AccessFieldType type) {
  switch (type) {
    case AccessFieldType::Boolean: return ValueKind::Logical;
    case AccessFieldType::Byte:
    case AccessFieldType::Integer: return ValueKind::SmallInt;
    case AccessFieldType::Long: return ValueKind::Integer;
    case AccessFieldType::Currency: return ValueKind::Decimal;
    case AccessFieldType::Single:
    case AccessFieldType::Double: return ValueKind::Float;
    case AccessFieldType::Date: return ValueKind::Date;
    case AccessFieldType::Text: return ValueKind::Text;
    default: return ValueKind::None;
  }
}

template <class T>
T heldOrEmpty(const AccessValue& stored) {
  const T* held = std::get_if<T>(&stored);
  return held ? *held : T{};
}

// A number beyond the field's range stays a plain double, for the database to refuse.
AccessValue realValue(double number, AccessFieldType type) {
  if (number == kNoNumber) return {};
  if (type == AccessFieldType::Currency && std::abs(number * kCurrencyScale) < 0x1p63) {
    return static_cast<std::int64_t>(std::llround(number * kCurrencyScale));
  }
  if (type == AccessFieldType::Single && std::abs(number) <= std::numeric_limits<float>::max()) {
    return double{static_cast<float>(number)};
  }
  return number;
}

}  // namespace

std::optional<AccessField> dao_FieldForColumn(const ColumnDef& column) {
  const auto type = fieldTypeOf(column);
  if (!type) return std::nullopt;
  const bool reserved = str_EqualNoCase(column.name, res_GetString(msg::WordTable));
  return AccessField{.name = reserved ? std::string(res_GetString(msg::FieldNameForTable)) : column.name,
                     .type = *type,
                     .size = *type == AccessFieldType::Text ? column.width : 0};
}

bool dao_FieldMatchesColumn(const AccessField& field, const ColumnDef& column) {
  return column.type == columnTypeOf(field.type) ||
         (field.type == AccessFieldType::Text && field.size > 0 && column.width == field.size);
}

Value dao_ReadField(const AccessValue& stored, const AccessField& field, const ColumnDef& column) {
  const auto whole = heldOrEmpty<std::int64_t>(stored);
  switch (field.type) {
    case AccessFieldType::Boolean: return Value::ofLogical(whole != 0);
    case AccessFieldType::Byte:
    case AccessFieldType::Integer: return Value::ofSmallInt(static_cast<std::int16_t>(whole));
    case AccessFieldType::Long: return Value::ofInteger(static_cast<std::int32_t>(whole));
    case AccessFieldType::Currency: return Value::ofDecimal(static_cast<double>(whole) / kCurrencyScale);
    case AccessFieldType::Single:
    case AccessFieldType::Double: return Value::ofFloat(heldOrEmpty<double>(stored));
    case AccessFieldType::Date: {
      const auto* ole = std::get_if<double>(&stored);
      return Value::ofDate(ole ? dao_OleToDate(*ole).value_or(Date{}) : Date{});
    }
    default: {
      const auto text = heldOrEmpty<std::string>(stored);
      return val_FromField(str_TrimRight(str_Truncate(text.c_str(), column.width)), column.type, column.width);
    }
  }
}

std::optional<AccessValue> dao_FieldValue(const Value& value, const AccessField& field, const ColumnDef& column) {
  Value typed(column.type, column.width);
  if (!val_Assign(typed, value)) return std::nullopt;

  switch (field.type) {
    case AccessFieldType::Currency:
    case AccessFieldType::Single:
    case AccessFieldType::Double: return realValue(typed.number(), field.type);
    case AccessFieldType::Date: {
      const auto ole = dao_DateToOle(typed.date());
      return ole ? AccessValue(*ole) : AccessValue();
    }
    case AccessFieldType::Text: {
      std::string text = val_ToText(typed, column.decimals);
      return text.empty() ? AccessValue() : AccessValue(std::move(text));
    }
    default: return AccessValue(std::int64_t{typed.integer()});
  }
}

}  // namespace zeph
