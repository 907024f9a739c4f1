/*
 * Writes, changes and reads native tables through the library's own calls, turning each failure
 * into an exception with the library's error text. Changes run inside edit, which holds the access
 * to rows and map objects together. TestTable writes a table, closes it and opens it again, so
 * tests work on what reached the files.
 */
#include "support/tables.h"

#include <stdexcept>

#include "frame/errors.h"
#include "tables/lifecycle/create.h"
#include "tables/lifecycle/open.h"
#include "tables/query/scan.h"
#include "tables/registry/locks.h"

namespace zeph::test {
namespace {

// Hands the outcome back, so a call can be wrapped where its result is used. It takes anything
// that tests as true or false.
template <class Outcome>
Outcome require(Outcome outcome) {
  if (!outcome) throw std::runtime_error("a test table failed: " + err_GetText());
  return outcome;
}

// Within the access for writing to both the rows and the objects.
template <class Edit>
void edit(TableRecord& table, Edit change) {
  TableDescriptor& base = *table.bases.front();
  TableLock lock = require(TableLock(table, FileMode::ReadWrite));
  MapStoreAccess objects = require(MapStoreAccess(base.mapStore, FileMode::ReadWrite));
  change(base);
  // Ends in the reverse order of opening. If change throws, neither end is called and the
  // destructors clean up.
  require(objects.end() && lock.end());
}

}  // namespace

CoordSys microdegrees() {
  CSysParamBlock params = csys_InitDefaultLonLat(ZEPH_DATUM_DEFAULT).params;
  params.lonLatAxisCode = ZEPH_AXES_RIGHT_UP;
  // At a millionth of a degree per unit, 1000 degrees is 1,000,000,000, which still fits 32 bits.
  return csys_InitWithBounds(ZEPH_PROJ_LONLAT, params, {-1000, -1000, 1000, 1000});
}

std::string writeTable(const std::string& path, std::vector<ColumnDef> columns, const std::vector<Row>& rows,
                       const std::optional<CoordSys>& coordSys) {
  const TableRef table = require(tab_CreateNativeTable(path, std::move(columns), coordSys ? &*coordSys : nullptr));
  appendRows(*table, rows);
  // Copied while the table is open, since closing comes before the return.
  std::string definition = file_GetPath(table->bases.front()->definitionFile);
  require(tab_Close(*table));
  return definition;
}

void appendRows(TableRecord& table, const std::vector<Row>& rows) {
  edit(table, [&](TableDescriptor& base) {
    for (const Row& row : rows) {
      // The definitions are reused from row to row; without this, a cell left out would repeat the
      // value of the row before.
      for (ColumnDef& def : base.columnDefs) def.clearValue();
      for (std::size_t i = 0; i < row.cells.size(); ++i)
        require(val_Assign(base.columnDefs.at(i).value, row.cells[i].value));
      // The new row's id ties the object to its record, so the record has to be written first.
      const RowId id = *require(dat_AppendRecord(base.dataFile, base.columnDefs));
      if (row.object.kind() != ObjType::None) require(mapf_AddObject(base.mapStore, row.object, id));
    }
  });
}

void deleteRows(TableRecord& table, const std::vector<RowId>& rows) {
  edit(table, [&](TableDescriptor& base) {
    for (const RowId row : rows) {
      require(dat_DeleteRecord(base.dataFile, row));
      // A table without objects has nothing to delete from a map.
      if (table.objectTable != 0) require(mapf_DeleteObject(base.mapStore, row));
    }
  });
}

std::string rowText(const TableRecord& table) {
  std::string text;
  for (const TableColumn& column : table.columns) {
    // Comparing addresses spots the first column, so the bar stands between values: "Ayr|46000".
    if (&column != table.columns.data()) text += '|';
    text += *require(tab_FormatColumnValue(column));
  }
  return text;
}

std::vector<std::string> rowTexts(TableRecord& table) {
  // Held until the scan is over.
  const TableLock lock = require(TableLock(table));
  std::vector<std::string> texts;
  for (qry_StartScan(table); qry_FetchNext(table);) texts.push_back(rowText(table));
  return texts;
}

TestTable::TestTable(const std::string& path, std::vector<ColumnDef> columns, const std::vector<Row>& rows,
                     const std::optional<CoordSys>& coordSys)
    : TestTable(writeTable(path, std::move(columns), rows, coordSys)) {}

TestTable::TestTable(const std::string& existingPath) : TableRef(require(tab_OpenTable(existingPath))) {}

// The result is not passed to require, because an exception leaving a destructor would end the
// program.
TestTable::~TestTable() { tab_Close(**this); }

}  // namespace zeph::test
