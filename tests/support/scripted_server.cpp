/*
 * Implements the entry points of a server driver over a script held in memory. The constructor
 * registers them in place of the loaded drivers, and they reach the script through one file-wide
 * pointer, so one ScriptedServer can serve at a time. Preparing or executing a statement copies
 * the matching answer into a Cursor hung on that statement, and fetching then walks through its
 * rows. Nearly every entry point asks permit whether the script wants it to fail.
 */
#include "support/scripted_server.h"

#include <cstring>
#include <optional>
#include <stdexcept>

#include "platform/byte_io.h"

namespace zeph::test {
namespace {

// The entry points are plain function pointers and can carry no object, so they find the script
// here.
ScriptedServer* server = nullptr;

// What a statement keeps between calls. The bound columns and their buffers run parallel to
// result.columns, and position counts rows from 1, with 0 before the first.
struct Cursor {
  std::string sql;
  ScriptedResult result;
  // Stays set when the statement is run again, until another integer is bound or the cursor is
  // dropped.
  std::optional<std::int32_t> key;
  int position = 0;
  std::vector<ZephSrvBoundColumn> columns;
  std::vector<std::string> buffers;
};

// Makes the cursor on first use, whichever entry point comes first. It belongs to the statement
// until SrvClose drops it.
Cursor& cursorOf(ZephSrvStatement* statement) {
  if (!statement->driverData) statement->driverData = new Cursor;
  return *static_cast<Cursor*>(statement->driverData);
}

// Columns are numbered from 1. A number out of range throws from at(), 0 included, since it wraps
// to a huge index.
const ScriptedColumn& columnOf(ZephSrvConnection* connection, ZephSrvStatement* statement, std::int32_t column) {
  connection->error.number = 0;
  return cursorOf(statement).result.columns.at(column - 1);
}

ZephBool refuse(ZephSrvConnection* connection, std::int16_t number = ZEPH_SRV_FAILED) {
  connection->error = {number, "Refused", "by the script."};
  return 0;
}

// Fails when the script names anything in the text.
ZephBool permit(ZephSrvConnection* connection, const std::string& text) {
  // Cleared first, so that a success does not leave the number of an earlier refusal behind.
  connection->error.number = 0;
  // Matches parts of the text, so "towns" fails each statement that mentions towns.
  for (const std::string& failing : server->failing) {
    if (text.find(failing) != text.npos) return refuse(connection);
  }
  return 1;
}

// Logs before asking, so refused statements are in the list too.
ZephBool record(ZephSrvConnection* connection, const std::string& sql) {
  server->statements.push_back(sql);
  return permit(connection, sql);
}

// Loads the answer for the cursor's SQL afresh and goes back to before the first row.
void describe(ZephSrvStatement* statement) {
  Cursor& cursor = cursorOf(statement);
  cursor.result = {};
  // Runs on after a match, which lets a later answer override an earlier one.
  for (const auto& [text, result] : server->answers) {
    if (cursor.sql.find(text) != text.npos) cursor.result = result;
  }
  cursor.position = 0;
  cursor.buffers.assign(cursor.result.columns.size(), {});
  cursor.columns.clear();
  for (const ScriptedColumn& column : cursor.result.columns) cursor.columns.push_back({.type = column.type});
  statement->columnCount = static_cast<std::int32_t>(cursor.columns.size());
  // Taken once the vector is filled, since push_back may move its elements.
  statement->columns = cursor.columns.empty() ? nullptr : cursor.columns.data();
}

// Describes again even after SrvPrepare: the filter below removes rows from the cursor's copy, and
// a second run with another key needs them back.
ZephBool execute(ZephSrvConnection* connection, ZephSrvStatement* statement) {
  describe(statement);
  Cursor& cursor = cursorOf(statement);
  // With key 2, rows beginning 1, 2 and 3 shrink to the second. The first cell must then be a
  // number, or std::get throws.
  std::erase_if(cursor.result.rows,
                [&](const ScriptedRow& row) { return cursor.key && std::get<double>(row[0]) != *cursor.key; });
  return record(connection, cursor.sql);
}

// Like a real driver, it leaves the buffer of a NULL as it was.
ZephBool fetch(ZephSrvConnection* connection, ZephSrvStatement* statement, ZephSrvBoundColumn*,
               std::int32_t direction) {
  Cursor& cursor = cursorOf(statement);
  // Moves before any check, so a fetch refused by the script still uses up its row.
  cursor.position += direction == ZEPH_SRV_PREVIOUS ? -1 : 1;
  if (!permit(connection, "SrvFetch") || cursor.position == cursor.result.failingRow) return refuse(connection);
  // With three rows, the fourth fetch forward stands at 4 and reports the end instead of a
  // failure.
  if (cursor.position < 1 || cursor.position > std::ssize(cursor.result.rows)) {
    return refuse(connection, ZEPH_SRV_NO_MORE_ROWS);
  }
  for (std::size_t i = 0; i < cursor.columns.size(); ++i) {
    const auto& cell = cursor.result.rows[cursor.position - 1].at(i);
    ZephSrvBoundColumn& column = cursor.columns[i];
    std::string& buffer = cursor.buffers[i];
    // Truncated cells are treated like nulls: the length carries the marker, and the bytes of the
    // previous row remain.
    if (std::holds_alternative<Null>(cell) || std::holds_alternative<Truncated>(cell)) {
      column.length = std::holds_alternative<Null>(cell) ? ZEPH_SRV_NULL : ZEPH_SRV_TRUNCATED;
      continue;
    }
    const auto* number = std::get_if<double>(&cell);
    // A number goes out as its eight bytes in memory, whatever type the column declares.
    buffer = number ? std::string(reinterpret_cast<const char*>(number), sizeof *number) : std::get<std::string>(cell);
    column.length = static_cast<std::int32_t>(buffer.size());
    // The buffer is made longer than the value, so a reader that confuses the two lengths shows
    // up: "Ayr" has length 3 in a buffer of 7, the rest zeros. The pointer is taken after resize,
    // which may move the bytes.
    buffer.resize(column.bufferLength = 2 * column.length + 1);
    column.buffer = buffer.data();
  }
  return 1;
}

ZephSrvColumnInfo infoOf(const ScriptedColumn& column) {
  ZephSrvColumnInfo info{.type = column.type, .userType = column.userType};
  str_CopyN(info.name, column.name);
  return info;
}

void addConnectionEntries(SrvEntryTable& e) {
  e.SrvInit = [](ZephSrvDriver* driver) -> ZephBool {
    str_CopyN(driver->name, "qelib");
    return 1;
  };
  e.SrvUnloadDriver = [] {};
  e.SrvConnect = [](ZephSrvConnection* connection, const char*) {
    // Copies the run of fields from usesQualifiers up to, but without, coordSys. What lies outside
    // that run stays as the caller set it.
    constexpr std::size_t kFirst = offsetof(ZephSrvConnection, usesQualifiers);
    std::memcpy(reinterpret_cast<char*>(connection) + kFirst, reinterpret_cast<char*>(&server->traits) + kFirst,
                offsetof(ZephSrvConnection, coordSys) - kFirst);
    return permit(connection, "SrvConnect");
  };
  e.SrvDisconnect = [](ZephSrvConnection* connection) { return permit(connection, "SrvDisconnect"); };
  e.SrvGetConnectOption = [](ZephSrvConnection* connection, std::int16_t) -> ZephBool {
    connection->optionValue = ZEPH_SRV_READ_WRITE;
    return 1;
  };
  e.SrvSetConnectOption = [](ZephSrvConnection* connection, std::int16_t mode) {
    server->accessModes.push_back(mode);
    return permit(connection, "SrvSetConnectOption");
  };
  // Transactions go through record as well, so a test can check their order among the statements,
  // or make one fail by putting "COMMIT" in failing.
  e.SrvBeginTransaction = [](ZephSrvConnection* connection) { return record(connection, "BEGIN"); };
  e.SrvCommit = [](ZephSrvConnection* connection) { return record(connection, "COMMIT"); };
  e.SrvRollback = [](ZephSrvConnection* connection) { return record(connection, "ROLLBACK"); };
  e.SrvIterateColumns = [](ZephSrvConnection* connection, std::int16_t step, ZephSrvTableName*,
                           ZephSrvColumnIterator* iterator, ZephSrvColumnInfo* column) -> ZephBool {
    if (step != ZEPH_SRV_ITERATE_NEXT) return permit(connection, "SrvIterateColumns");
    // The pointer itself holds the index of the next column. Null means the first, and there is
    // nothing to free.
    const auto next = reinterpret_cast<std::uintptr_t>(iterator->driverData);
    // The end returns 0 without touching the error, unlike a refusal.
    if (next == server->tableColumns.size()) return 0;
    *column = infoOf(server->tableColumns[next]);
    iterator->driverData = reinterpret_cast<void*>(next + 1);
    return 1;
  };
  e.SrvTableInfo = [](ZephSrvConnection* connection, const char*, const char*, const char*, ZephSrvColumnInfo* columns,
                      ZephSrvTableInfo* info) {
    for (const std::string& name : server->keyColumns) columns[info->count++] = infoOf({name});
    return permit(connection, "SrvTableInfo");
  };
}

void addStatementEntries(SrvEntryTable& e) {
  // Describes at once, so the columns are known before the statement runs. Preparing is counted
  // but not logged as a statement.
  e.SrvPrepare = [](ZephSrvConnection* connection, ZephSrvStatement* statement, const char* sql) {
    ++server->prepared;
    cursorOf(statement).sql = sql;
    describe(statement);
    return permit(connection, "SrvPrepare");
  };
  e.SrvExecute = [](ZephSrvConnection* connection, ZephSrvStatement* statement, const char* sql) {
    cursorOf(statement).sql = sql;
    return execute(connection, statement);
  };
  e.SrvExecutePrep = execute;
  e.SrvBindParm = [](ZephSrvConnection* connection, ZephSrvStatement* statement, ZephSrvBoundColumn* value,
                     std::int32_t) {
    const std::string bytes(static_cast<const char*>(value->buffer), value->bufferLength);
    // Takes effect at the next execution, which filters the rows by it.
    if (value->type == ZEPH_SRV_INTEGER) cursorOf(statement).key = ByteReader(asBytes(bytes)).i32();
    if (value->type == ZEPH_SRV_BINARY) server->binaryParameter = bytes;
    return permit(connection, "SrvBindParm");
  };
  e.SrvFetch = fetch;
  e.SrvClose = [](ZephSrvConnection*, ZephSrvStatement* statement, ZephBool drop) -> ZephBool {
    // A close without drop keeps the SQL and the key for another run. The exchange leaves null
    // behind, so a later call makes a new cursor instead of using the deleted one.
    if (drop) delete static_cast<Cursor*>(std::exchange(statement->driverData, nullptr));
    return 1;
  };
  e.SrvNumColumns = [](ZephSrvConnection*, ZephSrvStatement* statement) { return statement->columnCount; };
  // The pack lets each lambda take the parameter types of the entry it is assigned to. The name
  // points into the cursor and lasts until the statement is described again.
  e.SrvColumnName = [](auto... at) { return columnOf(at...).name.c_str(); };
  e.SrvColumnAlias = e.SrvColumnName;
  e.SrvColumnType = [](auto... at) { return columnOf(at...).type; };
  e.SrvColumnWidth = [](auto... at) { return columnOf(at...).width; };
  e.SrvColumnPrecision = [](auto... at) { return columnOf(at...).precision; };
  e.SrvColumnScale = [](auto... at) { return columnOf(at...).scale; };
  e.SrvColumnEditable = [](auto... at) -> ZephBool { return columnOf(at...).editable; };
}

}  // namespace

ScriptedServer::ScriptedServer(std::string_view dbmsName) {
  srv_UnloadDrivers();
  // Set before the driver is added, because its entry points read the script through this pointer.
  server = this;
  str_CopyN(traits.dbmsName, dbmsName);
  str_CopyN(traits.identifierQuote, "\"");
  traits.usesOwners = traits.shareable = 1;
  traits.identifierCase = traits.quotedIdentifierCase = ZEPH_SRV_CASE_MIXED;

  SrvEntryTable entries{};
  addConnectionEntries(entries);
  addStatementEntries(entries);
  if (!srv_AddDriver(entries)) throw std::runtime_error("the scripted driver was refused");
}

ScriptedServer::~ScriptedServer() {
  // Emptied first, so that the script refuses nothing while the drivers unload. The pointer goes
  // last, as entry points called during the unloading still need it.
  failing.clear();
  srv_UnloadDrivers();
  server = nullptr;
}

SrvConnection& ScriptedServer::connect() const {
  SrvConnection* const connection = srv_Connect(kTableDriverName, "DSN=scripted");
  if (!connection) throw std::runtime_error("the scripted driver did not connect");
  return *connection;
}

void ScriptedServer::answer(const std::string& text, ScriptedResult result) {
  answers.emplace_back(text, std::move(result));
}

// The columns have no names, so this row can be read by position alone. The spatial column is
// padded with two blanks, "G" becoming "G  ", which the reader has to trim.
void ScriptedServer::catalogue(double spatialType, const std::string& symbol, const std::string& spatialColumn) {
  const ScriptedColumn number{};
  const ScriptedColumn text{.type = ZEPH_SRV_CHARACTER};
  const std::string plane = R"(NonEarth Units "m" Bounds (-1000000000, -1000000000) (1000000000, 1000000000))";
  answer("MAP_CATALOGUE",
         {{number, text, text, text, number, number, number, number, text, text, text, text},
          {{spatialType, "T", "", spatialColumn + "  ", 0.0, 0.0, 4.0, 4.0, plane, symbol, "X", "Y"}}});
}

}  // namespace zeph::test
