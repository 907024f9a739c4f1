// The columns of an open table. Each is an expression over the current rows of its base tables.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "frame/values/value.h"
#include "language/expressions/byte_code.h"

namespace zeph {

struct ColumnDef;
struct TableRecord;

// No view combines rows: an aggregate only names its column.
enum class Aggregate : std::uint8_t { None, Count, Sum, Min, Max, Avg, WtAvg };

struct TableColumn {
  std::string name;
  CompiledExpr expr;
  ValueKind type = ValueKind::None;
  int width = 0;  // In characters.
  int decimals = 0;
  int displayWidth = 0;
  bool writable = false;
  Aggregate aggregate = Aggregate::None;
  CompiledExpr weightExpr;
};

// Columns count from 0. These two stand for the row's number and its object, and are not among a table's `columns`.
inline constexpr std::size_t kRowIdColumn = 254;
inline constexpr std::size_t kObjectColumn = 255;
inline constexpr std::size_t kMaxTableColumns = kRowIdColumn;

// The first column with that name or with the alias "COLn", n counting from 1; else a pseudo-column. Ignores case.
std::optional<std::size_t> tab_FindColumn(const TableRecord& table, std::string_view name);

struct FoundColumn {
  TableRecord* table;
  std::size_t number;
};

// "table.column" or "column" in the first of the tables that fits; "table.column" also in a table that one of them is
// a view of. With no tables, "table.column" among the open ones.
std::optional<FoundColumn> tab_FindQualifiedColumn(std::span<TableRecord* const> tables, std::string_view name);

// What a StoredField, a SideColumn or a BoundColumn reads; null for a stale reference.
ColumnDef* tab_FindColumnDef(DatumKind kind, ColumnRef column);

// A copy of the expression of a column or a pseudo-column; missing when there is no such column.
CompiledExpr expr_DupColumnExpr(const TableRecord& table, std::size_t number);

// How an expression can name the column: by its own name where that would compile, else by its alias.
std::string tab_ColumnDisplayName(const TableColumn& column, std::size_t number);

// The display name of the first column that has the expression.
std::optional<std::string> tab_FindColumnNameByExpr(const TableRecord& table, const CompiledExpr& expr);

// The column that reads a stored field, a side column or a bound column.
TableColumn tab_InitColumn(const ColumnDef& def, DatumKind kind, ColumnRef reference, bool writable);

// Sets the type and both widths; `width` counts for texts and decimals only. The name must be set.
void tab_SetColumnWidth(TableColumn& column, ValueKind type, int width);

// To which its values are rounded: a computed column has no decimals of its own, and gives kGeneralDecimals.
int tab_ColumnDecimals(const TableColumn& column);

// expr_BindColumns, given the records.
[[nodiscard]] bool tab_BindExpression(CompiledExpr& expr, std::span<TableRecord* const> tables);

// Binds the expressions of a select-list entry to the tables and fills in the rest, and the name if it has none.
[[nodiscard]] bool tab_BindResultColumn(TableColumn& column, std::span<TableRecord* const> tables);
// The same for a plain expression over one table.
[[nodiscard]] std::optional<TableColumn> tab_BindResultColumn(CompiledExpr expr, TableRecord& table);

// For the current row.
[[nodiscard]] std::optional<Value> tab_EvalColumn(const TableColumn& column);
[[nodiscard]] std::optional<std::string> tab_FormatColumnValue(const TableColumn& column);

// Lets expressions reach the open tables.
void tab_ConnectExpressions();

}  // namespace zeph
