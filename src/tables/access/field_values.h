// Between the columns of a table and the fields of a database: their types and their values.
#pragma once

#include <optional>

#include "platform/access/types.h"
#include "tables/data/column_def.h"

namespace zeph {

// Whether fields of the type have a column at all.
constexpr bool dao_IsHeld(AccessFieldType type) {
  return type != AccessFieldType::Binary && type != AccessFieldType::Memo;
}

// The field to create for a column; nothing for a type that no field takes.
std::optional<AccessField> dao_FieldForColumn(const ColumnDef& column);

bool dao_FieldMatchesColumn(const AccessField& field, const ColumnDef& column);

// Null gives the column's empty value. A date loses its time, and a text what the column has no room for.
Value dao_ReadField(const AccessValue& stored, const AccessField& field, const ColumnDef& column);

// What the field gets when the column has this value, which it may yet refuse as too large. Nothing, with a message,
// when the value does not convert to the column's type.
std::optional<AccessValue> dao_FieldValue(const Value& value, const AccessField& field, const ColumnDef& column);

}  // namespace zeph
