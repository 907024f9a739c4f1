// The columns that binding adds to a table, and reading them.
#pragma once

#include <optional>
#include <string_view>

#include "display/binding/bound_columns.h"
#include "tables/data/side_column.h"

namespace zeph {

struct MapInstance;
struct TableRecord;

// Adds the descriptors of the source's keys where the host has declared none.
void bind_AddKeyColumns(BoundColumnTable& columns, DataSource source);

// Whether it is a host column that has no column in this table yet.
bool bind_NeedsTableColumn(const BoundColumn& column, const TableRecord& table);

// Gives it a side column or, with a supplier, a dynamic one.
[[nodiscard]] bool bind_AddTableColumn(BoundColumn& column, TableRecord& table, ColumnSupplier fetch = {});

// Null unless its values are stored in this table.
SideColumn* bind_GetSideColumn(const BoundColumn& column, const TableRecord& table);

// Declares a column of the table itself, counting from 1. Fails, without a message, when it has no such column.
[[nodiscard]] bool bind_AddOwnColumn(BoundColumnTable& columns, BoundColumnId id, const TableRecord& table, int field,
                                     std::string_view name);

// Marks the column, and those that it is a key of, for refilling. False when there is no such column.
bool bind_InvalidateColumn(BoundColumnTable& columns, BoundColumnId id);

// Forgets the column, and takes what binding added for it out of the table and out of every map's expressions.
void bind_DeleteTableColumn(MapInstance& map, TableRecord& table, BoundColumnId id);

// The value for a row of the table's main base table; one of kind None when there is no such row.
[[nodiscard]] std::optional<Value> bind_ReadValue(const BoundColumn& column, TableRecord& table, RowId row);

}  // namespace zeph
