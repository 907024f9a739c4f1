// SQLite as a peer: on a file, with a cache larger than ours, and never waiting for the device.
#pragma once

#include <sqlite3.h>

#include <initializer_list>
#include <memory>
#include <string>

#include "harness.h"
#include "support/temp_folder.h"

namespace zeph::bench {

class SqlitePeer {
 public:
  using Statement = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

  SqlitePeer() {
    sqlite3* opened = nullptr;
    sqlite3_open((folder_ / "peer.db").c_str(), &opened);
    database_.reset(opened);
    run("PRAGMA synchronous = OFF; PRAGMA journal_mode = MEMORY; PRAGMA cache_size = -65536");
  }

  void run(const char* sql) const {
    require(sqlite3_exec(database_.get(), sql, nullptr, nullptr, nullptr) == SQLITE_OK, sql);
  }

  Statement prepare(const char* sql) const {
    sqlite3_stmt* statement = nullptr;
    require(sqlite3_prepare_v2(database_.get(), sql, -1, &statement, nullptr) == SQLITE_OK, sql);
    return {statement, sqlite3_finalize};
  }

  // Readies a statement to run again, with these parameters.
  static void bind(const Statement& statement, std::initializer_list<int> values) {
    sqlite3_reset(statement.get());
    int parameter = 0;
    for (const int value : values) sqlite3_bind_int(statement.get(), ++parameter, value);
  }

 private:
  test::TempFolder folder_;
  std::unique_ptr<sqlite3, decltype(&sqlite3_close)> database_{nullptr, sqlite3_close};
};

}  // namespace zeph::bench
