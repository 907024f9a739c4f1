/*
 * Holds the open tables and decides when they close. Ordinary and auxiliary tables lie in separate
 * lists that own the records, while two maps lead from ids to records and descriptors.
 * tab_Register enters a table everywhere, and tab_Close takes it out again, first closing the
 * tables built on its descriptor and afterwards the hidden tables it alone had kept open.
 * tab_Release drops one hold and closes the table when none is left.
 */
#include "tables/registry/registry.h"

#include <algorithm>
#include <map>
#include <unordered_map>

#include "frame/errors.h"
#include "frame/text/strings.h"
#include "messages/tables.h"
#include "platform/system/log.h"
#include "tables/registry/hooks.h"
#include "tables/registry/locks.h"
#include "tables/seamless/seamless.h"
#include "tables/search/expr_index.h"

namespace zeph {
namespace {

using TableList = std::vector<std::shared_ptr<TableRecord>>;

// Leaves room for "_" and a number.
constexpr std::size_t kNameStemLength = 25;

struct TableRegistry {
  TableList ordinary;
  TableList auxiliary;
  // These maps hold plain pointers and own nothing, so tab_Close must erase the entries before the
  // record and descriptor are freed.
  std::unordered_map<TableId, TableRecord*> records;
  std::unordered_map<TableId, TableDescriptor*> descriptors;
  std::map<std::string, std::uint32_t, std::less<>> nameCounters;
  TableHooks hooks;
};

TableRegistry registry;

TableList& listOf(const TableRecord& table) { return tab_IsAuxKind(table) ? registry.auxiliary : registry.ordinary; }

template <class Predicate>
TableRef findTable(Predicate matches) {
  for (const TableList* list : {&registry.ordinary, &registry.auxiliary}) {
    for (const auto& table : *list) {
      if (matches(*table)) return *table;
    }
  }
  return {};
}

bool closeDependants(const TableDescriptor& descriptor) {
  bool written = true;
  // The search starts afresh after each close, as closing one table can remove others from the
  // lists. It ends because tab_Close takes a table off its list first, which also keeps the owner
  // from being found as its own user.
  while (const TableRef user = findTable([&](const TableRecord& t) { return tab_HasBaseDescriptor(t, descriptor); })) {
    written = tab_Close(*user) && written;
  }
  return written;
}

// Leaves `bases` alone, since tab_Close still needs the descriptor in it. Someone may still hold
// the record, and `closed` tells a TableLock not to unlock it.
void emptyRecord(TableRecord& table) {
  idx_FreeExprIndexes(table);
  table.query.reset();
  table.viewFile.reset();
  table.where = {};
  table.columns.clear();
  table.sources.clear();
  table.objectTable = 0;
  table.tableType = TableType::None;
  table.ownsDescriptor = false;
  table.hidden = table.closed = true;
  registry.records.erase(table.id);
}

// A hidden table that a view names was opened for the sake of that view.
bool releaseNamedTables(const TableList& named, TableType type) {
  bool written = true;
  for (const auto& source : named) {
    // The count drops in every case, before the other tests. A hidden table named by two joins
    // goes from 2 to 1 when the first closes and stays; the second brings it to 0, and it closes
    // unless it is still referenced.
    if (--source->dependantCount > 0 || !source->hidden || type != TableType::JoinView) continue;
    source->userOpen = false;
    if (source->refCount == 0) written = tab_Close(*source) && written;
  }
  return written;
}

}  // namespace

TableHooks& tab_Hooks() { return registry.hooks; }

TableRef tab_FindByName(std::string_view name) {
  return findTable([&](const TableRecord& table) { return str_EqualNoCase(table.name, name); });
}

TableRef tab_FindById(TableId record) {
  const auto found = registry.records.find(record);
  return found == registry.records.end() ? nullptr : found->second;
}

TableDescriptor* tab_FindDescriptor(TableId descriptor) {
  const auto found = registry.descriptors.find(descriptor);
  return found == registry.descriptors.end() ? nullptr : found->second;
}

TableRef tab_FindByAddress(const void* record) {
  // Only compares addresses and never reads through the argument, so the address of a record that
  // is gone may be passed.
  return findTable([&](const TableRecord& table) { return &table == record; });
}

// The span looks straight into the list, so opening or closing an ordinary table can invalidate
// it.
std::span<const std::shared_ptr<TableRecord>> tab_OpenTables() { return registry.ordinary; }

TableRef tab_RequireOpen(std::string_view name) {
  TableRef table = tab_FindByName(name);
  if (!table) err_Push(Severity::Error, msg::TableNotOpen, name);
  return table;
}

bool tab_IsReservedName(std::string_view name) { return str_EqualNoCase(name, kSelectionName); }

bool tab_CheckNewName(std::string_view name) {
  if (tab_IsReservedName(name)) return fail(msg::TableNameReserved);
  return !tab_FindByName(name) || fail(msg::TableNameInUse, name);
}

std::string tab_MakeUniqueName(std::string_view base, std::uint32_t& counter) {
  for (;;) {
    // The counter is raised before use and belongs to the caller. From 0 with the word "Query" the
    // first try is "Query1", and if that is taken, "Query2".
    std::string name = std::string(base) + std::to_string(++counter);
    if (!tab_FindByName(name)) return name;
  }
}

std::string tab_MakeGeneratedName(std::string_view word) {
  // A new word starts at 0. Its counter is kept and only rises, so the number of a closed table is
  // not given out again.
  return tab_MakeUniqueName(word, registry.nameCounters[std::string(word)]);
}

std::string tab_MakeFreeName(std::string_view name) {
  if (!tab_IsReservedName(name) && !tab_FindByName(name)) return std::string(name);
  // Starting at 1 makes the first try number 2: if "Towns" is taken, "Towns_2" comes next, then
  // "Towns_3".
  std::uint32_t counter = 1;
  return tab_MakeUniqueName(std::string(str_Truncate(name, kNameStemLength)) + '_', counter);
}

void tab_Register(const std::shared_ptr<TableRecord>& table) {
  TableRef replaced = tab_FindByName(table->name);
  // On a clash one of the two gives way: either the new table takes a generated name, or the older
  // one is closed at the end.
  if (replaced && tab_KeepsNameOnClash(*replaced)) {
    table->name = tab_MakeGeneratedName("Query");
    log_Debug(res_Format(msg::TableRenamedOnClash, replaced->name, table->name));
    replaced = {};
  }

  listOf(*table).push_back(table);
  registry.records[table->id] = table.get();
  if (table->ownsDescriptor) registry.descriptors[table->bases.front()->id] = table->bases.front().get();
  // Must come before the old table is closed. If both name the same hidden table, its count goes
  // from 1 to 2 and back to 1, so it stays open for the new one.
  for (const auto& source : table->named) ++source->dependantCount;
  if (replaced) tab_Close(*replaced);
}

void tab_UpdateObjectTable(const TableDescriptor& descriptor) {
  const bool hasObjects = descriptor.mapStore.kind != MapStoreKind::None;
  for (const auto& table : registry.ordinary) {
    const auto position = tab_FindBase(*table, descriptor.id);
    if (!position) continue;
    // Positions count from 0 and objectTable from 1, so a base at position 1 is stored as 2. A
    // table that already takes its objects from another base keeps that one.
    if (hasObjects && table->objectTable == 0) table->objectTable = *position + 1;
    if (!hasObjects && table->objectTable == *position + 1) table->objectTable = 0;
  }
}

bool tab_Close(TableRecord& table) {
  // Closing can come back to the same table, as when a dependent view releases the tables it
  // names. The inner call does nothing and leaves the work to the outer one.
  if (table.closing) return true;
  table.closing = true;
  // The list may hold the last pointer, so this one keeps the record alive until the function
  // ends.
  const std::shared_ptr<TableRecord> held = table.shared_from_this();
  std::erase(listOf(table), held);

  seam_Close(table);
  table.drilldown.reset();

  // Read before emptyRecord clears the flag and the type, both of which are needed afterwards.
  TableDescriptor* const own = table.ownsDescriptor ? table.bases.front().get() : nullptr;
  const TableType type = table.tableType;
  // Dependants go first, while the descriptor they use is still whole, and the table's own locks
  // are broken before its contents are cleared.
  bool written = !own || closeDependants(*own);
  written = tab_BreakLocks(table) && written;
  emptyRecord(table);
  if (own) {
    registry.descriptors.erase(own->id);
    written = tab_FreeDescriptor(*own) && written;
  }
  // `named` is emptied as it is passed on, so no count can be lowered twice.
  return releaseNamedTables(std::exchange(table.named, {}), type) && written;
}

bool tab_Release(TableRecord& table, Release holder) {
  if (holder == Release::User) {
    table.userOpen = false;
  } else if (table.refCount > 0) {
    // The count stops at 0, so a surplus release has no effect on it.
    --table.refCount;
  }
  if (!table.userOpen && table.refCount == 0) return tab_Close(table);

  if (holder == Release::User) {
    // Something still refers to the table, so it stays open out of the user's sight and loses its
    // find settings.
    table.hidden = true;
    table.findColumn = 0;
    if (table.tableType == TableType::Base) table.bases.front()->findSetting = 0;
  }
  return true;
}

bool tab_CloseByName(std::string_view name, Release holder) {
  // An empty name and the selection's name count as success, with nothing closed.
  if (name.empty() || tab_IsReservedName(name)) return true;
  const TableRef table = tab_FindByName(name);
  // An auxiliary table is reported as not open, so it cannot be closed by name.
  if (!table || tab_IsAuxKind(*table)) return fail(msg::TableNotOpen, name);
  return tab_Release(*table, holder);
}

void tab_CloseNewerThan(TableId id) {
  while (const TableRef table = findTable([id](const TableRecord& t) { return t.id > id; })) tab_Close(*table);
}

void tab_CloseAll() { tab_CloseNewerThan(kNoTable); }

}  // namespace zeph
