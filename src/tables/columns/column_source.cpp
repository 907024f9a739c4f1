// The open tables as expressions see them.
#include "language/expressions/column_source.h"

#include <algorithm>
#include <vector>

#include "frame/errors.h"
#include "frame/text/identifier.h"
#include "frame/text/strings.h"
#include "messages/language.h"
#include "tables/registry/registry.h"

namespace zeph {
namespace {

std::optional<std::vector<TableRecord*>> recordsOf(std::span<const TableId> ids) {
  std::vector<TableRecord*> tables;
  for (const TableId id : ids) {
    TableRecord* const table = tab_FindById(id).get();
    if (!table) return std::nullopt;
    tables.push_back(table);
  }
  return tables;
}

bool isColumn(const CompiledExpr& expr, DatumKind kind, ColumnRef column) {
  const auto datum = expr_SingleDatum(expr);
  return datum && datum->kind == kind && expr.reference(*datum) == column;
}

bool findsColumn(std::span<TableRecord* const> tables, std::string_view name, DatumKind kind, ColumnRef column) {
  const auto found = tab_FindQualifiedColumn(tables, name);
  return found && isColumn(expr_DupColumnExpr(*found->table, found->number), kind, column);
}

bool anotherHasName(std::span<TableRecord* const> tables, std::string_view name, DatumKind kind, ColumnRef column) {
  return std::ranges::any_of(tables, [&](const TableRecord* table) {
    return std::ranges::any_of(table->columns, [&](const TableColumn& other) {
      return str_EqualNoCase(other.name, name) && !isColumn(other.expr, kind, column);
    });
  });
}

class OpenTables final : public ColumnSource {
 public:
  bool isOpenTable(std::string_view name) override { return static_cast<bool>(tab_FindByName(name)); }

  std::optional<CompiledExpr> findColumn(std::span<const TableId> ids, std::string_view name) override {
    const auto tables = recordsOf(ids);
    const auto found = tables ? tab_FindQualifiedColumn(*tables, name) : std::nullopt;
    if (!found) return std::nullopt;
    return expr_DupColumnExpr(*found->table, found->number);
  }

  std::optional<ColumnDescription> describe(DatumKind kind, ColumnRef column) override {
    const ColumnDef* def = tab_FindColumnDef(kind, column);
    if (!def) return std::nullopt;
    return ColumnDescription{def->name, def->type, static_cast<std::size_t>(def->width)};
  }

  std::optional<std::string> qualifiedName(std::span<const TableId> ids, DatumKind kind, ColumnRef column) override {
    const ColumnDef* def = tab_FindColumnDef(kind, column);
    const TableRecord* owner = def ? tab_FindDescriptor(column.table)->record : nullptr;
    const auto tables = recordsOf(ids);
    if (!owner || !tables || !lex_IsIdentifier(owner->name)) return std::nullopt;
    if (findsColumn(*tables, def->name, kind, column) && !anotherHasName(*tables, def->name, kind, column)) {
      return std::nullopt;
    }
    std::string qualified = owner->name + '.' + def->name;
    if (!findsColumn(*tables, qualified, kind, column)) return std::nullopt;
    return qualified;
  }

  const Value* currentValue(DatumKind kind, ColumnRef column) override {
    const ColumnDef* def = tab_FindColumnDef(kind, column);
    return def ? &def->value : nullptr;
  }

  std::optional<std::int32_t> currentRow(TableId record) override {
    const TableRef table = tab_FindById(record);
    if (!table) return std::nullopt;
    return table->currentRow;
  }

  std::optional<Value> fetchBoundValue(ColumnRef column) override {
    if (!tab_FindColumnDef(DatumKind::BoundColumn, column)) return fail(msg::ExpressionTableClosed);
    const TableDescriptor& base = *tab_FindDescriptor(column.table);
    const std::shared_ptr<DynamicColumn> bound = base.boundColumns[column.number];  // The host may drop it meanwhile.
    bound->def.clearValue();
    Value value = bound->def.value;
    if (!bound->fetch || !bound->fetch(base.dataFile.currentRecord, value)) return std::nullopt;
    return value;
  }
};

OpenTables openTables;

}  // namespace

void tab_ConnectExpressions() { expr_SetColumnSource(&openTables); }

}  // namespace zeph
