// The columns that the host has declared on a map, by ids of its own choosing. Themes, labels, selections and finds
// name their data by these ids; geodata/binding fills the columns.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "frame/row_id_list.h"
#include "language/expressions/byte_code.h"

namespace zeph {

struct DynamicColumnSource;

using BoundColumnId = std::uint32_t;
inline constexpr BoundColumnId kNoBoundColumn = 0;

inline constexpr std::size_t kMaxBoundColumnName = 32;

enum class BoundKind : std::uint8_t {
  None = 0,   // Made by a binding for a key that the host did not declare. It has no expression.
  Host = 2,   // The host supplies the values.
  Table = 3,  // A column of one of the map's own tables.
};

// How the host rows that meet on one feature are combined. A column with any other code stays empty.
enum class Combine : std::uint16_t { Sum = 0, Average = 1, Count = 2, Presence = 3, Text = 4 };

// A set of host rows, named by the host columns that tie each row to a feature.
struct DataSource {
  BoundColumnId key = kNoBoundColumn;
  BoundColumnId refine = kNoBoundColumn;

  bool operator==(const DataSource&) const = default;
};

struct BoundColumn {
  BoundColumnId id = kNoBoundColumn;
  BoundKind kind = BoundKind::None;
  std::string name;
  Combine code = Combine::Sum;
  DataSource source;
  bool hostFetch = false;  // Its values are asked of the host as they are read.

  // Where its values are, once it has a column: the number of its side or dynamic column from 0, or for
  // BoundKind::Table that of the table's field from 1.
  int field = -1;
  TableId sourceTable = kNoTable;  // The table record.
  CompiledExpr expr;

  bool needsFill = false;  // The next binding of its source refills it.

  // Of a key column: for each host row of the last binding, the row of the feature it went to, or 0.
  std::vector<RowId> rowMap;

  // Set once the column has been prepared for fetching from the host.
  std::shared_ptr<DynamicColumnSource> dynamicSource;
};

// In the order of adding. Ids are unique.
using BoundColumnTable = std::vector<BoundColumn>;

// Each of the three gives null when there is no such column. The result is valid until one is added or removed.
BoundColumn* bind_FindColumn(BoundColumnTable& columns, BoundColumnId id);
const BoundColumn* bind_FindColumn(const BoundColumnTable& columns, BoundColumnId id);
// The first whose expression equals the given one. A missing expression equals none.
const BoundColumn* bind_FindColumnByExpr(const BoundColumnTable& columns, const CompiledExpr& expr);

// Adds the column unless its id is taken, and gives the one that has the id.
BoundColumn& bind_AddColumn(BoundColumnTable& columns, BoundColumn column);
void bind_RemoveColumn(BoundColumnTable& columns, BoundColumnId id);

// Null when there is no such column, or it has no expression yet.
const CompiledExpr* bind_GetColumnExpr(const BoundColumnTable& columns, BoundColumnId id);
// These give BoundKind::None, -1 and the empty name when there is no such column.
BoundKind bind_GetColumnKind(const BoundColumnTable& columns, BoundColumnId id);
int bind_GetColumnField(const BoundColumnTable& columns, BoundColumnId id);
std::string bind_GetColumnNameByExpr(const BoundColumnTable& columns, const CompiledExpr& expr);

// Whether the column is one of the source's keys, or was declared for the source.
bool bind_ColumnRefersTo(const BoundColumn& column, DataSource source);

// The feature row of a host row; 0 when it has none, or there is no such column or host row.
RowId bind_GetRowMapEntry(const BoundColumnTable& columns, BoundColumnId id, std::int32_t hostRow);

// Follows the removal of a side column or a dynamic column. The columns that read it are left without one.
void bind_RenumberFields(BoundColumnTable& columns, DatumKind kind, ColumnRef dropped);

}  // namespace zeph
