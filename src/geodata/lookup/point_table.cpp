/*
 * Edits the points of a table through the index of its name column. The constructor starts the
 * search and then opens the lock, the objects and the index in turn; clear and add work through
 * that search, and end closes everything and reports the result.
 */
#include "geodata/lookup/point_table.h"

#include "csys/spaces.h"
#include "frame/errors.h"
#include "messages/language.h"
#include "messages/tables.h"
#include "tables/edits/row_edits.h"
#include "tables/host/host_tables.h"
#include "tables/registry/table_record.h"

namespace zeph {
namespace {

constexpr SymbolStyle kPointSymbol = {.code = 35, .colour = 0xC0C0C0, .size = 12};

}  // namespace

std::optional<SearchState> lookup_BeginGeonameSearch(TableRecord& table) {
  if (table.tableType != TableType::Base || table.objectTable == 0) return fail(msg::WrongKindOfTable, table.name);
  if (!tab_CheckWritable(table)) return std::nullopt;
  const std::optional<std::size_t> column = tab_FindColumn(table, kNameColumn);
  if (!column) return fail(msg::UnknownColumnName, kNameColumn);
  std::optional<SearchState> search = idx_SearchStart(table, table.columns[*column]);
  // A search that is not in column mode does not go through the index, so it is of no use here.
  if (search && search->mode != SearchMode::Column) return fail(msg::IndexNotBuilt, kNameColumn);
  return search;
}

// Each step is taken only if the one before succeeded, so `indexUse_` alone can tell whether the
// edit is ready.
PointTableEdit::PointTableEdit(TableRecord& table) : search_(lookup_BeginGeonameSearch(table)) {
  if (!search_) return;
  base_ = table.bases.front();
  nameColumn_ = tab_FindColumn(table, kNameColumn).value_or(0);
  lock_ = TableLock(table, FileMode::ReadWrite);
  if (lock_) objects_ = MapStoreAccess(base_->mapStore, FileMode::ReadWrite);
  if (objects_) indexUse_ = idx_Use(*search_->index, FileMode::ReadWrite);
}

bool PointTableEdit::clear() {
  // The search ends in the same way on an error as on an empty table; a changed message count
  // tells them apart.
  const std::uint64_t errors = err_PushCount();
  while (const std::optional<RowId> row = idx_SearchNext(*search_, SearchStep::First)) {
    if (tab_DeleteRow(*search_->table, *row) == RowDeletion::Failed) return false;
  }
  return err_PushCount() == errors;
}

std::optional<RowId> PointTableEdit::add(std::string_view key, PointD position) {
  KeyValue wanted = key_InitForSearch(*search_);
  if (!key_SetFromColumn(wanted, Value::ofText(key), search_->decimals)) return std::nullopt;
  // A key that is already there keeps its old position.
  if (const std::optional<RowId> row = idx_SearchNext(*search_, SearchStep::Find, &wanted)) return row;

  MapObject point = obj_NewPoint(xform_NativeToSysInt(position, coordSys()));
  obj_SetPointSymbol(point, nullptr, &kPointSymbol);
  const FieldText name = {nameColumn_, key};
  return tab_AddRow(*search_->table, {&name, 1}, point);
}

bool PointTableEdit::end() {
  // The results are stored first, so that a failure in one does not keep the others from being
  // closed. The lock goes last.
  const bool indexWritten = indexUse_.close();
  const bool objectsWritten = objects_.end();
  return lock_.end() && indexWritten && objectsWritten;
}

}  // namespace zeph
