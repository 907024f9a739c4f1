// What hosts are told about a table, and the search settings of its columns.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "zeph/tables.h"

namespace zeph {

struct TableRecord;

using TableInfo = ZephTableInfo;
using TableColumnInfo = ZephTableColumnInfo;

// Fills the fields that the ZEPH_TABLE_INFO_ bits select, but for the column lists.
void api_FillTableInfo(const TableRecord& table, std::uint32_t mask, TableInfo& info);

// The stored columns of the main base table, with the search settings that its definition file holds.
std::vector<TableColumnInfo> api_FillStoredColumnInfo(const TableRecord& table);

// The table's own columns, without search settings.
std::vector<TableColumnInfo> api_FillTableColumnInfo(const TableRecord& table);

// Adds the settings of the searched columns to the metadata and rewrites the definition. A failure changes neither.
[[nodiscard]] bool api_SaveTableMetadata(TableRecord& table, std::span<const TableColumnInfo> columns);

}  // namespace zeph
