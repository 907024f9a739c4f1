/*
 * Answers questions about a table mostly through the descriptors in `bases`: which holds the
 * objects, how many rows there are, whether changes are allowed. A seamless table passes the
 * question of objects on to seam_ObjectDescriptor, and a query gives the row count of its own
 * result. TableRef turns null on the record's closed flag while still sharing its memory.
 */
#include "tables/registry/table_record.h"

#include <algorithm>

#include "frame/errors.h"
#include "messages/data_files.h"
#include "messages/tables.h"
#include "tables/query/query_state.h"
#include "tables/seamless/seamless.h"

namespace zeph {

TableRef::TableRef(TableRecord& table) : record_(table.shared_from_this()) {}

TableRef::TableRef(TableRecord* table) : record_(table ? table->shared_from_this() : nullptr) {}

TableRecord* TableRef::get() const { return record_ && !record_->closed ? record_.get() : nullptr; }

bool tab_KeepsNameOnClash(const TableRecord& table) {
  // Checked before the kinds, so a table that the engine made gives way even when it is a base
  // table.
  if (table.generated) return false;
  if (table.layerKind == TableKind::Raster || table.layerKind == TableKind::Seamless) return true;
  return table.layerKind == TableKind::Table &&
         (table.tableType == TableType::Base || table.tableType == TableType::JoinView);
}

TableDescriptor* tab_GetObjectDescriptor(TableRecord& table) {
  if (table.seamlessMembers) return seam_ObjectDescriptor(table);
  // `objectTable` counts from 1: with 2, the objects are in `bases[1]`.
  return table.objectTable == 0 ? nullptr : table.bases[table.objectTable - 1].get();
}

TableDescriptor* tab_GetMainDescriptor(const TableRecord& table) {
  if (table.closed || table.bases.empty()) return nullptr;
  return table.objectTable == 0 ? table.bases.back().get() : table.bases[table.objectTable - 1].get();
}

std::optional<std::size_t> tab_FindBase(const TableRecord& table, TableId descriptor) {
  for (std::size_t i = 0; i < table.bases.size(); ++i) {
    if (table.bases[i]->id == descriptor) return i;
  }
  return std::nullopt;
}

bool tab_HasMemberId(const TableRecord& table, TableId id) {
  // The recursion follows `named`, so a table that lies two views down is found as well.
  return tab_FindBase(table, id) || seam_HasMember(table, id) ||
         std::ranges::any_of(table.named, [id](const auto& t) { return t->id == id || tab_HasMemberId(*t, id); });
}

RowId tab_GetRowCount(const TableRecord& table) {
  if (table.tableType == TableType::None) return 0;
  // Asked first, because a query numbers its own rows: 10 found among 5000 must give 10, not the
  // base table's count.
  if (const QueryResult* result = qry_ResultOf(table)) return result->rowCount;
  return table.bases.back()->dataFile.recordCount;
}

const CoordSys* tab_GetCoordSys(TableRecord& table) {
  const TableDescriptor* descriptor = tab_GetObjectDescriptor(table);
  return descriptor ? tab_GetDescriptorCoordSys(*descriptor) : nullptr;
}

const CoordSys* tab_GetDescriptorCoordSys(const TableDescriptor& descriptor) {
  return descriptor.mapStore.kind == MapStoreKind::None ? nullptr : &mapf_GetCoordSys(descriptor.mapStore);
}

int tab_MaxEditVersion(const TableRecord& table) {
  int highest = 0;
  for (const auto& base : table.bases) highest = std::max(highest, base->versions.edit);
  return highest;
}

bool tab_CheckWritable(const TableRecord& table) {
  if (table.closed) return fail(msg::TableNotOpen, table.name);
  // A host can clear the record's marker, but not the descriptor's.
  const bool writable = table.readOnly == ReadOnly::No &&
                        std::ranges::all_of(table.bases, [](const auto& b) { return b->readOnly == ReadOnly::No; });
  // One base table marked read-only is enough to refuse, even when the record itself is not
  // marked.
  return writable || fail(msg::TableReadOnly, table.name);
}

KeyTree* meta_TreeOfTable(TableRecord& table) {
  // A view only borrows its base tables, so their metadata is not offered as its own.
  if (!table.ownsDescriptor || tab_IsAuxKind(table)) return fail(msg::TableHasNoMetadata, table.name);
  return &table.bases.front()->metadata;
}

std::optional<std::string> meta_GetTableValue(TableRecord& table, std::string_view path) {
  const KeyTree* tree = meta_TreeOfTable(table);
  auto value = tree ? meta_GetValue(*tree, path) : std::nullopt;
  if (value && value->empty()) return std::nullopt;
  return value;
}

}  // namespace zeph
