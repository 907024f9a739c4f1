// An open remote table: the rows of a query on a server. The id of a row is the value of the table's key column.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "frame/row_id_list.h"
#include "server/query/remote_table.h"
#include "tables/map_store/object_storage.h"

namespace zeph {

// One statement that gives rows of the table.
struct RemoteCursor {
  std::shared_ptr<RemoteTable> table;
  Statement statement;
  RowId row = 0;  // The one whose values the statement holds, or 0.
};

struct RemoteDataState {
  std::string query;
  std::string connectString;
  bool cacheOn = true;

  // The rest is set by opening.
  std::shared_ptr<RemoteTable> table;  // Of the query as it stands.
  int keyColumn = 0;                   // In the result, from 1.
  std::string keyName;
  std::vector<std::string> columnNames;  // As statements name them.

  RemoteCursor queryCursor;
  bool queryFinished = false;
  RemoteCursor keyCursor;
  RowId keyValue = 0;  // The key cursor's parameter.
  SrvBoundColumn keyParameter{};
  RemoteCursor* current = nullptr;  // The walk that moved last: the values of its row need no lookup.
};

// Connects, finds the key and describes the columns.
[[nodiscard]] std::optional<std::vector<ColumnDef>> rtab_OpenTable(RemoteDataState& state);

// The query with one more condition, prepared but not yet run. Its statement is null on failure.
RemoteCursor rtab_PrepareRestricted(const RemoteDataState& state, std::string_view condition);

// Moves a cursor on, reading the object too if one is given, and makes it the current one.
WalkStep rtab_FetchNext(RemoteDataState& state, RemoteCursor& cursor, MapObject* object);

// Reads as many values as there are `columns`, and the object if one is given. A row that the query does not give fails
// without a message.
[[nodiscard]] bool rtab_FetchByKey(RemoteDataState& state, RowId row, ColumnSpan columns, MapObject* object);

// Runs the query again from its start.
[[nodiscard]] bool rtab_RestartCursor(RemoteDataState& state);

// The next row of the query; 0 at its end, nothing on failure.
std::optional<RowId> rtab_FetchNextRecord(RemoteDataState& state);

// Has the next read ask the server.
void rtab_ClearPositions(RemoteDataState& state);

// Fails for NULL, and for a number that no row id can be.
[[nodiscard]] std::optional<RowId> rtab_KeyToRowId(std::optional<double> key);

}  // namespace zeph
