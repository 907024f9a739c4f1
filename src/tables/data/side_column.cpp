/*
 * Keeps one column's values in a temporary native file whose record numbers are the row numbers of
 * the table the column serves. A column with a supplier is computed on reading instead, and its
 * file is left alone.
 */
#include "tables/data/side_column.h"

#include <utility>

namespace zeph {

std::unique_ptr<SideColumn> dat_CreateSideColumn(ColumnDef def) {
  auto side = std::make_unique<SideColumn>();
  side->columns.push_back(std::move(def));
  side->data.file = file_RegisterTemp();
  if (!side->data.file || !dat_CreateFile(side->data, side->columns)) return nullptr;
  return side;
}

bool dat_SideRead(SideColumn& side, RowId row) {
  side.def().clearValue();
  bool succeeded = true;
  if (side.compute) {
    succeeded = side.compute(row, side.def().value);
  } else if (row <= side.data.recordCount) {
    const DataAccess access(side.data, FileMode::Read);
    succeeded = access && dat_ReadRecord(side.data, side.columns, row);
  }
  if (!succeeded) side.def().clearValue();
  return succeeded;
}

bool dat_SideWrite(SideColumn& side, RowId row) {
  DataAccess access(side.data, FileMode::ReadWrite);
  if (!access) return false;

  if (side.data.recordCount < row) {
    const ColumnDef& def = side.def();
    const ColumnDef empty(def.name, def.type, def.width, def.decimals);
    // With 3 records and row 6, empty records 4, 5 and 6 are appended, and the last is then
    // overwritten with the value.
    while (side.data.recordCount < row) {
      if (!dat_AppendRecord(side.data, {&empty, 1})) return false;
    }
  }
  return dat_WriteRecord(side.data, side.columns, row) && access.end();
}

}  // namespace zeph
