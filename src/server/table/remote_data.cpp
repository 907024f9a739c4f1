/*
 * Opens a query on a server and reads its rows, either by walking a cursor or by looking up a key
 * through a statement prepared once. Both ways pass through `moveOn`, which turns the key column
 * into the row id and notes in the cursor which row its statement holds. The state also remembers
 * the cursor that moved last, so a lookup of the row just walked to needs no trip to the server.
 * `rtab_OpenTable` has to succeed first, since it sets the table, key and names that the rest
 * relies on.
 */
#include "server/table/remote_data.h"

#include <limits>

#include "frame/text/number_format.h"
#include "messages/server.h"
#include "server/driver/results.h"
#include "server/driver/server_kind.h"
#include "server/query/rewrite.h"
#include "server/sql/tokens.h"

namespace zeph {
namespace {

// Below 1, so `rtab_KeyToRowId` refuses it and the trial lookup can never count as found, even if
// the table has such a key.
constexpr RowId kTrialKey = -98;

// The items of the query name them, unless a "*" among those stands for several.
std::vector<std::string> columnNamesOf(const RemoteTable& table, SrvStatement& statement) {
  // Items and result columns pair up only when their numbers agree. "SELECT *" is one item; if it
  // yields five columns, all names come from the driver.
  const bool oneEach = std::ssize(table.items) == statement.columnCount;
  std::vector<std::string> names;
  // The geometry columns stand last in the result and get no name here: of six columns with one of
  // geometry, five are named.
  for (int i = 0; i < statement.columnCount - table.geometryColumns; ++i) {
    const std::string_view item = oneEach ? sql_ParseItem(table.items[i]).column : "*";
    const bool isName = item != "*" && !str_EqualAsciiNoCase(item, "DISTINCT");
    // An item from the query is kept as written there, with its quotes; the driver's name is bare
    // and needs them.
    names.emplace_back(isName ? item : sql_Quote(table.connection, srv_ColumnName(statement, i + 1).value_or("")));
  }
  return names;
}

bool readObject(RemoteCursor& cursor, MapObject& object) {
  if (!cursor.table->hasGeometry()) {
    object.reset(ObjType::None);
  } else if (!cursor.table->dialect->readObject(*cursor.statement, object)) {
    return false;
  }
  object.user = cursor.row;
  return true;
}

// The row is zeroed first, so the end or a failure leaves the cursor holding none. A key that is
// NULL or out of range, or an object that cannot be read, also ends as Failed.
WalkStep moveOn(const RemoteDataState& state, RemoteCursor& cursor, MapObject* object) {
  cursor.row = 0;
  if (!srv_Fetch(*cursor.statement)) return WalkStep::Failed;
  if (srv_AtEnd(*cursor.statement)) return WalkStep::End;
  cursor.row = rtab_KeyToRowId(srv_GetNumber(*cursor.statement, state.keyColumn)).value_or(0);
  if (cursor.row != 0 && object && !readObject(cursor, *object)) cursor.row = 0;
  return cursor.row != 0 ? WalkStep::Object : WalkStep::Failed;
}

// True when one object may take several result rows, which then share a key.
bool spansRows(const RemoteDataState& state) { return state.table->dialect && state.table->dialect->spansRows(); }

bool lookUp(RemoteDataState& state, RowId row, ColumnSpan columns, MapObject* object) {
  RemoteCursor& cursor = state.keyCursor;
  SrvStatement& statement = *cursor.statement;
  // The parameter is bound by address, so the value lives in the state and not on the stack.
  state.keyValue = row;
  state.keyParameter = {.type = ZEPH_SRV_INTEGER, .bufferLength = sizeof state.keyValue, .buffer = &state.keyValue};
  const bool found = srv_BindParm(statement, state.keyParameter, 1) && srv_ExecutePrepared(statement) &&
                     moveOn(state, cursor, object) == WalkStep::Object && cursor.row == row &&
                     srv_ReadColumns(statement, columns);
  if (!found) cursor.row = 0;
  if (found && sql_IsSvOracle(statement.owner())) {  // It wants a result read to its end.
    const auto quiet = srv_Quietly(statement.owner());
    static_cast<void>(srv_Fetch(statement));
    statement.atEnd = 0;
  }
  // Ends the result but keeps the statement prepared for the next key. After a hit `cursor.row`
  // stays set, which lets `rtab_FetchByKey` use this cursor again for the same row.
  srv_CloseStatement(statement);
  return found;
}

bool rtab_PrepareKeyLookup(RemoteDataState& state) {
  SrvConnection& connection = state.table->connection;
  const TableName& name = *state.table->name;
  // Once a query gives its table an alias, SQL knows the table by that name only: with the alias T
  // and the key ID the condition is on T.ID.
  const std::string table = name.alias.empty() ? sql_Quote(connection, name.table) : name.alias;
  state.keyCursor = rtab_PrepareRestricted(state, table + "." + sql_Quote(connection, state.keyName) + " = ?");
  if (!state.keyCursor.statement) return false;
  const auto quiet = srv_Quietly(connection);
  // The result is ignored, because finding nothing is what is expected.
  lookUp(state, kTrialKey, {}, nullptr);  // Leaves the statement bound and ready.
  return true;
}

}  // namespace

std::optional<std::vector<ColumnDef>> rtab_OpenTable(RemoteDataState& state) {
  SrvConnection* const connection = rtab_Connect(state.connectString);
  if (!connection) return std::nullopt;
  state.table = std::make_shared<RemoteTable>(*connection);
  RemoteTable& table = *state.table;
  Statement statement = rtab_OpenCursor(table, state.query);
  if (!statement) return std::nullopt;

  const auto key = rtab_FindKeyColumn(table, *statement);
  if (!key) return fail(msg::ServerKeyMissing);
  state.keyColumn = *key;
  state.keyName = srv_ColumnName(*statement, *key).value_or("");
  auto described = rtab_DescribeColumns(table, *statement);
  if (!described) return std::nullopt;
  // Must come before the reset below, as it may ask the open statement for names.
  state.columnNames = columnNamesOf(table, *statement);

  statement.reset();
  if (!rtab_PrepareKeyLookup(state)) return std::nullopt;
  return std::move(described->columns);
}

RemoteCursor rtab_PrepareRestricted(const RemoteDataState& state, std::string_view condition) {
  // A RemoteTable of its own, sharing connection and catalogue, so that opening the restricted
  // query leaves `state.table` describing the original one.
  RemoteCursor cursor{std::make_shared<RemoteTable>(state.table->connection, state.table->catalogue)};
  cursor.statement = rtab_OpenForEdit(*cursor.table, sql_AddCondition(state.query, condition));
  return cursor;
}

WalkStep rtab_FetchNext(RemoteDataState& state, RemoteCursor& cursor, MapObject* object) {
  state.current = &cursor;
  return moveOn(state, cursor, object);
}

bool rtab_FetchByKey(RemoteDataState& state, RowId row, ColumnSpan columns, MapObject* object) {
  // Also keeps 0 from matching a cursor that holds no row.
  if (row < 1) return false;
  // A cursor has gone past all but the last of an object's rows.
  if (!object || !spansRows(state)) {
    // The cursor that moved last is tried first, then the one of the last lookup.
    for (RemoteCursor* cursor : {state.current, &state.keyCursor}) {
      if (!cursor || cursor->row != row) continue;
      if ((!object || readObject(*cursor, *object)) && srv_ReadColumns(*cursor->statement, columns)) return true;
      // The server is not asked in this call, but the next read will not trust these positions.
      rtab_ClearPositions(state);
      return false;
    }
  }
  return lookUp(state, row, columns, object);
}

bool rtab_RestartCursor(RemoteDataState& state) {
  rtab_ClearPositions(state);
  state.queryFinished = false;
  // Drops the old statement and its row before the query runs again.
  state.queryCursor = {state.table};
  state.queryCursor.statement = rtab_ExecuteQuery(*state.table);
  return state.queryCursor.statement != nullptr;
}

std::optional<RowId> rtab_FetchNextRecord(RemoteDataState& state) {
  RemoteCursor& cursor = state.queryCursor;
  // Stays at the end until `rtab_RestartCursor` is called.
  if (state.queryFinished) return 0;
  if (!cursor.statement && !rtab_RestartCursor(state)) return std::nullopt;

  const RowId previous = cursor.row;
  WalkStep step{};
  // Passes over further rows of the same object: with the keys 7, 7, 8 and 7 given last, the next
  // is 8.
  do {
    step = rtab_FetchNext(state, cursor, nullptr);
  } while (step == WalkStep::Object && cursor.row == previous && spansRows(state));
  if (step == WalkStep::Object) return cursor.row;

  rtab_ClearPositions(state);
  cursor.statement.reset();
  // After a failure too, so the call after it gives 0 and does not run the query again.
  state.queryFinished = true;
  return step == WalkStep::End ? std::optional<RowId>(0) : std::nullopt;
}

// `queryCursor.row` is left alone, because `rtab_FetchNextRecord` compares with it to tell a new
// object from the last one.
void rtab_ClearPositions(RemoteDataState& state) {
  state.current = nullptr;
  state.keyCursor.row = 0;
}

std::optional<RowId> rtab_KeyToRowId(std::optional<double> key) {
  // A fraction is cut off, so 7.9 gives 7. NaN fails both comparisons and is refused.
  if (key && *key >= 1 && *key <= std::numeric_limits<RowId>::max()) return static_cast<RowId>(*key);
  return fail(msg::ServerKeyOutOfRange, key ? num_FixedText(*key, 0) : "NULL");
}

}  // namespace zeph
