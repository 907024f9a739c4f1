/*
 * Runs SQL on a real SQLite or PostgreSQL database over bare ODBC, and sets up the map catalogue
 * in it. Handles are shared pointers whose deleters release them, and check turns an ODBC failure
 * into an exception. A TestDatabase starts the process's PostgreSQL server if it must, builds a
 * connect string, opens its own client with it and creates the catalogue. The definitions that it
 * writes carry the same connect string, so whoever opens them reaches the same database.
 */
#include "support/databases.h"

#include <sql.h>
#include <sqlext.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <stdexcept>
#include <thread>

#include "frame/text/strings.h"
#include "server/driver/drivers.h"
#include "support/source_folder.h"

namespace zeph::test {
namespace {

// ODBC declares its input texts as non-const. The pointer is good only while the string lives,
// which a temporary does until the end of the call.
SQLCHAR* chars(const std::string& text) { return reinterpret_cast<SQLCHAR*>(const_cast<char*>(text.c_str())); }

// True for success and false for SQL_NO_DATA, which ends the fetch loops. Callers that ignore the
// answer thereby accept a statement that touched no rows. Anything else throws the first
// diagnostic of the handle, so the type must be that of the handle.
bool check(SQLRETURN result, SQLSMALLINT type, const std::shared_ptr<void>& handle) {
  if (SQL_SUCCEEDED(result) || result == SQL_NO_DATA) return result != SQL_NO_DATA;
  SQLCHAR state[6] = {};
  SQLCHAR text[1024] = {};
  SQLGetDiagRec(type, handle.get(), 1, state, nullptr, text, sizeof text, nullptr);
  throw std::runtime_error(reinterpret_cast<char*>(text));
}

// The deleter does not keep the parent alive, so owners must release children first: a statement
// before its connection, and that before its environment.
std::shared_ptr<void> allocate(SQLSMALLINT type, const std::shared_ptr<void>& parent) {
  SQLHANDLE handle = nullptr;
  if (!SQL_SUCCEEDED(SQLAllocHandle(type, parent.get(), &handle))) throw std::runtime_error("no ODBC handle");
  return {handle, [type](SQLHANDLE held) {
            // A connection that is still open cannot be freed.
            if (type == SQL_HANDLE_DBC) SQLDisconnect(held);
            SQLFreeHandle(type, held);
          }};
}

SQLSMALLINT columnCount(const std::shared_ptr<void>& statement) {
  SQLSMALLINT count = 0;
  SQLNumResultCols(statement.get(), &count);
  return count;
}

// A server that runs as a child process in its own temporary folder, which doubles as its socket
// directory. The script is declared after the folder and so ends before the folder is removed.
class PostgresServer {
 public:
  PostgresServer() {
    const std::filesystem::path programs = std::filesystem::canonical("/proc/self/exe").parent_path();
    // With exec the script replaces the shell that popen starts. For a program in /b/bin the
    // template is /b/postgres-template.
    const std::string command = "exec '" + sourcePath("tests/support/postgres.sh") + "' '" +
                                (programs.parent_path() / "postgres-template").string() + "' '" + folder_.path() + "'";
    // The "e" closes the pipe in programs that this process starts later; a copy held by one of
    // them would keep the script's input open.
    script_.reset(popen(command.c_str(), "we"));
    connectOnceUp().run(std::string("CREATE ROLE tester LOGIN SUPERUSER PASSWORD '") + kCanaryPassword + "'");
  }

  // PostgreSQL takes a server name that begins with a slash as the directory of a Unix socket.
  std::string address() const { return "Driver=PostgreSQL Unicode;Server=" + folder_.path() + ";Database=postgres"; }

 private:
  // Tries again every 20 milliseconds, since connecting fails until the server accepts clients.
  // The last failure is passed on after two minutes.
  OdbcClient connectOnceUp() const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    for (;; std::this_thread::sleep_for(std::chrono::milliseconds(20))) {
      try {
        return OdbcClient(address() + ";UID=admin");
      } catch (const std::runtime_error&) {
        // The script removes the folder when it fails.
        if (!folder_.has(".") || std::chrono::steady_clock::now() > deadline) throw;
      }
    }
  }

  struct Close {
    // Closes the script's input, then waits until it has exited.
    void operator()(std::FILE* pipe) const { pclose(pipe); }
  };

  TempFolder folder_;
  std::unique_ptr<std::FILE, Close> script_;
};

// Shared by the TestDatabase objects of the process. While it is null, the next one for PostgreSQL
// starts a server.
std::unique_ptr<PostgresServer> postgres;

// PostgreSQL folds unquoted names to lower case, so the quotes are needed to keep the capitals.
std::string catalogueName(Dbms dbms) { return dbms == Dbms::Postgres ? R"("ZEPH"."MAP_CATALOGUE")" : "MAP_CATALOGUE"; }

}  // namespace

OdbcClient::OdbcClient(const std::string& connectString) : environment_(allocate(SQL_HANDLE_ENV, nullptr)) {
  // The version has to be declared before a connection can be allocated from the environment.
  SQLSetEnvAttr(environment_.get(), SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
  connection_ = allocate(SQL_HANDLE_DBC, environment_);
  check(SQLDriverConnect(connection_.get(), nullptr, chars(connectString), SQL_NTS, nullptr, 0, nullptr,
                         SQL_DRIVER_NOPROMPT),
        SQL_HANDLE_DBC, connection_);
}

std::shared_ptr<void> OdbcClient::execute(const std::string& sql) const {
  // The caller holds the statement for as long as it reads rows, because freeing it closes the
  // cursor.
  auto statement = allocate(SQL_HANDLE_STMT, connection_);
  check(SQLExecDirect(statement.get(), chars(sql), SQL_NTS), SQL_HANDLE_STMT, statement);
  return statement;
}

std::vector<std::string> OdbcClient::run(const std::string& sql) const {
  const auto statement = execute(sql);
  const SQLSMALLINT columns = columnCount(statement);
  std::vector<std::string> rows;
  // Fetching from a statement without a result set is an error, so one with no columns, such as an
  // INSERT, gives no rows.
  while (columns > 0 && check(SQLFetch(statement.get()), SQL_HANDLE_STMT, statement)) {
    std::string& row = rows.emplace_back();
    for (SQLUSMALLINT column = 1; column <= columns; ++column) {
      char text[1024] = {};
      SQLLEN length = 0;
      // ODBC counts columns from 1. The buffer holds 1023 characters and a terminator; a longer
      // value is cut, which counts as success with a warning.
      check(SQLGetData(statement.get(), column, SQL_C_CHAR, text, sizeof text, &length), SQL_HANDLE_STMT, statement);
      row.append(column > 1 ? "|" : "").append(length == SQL_NULL_DATA ? "NULL" : text);
    }
  }
  return rows;
}

std::vector<double> OdbcClient::sumColumns(const std::string& sql) const {
  const auto statement = execute(sql);
  std::vector<double> sums(columnCount(statement));
  std::vector<double> row(sums.size());
  std::vector<SQLLEN> lengths(sums.size());
  for (std::size_t i = 0; i < row.size(); ++i) {
    // The driver keeps these addresses and writes to them at each fetch, so the vectors must not
    // be resized from here on.
    SQLBindCol(statement.get(), static_cast<SQLUSMALLINT>(i + 1), SQL_C_DOUBLE, &row[i], sizeof row[i], &lengths[i]);
  }
  while (check(SQLFetch(statement.get()), SQL_HANDLE_STMT, statement)) {
    for (std::size_t i = 0; i < row.size(); ++i) sums[i] += row[i];
  }
  return sums;
}

void PrintTo(Dbms dbms, std::ostream* out) { *out << (dbms == Dbms::Postgres ? "Postgres" : "Sqlite"); }

TestDatabase::TestDatabase(Dbms which) : dbms(which) {
  if (dbms == Dbms::Postgres && !postgres) postgres = std::make_unique<PostgresServer>();
  connectString_ = dbms == Dbms::Postgres ? postgres->address() + ";UID=tester"
                                          : "Driver=SQLite3;SyncPragma=OFF;Database=" + folder / "test.db";
  connectString_ += std::string(";PWD=") + kCanaryPassword;
  client_ = std::make_unique<OdbcClient>(connectString_);
  if (dbms == Dbms::Postgres) {
    // The server's database outlives a single object, so whatever the last one left is dropped. A
    // SQLite file needs no such step, as it lies in a new folder.
    run(R"(DROP SCHEMA IF EXISTS public, "ZEPH" CASCADE; CREATE SCHEMA public; CREATE SCHEMA "ZEPH")");
  }
  run("CREATE TABLE " + catalogueName(dbms) + R"( (
      "SPATIALTYPE" double precision, "TABLENAME" varchar(128), "OWNERNAME" varchar(128), "SPATIALCOLUMN" varchar(128),
      "DB_X_LL" double precision, "DB_Y_LL" double precision, "DB_X_UR" double precision, "DB_Y_UR" double precision,
      "COORDINATESYSTEM" varchar(254), "SYMBOL" varchar(254), "XCOLUMNNAME" varchar(128), "YCOLUMNNAME" varchar(128)))");
}

// Runs before the members are destroyed, so the engine lets go of the database while its folder
// still exists.
TestDatabase::~TestDatabase() { srv_UnloadDrivers(); }

// Values follow the column order of the CREATE TABLE above. A default row for "towns" starts with
// 4, 'towns', 'public', '' and goes on with -180, -90, 180, 90. Numbers keep six significant
// digits, as %g does.
void TestDatabase::addToCatalogue(const CatalogueRow& row) const {
  const auto text = [](const std::string& value) { return util_QuoteWith(value, '\''); };
  run("INSERT INTO " + catalogueName(dbms) + str_Format(" VALUES (%g, ", row.type) + text(row.table) + ", 'public', " +
      text(row.spatialColumn) +
      str_Format(", %g, %g, %g, %g, ", row.bounds.x1, row.bounds.y1, row.bounds.x2, row.bounds.y2) +
      "'Earth Projection 1, 104 Bounds (-1000, -1000) (1000, 1000)', " + text(row.symbol) + ", " + text(row.xColumn) +
      ", " + text(row.yColumn) + ")");
}

std::string TestDatabase::define(const std::string& name, const std::string& query, const std::string& options) const {
  return folder.write(name + ".TAB", remoteDefinition(query, connectString_, options));
}

void TestDatabase::stopServer() { postgres.reset(); }

std::string remoteDefinition(const std::string& query, const std::string& connectString, const std::string& options) {
  return "!table\n!version 300\n\nDefinition Table\n  Type ODBC Table " + util_Quote(query) + "\n  Connection " +
         util_Quote(connectString) + " " + options + "\n";
}

}  // namespace zeph::test
