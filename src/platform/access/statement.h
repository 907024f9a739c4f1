// The little of SQLite that the database engine needs, in types that clean up after themselves.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/access/types.h"

struct sqlite3;
struct sqlite3_stmt;

namespace zeph {

// A name or a text as part of a statement, where it can mean nothing but itself.
std::string db_QuoteName(std::string_view name);
std::string db_QuoteText(std::string_view text);

// Whether two names are the same to the database.
bool db_SameName(std::string_view a, std::string_view b);

class SqliteStatement {
 public:
  SqliteStatement() = default;
  // One that does not compile is false, and fails when it is run.
  SqliteStatement(sqlite3* connection, std::string_view sql);

  explicit operator bool() const { return statement_ != nullptr; }

  // Runs it to its end, so that it holds no lock afterwards, and passes itself to `onRow` at each row.
  template <class OnRow>
  [[nodiscard]] bool run(std::span<const AccessValue> parameters, OnRow onRow) {
    const Running running(statement_.get());
    Step state = bind(parameters) ? step() : Step::Failed;
    for (; state == Step::Row; state = step()) onRow(*this);
    return state == Step::Done;
  }

  // A column of the current row.
  AccessValue value(int column) const;
  std::int64_t integer(int column) const;
  std::string text(int column) const;

 private:
  enum class Step { Row, Done, Failed };
  struct Finalise {
    void operator()(sqlite3_stmt* statement) const;
  };
  struct Reset {
    void operator()(sqlite3_stmt* statement) const;
  };
  using Running = std::unique_ptr<sqlite3_stmt, Reset>;

  bool bind(std::span<const AccessValue> parameters);
  Step step();

  std::unique_ptr<sqlite3_stmt, Finalise> statement_;
};

}  // namespace zeph
