#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "connection.h"

namespace zeph::odbc {

struct ColumnShape {
  std::uint8_t type = ZEPH_SRV_NO_TYPE;
  std::int32_t width = 0;
  std::int32_t precision = 0;
  std::int32_t scale = 0;
};

// Keeps the `columnCount` and `columns` of its record up to date. Values are read whole, however long they are.
class Statement {
 public:
  Statement(const Connection& connection, ZephSrvStatement& record);

  void prepare(std::string_view sql);
  void bind(const ZephSrvBoundColumn& parameter, std::int32_t number);
  void execute();
  void execute(std::string_view sql);
  void closeCursor();

  // False when there is no such row. A cursor that cannot scroll can still step back by one.
  bool fetch(std::int32_t direction);

  const ColumnShape& shape(std::int32_t column) const;
  const char* name(std::int32_t column);
  const char* alias(std::int32_t column);
  bool isEditable(std::int32_t column) const;

 private:
  struct Cell {
    double number = 0;
    std::string bytes;
    std::int32_t length = ZEPH_SRV_NULL;
  };
  using Row = std::vector<Cell>;

  // Where SQLFetch itself leaves a number column of the leading run, which costs less than asking for each value.
  struct NumberSlot {
    double number = 0;
    static constexpr std::size_t kTextSize = 400;
    char text[kTextSize] = {};  // PostgreSQL's numbers come as text.
    SQLLEN length = 0;
  };

  void describe();
  ColumnShape describeColumn(SQLUSMALLINT column) const;
  bool isWholeKey(SQLUSMALLINT column) const;
  SQLUSMALLINT checked(std::int32_t column) const;
  std::string textAttribute(SQLUSMALLINT column, SQLUSMALLINT what) const;
  SQLLEN numberAttribute(SQLUSMALLINT column, SQLUSMALLINT what) const;

  bool stepBack();
  bool stepForward();
  void readRow();
  void readCell(SQLUSMALLINT column, std::uint8_t type, Cell& cell) const;
  bool readNumber(SQLUSMALLINT column, double& number) const;
  bool takeNumber(const NumberSlot& slot, double& number) const;
  void bindNumbers();
  bool readBytes(SQLUSMALLINT column, SQLSMALLINT as, std::string& bytes) const;
  void show(Row& row);

  const Connection& connection_;
  ZephSrvStatement& record_;
  Handle handle_;
  std::vector<ColumnShape> shapes_;
  std::vector<ZephSrvBoundColumn> columns_;
  // ODBC keeps the addresses of these two.
  std::vector<NumberSlot> numberSlots_;
  std::map<std::int32_t, SQLLEN> parameterLengths_;
  std::string lastName_;

  Row newest_;
  Row previous_;
  std::int64_t rowsRead_ = 0;
  bool steppedBack_ = false;
  bool exhausted_ = false;
};

}  // namespace zeph::odbc
