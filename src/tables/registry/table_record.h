// An open table. It is built either on one stored table or, as a view or a query, on other open tables.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tables/columns/table_column.h"
#include "tables/registry/table_descriptor.h"
#include "tables/registry/table_ref.h"

namespace zeph {

struct DrillDown;
struct ExprIndex;
struct QueryState;
struct SeamlessInfo;

inline constexpr std::size_t kMaxTableName = 31;

enum class TableKind : std::uint8_t {
  Table = 0,
  Cosmetic = 1,
  Layout = 2,
  Raster = 3,
  Thematic = 4,
  Seamless = 5,
  Drilldown = 6,
};

enum class TableType : std::uint8_t {
  None = 0,  // Has no rows: a raster, or a closed table.
  Base = 1,
  JoinView = 2,      // Also a view of one table with a condition. Its rows are numbered as its last base table's.
  Query = 3,         // Its rows were found once, and are numbered from 1.
  FilteredBase = 4,  // Other columns over all the rows of a base table.
};

// What the metadata of a drilldown table says about its hierarchy manager.
struct DrillRecord {
  bool isLibrary = false;
  std::string id;
  std::string initialLevel;
};

struct TableRecord : std::enable_shared_from_this<TableRecord> {
  const TableId id = tab_NewId();
  std::string name;  // Unique among the open tables, ignoring case.
  TableKind layerKind = TableKind::Table;
  TableType tableType = TableType::None;
  ReadOnly readOnly = ReadOnly::No;
  bool closing = false;
  bool closed = false;

  std::vector<std::shared_ptr<TableDescriptor>> bases;
  std::size_t objectTable = 0;  // Which of them, from 1, holds the objects; 0 when there are none.
  bool ownsDescriptor = false;  // It is built on its one base table.
  std::vector<TableColumn> columns;
  RowId currentRow = 0;  // 0 before the first row, the count + 1 after the last.

  // Who holds it open. It closes when neither the user nor a reference does.
  bool userOpen = false;
  std::uint32_t refCount = 0;
  int dependantCount = 0;  // The views that name it.
  int lockCount = 0;

  bool hidden = false;
  bool generated = false;  // Made by the engine, and replaced by a later table of its name.
  bool interactive = false;
  bool readOnlyRequest = false;
  bool noSave = false;
  std::int16_t findColumn = 0;

  // Views and queries.
  std::vector<std::shared_ptr<TableRecord>> sources;  // Whose rows it combines.
  std::vector<std::shared_ptr<TableRecord>> named;    // Those it names: they differ when it took over a join.
  CompiledExpr where;
  File viewFile;
  std::shared_ptr<QueryState> query;

  std::vector<std::shared_ptr<ExprIndex>> exprIndexes;

  // These belong to whoever serves the kind (see TableHooks), and are let go when the table closes.
  std::shared_ptr<SeamlessInfo> seamlessMembers;
  std::shared_ptr<DrillDown> drilldown;
  DrillRecord drillRecord;
};

// Cosmetic, layout and thematic tables.
inline bool tab_IsAuxKind(const TableRecord& table) {
  return table.layerKind == TableKind::Cosmetic || table.layerKind == TableKind::Layout ||
         table.layerKind == TableKind::Thematic;
}

// False when a later table of its name replaces it.
bool tab_KeepsNameOnClash(const TableRecord& table);

// The base table that holds the objects; of a seamless table, its current member's. Null when there are none.
TableDescriptor* tab_GetObjectDescriptor(TableRecord& table);

// The table's own object-holding base table, or else its last one. Null for a closed table.
TableDescriptor* tab_GetMainDescriptor(const TableRecord& table);

inline bool tab_IsObjectDescriptor(const TableRecord& table, const TableDescriptor& descriptor) {
  return tab_GetMainDescriptor(table) == &descriptor;
}

// Where the descriptor stands in `bases`.
std::optional<std::size_t> tab_FindBase(const TableRecord& table, TableId descriptor);

inline bool tab_HasBaseDescriptor(const TableRecord& table, const TableDescriptor& descriptor) {
  return tab_FindBase(table, descriptor.id).has_value();
}

// Whether the id is that of a record or a descriptor that the table is built on, at any depth, or that of an open
// member of a seamless table.
bool tab_HasMemberId(const TableRecord& table, TableId id);

// The highest row number: deleted rows count, and so do those that a view leaves out. 0 for a server table.
RowId tab_GetRowCount(const TableRecord& table);

// Null for a table without objects.
const CoordSys* tab_GetCoordSys(TableRecord& table);
const CoordSys* tab_GetDescriptorCoordSys(const TableDescriptor& descriptor);

// The highest edit version among the table's base tables.
int tab_MaxEditVersion(const TableRecord& table);

// Whoever changes a table's rows or objects asks first. Fails with TableReadOnly.
[[nodiscard]] bool tab_CheckWritable(const TableRecord& table);

// Null, with TableHasNoMetadata, unless the table was opened from a definition of its own.
KeyTree* meta_TreeOfTable(TableRecord& table);

// Nothing when the key is absent or empty.
std::optional<std::string> meta_GetTableValue(TableRecord& table, std::string_view path);

}  // namespace zeph
