/*
 * Keeps the records of open connections and their statements, and passes each operation to the
 * driver through the connection's entry table. Every record is in one registry from before the
 * driver first sees it until the driver has let it go or its connection is closed. Statement
 * handles own their records but ask the registry before touching them, which lets a handle outlive
 * its connection. Most calls go through one check that turns a driver's failure into false and
 * pushes its error.
 */
#include "server/driver/connection.h"

#include "messages/server.h"
#include "server/driver/connect_string.h"
#include "server/driver/server_kind.h"

namespace zeph {
namespace {

ServerRegistry registry;

// srv_Fail pushes the error and yields false, so this must run while the connection's record still
// exists.
bool check(const SrvConnection& connection, ZephBool result) { return result != 0 || srv_Fail(connection); }

bool drop(SrvStatement* statement) {
  // The last argument 1 drops the statement, where srv_CloseStatement passes 0 to close only its
  // cursor. When the driver refuses, the record stays registered and no error is pushed.
  if (!statement->owner().entries->SrvClose(statement->connection, statement, 1)) return false;
  registry.statements.remove(statement);
  return true;
}

// For a statement that never came to be: the record goes, whatever the driver says.
Failure discard(Statement statement) {
  // Released first, so that the handle's own deleter does not drop the record a second time.
  SrvStatement* const record = statement.release();
  if (!drop(record)) registry.statements.remove(record);
  return {};
}

SrvConnection* rtab_FindReusableConnection(std::string_view connectString) {
  for (SrvConnection* connection : registry.connections.all()) {
    // Only connections marked as shareable are offered, however well their strings match.
    if (connection->shareable && rtab_CanShare(str_FieldText(connection->connectString), connectString)) {
      return connection;
    }
  }
  return nullptr;
}

}  // namespace

const ServerRegistry& srv_GetRegistry() { return registry; }

void srv_FreeRegistry() {
  for (SrvConnection* connection : registry.connections.all()) srv_Disconnect(connection);
  // Clears the records of connections that would not close, and of their statements.
  registry.statements.clear();
  registry.connections.clear();
}

// ---- Connections

SrvConnection* srv_Connect(std::string_view driverName, std::string_view connectString) {
  if (!srv_LoadDrivers()) return nullptr;
  const SrvEntryTable* const entries = srv_FindDriverEntries(driverName);
  if (!entries) return fail(msg::ServerDriverUnknown, driverName);
  // A text as long as the field is refused too, as it would leave no room for the terminating
  // zero.
  if (connectString.size() >= sizeof SrvConnection::connectString) return fail(msg::ConnectStringTooLong);

  // The driver fills in this record while connecting, so it is registered beforehand and removed
  // again on failure.
  SrvConnection& connection = registry.connections.add();
  str_CopyN(connection.connectString, connectString);
  str_CopyN(connection.driverName, driverName);
  connection.entries = entries;
  connection.registry = &registry;
  // The error is read from the record, so it is pushed before the record is removed.
  if (!check(connection, entries->SrvConnect(&connection, connection.connectString))) {
    registry.connections.remove(&connection);
    return nullptr;
  }
  srv_DetectServerKind(connection);
  return &connection;
}

bool srv_Disconnect(SrvConnection* connection) {
  // Looked up before anything is read through it, since the pointer may be to a connection already
  // gone.
  if (!registry.connections.contains(connection)) return fail(msg::ServerConnectionUnknown);
  const auto forEachStatement = [&](auto action) {
    for (SrvStatement* statement : registry.statements.all()) {
      if (statement->connection == connection) action(statement);
    }
  };
  forEachStatement(drop);
  // On failure the connection stays registered, along with any statements that could not be
  // dropped.
  if (!check(*connection, connection->entries->SrvDisconnect(connection))) return false;
  // With the connection closed, no driver call can release these any more. Removing the records
  // makes the handles that still point to them do nothing when destroyed.
  forEachStatement([](SrvStatement* undropped) { registry.statements.remove(undropped); });
  registry.connections.remove(connection);
  return true;
}

SrvConnection* rtab_Connect(std::string_view connectString) {
  // "DSN=a" becomes "DSN=a;SCROLL=NO". The option takes no part in the search for an open
  // connection, because matching strips it.
  const std::string text = std::string(connectString) + (connectString.ends_with(';') ? "" : ";") + "SCROLL=NO";
  SrvConnection* const open = rtab_FindReusableConnection(text);
  return open ? open : srv_Connect(kTableDriverName, text);
}

Failure srv_Fail(const SrvConnection& connection) {
  // Quiet suppresses only the report; the caller still gets a failure.
  if (!connection.quiet) srv_PushError(connection.error);
  return {};
}

bool srv_GetConnectOption(SrvConnection& connection, std::int16_t option) {
  return check(connection, connection.entries->SrvGetConnectOption(&connection, option));
}

bool srv_SetConnectOption(SrvConnection& connection, std::int16_t accessMode) {
  return check(connection, connection.entries->SrvSetConnectOption(&connection, accessMode));
}

bool srv_BeginTransaction(SrvConnection& connection) {
  return check(connection, connection.entries->SrvBeginTransaction(&connection));
}

bool srv_Commit(SrvConnection& connection) { return check(connection, connection.entries->SrvCommit(&connection)); }

bool srv_Rollback(SrvConnection& connection) { return check(connection, connection.entries->SrvRollback(&connection)); }

// ---- Statements

void StatementDropper::operator()(SrvStatement* statement) const {
  // The record may have gone with its connection. Asking the registry compares the pointer without
  // reading through it.
  if (registry.statements.contains(statement)) drop(statement);
}

Statement srv_NewStatement(SrvConnection& connection) {
  // Registered at once, so a disconnect finds the statement even if it is never executed.
  SrvStatement& statement = registry.statements.add();
  statement.connection = &connection;
  return Statement(&statement);
}

Statement srv_Execute(SrvConnection& connection, const std::string& sql) {
  Statement statement = srv_NewStatement(connection);
  // The error is pushed here, before discard calls the driver again to close the statement.
  if (check(connection, connection.entries->SrvExecute(&connection, statement.get(), sql.c_str()))) return statement;
  return discard(std::move(statement));
}

Statement srv_Prepare(SrvConnection& connection, const std::string& sql) {
  Statement statement = srv_NewStatement(connection);
  if (srv_Prepare(*statement, sql)) return statement;
  return discard(std::move(statement));
}

bool srv_Prepare(SrvStatement& statement, const std::string& sql) {
  SrvConnection& connection = statement.owner();
  // A statement may be prepared again after its rows were read to the end, and the old mark must
  // not apply to the new text.
  statement.atEnd = 0;
  return check(connection, connection.entries->SrvPrepare(&connection, &statement, sql.c_str()));
}

bool srv_BindParm(SrvStatement& statement, SrvBoundColumn& parameter, int number) {
  SrvConnection& connection = statement.owner();
  return check(connection, connection.entries->SrvBindParm(&connection, &statement, &parameter, number));
}

bool srv_ExecutePrepared(SrvStatement& statement) {
  SrvConnection& connection = statement.owner();
  return check(connection, connection.entries->SrvExecutePrep(&connection, &statement));
}

void srv_CloseStatement(SrvStatement& statement) {
  statement.owner().entries->SrvClose(statement.connection, &statement, 0);
}

bool srv_DropStatement(Statement statement) {
  // The handle gives up the record first; otherwise its deleter would try a refused drop again on
  // return.
  SrvStatement* const record = statement.release();
  return registry.statements.contains(record) ? drop(record) : fail(msg::ServerStatementUnknown);
}

}  // namespace zeph
