// One stored table: its definition, its rows, its objects and its indexes.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "frame/errors.h"
#include "language/expressions/byte_code.h"
#include "tables/data/data_file.h"
#include "tables/data/side_column.h"
#include "tables/map_store/map_store.h"
#include "tables/metadata/key_tree.h"

namespace zeph {

struct RasterRegistration;
struct TableRecord;

// Hosts see these numbers.
enum class ReadOnly : std::uint8_t {
  No = 0,
  Marked = 1,  // By the host, or because the kind of storage cannot be edited.
  Yes = 255,   // By request, by its definition or because that cannot be written; also rasters, views and queries.
};

// Definitions are statements from the first of these on. A later format than the second is refused, and a later edit
// version makes the table read-only.
inline constexpr int kFirstStatementVersion = 300;
inline constexpr int kNewestDefinitionVersion = 500;

// 300 stands for 3.0.
inline constexpr int kVersionsPerRelease = 100;

struct DefinitionVersions {
  int format = kFirstStatementVersion;
  int readEntire = kFirstStatementVersion;
  int edit = kFirstStatementVersion;

  bool operator==(const DefinitionVersions&) const = default;
};

struct ServerTableOptions {
  std::string table;
  std::string connection;
  bool cache = true;
};

// What a definition said and the open table does not show, kept so that rewriting it loses nothing.
struct DefinitionClauses {
  // An index that could not be set up.
  struct IdleIndex {
    std::size_t column = 0;
    int number = 0;
    bool unique = false;
  };

  // The tables that a view opens.
  struct ViewSources {
    std::string files;    // Separated by "/".
    std::string aliases;  // Separated by ",".
  };

  std::string file;      // As written; empty for the file beside the definition.
  std::string database;  // Access. It takes the place of `file`.
  std::string password;  // Access. One that was given only at opening is not here.
  bool readOnly = false;
  std::vector<IdleIndex> idleIndexes;
  std::array<ViewSources, 2> viewSources;
};

// For a record or a descriptor; never given twice.
TableId tab_NewId();

// Closing its table empties it, but the memory stays for as long as a TableRef, a lock or a cursor holds the table.
struct TableDescriptor : std::enable_shared_from_this<TableDescriptor> {
  const TableId id = tab_NewId();
  TableRecord* record = nullptr;  // The one built on it, while that is open.

  std::string name;
  std::string description;
  File definitionFile;
  DefinitionVersions versions;
  DefinitionClauses clauses;
  KeyTree metadata;
  ReadOnly readOnly = ReadOnly::No;

  std::vector<ColumnDef> columnDefs;  // With the values of the row last read.
  DataFile dataFile{DataFileKind::Native};
  MapStore mapStore;
  std::shared_ptr<IndexFile> indexFile;
  std::vector<std::unique_ptr<SideColumn>> sideColumns;
  std::vector<std::shared_ptr<DynamicColumn>> boundColumns;

  ServerTableOptions serverOptions;
  std::shared_ptr<RasterRegistration> rasterRegistration;
  bool writeMode = false;  // A drilldown table: its rows are in memory, and always open for writing.
  std::uint16_t findSetting = 0;

  // What the locks hold open.
  int openCount = 0;
  IndexUse indexUse;
  std::vector<SideColumn*> lockedSides;
  bool indexAgeChecked = false;
};

inline void tab_SetDefinitionVersions(TableDescriptor& descriptor, int version) {
  descriptor.versions = {version, version, version};
}

// Whether its definition forbids changes: by its versions, or by a ReadOnly clause that the metadata does not lift.
bool tab_IsDeclaredReadOnly(const TableDescriptor& descriptor);

// Whether the definition gives columns indexes that cannot be had, because the index file beside it is missing or
// could not be opened: it was empty, it was not an index file of a known version, or it was sorted another way.
bool tab_LacksIndexFile(const TableDescriptor& descriptor);

// Names the index file beside the table that is missing, or that is there but could not be opened.
Failure tab_FailIndexFileUnopened(const TableDescriptor& descriptor);

// Where the rows are, or would be created: the file that the definition names, or else the one beside it.
std::string tab_DataFilePath(const TableDescriptor& descriptor);

// The path of the file of that type beside the definition.
std::string tab_ComponentPath(const TableDescriptor& descriptor, FileType type);

// For opening or creating its map store, of whatever kind.
MapStoreSetup tab_MapStoreSetup(TableDescriptor& descriptor);

// Closes its files and lets go of all it holds. False when pending changes could not be written.
bool tab_FreeDescriptor(TableDescriptor& descriptor);

}  // namespace zeph
