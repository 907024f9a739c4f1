/*
 * Builds views: tab_CreateView fills a fresh record, has it planned and registers it. The steps
 * run in a fixed order, because columns and condition are bound against the source tables, and
 * qry_Plan works on the sources, bases, columns and condition gathered before it. A failure at any
 * step leaves the registry untouched, and the half-built record goes with its last pointer.
 */
#include "tables/query/view.h"

#include "frame/errors.h"
#include "language/expressions/writer.h"
#include "messages/data_files.h"
#include "messages/runtime.h"
#include "messages/tables.h"
#include "tables/query/planner.h"
#include "tables/registry/registry.h"

namespace zeph {
namespace {

bool addSource(TableRecord& view, const TableRef& source) {
  if (!source) return fail(msg::InvalidArgument, "table");
  if (source->layerKind != TableKind::Table) return fail(msg::WrongKindOfTable, source->name);
  view.sources.push_back(source->shared_from_this());
  for (const auto& base : source->bases) {
    view.bases.push_back(base);
    // One-based, with 0 for no objects. The first base that has a map store wins: if only the
    // second of three has one, the size is 2 when it is reached, and later bases leave that alone.
    if (view.objectTable == 0 && base->mapStore.kind != MapStoreKind::None) view.objectTable = view.bases.size();
  }
  return true;
}

bool buildColumns(TableRecord& view, std::vector<TableColumn> selectList, std::span<TableRecord* const> sources) {
  view.columns = std::move(selectList);
  for (TableColumn& column : view.columns) {
    if (!tab_BindResultColumn(column, sources)) return false;
  }
  if (view.columns.empty()) {
    for (const TableRecord* source : sources) {
      view.columns.insert(view.columns.end(), source->columns.begin(), source->columns.end());
    }
  }
  // Dropping comes before the count, so columns that a view cannot carry do not use up the limit,
  // and a view left with none is refused.
  qry_DropUnsupportedColumns(view);
  if (view.columns.size() > kMaxTableColumns) return fail(msg::TooManyColumns);
  return !view.columns.empty() || fail(msg::TableHasNoColumns, view.name);
}

bool build(TableRecord& view, ViewDefinition definition) {
  std::vector<TableRecord*> sources;
  for (const TableRef& source : definition.from) {
    if (!addSource(view, source)) return false;
    sources.push_back(source.get());
  }
  if (sources.empty()) return fail(msg::InvalidArgument, "table");
  view.named = view.sources;
  view.where = std::move(definition.where);

  if (!tab_CheckNewName(view.name) || !buildColumns(view, std::move(definition.selectList), sources)) return false;
  // The condition must also turn into text, so one that binds but cannot be written out fails
  // here.
  if (!view.where.missing() && (!tab_BindExpression(view.where, sources) || !expr_ToText(view.where))) return false;
  return qry_Plan(view);
}

}  // namespace

TableRef tab_CreateView(ViewDefinition definition) {
  const auto view = std::make_shared<TableRecord>();
  view->name = definition.name;
  view->readOnly = ReadOnly::Yes;
  view->userOpen = true;
  if (!build(*view, std::move(definition))) return {};
  tab_Register(view);
  return *view;
}

}  // namespace zeph
