// Native tables for tests and benchmarks.
//
//   TempFolder folder;
//   const TestTable towns(folder / "towns", {{"name", ValueKind::Text, 20}, {"people", ValueKind::Integer}},
//                         {{{"Ayr", 46000}, obj_NewPoint({4630000, 55460000})}, {{"Wick", 7000}}});
//   cur_GotoRow(*towns, 1);
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tables/registry/table_record.h"

namespace zeph::test {

// A value that can be written as a literal. It is converted to its column's type.
struct Cell {
  Cell(const char* text) : value(Value::ofText(text)) {}
  Cell(const std::string& text) : value(Value::ofText(text)) {}
  Cell(int number) : value(Value::ofInteger(number)) {}
  Cell(double number) : value(Value::ofFloat(number)) {}
  Cell(Date date) : value(Value::ofDate(date)) {}
  Cell(Value any) : value(std::move(any)) {}

  Value value;
};

struct Row {
  std::vector<Cell> cells;  // Those left out are empty.
  MapObject object = {};    // In the table's integer coordinates, with its bounds set.
};

// Longitude and latitude in millionths of a degree, x growing to the east.
CoordSys microdegrees();

// Writes the files of a table and leaves it closed. Returns the path of its definition. Without a coordinate system it
// has no map file. These all throw when they fail.
std::string writeTable(const std::string& path, std::vector<ColumnDef> columns, const std::vector<Row>& rows,
                       const std::optional<CoordSys>& coordSys = microdegrees());

// These keep no index up to date.
void appendRows(TableRecord& table, const std::vector<Row>& rows);
void deleteRows(TableRecord& table, const std::vector<RowId>& rows);

// The columns of the current row as texts, joined by "|".
std::string rowText(const TableRecord& table);

// The same for every row of a table, or of a view's scan.
std::vector<std::string> rowTexts(TableRecord& table);

// A table that is open for the life of the object.
class TestTable : public TableRef {
 public:
  TestTable(const std::string& path, std::vector<ColumnDef> columns, const std::vector<Row>& rows,
            const std::optional<CoordSys>& coordSys = microdegrees());
  explicit TestTable(const std::string& existingPath);
  TestTable(const TestTable&) = delete;
  TestTable& operator=(const TestTable&) = delete;
  ~TestTable();

  TableDescriptor& descriptor() const { return *(*this)->bases.front(); }
};

}  // namespace zeph::test
