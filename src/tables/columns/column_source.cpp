// The open tables as expressions see them.
#include "language/expressions/column_source.h"

#include "frame/errors.h"
#include "messages/language.h"
#include "tables/registry/registry.h"

namespace zeph {
namespace {

class OpenTables final : public ColumnSource {
 public:
  bool isOpenTable(std::string_view name) override { return static_cast<bool>(tab_FindByName(name)); }

  std::optional<CompiledExpr> findColumn(std::span<const TableId> ids, std::string_view name) override {
    std::vector<TableRecord*> tables;
    for (const TableId id : ids) {
      TableRecord* const table = tab_FindById(id).get();
      if (!table) return std::nullopt;
      tables.push_back(table);
    }
    const auto found = tab_FindQualifiedColumn(tables, name);
    if (!found) return std::nullopt;
    return expr_DupColumnExpr(*found->table, found->number);
  }

  std::optional<ColumnDescription> describe(DatumKind kind, ColumnRef column) override {
    const ColumnDef* def = tab_FindColumnDef(kind, column);
    if (!def) return std::nullopt;
    return ColumnDescription{def->name, def->type, static_cast<std::size_t>(def->width)};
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
