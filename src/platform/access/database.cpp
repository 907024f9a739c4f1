// Connections, passwords and transactions. Tables and their descriptions are in schema.cpp.
#include "platform/access/database.h"

#include <sqlite3.h>

#include "platform/access/password.h"
#include "platform/system/file_system.h"

namespace zeph {
namespace {

constexpr int kBusyMilliseconds = 4000;

}  // namespace

bool AccessDatabase::open(const std::string& path, std::string_view password, bool readOnly) {
  // Asked first, so that a missing file gets a code of its own instead of the general one for
  // SQLite's failures.
  if (!sys_FileStatus(path))
    return failWith(AccessErrorCode::FileNotFound, "The database " + path + " does not exist.");
  // With a write-ahead log the file's time would not tell when it last changed.
  if (connect(path, readOnly) && checkPassword(password) && (isReadOnly() || execute("PRAGMA journal_mode = DELETE"))) {
    return true;
  }
  // Without this a connection that failed the password check would stay usable. The error text is
  // a copy and outlives it.
  connection_.reset();
  return false;
}

bool AccessDatabase::create(const std::string& path, std::string_view password) {
  // connect() passes no flag that lets SQLite make a file, so an empty one is put there first;
  // SQLite takes it for an empty database.
  if (const FileResult made = sys_CreateNewFile(path, FileAudience::Usual); !made) {
    return failWith(AccessErrorCode::Other, "The database " + path + " cannot be created: " + made.describe());
  }
  if (connect(path, false) && (password.empty() || storePassword(password))) return true;
  // The connection is closed before the removal, since some systems do not remove a file that is
  // open.
  connection_.reset();
  static_cast<void>(sys_RemoveFile(path));
  return false;
}

// SQLite is asked, not the flag from connect(), because it may itself fall back to reading only
// when the file cannot be written.
bool AccessDatabase::isReadOnly() const { return sqlite3_db_readonly(connection_.get(), "main") != 0; }

bool AccessDatabase::connect(const std::string& path, bool readOnly) {
  if (sqlite3_initialize() != SQLITE_OK) return failWith(AccessErrorCode::EngineUnavailable, {});

  const auto status = sys_FileStatus(path);
  const int flags = readOnly || (status && status->isReadOnly) ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
  sqlite3* connection = nullptr;
  const int result = sqlite3_open_v2(path.c_str(), &connection, flags, nullptr);
  // SQLite usually gives a handle even when opening fails. It is taken over before the result is
  // checked, so that it gets closed and failFromConnection() can read its message.
  connection_.reset(connection);
  if (result != SQLITE_OK) return failFromConnection();

  sqlite3_busy_timeout(connection, kBusyMilliseconds);
  // The file may come from anyone, and a quoted name that names nothing must not pass for a text.
  sqlite3_db_config(connection, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  sqlite3_db_config(connection, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  sqlite3_db_config(connection, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
  sqlite3_db_config(connection, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
  return true;
}

bool AccessDatabase::checkPassword(std::string_view password) {
  // No such table means no password, which passes; any other failure of the query does not. SQLite
  // reads the file only when first queried, so a file in another format fails here.
  if (!findTable("ZephSysPassword")) return error_.code == AccessErrorCode::NoSuchTable;

  std::string hash;
  if (!query("SELECT hash FROM ZephSysPassword LIMIT 1", {}, [&](const auto& row) { hash = row.text(0); }))
    return false;
  // If the table has no row the hash is empty, and db_PasswordMatches() refuses that.
  return db_PasswordMatches(password, hash) ||
         failWith(AccessErrorCode::WrongPassword, "The password is not that of the database.");
}

bool AccessDatabase::storePassword(std::string_view password) {
  const auto hash = db_HashPassword(password);
  if (!hash) return failWith(AccessErrorCode::Other, "The password cannot be stored.");
  // One statement makes the table and its row, so the table is never left without a hash.
  return execute("CREATE TABLE ZephSysPassword AS SELECT ?1 AS hash", {*hash});
}

bool AccessDatabase::execute(std::string_view sql, const AccessRecord& parameters) {
  return query(sql, parameters, [](const auto& /*row*/) {});
}

bool AccessDatabase::failWith(AccessErrorCode code, std::string description) {
  error_ = {code, std::move(description)};
  return false;
}

bool AccessDatabase::failFromConnection() {
  // The code and the message are those of the latest call on the connection, so this must directly
  // follow the call that failed.
  if (sqlite3_errcode(connection_.get()) != SQLITE_NOTADB) {
    return failWith(AccessErrorCode::Other, std::string(sqlite3_errmsg(connection_.get())) + '.');
  }
  return failWith(AccessErrorCode::UnknownFormat,
                  "The file is not an SQLite database. Files in the Access engine's own format are not read.");
}

// With sqlite3_close_v2() a statement that is still prepared keeps the connection alive until it
// is finalized; sqlite3_close() would refuse.
void AccessDatabase::Close::operator()(sqlite3* connection) const { sqlite3_close_v2(connection); }

// IMMEDIATE takes the write lock at once, so a counter read in the transaction cannot be used up
// by another writer before the insert.
AccessTransaction::AccessTransaction(AccessDatabase& database)
    : database_(database), running_(database.execute("BEGIN IMMEDIATE")) {}

AccessTransaction::~AccessTransaction() {
  // Leaves the error that led here as it is.
  if (running_) sqlite3_exec(database_.connection_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
}

bool AccessTransaction::commit() {
  // A COMMIT that fails leaves running_ set, so the caller may try again, and otherwise the
  // destructor rolls back.
  if (!running_ || !database_.execute("COMMIT")) return false;
  running_ = false;
  return true;
}

}  // namespace zeph
