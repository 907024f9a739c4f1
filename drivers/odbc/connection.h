#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "odbc.h"
#include "zeph/server_driver.h"

namespace zeph::odbc {

class Connection {
 public:
  explicit Connection(const Handle& environment) : environment_(environment), handle_(SQL_HANDLE_DBC, &environment) {}
  ~Connection();

  // Connects, and describes the server in the record.
  void open(std::string_view connectString, ZephSrvConnection& record);

  const Handle& handle() const { return handle_; }
  bool scrollable() const { return scrollable_; }
  bool isPostgres() const { return postgres_; }
  bool isLost() const;

  // A hint, which servers are free to ignore.
  std::int16_t accessMode() const { return accessMode_; }
  void setAccessMode(std::int16_t mode);

  void beginTransaction();
  // After a failed commit the transaction is still to be rolled back.
  void endTransaction(SQLSMALLINT completion);

  // The columns of a table's primary key.
  std::vector<std::string> keyColumns(std::string_view qualifier, std::string_view owner, std::string_view table) const;

  std::string withoutPasswords(std::string text) const;

 private:
  std::vector<std::string> registeredDrivers() const;
  std::string textInfo(SQLUSMALLINT what) const;
  template <class Number>
  Number numberInfo(SQLUSMALLINT what) const;
  std::string queryText(const std::string& sql) const;
  void describe(ZephSrvConnection& record);

  const Handle& environment_;
  Handle handle_;
  std::vector<std::string> passwords_;
  bool connected_ = false;
  bool scrollable_ = false;
  bool postgres_ = false;
  std::int16_t accessMode_ = ZEPH_SRV_READ_WRITE;
};

}  // namespace zeph::odbc
