/*
 * Turns inserts, updates and deletes of rows into SQL text and runs each edit in a transaction of
 * its own. For inserts and updates, `collectValues` first merges the column literals with the
 * geometry that the dialect gives, and the statement is built from that one list. Geometry bytes,
 * if there are any, travel beside the text as a bound parameter. After a commit the cursor
 * positions in the shared state are cleared, so that the next read asks the server and not a
 * cursor filled before the edit.
 */
#include "server/table/edits.h"

#include "messages/server.h"
#include "server/driver/results.h"
#include "server/driver/server_kind.h"
#include "server/sql/tokens.h"

namespace zeph {
namespace {

using Assignment = GeometryValues::Assignment;

// `work` returns whether it succeeded. False from it, or a failed commit, leaves the guard armed,
// so the rollback runs on the way out.
template <class Work>
bool inTransaction(RemoteDataState& state, Work work) {
  SrvConnection& connection = state.table->connection;
  // Outside the transaction, which on some servers a refusal would spoil.
  rtab_LoadServerCoordSys(*state.table);
  if (!srv_BeginTransaction(connection)) return false;
  ScopeExit rollBack([&] { srv_Rollback(connection); });
  if (!work() || !srv_Commit(connection)) return false;
  rollBack.dismiss();
  // Only after the commit: when an edit is rolled back, the rows that the cursors hold have not
  // changed.
  rtab_ClearPositions(state);
  return true;
}

std::string tableName(const RemoteDataState& state) {
  return rtab_QualifiedTableName(state.table->connection, *state.table->name);
}

// `keyName` is kept bare, as the driver gives it, so it needs quoting wherever it enters a
// statement.
std::string keyName(const RemoteDataState& state) { return sql_Quote(state.table->connection, state.keyName); }

std::string rtab_BuildKeyCondition(const RemoteDataState& state, RowId row) {
  return tableName(state) + "." + keyName(state) + " = " + std::to_string(row);
}

// What an edit writes: the columns, and after them the geometry that the dialect gives.
std::optional<GeometryValues> collectValues(const RemoteDataState& state, ConstColumnSpan columns,
                                            const std::vector<bool>& skipped, const MapObject* object,
                                            decltype(&Dialect::updateValues) geometryValues) {
  // An object without a dialect to write it fails the edit. Without an object the list starts
  // empty and only columns are written.
  const Dialect* const dialect = state.table->dialect.get();
  std::optional<GeometryValues> values = GeometryValues{};
  if (object) values = dialect ? (dialect->*geometryValues)(*object) : std::nullopt;
  if (!values) return std::nullopt;

  std::vector<Assignment> assignments;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const ColumnDef& column = columns[i];
    // `skipped` is indexed like `columns`, so unless it is empty it must be at least as long.
    if (column.readOnly || (!skipped.empty() && skipped[i])) continue;
    // `keyColumn` counts from 1, `i` from 0. A key that could not serve as a row id, such as 0, is
    // refused here, before anything is sent.
    if (static_cast<int>(i) + 1 == state.keyColumn && !rtab_KeyToRowId(column.value.number())) return std::nullopt;
    // A query may select a geometry column as an ordinary one too.
    const bool setByObject = std::any_of(values->assignments.begin(), values->assignments.end(), [&](const auto& set) {
      return sql_IdentEqual(state.table->connection, set.column,
                            sql_NameOf(state.table->connection, state.columnNames[i]));
    });
    // The object's value wins; servers refuse a statement that sets the same column twice.
    if (setByObject) continue;
    assignments.push_back(
        {state.columnNames[i], sql_ValueLiteral(state.table->connection, column.value, column.decimals)});
  }
  values->assignments.insert(values->assignments.begin(), assignments.begin(), assignments.end());
  return values;
}

// Gives null when preparing, binding or executing fails. The parameter points into `geometry`,
// which must therefore stay unchanged until the statement has run. Empty bytes mean that the text
// has no parameter to bind.
Statement run(SrvConnection& connection, const std::string& sql, Bytes& geometry) {
  Statement statement = srv_Prepare(connection, sql);
  SrvBoundColumn parameter{
      .type = ZEPH_SRV_BINARY, .bufferLength = static_cast<std::int32_t>(geometry.size()), .buffer = geometry.data()};
  const bool done =
      statement && (geometry.empty() || srv_BindParm(*statement, parameter, 1)) && srv_ExecutePrepared(*statement);
  return done ? std::move(statement) : nullptr;
}

// Columns A and B with the values 1 and 2 give "(A, B) VALUES (1, 2)". The list is empty when,
// say, the server chooses the key and all other columns are read-only; an empty pair of
// parentheses is not standard SQL, hence DEFAULT VALUES.
std::string insertText(const RemoteDataState& state, const GeometryValues& values) {
  std::string columns;
  std::string literals;
  for (const Assignment& assignment : values.assignments) {
    sql_AppendEntry(columns, ", ", assignment.column);
    sql_AppendEntry(literals, ", ", assignment.value);
  }
  return "INSERT INTO " + tableName(state) +
         (columns.empty() ? " DEFAULT VALUES" : " (" + columns + ") VALUES (" + literals + ")");
}

// Nothing unless the statement gives exactly one row.
std::optional<RowId> readOnlyKey(const Statement& statement) {
  // Takes a null statement too, so callers can pass on the result of running one unchecked.
  if (!statement || !srv_Fetch(*statement)) return std::nullopt;
  if (srv_AtEnd(*statement)) return fail(msg::ServerKeyNotGiven);
  // Read before the second fetch, which moves the statement off this row.
  const auto key = srv_GetNumber(*statement, 1);
  if (!srv_Fetch(*statement)) return std::nullopt;
  if (!srv_AtEnd(*statement)) return fail(msg::ServerKeyNotGiven);
  return rtab_KeyToRowId(key);
}

// Without a way to ask for the new key, it is the one key that is higher than all before.
std::optional<RowId> insertForNewKey(const RemoteDataState& state, GeometryValues& values) {
  SrvConnection& connection = state.table->connection;
  const std::string sql = insertText(state, values);
  const std::string key = keyName(state);
  if (connection.kind() == kPostgresServer)
    return readOnlyKey(run(connection, sql + " RETURNING " + key, values.parameter));

  // In an empty table MAX gives NULL, which becomes 0 below, so that any positive key counts as
  // new.
  Statement highest = srv_QueryRow(connection, "SELECT MAX(" + key + ") FROM " + tableName(state));
  if (!highest) return std::nullopt;
  // Whole digits without an exponent, so that the number can stand in the SQL text as it is.
  const std::string before = str_Format("%.0f", srv_GetNumber(*highest, 1).value_or(0));
  highest.reset();
  if (!run(connection, sql, values.parameter)) return std::nullopt;
  // If the highest key was 41 and the new row got 42, only 42 is above 41. Should 43 be visible as
  // well, nobody can tell which is ours; the lookup then fails, and the insert is rolled back with
  // it.
  return readOnlyKey(
      srv_Execute(connection, "SELECT " + key + " FROM " + tableName(state) + " WHERE " + key + " > " + before));
}

}  // namespace

std::optional<RowId> rtab_AddRecord(RemoteDataState& state, ConstColumnSpan columns, const MapObject* object) {
  const std::size_t keyIndex = state.keyColumn - 1;
  // A key column that lies beyond the columns passed in counts as not given.
  const bool keyGiven =
      keyIndex < columns.size() && !columns[keyIndex].readOnly && columns[keyIndex].value.number() != 0;
  std::vector<bool> skipped(columns.size());
  // A key left to the server must stay out of the list: its 0 would fail the row id check in
  // `collectValues`.
  if (keyIndex < columns.size()) skipped[keyIndex] = !keyGiven;
  auto values = collectValues(state, columns, skipped, object, &Dialect::insertValues);
  if (!values) return std::nullopt;

  std::optional<RowId> row;
  const bool added = inTransaction(state, [&] {
    if (!keyGiven) {
      row = insertForNewKey(state, *values);
    } else if (run(state.table->connection, insertText(state, *values), values->parameter)) {
      row = rtab_KeyToRowId(columns[keyIndex].value.number());
    }
    // An insert that went through but whose key stayed unknown counts as failed, and is rolled
    // back.
    return row.has_value();
  });
  // `row` may be set although the commit failed, so it counts only together with `added`.
  return added ? row : std::nullopt;
}

bool rtab_ModifyRecord(RemoteDataState& state, RowId row, ConstColumnSpan columns, const MapObject* object,
                       const std::vector<bool>& skipped) {
  auto values = collectValues(state, columns, skipped, object, &Dialect::updateValues);
  if (!values) return false;
  std::string list;
  for (const Assignment& assignment : values->assignments) {
    sql_AppendEntry(list, ", ", assignment.column + "=" + assignment.value);
  }
  const std::string sql =
      "UPDATE " + tableName(state) + " SET " + list + " WHERE " + rtab_BuildKeyCondition(state, row);
  // With an empty list the text above has nothing after SET and must not be sent. No transaction
  // is started then, and the cursors keep their positions.
  return list.empty() ||
         inTransaction(state, [&] { return run(state.table->connection, sql, values->parameter) != nullptr; });
}

bool rtab_DeleteRecord(RemoteDataState& state, RowId row) {
  return inTransaction(state, [&] {
    Statement statement = srv_Execute(
        state.table->connection, "DELETE FROM " + tableName(state) + " WHERE " + rtab_BuildKeyCondition(state, row));
    // The statement is dropped before the commit, and a failure to drop it rolls the deletion
    // back.
    return statement && srv_DropStatement(std::move(statement));
  });
}

}  // namespace zeph
