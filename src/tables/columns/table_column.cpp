#include "tables/columns/table_column.h"

#include <algorithm>
#include <array>
#include <vector>

#include "frame/text/identifier.h"
#include "frame/text/strings.h"
#include "frame/values/convert.h"
#include "language/evaluation/evaluator.h"
#include "language/expressions/binding.h"
#include "language/expressions/writer.h"
#include "language/tokens/keywords.h"
#include "tables/registry/registry.h"

namespace zeph {
namespace {

constexpr int kCountDisplayWidth = 5;
constexpr int kFullDisplayWidth = 12;  // Of what lies beyond it, half is shown.
constexpr std::size_t kAggregateTextLength = 24;

std::string aliasOf(std::size_t number) { return "COL" + std::to_string(number + 1); }

int widthOf(ValueKind type, int storedWidth) {
  switch (type) {
    case ValueKind::Integer:
    case ValueKind::Float: return 11;
    case ValueKind::SmallInt: return 6;
    case ValueKind::Date: return 10;
    case ValueKind::Logical: return 1;
    case ValueKind::Memo: return 0;
    default: return storedWidth;
  }
}

bool isAggregateWord(std::string_view name) {
  constexpr std::array kWords = {Keyword::Count, Keyword::Sum, Keyword::Min,
                                 Keyword::Max,   Keyword::Avg, Keyword::WtAvg};
  const auto keyword = lex_FindKeyword(name);
  return keyword && std::ranges::find(kWords, *keyword) != kWords.end();
}

// The definition of the stored field or side column that is the whole expression.
const ColumnDef* definitionBehind(const CompiledExpr& expr) {
  const auto datum = expr_SingleDatum(expr);
  if (!datum || (datum->kind != DatumKind::StoredField && datum->kind != DatumKind::SideColumn)) return nullptr;
  return tab_FindColumnDef(datum->kind, expr.reference(*datum));
}

std::vector<TableId> idsOf(std::span<TableRecord* const> tables) {
  std::vector<TableId> ids;
  for (const TableRecord* table : tables) ids.push_back(table->id);
  return ids;
}

// The text names the columns as they are found among the tables that the expression was bound over.
bool describeExpression(TableColumn& column, std::span<const TableId> tables) {
  const auto written = expr_ToText(column.expr, kMaxColumnName, tables);
  if (!written) return false;
  if (column.name.empty()) column.name = written->text;
  tab_SetColumnWidth(column, written->kind, written->width);
  return true;
}

bool describeAggregate(TableColumn& column, std::span<const TableId> tables) {
  constexpr std::array<std::string_view, 7> kNames = {"", "Count", "Sum", "Min", "Max", "Avg", "WtAvg"};
  std::string name(kNames[static_cast<std::size_t>(column.aggregate)]);
  if (column.aggregate == Aggregate::Count) {
    if (column.name.empty()) column.name = name;
    tab_SetColumnWidth(column, ValueKind::Integer, 0);
    column.displayWidth = kCountDisplayWidth;
    return true;
  }

  auto written = expr_ToText(column.expr, kAggregateTextLength, tables);
  if (!written) return false;
  if (!column.weightExpr.missing()) {
    const auto weight = expr_ToText(column.weightExpr, std::string::npos, tables);
    if (!weight) return false;
    written->text += ", " + weight->text;
  }
  if (column.name.empty())
    column.name = name.append("(").append(str_Truncate(written->text, kAggregateTextLength)) + ')';
  tab_SetColumnWidth(column, written->kind, written->width);
  return true;
}

}  // namespace

std::optional<std::size_t> tab_FindColumn(const TableRecord& table, std::string_view name) {
  for (std::size_t number = 0; number < table.columns.size(); ++number) {
    if (str_EqualNoCase(table.columns[number].name, name) || str_EqualNoCase(aliasOf(number), name)) return number;
  }
  if (table.objectTable != 0 && (str_EqualNoCase(name, "Object") || str_EqualNoCase(name, "Obj"))) return kObjectColumn;
  // The last column of the widest stored table has taken the number.
  if (str_EqualNoCase(name, "RowID") && table.columns.size() <= kRowIdColumn) return kRowIdColumn;
  return std::nullopt;
}

std::optional<FoundColumn> tab_FindQualifiedColumn(std::span<TableRecord* const> tables, std::string_view name) {
  const auto findIn = [](TableRecord* table, std::string_view column) -> std::optional<FoundColumn> {
    const auto number = table ? tab_FindColumn(*table, column) : std::nullopt;
    if (!number) return std::nullopt;
    return FoundColumn{table, *number};
  };

  const std::size_t dot = str_FindChar(name, '.');
  if (dot == kNotFound) {
    for (TableRecord* table : tables) {
      if (const auto found = findIn(table, name)) return found;
    }
    return std::nullopt;
  }

  const std::string_view tableName = name.substr(0, dot);
  if (tables.empty()) return findIn(tab_FindByName(tableName).get(), name.substr(dot + 1));
  for (TableRecord* table : tables) {
    if (str_EqualNoCase(table->name, tableName)) return findIn(table, name.substr(dot + 1));
  }
  // A join reads the rows of the tables it names, so their columns can be named through it.
  for (const TableRecord* table : tables) {
    std::vector<TableRecord*> named;
    for (const auto& each : table->named) named.push_back(each.get());
    if (named.empty()) continue;
    if (const auto found = tab_FindQualifiedColumn(named, name)) return found;
  }
  return std::nullopt;
}

ColumnDef* tab_FindColumnDef(DatumKind kind, ColumnRef column) {
  TableDescriptor* const base = tab_FindDescriptor(column.table);
  if (!base) return nullptr;
  const std::size_t n = column.number;
  switch (kind) {
    case DatumKind::StoredField: return n < base->columnDefs.size() ? &base->columnDefs[n] : nullptr;
    case DatumKind::SideColumn: return n < base->sideColumns.size() ? &base->sideColumns[n]->def() : nullptr;
    case DatumKind::BoundColumn: return n < base->boundColumns.size() ? &base->boundColumns[n]->def : nullptr;
    default: return nullptr;
  }
}

CompiledExpr expr_DupColumnExpr(const TableRecord& table, std::size_t number) {
  if (number < table.columns.size()) return table.columns[number].expr;
  if (number == kRowIdColumn) return expr_MakeReference(DatumKind::RowId, {table.id});
  if (number != kObjectColumn) return {};
  return expr_MakeReference(DatumKind::Object, {table.objectTable == 0 ? kNoTable : tab_GetMainDescriptor(table)->id});
}

std::string tab_ColumnDisplayName(const TableColumn& column, std::size_t number) {
  return lex_IsIdentifier(column.name) && !isAggregateWord(column.name) ? column.name : aliasOf(number);
}

std::optional<std::string> tab_FindColumnNameByExpr(const TableRecord& table, const CompiledExpr& expr) {
  for (std::size_t number = 0; number < table.columns.size(); ++number) {
    if (expr_Equal(table.columns[number].expr, expr)) return tab_ColumnDisplayName(table.columns[number], number);
  }
  return std::nullopt;
}

TableColumn tab_InitColumn(const ColumnDef& def, DatumKind kind, ColumnRef reference, bool writable) {
  TableColumn column{
      .name = def.name, .expr = expr_MakeReference(kind, reference), .decimals = def.decimals, .writable = writable};
  tab_SetColumnWidth(column, def.type, def.width);
  return column;
}

void tab_SetColumnWidth(TableColumn& column, ValueKind type, int width) {
  column.type = type;
  column.width = widthOf(type, width);
  const int shown = std::max(column.width, static_cast<int>(column.name.size()));
  column.displayWidth = shown - std::max(shown - kFullDisplayWidth, 0) / 2;
}

bool tab_BindExpression(CompiledExpr& expr, std::span<TableRecord* const> tables) {
  return expr_BindColumns(idsOf(tables), expr);
}

bool tab_BindResultColumn(TableColumn& column, std::span<TableRecord* const> tables) {
  if (!tab_BindExpression(column.expr, tables) || !tab_BindExpression(column.weightExpr, tables)) return false;
  column.writable = false;
  column.decimals = 0;
  if (column.aggregate != Aggregate::None) return describeAggregate(column, idsOf(tables));

  const ColumnDef* def = definitionBehind(column.expr);
  if (!def) return describeExpression(column, idsOf(tables));
  if (column.name.empty()) column.name = def->name;
  column.decimals = def->decimals;
  column.writable = !def->readOnly && expr_IsSingleColumn(column.expr);
  tab_SetColumnWidth(column, def->type, def->width);
  return true;
}

std::optional<TableColumn> tab_BindResultColumn(CompiledExpr expr, TableRecord& table) {
  TableColumn column{.expr = std::move(expr)};
  if (!tab_BindResultColumn(column, std::array{&table})) return std::nullopt;
  return column;
}

std::optional<Value> tab_EvalColumn(const TableColumn& column) { return eval_Evaluate(column.expr); }

int tab_ColumnDecimals(const TableColumn& column) {
  return column.decimals > 0 || definitionBehind(column.expr) ? column.decimals : kGeneralDecimals;
}

std::optional<std::string> tab_FormatColumnValue(const TableColumn& column) {
  const auto value = tab_EvalColumn(column);
  if (!value) return std::nullopt;
  return val_ToText(*value, tab_ColumnDecimals(column));
}

}  // namespace zeph
