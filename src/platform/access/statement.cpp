/*
 * Compiles, binds, steps and reads SQLite statements, and quotes names and texts that go into SQL.
 * A run clears the way through bind(), then step() until it reports Done or Failed, while the row
 * callback reads columns through value(), integer() or text(). The Reset guard ends each run, so
 * the compiled statement can be run again with other parameters.
 */
#include "platform/access/statement.h"

#include <sqlite3.h>

namespace zeph {
namespace {

std::string quoted(std::string_view text, char quote) {
  std::string result(1, quote);
  // A quote inside the text is doubled, so it's becomes 'it''s' with a single quote as the
  // delimiter.
  for (const char c : text) result.append(c == quote ? 2 : 1, c);
  return result + quote;
}

int bindValue(sqlite3_stmt* statement, int position, const AccessValue& value) {
  if (const auto* whole = std::get_if<std::int64_t>(&value)) return sqlite3_bind_int64(statement, position, *whole);
  if (const auto* real = std::get_if<double>(&value)) return sqlite3_bind_double(statement, position, *real);
  if (const auto* text = std::get_if<std::string>(&value)) {
    // SQLITE_STATIC makes SQLite keep the pointer without copying, so the parameter must stay
    // alive and unchanged until Reset clears the bindings.
    return sqlite3_bind_text64(statement, position, text->data(), text->size(), SQLITE_STATIC, SQLITE_UTF8);
  }
  return sqlite3_bind_null(statement, position);
}

}  // namespace

std::string db_QuoteName(std::string_view name) { return quoted(name, '"'); }
std::string db_QuoteText(std::string_view text) { return quoted(text, '\''); }

bool db_SameName(std::string_view a, std::string_view b) {
  // The length is compared first because sqlite3_strnicmp takes only one limit for both views. It
  // folds case for ASCII letters only.
  return a.size() == b.size() && sqlite3_strnicmp(a.data(), b.data(), static_cast<int>(a.size())) == 0;
}

SqliteStatement::SqliteStatement(sqlite3* connection, std::string_view sql) {
  sqlite3_stmt* statement = nullptr;
  // On failure the pointer stays null, which is what operator bool and bind() test.
  sqlite3_prepare_v2(connection, sql.data(), static_cast<int>(sql.size()), &statement, nullptr);
  statement_.reset(statement);
}

AccessValue SqliteStatement::value(int column) const {
  switch (sqlite3_column_type(statement_.get(), column)) {
    case SQLITE_INTEGER: return integer(column);
    case SQLITE_FLOAT: return sqlite3_column_double(statement_.get(), column);
    case SQLITE_TEXT: return text(column);
    default: return {};
  }
}

std::int64_t SqliteStatement::integer(int column) const { return sqlite3_column_int64(statement_.get(), column); }

std::string SqliteStatement::text(int column) const {
  const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement_.get(), column));
  // The bytes are counted after sqlite3_column_text, which may convert the value and change its
  // length. NULL becomes an empty string.
  return bytes ? std::string(bytes, sqlite3_column_bytes(statement_.get(), column)) : std::string();
}

bool SqliteStatement::bind(std::span<const AccessValue> parameters) {
  if (!statement_) return false;
  int position = 0;
  for (const AccessValue& value : parameters) {
    // SQLite numbers parameters from 1, hence the increment before use.
    if (bindValue(statement_.get(), ++position, value) != SQLITE_OK) return false;
  }
  return true;
}

SqliteStatement::Step SqliteStatement::step() {
  switch (sqlite3_step(statement_.get())) {
    case SQLITE_ROW: return Step::Row;
    case SQLITE_DONE: return Step::Done;
    default: return Step::Failed;
  }
}

void SqliteStatement::Finalise::operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }

void SqliteStatement::Reset::operator()(sqlite3_stmt* statement) const {
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
}

}  // namespace zeph
