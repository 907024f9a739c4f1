// The result of a statement: its columns, which count from 1, and its rows.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "frame/values/value.h"
#include "platform/byte_io.h"
#include "server/driver/connection.h"
#include "tables/data/column_def.h"

namespace zeph {

// The most characters in a column of a table.
inline constexpr int kMaxTextWidth = 254;

// ---- Columns

[[nodiscard]] std::optional<int> srv_NumColumns(SrvStatement& statement);
[[nodiscard]] std::optional<std::string> srv_ColumnName(SrvStatement& statement, int column);
[[nodiscard]] std::optional<std::string> srv_ColumnAlias(SrvStatement& statement, int column);

// A ZEPH_SRV_ type. A decimal of 19 digits or more counts as a float.
[[nodiscard]] std::optional<int> srv_ColumnType(SrvStatement& statement, int column);

// One that is wider than a table's texts is editable only when it is named SV_GEOMETRY or `geometryColumn`.
bool srv_ColumnEditable(SrvStatement& statement, int column, std::string_view geometryColumn = {});

// The columns of a table that can hold the first `count` of the result, with valid and unique names. One without a
// name is called "_COL" and its number, which for the first is `firstNumber`.
[[nodiscard]] std::optional<std::vector<ColumnDef>> srv_DescribeResult(SrvStatement& statement, int count,
                                                                       int firstNumber);

// ---- Rows

// True also when there is no such row, which srv_AtEnd tells. A statement that names a download table is instead
// copied into it whole (server/driver/download.h).
[[nodiscard]] bool srv_Fetch(SrvStatement& statement, int direction = ZEPH_SRV_NEXT);

// The same, whether or not it names one.
[[nodiscard]] bool srv_FetchRow(SrvStatement& statement, int direction = ZEPH_SRV_NEXT);

inline bool srv_AtEnd(const SrvStatement& statement) { return statement.atEnd != 0; }

// The statement on its first row; null when it fails or has none.
Statement srv_QueryRow(SrvConnection& connection, const std::string& sql);

// ---- The current row

// Null when the result has no such column.
inline const SrvBoundColumn* srv_FindColumn(const SrvStatement& statement, int column) {
  return statement.columns && column >= 1 && column <= statement.columnCount ? &statement.columns[column - 1] : nullptr;
}

// Also ZEPH_SRV_NULL or ZEPH_SRV_TRUNCATED.
inline std::int32_t srv_GetColumnLength(const SrvStatement& statement, int column) {
  const SrvBoundColumn* const bound = srv_FindColumn(statement, column);
  return bound ? bound->length : ZEPH_SRV_NULL;
}

// These three push no message, and give nothing for a column that is missing or of another type.

// Nothing for NULL. A text that holds a number will do.
std::optional<double> srv_GetNumber(const SrvStatement& statement, int column);
// Without trailing blanks; empty for NULL.
std::optional<std::string_view> srv_GetText(const SrvStatement& statement, int column);
// Nothing for NULL or a value that was truncated.
std::optional<ByteSpan> srv_GetBytes(const SrvStatement& statement, int column);

// The value takes the column's kind; NULL is the empty value of that kind, and binary data is a hexadecimal text. A
// value that already is a text keeps its width, and takes at most kMaxTextWidth characters.
[[nodiscard]] bool srv_GetBoundValue(SrvStatement& statement, int column, Value& value);

// The same for the first columns, each converted to the type of its definition.
[[nodiscard]] bool srv_ReadColumns(SrvStatement& statement, ColumnSpan columns);

// Two upper-case digits for each byte.
std::string srv_HexEncode(ByteSpan bytes);

}  // namespace zeph
