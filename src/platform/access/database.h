// The database engine behind Access tables: typed tables in an SQLite file (docs/formats/access-tables.md).
//
// No name or value that it is given becomes SQL. Outside a transaction each change is committed at once, and no lock
// is held between calls. A call that fails leaves its cause in `error()`.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/access/statement.h"
#include "platform/access/types.h"

namespace zeph {

class AccessDatabase {
 public:
  // The path must be absolute. A database without a password takes any.
  [[nodiscard]] bool open(const std::string& path, std::string_view password, bool readOnly);
  // Makes and opens a database where there is no file. An empty password sets none.
  [[nodiscard]] bool create(const std::string& path, std::string_view password);

  // By request, or because the file is write-protected.
  bool isReadOnly() const;
  const AccessError& error() const { return error_; }

  // Counters are added afterwards.
  [[nodiscard]] bool createTable(std::string_view table, std::span<const AccessField> fields);
  [[nodiscard]] bool dropTable(std::string_view table);
  // Adds a counter as the last field and numbers the records. Needs a transaction.
  [[nodiscard]] bool addCounterField(std::string_view table, std::string_view field);
  // Whether a record that is added without a value in the field gets a number that it has never given before.
  bool countsItself(std::string_view table, std::string_view field);
  // Makes it do so, for the records of other programs too, and numbers those that have none. Needs a transaction.
  [[nodiscard]] bool adoptCounter(std::string_view table, std::string_view field);
  [[nodiscard]] bool createUniqueIndex(std::string_view table, std::string_view index, std::string_view field);

  std::optional<std::vector<AccessField>> fields(std::string_view table);
  std::optional<std::vector<AccessIndex>> indexes(std::string_view table);

 private:
  friend class AccessRecordset;
  friend class AccessTransaction;

  struct Close {
    void operator()(sqlite3* connection) const;
  };

  bool connect(const std::string& path, bool readOnly);
  bool checkPassword(std::string_view password);
  bool storePassword(std::string_view password);
  bool findTable(std::string_view table);
  bool incrementsItself(const std::string& table, const std::string& field) const;
  bool checkUserTable(std::string_view table);
  // The number that the table's counter will give next. It holds for the rest of a transaction.
  std::optional<std::int64_t> nextCounter(std::string_view table, std::string_view field);

  SqliteStatement prepare(std::string_view sql) { return {connection_.get(), sql}; }
  template <class OnRow>
  bool query(std::string_view sql, const AccessRecord& parameters, OnRow onRow) {
    SqliteStatement statement = prepare(sql);
    return statement.run(parameters, onRow) || failFromConnection();
  }
  bool execute(std::string_view sql, const AccessRecord& parameters = {});

  // Both return false.
  bool failWith(AccessErrorCode code, std::string description);
  bool failFromConnection();

  std::unique_ptr<sqlite3, Close> connection_;
  AccessError error_;
};

// Shuts other writers out, and undoes every change made during its life unless it is committed.
class [[nodiscard]] AccessTransaction {
 public:
  explicit AccessTransaction(AccessDatabase& database);
  AccessTransaction(const AccessTransaction&) = delete;
  AccessTransaction& operator=(const AccessTransaction&) = delete;
  ~AccessTransaction();

  explicit operator bool() const { return running_; }
  [[nodiscard]] bool commit();

 private:
  AccessDatabase& database_;
  bool running_;
};

}  // namespace zeph
