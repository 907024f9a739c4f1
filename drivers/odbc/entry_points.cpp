// The driver's exports. Each finds its objects, calls them, and turns an exception into the connection's error.
#include <algorithm>
#include <memory>
#include <new>
#include <utility>

#include "statement.h"

ZEPH_SRV_ENTRIES(ZEPH_SRV_DECLARE)

namespace {

using namespace zeph::odbc;

// A plain pointer: at exit the engine unloads the driver only after the driver's own statics have been destroyed.
Handle* environment = nullptr;

// The state of one walk over a table's columns, kept in the iterator's driverData between calls.
// next is the index of the column to hand out, and equals the size at the end.
struct ColumnListing {
  std::vector<ZephSrvColumnInfo> columns;
  std::size_t next = 0;
};

void setError(ZephSrvError& error, std::string_view text, std::string_view state = {}) {
  error.number = ZEPH_SRV_FAILED;
  setField(error.first, text);
  // Driver messages may have several lines. The breaks are replaced in the record's own copy, so
  // the caller's text stays as it was.
  std::replace(std::begin(error.first), std::end(error.first), '\n', ' ');
  setField(error.second, state);
}

// driverData owns the Connection from SrvConnect until SrvDisconnect and is null outside that
// time. The exception becomes an ordinary error, as every caller runs inside guardedOr.
Connection& connectionOf(ZephSrvConnection* record) {
  if (!record->driverData) throw Error{"The connection is not open."};
  return *static_cast<Connection*>(record->driverData);
}

// Makes the Statement at its first use and leaves it in the record, which owns it until SrvClose
// drops it. If the connection is not open, connectionOf throws and driverData stays null.
Statement& statementOf(ZephSrvConnection* connection, ZephSrvStatement* record) {
  if (!record->driverData) record->driverData = new Statement(connectionOf(connection), *record);
  return *static_cast<Statement*>(record->driverData);
}

// Needs the Connection to be still alive, even after a failed open, because it holds the passwords
// to mask. Without one the text is passed on as it is.
void report(ZephSrvConnection* record, const Error& error) {
  const auto* connection = static_cast<const Connection*>(record->driverData);
  setError(record->error, connection ? connection->withoutPasswords(error.text) : error.text,
           error.state.empty() ? "" : "(SQLSTATE " + error.state + ")");
  // So that the next table to open gets a new connection. The class 08 is that of connection failures.
  if (error.state.starts_with("08") || (connection && connection->isLost())) record->shareable = 0;
}

// Runs body, and returns failure if it throws. The inner handler takes ODBC errors, the outer one
// standard exceptions, including those that report itself throws while it builds its texts. As the
// function is noexcept, an exception of any other kind would end the program.
template <class Result, class Body>
Result guardedOr(Result failure, ZephSrvConnection* record, Body body) noexcept {
  try {
    try {
      // Cleared before body runs, so that an old error does not linger and body can still set a
      // number of its own, as SrvFetch does.
      record->error.number = 0;
      return body();
    } catch (const Error& error) {
      report(record, error);
    }
  } catch (const std::exception& exception) {
    setError(record->error, exception.what());
  }
  return failure;
}

// For bodies that only succeed or throw: whatever they return is ignored, and reaching their end
// counts as success.
template <class Body>
ZephBool guarded(ZephSrvConnection* record, Body body) noexcept {
  return guardedOr(false, record, [&] {
    body();
    return true;
  });
}

ZephBool unsupported(ZephSrvConnection* record) {
  setError(record->error, "The ODBC driver does not offer this operation.");
  return 0;
}

ZephSrvColumnInfo columnInfo(std::string_view name, std::uint8_t type) {
  ZephSrvColumnInfo info{.type = type};
  // One byte must remain for the closing zero. A longer name is refused and not cut, as a cut name
  // would no longer be that of the column.
  if (name.size() >= sizeof info.name) throw Error{"A column name is longer than 128 characters."};
  setField(info.name, name);
  return info;
}

// Asks a query: SQLColumns would take the name for a pattern.
std::unique_ptr<ColumnListing> listColumns(const Connection& connection, const ZephSrvTableName& table) {
  // Declared before the Statement that refers to it, so that it is destroyed after it.
  ZephSrvStatement record{};
  Statement statement(connection, record);
  // The condition is never true, so the server describes the columns without sending rows. The
  // table's name goes into the SQL as it stands, so it must already be quoted where the server
  // needs that.
  statement.execute("SELECT * FROM " + std::string(table.text) + " WHERE 1 = 0");
  auto listing = std::make_unique<ColumnListing>();
  // Columns are counted from 1, as in ODBC.
  for (std::int32_t column = 1; column <= record.columnCount; ++column) {
    listing->columns.push_back(columnInfo(statement.alias(column), statement.shape(column).type));
  }
  return listing;
}

}  // namespace

// ---- The driver

ZephBool SrvInit(ZephSrvDriver* driver) {
  try {
    auto handle = std::make_unique<Handle>(SQL_HANDLE_ENV, nullptr);
    // ODBC wants the version set before any connection is made from the environment. If this
    // fails, the unique_ptr frees the handle.
    handle->check(SQLSetEnvAttr(*handle, SQL_ATTR_ODBC_VERSION, attribute(SQL_OV_ODBC3), 0));
    // A second call keeps the first environment, to which open connections hold a reference, and
    // frees the new handle.
    if (!environment) environment = handle.release();
    setField(driver->name, "QELIB");
    return 1;
  } catch (const Error& error) {
    setError(driver->error, error.text);
  } catch (const std::exception& exception) {
    setError(driver->error, exception.what());
  }
  return 0;
}

// The connections must be gone by now, as they refer to the environment. The null lets a later
// SrvInit start anew and makes a second unload do nothing.
void SrvUnloadDriver() { delete std::exchange(environment, nullptr); }

// ---- Connections

ZephBool SrvConnect(ZephSrvConnection* connection, const char* connectString) {
  const ZephBool connected = guarded(connection, [&] {
    // Stored before open is called, so that report finds the passwords if connecting fails.
    // SrvInit must have succeeded before, as the environment is used without a test.
    connection->driverData = new Connection(*environment);
    connectionOf(connection).open(connectString, *connection);
  });
  // Only here, after guarded has written the error, may the failed Connection go. The record is
  // left with a null, as if it had never been opened.
  if (!connected) delete static_cast<Connection*>(std::exchange(connection->driverData, nullptr));
  return connected;
}

ZephBool SrvDisconnect(ZephSrvConnection* connection) {
  // driverData is null before the destructor starts, so a second call deletes nothing and
  // succeeds.
  return guarded(connection, [&] { delete static_cast<Connection*>(std::exchange(connection->driverData, nullptr)); });
}

ZephBool SrvGetConnectOption(ZephSrvConnection* connection, int16_t option) {
  if (option != ZEPH_SRV_ACCESS_MODE) return unsupported(connection);
  return guarded(connection, [&] { connection->optionValue = connectionOf(connection).accessMode(); });
}

ZephBool SrvSetConnectOption(ZephSrvConnection* connection, int16_t value) {
  // No option is passed, so the value is taken for the access mode, the one option that
  // SrvGetConnectOption knows.
  return guarded(connection, [&] { connectionOf(connection).setAccessMode(value); });
}

ZephBool SrvBeginTransaction(ZephSrvConnection* connection) {
  return guarded(connection, [&] { connectionOf(connection).beginTransaction(); });
}

ZephBool SrvCommit(ZephSrvConnection* connection) {
  // If this fails, autocommit is still off, and SrvRollback is the call to follow.
  return guarded(connection, [&] { connectionOf(connection).endTransaction(SQL_COMMIT); });
}

ZephBool SrvRollback(ZephSrvConnection* connection) {
  return guarded(connection, [&] { connectionOf(connection).endTransaction(SQL_ROLLBACK); });
}

// ---- Statements

ZephBool SrvExecute(ZephSrvConnection* connection, ZephSrvStatement* statement, const char* sql) {
  return guarded(connection, [&] { statementOf(connection, statement).execute(sql); });
}

ZephBool SrvPrepare(ZephSrvConnection* connection, ZephSrvStatement* statement, const char* sql) {
  return guarded(connection, [&] { statementOf(connection, statement).prepare(sql); });
}

ZephBool SrvBindParm(ZephSrvConnection* connection, ZephSrvStatement* statement, ZephSrvBoundColumn* value,
                     int32_t parameter) {
  return guarded(connection, [&] { statementOf(connection, statement).bind(*value, parameter); });
}

ZephBool SrvExecutePrep(ZephSrvConnection* connection, ZephSrvStatement* statement) {
  // Runs what SrvPrepare left in the same record. A record that was dropped in between would get a
  // new Statement with nothing prepared.
  return guarded(connection, [&] { statementOf(connection, statement).execute(); });
}

ZephBool SrvFetch(ZephSrvConnection* connection, ZephSrvStatement* statement, ZephSrvBoundColumn*, int32_t direction) {
  return guardedOr(false, connection, [&] {
    if (statementOf(connection, statement).fetch(direction)) return true;
    // The end of the rows returns false like a failure, and only this number tells them apart.
    connection->error.number = ZEPH_SRV_NO_MORE_ROWS;
    return false;
  });
}

ZephBool SrvClose(ZephSrvConnection* connection, ZephSrvStatement* statement, ZephBool drop) {
  return guarded(connection, [&] {
    // Without drop only the cursor is closed, and the Statement stays in the record to be used
    // again.
    if (!drop) return statementOf(connection, statement).closeCursor();
    delete static_cast<Statement*>(std::exchange(statement->driverData, nullptr));
    // The record outlives its Statement, so the description of the result is cleared along with
    // it.
    statement->columnCount = 0;
    statement->columns = nullptr;
  });
}

// ---- The columns of a result

int32_t SrvNumColumns(ZephSrvConnection* connection, ZephSrvStatement* statement) {
  // Reads only the record and so makes no Statement: after a drop the answer is 0.
  return guardedOr(-1, connection, [&] { return statement->columnCount; });
}

const char* SrvColumnName(ZephSrvConnection* connection, ZephSrvStatement* statement, int32_t column) {
  // A failure gives an empty string and not a null pointer, so callers must look at the error
  // number to tell it from a column without a name.
  return guardedOr("", connection, [&] { return statementOf(connection, statement).name(column); });
}

const char* SrvColumnAlias(ZephSrvConnection* connection, ZephSrvStatement* statement, int32_t column) {
  return guardedOr("", connection, [&] { return statementOf(connection, statement).alias(column); });
}

uint8_t SrvColumnType(ZephSrvConnection* connection, ZephSrvStatement* statement, int32_t column) {
  return guardedOr(uint8_t{}, connection, [&] { return statementOf(connection, statement).shape(column).type; });
}

int32_t SrvColumnWidth(ZephSrvConnection* connection, ZephSrvStatement* statement, int32_t column) {
  return guardedOr(-1, connection, [&] { return statementOf(connection, statement).shape(column).width; });
}

int32_t SrvColumnPrecision(ZephSrvConnection* connection, ZephSrvStatement* statement, int32_t column) {
  // Unlike the -1 for a width, 0 can also be a true precision or scale. Only the error number
  // shows a failure.
  return guardedOr(0, connection, [&] { return statementOf(connection, statement).shape(column).precision; });
}

int32_t SrvColumnScale(ZephSrvConnection* connection, ZephSrvStatement* statement, int32_t column) {
  return guardedOr(0, connection, [&] { return statementOf(connection, statement).shape(column).scale; });
}

ZephBool SrvColumnEditable(ZephSrvConnection* connection, ZephSrvStatement* statement, int32_t column) {
  return guardedOr(false, connection, [&] { return statementOf(connection, statement).isEditable(column); });
}

// ---- The columns of a table

ZephBool SrvIterateColumns(ZephSrvConnection* connection, int16_t step, ZephSrvTableName* table,
                           ZephSrvColumnIterator* iterator, ZephSrvColumnInfo* column) {
  return guardedOr(false, connection, [&] {
    // A walk begins with ZEPH_SRV_ITERATE_BEGIN, which reads all columns at once; each NEXT hands
    // out one of them, and any other step frees the listing. driverData must be null before the
    // first step.
    auto* listing = static_cast<ColumnListing*>(iterator->driverData);
    if (step == ZEPH_SRV_ITERATE_NEXT) {
      // The end of the columns returns false with the error number still at 0, unlike the end of
      // the rows in SrvFetch.
      if (!listing || listing->next == listing->columns.size()) return false;
      *column = listing->columns[listing->next++];
      return true;
    }
    delete listing;
    // Cleared before the new listing is made, since listColumns may throw. The iterator would
    // otherwise keep a pointer to the deleted listing, and the next step would delete it again.
    iterator->driverData = nullptr;
    if (step == ZEPH_SRV_ITERATE_BEGIN) iterator->driverData = listColumns(connectionOf(connection), *table).release();
    return true;
  });
}

ZephBool SrvTableInfo(ZephSrvConnection* connection, const char* qualifier, const char* owner, const char* table,
                      ZephSrvColumnInfo* columns, ZephSrvTableInfo* info) {
  return guarded(connection, [&] {
    const std::vector<std::string> names = connectionOf(connection).keyColumns(qualifier, owner, table);
    // Checked before anything is written, as the loop below fills the caller's array without
    // looking at its size.
    if (names.size() > ZEPH_SRV_MAX_KEY_COLUMNS) throw Error{"The table's key has too many columns."};
    // A table without a primary key is no error: the count stays 0 and the call succeeds.
    info->count = 0;
    // The key lookup yields names alone, so the columns are marked as having no type.
    for (const std::string& name : names) columns[info->count++] = columnInfo(name, ZEPH_SRV_NO_TYPE);
  });
}

// ---- Those that the engine requires but never calls

ZephBool SrvBindColumn(ZephSrvConnection* connection) { return unsupported(connection); }
ZephBool SrvColumnValue(ZephSrvConnection* connection) { return unsupported(connection); }
ZephBool SrvSources(ZephSrvConnection* connection) { return unsupported(connection); }
ZephBool SrvDBError(ZephSrvConnection* connection) { return unsupported(connection); }
ZephBool SrvIterateQualifiers(ZephSrvConnection* connection) { return unsupported(connection); }
ZephBool SrvIterateOwners(ZephSrvConnection* connection) { return unsupported(connection); }
ZephBool SrvIterateTables(ZephSrvConnection* connection) { return unsupported(connection); }
