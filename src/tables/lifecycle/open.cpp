/*
 * Opens a table, view or other definition from its path, and checks that its data and map files
 * belong together. tab_OpenTable gets a name from tab_MakeAlias; a definition that is already open
 * just gains a holder, while a new one goes through openNew to openDefinition, which reads it and
 * branches by kind. The branches may return with files half open, because openNew cleans up after
 * them. Reading a definition can open further tables the same way, and openDepth counts that
 * nesting. tab_CheckRowCount can refuse a table, whereas tab_CheckObjectEntries only warns.
 */
#include "tables/lifecycle/open.h"

#include "frame/error_store.h"
#include "frame/files/path.h"
#include "frame/text/strings.h"
#include "messages/data_files.h"
#include "messages/files.h"
#include "messages/map_store.h"
#include "messages/tables.h"
#include "platform/scope_exit.h"
#include "tables/definition/clauses.h"
#include "tables/definition/reader.h"
#include "tables/raster/raster_table.h"
#include "tables/registry/hooks.h"

namespace zeph {
namespace {

// Views open tables, and so do seamless and drilldown tables.
constexpr int kMaxOpenDepth = 16;
constexpr std::size_t kMaxLevelName = 31;

int openDepth = 0;

using Descriptor = std::shared_ptr<TableDescriptor>;

std::string locateDefinition(std::string_view path) {
  const bool hasExtension = str_FindChar(path_SplitName(path).name, '.') != kNotFound;
  const std::string usual = path_ApplyTypeExtension(path, FileType::Table);
  // A bare name gets the usual extension unless only a file of exactly that name exists. If
  // neither exists, the extended name is used. Searching and opening both resolve paths here, so
  // the results can be compared.
  const bool asGiven = hasExtension || (!path_FileExists(usual) && path_FileExists(path));
  return path_Resolve(asGiven ? path : usual);
}

// An index file that cannot be opened is done without.
void openIndexFile(TableDescriptor& table) {
  const std::string path = tab_ComponentPath(table, FileType::Index);
  if (!path_FileExists(path)) return;
  const DiscardErrors quiet;
  table.indexFile = idx_OpenByPath(path);
}

bool canWrite(FileHandle file) {
  const DiscardErrors quiet;
  const NoBusyRetry atOnce;
  // Tries a real opening for writing and lets go of the file at once. A file that is busy counts
  // as not writable, without a wait.
  return static_cast<bool>(OpenFile(file, FileMode::ReadWrite));
}

bool registerDataFile(TableDescriptor& table) {
  const std::string path = tab_DataFilePath(table);
  if (!path_FileExists(path)) return fail(msg::FileNotFound, path_SplitName(path).name);
  table.dataFile.file = file_Register(path, dat_KindFileType(table.dataFile.kind));
  return static_cast<bool>(table.dataFile.file);
}

bool openFiles(TableDescriptor& table, const OpenOptions& options) {
  if (table.dataFile.kind == DataFileKind::Access) {
    DataFileSettings& settings = table.dataFile.settings;
    settings.definitionFile = table.definitionFile;
    // openStored has settled readOnly before this point.
    settings.readOnly = table.readOnly != ReadOnly::No;
    settings.interactive = options.interactive;
    settings.noIndex = options.noIndex;
    // An empty option keeps the password that is already in the settings.
    if (!options.password.empty()) settings.password = str_Truncate(options.password, kMaxPassword);
  }
  // Only a dBASE file of memo fields alone holds no field that a definition lists; with any other file of these kinds,
  // a definition without fields has lost them, and the fault is its own.
  const bool hasFields = table.dataFile.kind == DataFileKind::Native || table.dataFile.kind == DataFileKind::Dbase;
  if (hasFields && table.columnDefs.empty()) {
    bool opened = false;
    {
      // Messages of the attempt are dropped in favour of one that blames the definition. The block
      // ends before that message is pushed, or it would be dropped as well.
      const DiscardErrors quiet;
      opened = registerDataFile(table) && dat_OpenFile(table.dataFile, table.columnDefs);
    }
    if (!opened) return fail(msg::DefinitionWithoutFields, file_GetFileName(table.definitionFile));
  } else if (!registerDataFile(table) || !dat_OpenFile(table.dataFile, table.columnDefs)) {
    return false;
  }
  if (!path_FileExists(tab_ComponentPath(table, FileType::Map))) {
    tab_CheckObjectEntries(table);  // for a .ID file that is left without its map file
    return true;
  }
  if (!mapf_Open(table.mapStore, MapStoreKind::MapFile, tab_MapStoreSetup(table))) return false;
  const MapStoreAccess checking(table.mapStore, FileMode::Read);  // The checks share it.
  // Objects for rows that do not exist refuse the table. Lost entries only bring a warning, so the
  // result of the next check is ignored.
  if (!tab_CheckRowCount(table)) return false;
  tab_CheckObjectEntries(table);
  return true;
}

// openDefinition opens the index file before it knows the kind of table. The kinds that do without
// indexes drop it here, along with what the columns hold of it.
void forgetIndexes(TableDescriptor& table) {
  for (ColumnDef& def : table.columnDefs) def.index.reset();
  table.indexFile.reset();
}

bool openOnServer(TableDescriptor& table) {
  forgetIndexes(table);
  // The hook may be absent, but if it is set, its failure stops the opening.
  if (tab_Hooks().loadConnectInfo && !tab_Hooks().loadConnectInfo(table)) return false;
  if (!dat_OpenFile(table.dataFile, table.columnDefs)) return false;
  // A server table without objects opens successfully with no map store.
  return !dat_HasObjects(table.dataFile) || mapf_Open(table.mapStore, MapStoreKind::Remote, tab_MapStoreSetup(table));
}

DrillRecord readDrillRecord(const KeyTree& metadata) {
  // A missing key reads as an empty text, so without an IsDLL entry the record is not a library.
  const auto value = [&](const char* key, std::size_t length) {
    const auto text = meta_GetValue(metadata, std::string("\\DDMap\\HierarchyManager") + key);
    return std::string(str_Truncate(text.value_or(""), length));
  };
  return {.isLibrary = str_EqualNoCase(value("\\IsDLL", kMaxValueLine), "TRUE"),
          .id = value("\\ID", kMaxValueLine),
          .initialLevel = value("\\InitialLevel", kMaxLevelName)};
}

TableRef openDrilldown(const Descriptor& descriptor, const OpenOptions& options) {
  forgetIndexes(*descriptor);
  if (!tab_RenewDrilldownFiles(*descriptor)) return {};

  TableRef table = tab_CreateTable(TableKind::Drilldown, descriptor, options);
  if (!table) return {};
  table->drillRecord = readDrillRecord(descriptor->metadata);
  // Runs last, so that the hook finds the drill record filled in.
  if (tab_Hooks().loadComponentMaps) tab_Hooks().loadComponentMaps(*table);
  return table;
}

TableRef openStored(const Descriptor& descriptor, const OpenOptions& options) {
  TableDescriptor& table = *descriptor;
  // readOnly must be final before openFiles runs, which passes it on to the settings of an Access
  // data file.
  if (options.readOnly || tab_IsDeclaredReadOnly(table)) table.readOnly = ReadOnly::Yes;
  const bool onServer = table.dataFile.kind == DataFileKind::Server;
  // The data of a server table lies elsewhere, so a write-protected definition does not make it
  // read-only.
  if (!onServer && !canWrite(table.definitionFile)) {
    table.readOnly = ReadOnly::Yes;
    meta_DeleteKey(table.metadata, kIsReadOnlyKey);
  }
  // Drilldown tables branch off before any data file is opened.
  if (meta_IsDrilldown(table.metadata)) return openDrilldown(descriptor, options);

  if (!(onServer ? openOnServer(table) : openFiles(table, options))) return {};
  // Exactly kMaxFields columns still pass. The files are open by now, and the empty result makes
  // openNew clean up.
  if (std::ssize(table.columnDefs) > kMaxFields) {
    err_Push(Severity::Error, msg::TooManyColumns);
    return {};
  }
  const bool seamless = !onServer && meta_IsSeamless(table.metadata);
  return tab_CreateTable(seamless ? TableKind::Seamless : TableKind::Table, descriptor, options);
}

TableRef openRaster(const Descriptor& descriptor, const OpenOptions& options) {
  forgetIndexes(*descriptor);
  descriptor->columnDefs.clear();
  // A definition that names no file fails here without a message of its own; tab_OpenTable still
  // reports that the table was not opened.
  if (descriptor->clauses.file.empty() || !registerDataFile(*descriptor) || !ras_OpenTable(*descriptor)) return {};
  return tab_CreateTable(TableKind::Raster, descriptor, options);
}

TableRef adoptView(DefinitionState& state, const OpenOptions& options) {
  if (!state.view) return {};
  TableRecord& view = *state.view;
  // Reading the definition has already made the view's record, so the descriptor is not needed
  // further. Its file moves to the record, where tab_FindOpenDefinition looks for it, before
  // openNew frees the descriptor.
  view.viewFile = std::move(state.descriptor.definitionFile);
  view.hidden = options.hidden;
  view.userOpen = !options.reference;
  // The first holder is either a reference or the user, never both; addHolder adds the later ones.
  view.refCount = options.reference ? 1 : 0;
  return view;
}

TableRef openDefinition(const Descriptor& descriptor, const std::string& path, const OpenOptions& options) {
  // The old depth returns on every way out. Definitions that lead back to each other would
  // otherwise recurse without end; 16 levels pass and the 17th is refused.
  const ScopedValue deeper(openDepth, openDepth + 1);
  if (openDepth > kMaxOpenDepth) {
    err_Push(Severity::Error, msg::DefinitionsTooDeep, descriptor->name);
    return {};
  }
  descriptor->definitionFile = file_RegisterUnique(path, FileType::Table);
  if (!descriptor->definitionFile) return {};
  // Comes before the definition is read, so that the reader finds the index file in the
  // descriptor.
  openIndexFile(*descriptor);

  DefinitionState state{.descriptor = *descriptor, .quietIndexes = options.noIndex};
  if (!tab_ReadDefinition(state)) return {};
  switch (state.kind) {
    case DefinedKind::Stored: return openStored(descriptor, options);
    case DefinedKind::View: return adoptView(state, options);
    case DefinedKind::Raster: return openRaster(descriptor, options);
    default: return {};
  }
}

TableRef openNew(const std::string& path, const std::string& name, const OpenOptions& options) {
  const auto descriptor = std::make_shared<TableDescriptor>();
  descriptor->name = name;
  TableRef table;
  // Runs while `table` and `descriptor` still exist. A descriptor without a record was taken over
  // by no table, as after an early failure or for a view, and is freed here.
  const ScopeExit cleanUp([&] {
    if (!table) tab_CloseNewerThan(descriptor->id);  // What its statements had opened.
    if (!descriptor->record) tab_FreeDescriptor(*descriptor);
  });
  table = openDefinition(descriptor, path, options);
  // Returns a copy, because returning `table` itself could move it out, and cleanUp, which runs
  // afterwards, would take the emptied reference for a failure.
  return TableRef(table);
}

void addHolder(TableRecord& table, const OpenOptions& options) {
  // One opening that is not hidden makes the table visible for good. References are counted, but
  // the user holds a table once, however often it is opened.
  table.hidden = table.hidden && options.hidden;
  if (options.reference) {
    ++table.refCount;
  } else {
    table.userOpen = true;
  }
}

// Within an access. An entry that was zeroed, or cut off, leaves a record that no row leads to.
bool entriesLeadToEveryObject(const MapStore& store) {
  const std::optional<std::uint32_t> reachable = mapf_GetIdObjectCount(store);
  // Without a count there is no evidence of loss, so the entries pass. More entries than objects
  // pass too.
  return !reachable || *reachable >= mapf_GetObjectCount(store);
}

// Within an access to the objects.
bool rowsBeyondEntriesLost(TableDescriptor& table, std::int32_t covered) {
  const DataAccess rows(table.dataFile, FileMode::Read);
  if (!rows) return false;

  // Read into values of its own, so that the table's current row stays what it is.
  const ScopedValue keepCurrent(table.dataFile.currentRecord, table.dataFile.currentRecord);
  std::vector<ColumnDef> values = table.columnDefs;
  bool uncoveredRow = false;
  // Goes backwards from the last row and stops at the first that can be read. With 10 records and
  // 8 rows covered, it tries row 10 and then row 9.
  for (RowId row = table.dataFile.recordCount; row > covered && !uncoveredRow; --row) {
    uncoveredRow = dat_ReadRecord(table.dataFile, values, row);
  }
  // An append whose objects could not be saved, nor its record taken back, leaves such a row that never had an object.
  // Entries were lost only when the map file holds records that no entry leads to.
  return uncoveredRow && !entriesLeadToEveryObject(table.mapStore);
}

// The library removes a table's map file and its .ID file together, so a .ID file without its map file means that the
// map file was lost, and with it every object of the table.
bool mapFileKept(const TableDescriptor& table) {
  if (!table.definitionFile || table.dataFile.kind == DataFileKind::Server) return true;
  const std::string map = tab_ComponentPath(table, FileType::Map);
  // With neither file present the table simply has no objects.
  if (path_FileExists(map) || !path_FileExists(tab_ComponentPath(table, FileType::ObjectPositions))) return true;
  err_Push(Severity::Warning, msg::DamagedMapFile, path_SplitName(map).name);
  return false;
}

}  // namespace

bool tab_CheckObjectEntries(TableDescriptor& table) {
  if (table.mapStore.kind == MapStoreKind::None) return mapFileKept(table);
  if (table.mapStore.kind != MapStoreKind::MapFile) return true;
  const MapStoreAccess objects(table.mapStore, FileMode::Read);
  const std::optional<std::int32_t> covered = objects ? mapf_GetIdRowCount(table.mapStore) : std::nullopt;
  // If the objects cannot be accessed or give no row count, nothing can be concluded, and no
  // warning is given.
  if (!covered) return true;
  // If fewer rows are covered than the data file has, say 8 of 10, the rows beyond are examined
  // too. Otherwise comparing entries with objects is enough.
  const bool lost = *covered < table.dataFile.recordCount ? rowsBeyondEntriesLost(table, *covered)
                                                          : !entriesLeadToEveryObject(table.mapStore);
  if (!lost) return true;
  err_Push(Severity::Warning, msg::DamagedMapFile, file_GetFileName(mapf_GetFiles(table.mapStore).at(1)));
  return false;
}

bool tab_CheckRowCount(TableDescriptor& table) {
  // Only in these is row n the n-th record, and the count the last row.
  const DataFileKind kind = table.dataFile.kind;
  if (table.mapStore.kind != MapStoreKind::MapFile || (kind != DataFileKind::Native && kind != DataFileKind::Dbase)) {
    return true;
  }
  const MapStoreAccess objects(table.mapStore, FileMode::Read);
  const std::optional<std::int32_t> covered = objects ? mapf_GetIdRowCount(table.mapStore) : std::nullopt;
  if (!covered || *covered <= table.dataFile.recordCount) return true;
  // A longer .ID file is not wrong in itself. With 100 records and 120 rows covered, the table is
  // refused only if one of the rows from 101 on has an object recorded.
  if (mapf_FirstRecordedRowAfter(table.mapStore, table.dataFile.recordCount) == 0) return true;
  return fail(msg::DataFileMismatch, file_GetFileName(table.dataFile.file));
}

TableRef tab_FindOpenDefinition(std::string_view path) {
  const std::string located = locateDefinition(path);
  for (const auto& table : tab_OpenTables()) {
    // A table that owns its descriptor has its definition file there, a view has it in its record.
    // Tables without such a file are passed over.
    const File& file = table->ownsDescriptor ? table->bases.front()->definitionFile : table->viewFile;
    if (file && file_GetPath(file) == located) return *table;
  }
  return {};
}

std::optional<TableAlias> tab_MakeAlias(std::string_view path, std::string_view alias) {
  // Cut first, so that an overlong alias matches the shortened name it was given at an earlier
  // opening.
  alias = str_Truncate(alias, kMaxTableName);
  if (const TableRef open = tab_FindOpenDefinition(path)) {
    // Without an alias, whatever name the open table has will do. A different one is refused, as
    // the definition is not opened a second time.
    if (alias.empty() || str_EqualNoCase(alias, open->name)) return TableAlias{open->name, open};
    return fail(msg::TableOpenUnderOtherName, open->name, alias);
  }
  if (alias.empty()) return TableAlias{tab_MakeFreeName(path_GetBaseName(path))};
  if (!tab_CheckNewName(alias)) return std::nullopt;
  return TableAlias{std::string(alias)};
}

TableRef tab_OpenTable(std::string_view path, const OpenOptions& options) {
  const auto alias = tab_MakeAlias(path, options.alias);
  if (alias && alias->open) {
    // Of the options, only hidden and reference matter now; the others took effect when the table
    // was first opened.
    addHolder(*alias->open, options);
    return alias->open;
  }
  TableRef table = alias ? openNew(locateDefinition(path), alias->name, options) : TableRef();
  // Follows any more specific message. If no alias could be made, it shows the name that was asked
  // for.
  if (!table) err_Push(Severity::Error, msg::TableNotOpened, alias ? alias->name : options.alias);
  return table;
}

}  // namespace zeph
