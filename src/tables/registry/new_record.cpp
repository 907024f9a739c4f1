// Building the record of a table that has a descriptor of its own.

#include "frame/errors.h"
#include "messages/tables.h"
#include "tables/memory/memory_storages.h"
#include "tables/registry/registry.h"
#include "tables/seamless/seamless.h"

namespace zeph {
namespace {

constexpr int kGeneratedTableVersion = 400;

bool canBeEdited(DataFileKind kind) {
  return kind == DataFileKind::Native || kind == DataFileKind::Dbase || kind == DataFileKind::Server ||
         kind == DataFileKind::Access;
}

// Only ordinary and seamless tables look at the descriptor. A drilldown table with Memory rows is
// therefore No, while an ordinary table with such rows, not being of an editable kind, turns from
// No to Marked.
ReadOnly readOnlyState(TableKind kind, const TableDescriptor& descriptor) {
  if (kind == TableKind::Raster) return ReadOnly::Yes;
  if (kind != TableKind::Table && kind != TableKind::Seamless) return ReadOnly::No;
  if (descriptor.readOnly == ReadOnly::No && !canBeEdited(descriptor.dataFile.kind)) return ReadOnly::Marked;
  return descriptor.readOnly;
}

void addStoredColumns(TableRecord& table, const TableDescriptor& descriptor) {
  for (const ColumnDef& def : descriptor.columnDefs) {
    // A field is numbered by its place in the still growing list, so the third definition gets 2.
    // The table must come with no columns and with readOnly already set, since that decides which
    // columns are writable.
    const ColumnRef field{descriptor.id, static_cast<std::uint8_t>(table.columns.size())};
    const bool writable = table.readOnly == ReadOnly::No && !def.readOnly;
    table.columns.push_back(tab_InitColumn(def, DatumKind::StoredField, field, writable));
  }
}

// A failure does not undo the opening: the table stays registered and goes on as an ordinary one,
// with an error pushed.
void openSeamless(TableRecord& table) {
  if (seam_Open(table)) return;
  table.layerKind = TableKind::Table;
  err_Push(Severity::Error, msg::SeamlessWithoutMembers, table.name);
}

std::string_view nameWord(TableKind kind) {
  return kind == TableKind::Cosmetic ? "Cosmetic" : kind == TableKind::Layout ? "Layout" : "Thematic";
}

}  // namespace

bool tab_RenewDrilldownFiles(TableDescriptor& descriptor) {
  DataFile& rows = descriptor.dataFile;
  // Kept before the file is closed and replaced, as the new DataFile knows nothing of the accesses
  // held on the old one.
  const int accessLevels = rows.openCount;
  const FileMode accessMode = rows.mode;
  dat_CloseFile(rows, descriptor.columnDefs);
  mapf_Close(descriptor.mapStore);

  // In write mode lockBase opens the base for writing, whatever lock is asked for.
  descriptor.writeMode = true;
  rows = DataFile(DataFileKind::Memory);
  rows.storage = mtab_OpenRows();
  // The rows must exist first, because the map store is created over them.
  if (!dat_CreateFile(rows, descriptor.columnDefs) ||
      !mapf_Create(descriptor.mapStore, MapStoreKind::Memory, csys_InitDefaultLonLat(), {.rows = mtab_GetRows(rows)})) {
    return false;
  }
  // The locks that are held on the table end these levels in their time.
  for (int level = 0; level < accessLevels; ++level) {
    // Two levels held before give two begun here, which balances the ends that are still to come.
    if (!dat_BeginAccess(rows, accessMode)) return false;
  }
  return true;
}

TableRef tab_CreateTable(TableKind kind, std::shared_ptr<TableDescriptor> descriptor, const OpenOptions& options) {
  // Stays valid after the pointer is moved into `bases` below, since the record then holds the
  // same descriptor.
  TableDescriptor& own = *descriptor;
  const auto table = std::make_shared<TableRecord>();
  table->name = own.name;
  table->layerKind = kind;
  table->tableType = kind == TableKind::Raster ? TableType::None : TableType::Base;
  table->readOnly = own.readOnly = readOnlyState(kind, own);
  table->bases.push_back(std::move(descriptor));
  table->ownsDescriptor = true;
  // One-based: the table's only base is number 1, and 0 means no objects.
  table->objectTable = own.mapStore.kind == MapStoreKind::None ? 0 : 1;
  addStoredColumns(*table, own);

  // A table opened by reference starts with a count of 1 and no user hold, any other with just the
  // user's hold. tab_Release closes it when both are gone.
  table->userOpen = !options.reference;
  table->refCount = options.reference ? 1 : 0;
  table->hidden = options.hidden;
  table->generated = tab_IsAuxKind(*table);
  table->interactive = options.interactive;
  table->readOnlyRequest = options.readOnly && kind != TableKind::Drilldown;
  table->noSave = options.noSave;

  // A plain pointer back, since a shared one would make a cycle with `bases` and neither would
  // ever be freed.
  own.record = table.get();
  tab_Register(table);
  // Runs once the table is registered and complete.
  if (kind == TableKind::Seamless) openSeamless(*table);
  return *table;
}

TableRef tab_CreateTableOfKind(TableKind kind, const CoordSys& displaySystem) {
  auto descriptor = std::make_shared<TableDescriptor>();
  descriptor->name = tab_MakeGeneratedName(nameWord(kind));
  descriptor->dataFile = DataFile(DataFileKind::None);
  tab_SetDefinitionVersions(*descriptor, kGeneratedTableVersion);

  const MapStoreKind store = kind == TableKind::Layout ? MapStoreKind::BoundsOnly : MapStoreKind::Memory;
  // Nothing is registered yet, so a failure leaves only a used-up number in the name counter.
  if (!mapf_Create(descriptor->mapStore, store, displaySystem)) return {};
  return tab_CreateTable(kind, std::move(descriptor), {.hidden = true});
}

}  // namespace zeph
