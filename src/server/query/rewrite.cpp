/*
 * Turns a query on a remote table into text for its server, then runs or prepares it. The SELECT
 * is cut into clauses, the first table of FROM is looked up, and the items and then the condition
 * are rewritten by what that lookup left in the RemoteTable. The parts are joined again in its
 * `sql`, and `markers` keeps the positions of the "?" that wait for a search area. The steps must
 * keep this order, since later ones read what earlier ones stored.
 */
#include "server/query/rewrite.h"

#include "messages/server.h"
#include "messages/tables.h"
#include "server/driver/results.h"
#include "server/driver/server_kind.h"
#include "server/query/select_items.h"
#include "server/query/spatial_conditions.h"
#include "server/sql/tokens.h"

namespace zeph {
namespace {

// Compared after the star is expanded and the key and geometry items are added: 250 items pass,
// 251 fail.
constexpr std::size_t kMaxSelectItems = 250;

std::string_view word(Message keyword) { return res_GetString(keyword); }

// Takes the text up to the first of the words off `rest`, with its blanks made single.
std::string takeUntil(std::string_view& rest, std::initializer_list<std::string_view> words) {
  // With no words to look for, this is the size of the text, so all of it is taken.
  const std::size_t end = sql_FindWord(rest, words);
  std::string text;
  // Blanks within quotes or parentheses are no cut points and stay as written.
  for (const std::string_view token : sql_Tokens(rest.substr(0, end), " \t\n\r\f;", Parentheses::Protect)) {
    sql_AppendEntry(text, " ", token);
  }
  rest.remove_prefix(end);
  return text;
}

bool takeKeyword(std::string_view& rest, Message keyword) {
  rest = str_TrimLeft(rest);
  // sql_FindWord returns the size of the text for "not found", which is 0 for an empty text, so
  // emptiness is tested first.
  if (rest.empty() || sql_FindWord(rest, {word(keyword)}) != 0) return false;
  rest.remove_prefix(word(keyword).size());
  return true;
}

// "SELECT a, f(b, c) FROM t WHERE x = 1 ORDER BY a" gives the items "a" and "f(b, c)", the tables
// "t", the condition "x = 1" and the tail "ORDER BY a". Words inside parentheses are passed over,
// so a subquery stays within its clause.
std::optional<SelectClauses> sql_SplitSelect(std::string_view rest) {
  if (!takeKeyword(rest, msg::SqlSelect)) return std::nullopt;
  const std::string list = takeUntil(rest, {word(msg::SqlFrom)});
  if (!takeKeyword(rest, msg::SqlFrom)) return std::nullopt;

  SelectClauses clauses;
  for (const std::string_view item : sql_Tokens(list, ",", Parentheses::Protect)) clauses.items.emplace_back(item);
  // The tail comes off before WHERE is looked for, so the WHERE of a second SELECT behind UNION is
  // not mistaken for this one's.
  const std::size_t tail = sql_FindWord(
      rest, {word(msg::SqlGroup), word(msg::SqlHaving), word(msg::SqlOrder), word(msg::SqlFor), word(msg::SqlUnion)});
  clauses.tail = rest.substr(tail);
  rest = rest.substr(0, tail);
  clauses.tables = takeUntil(rest, {word(msg::SqlWhere)});
  if (clauses.tables.empty()) return std::nullopt;
  if (takeKeyword(rest, msg::SqlWhere)) clauses.condition = takeUntil(rest, {});
  return clauses;
}

bool rewriteTablesAndItems(RemoteTable& table, SelectClauses& clauses) {
  // A copy, because extendClauses is handed the clauses themselves, while the messages below quote
  // the tables as the query had them.
  const std::string tables = clauses.tables;
  if (clauses.items.empty()) return fail(msg::TableHasNoColumns, tables);
  std::string_view rest = tables;
  if (!rtab_SetTableName(table, sql_NextToken(rest, ",", Parentheses::Protect).value_or(""))) {
    return fail(msg::ServerQueryUnusable);
  }
  if (table.dialect && !table.dialect->extendClauses(clauses)) return fail(msg::ServerQueryUnusable, tables);
  if (!rtab_ExpandStar(table, clauses.items)) return fail(msg::TableHasNoColumns, tables);

  table.aggregates = rtab_DetectAggregates(clauses.items);
  // Key items follow the expanded star, so that columns it listed are not added again. They
  // precede the geometry items, which have to end the list because `geometryColumns` counts from
  // the end of the result.
  if (table.connection.kind() == kSdoServer && rtab_LoadTableInfo(table)) rtab_AddKeyItems(table, clauses.items);
  if (!sql_AddGeometryItems(table, clauses.items)) return false;
  // A star expands to nothing when the table's columns are all hidden ones.
  if (clauses.items.empty()) return fail(msg::ServerQueryUnusable);
  return clauses.items.size() <= kMaxSelectItems || fail(msg::TooManySelectItems);
}

void sql_AssembleSelect(RemoteTable& table, const SelectClauses& clauses, const ServerCondition& condition) {
  std::string list;
  for (const std::string& item : clauses.items) sql_AppendEntry(list, ", ", item);
  std::string sql = std::string(word(msg::SqlSelect)) + " " + list + " ";
  sql.append(word(msg::SqlFrom)).append(" ").append(clauses.tables).append(" ");
  if (!condition.text.empty()) {
    sql.append(word(msg::SqlWhere)).append(" ");
    // Shifted before the condition is appended, while the size of `sql` is still where the
    // condition begins. Behind "SELECT a FROM t WHERE ", which has 22 characters, the marker 1 of
    // "(?)" becomes 23.
    for (const std::size_t marker : condition.markers) table.markers.push_back(sql.size() + marker);
    sql.append(condition.text).append(" ");
  }
  // Trimming touches the end alone, so the markers stay right.
  table.sql = str_TrimRight(sql + clauses.tail);
}

std::int16_t currentAccessMode(SrvConnection& connection) {
  const auto quiet = srv_Quietly(connection);
  // A mode that cannot be read counts as 0, and that is then what rtab_ExecuteQuery sets
  // afterwards.
  return srv_GetConnectOption(connection, ZEPH_SRV_ACCESS_MODE) ? connection.optionValue : std::int16_t{};
}

// Needs a dialect, which is there whenever there are markers: sql_TranslateCondition fails without
// one.
bool rtab_PrepareWithGeometryText(const RemoteTable& table, SrvStatement& statement, const MapObject& area) {
  const auto condition = table.dialect->searchCondition(area);
  if (!condition) return false;
  std::string sql = table.sql;
  // From the last marker to the first, because each replacement moves the text behind it. Working
  // on a copy keeps `table.sql` and its markers usable for the next area.
  for (auto marker = table.markers.rbegin(); marker != table.markers.rend(); ++marker)
    sql.replace(*marker, 1, *condition);
  return srv_Prepare(statement, sql);
}

}  // namespace

bool rtab_RewriteQuery(RemoteTable& table, std::string_view query) {
  auto clauses = sql_SplitSelect(sql_WithoutComments(query));
  if (!clauses) {
    // The text goes out with its comments, and the table's name, items and markers are not set.
    table.sql = query;
    return true;
  }
  if (!rewriteTablesAndItems(table, *clauses)) return false;
  const auto condition = sql_RewriteWhere(table, clauses->condition);
  if (!condition) return false;
  sql_AssembleSelect(table, *clauses, *condition);
  table.items = std::move(clauses->items);
  return true;
}

Statement rtab_ExecuteQuery(const RemoteTable& table) {
  SrvConnection& connection = table.connection;
  const bool switchesMode = connection.kind() != kAccessServer && connection.kind() != kIusServer;
  const std::int16_t mode = switchesMode ? currentAccessMode(connection) : std::int16_t{};
  if (switchesMode && !srv_SetConnectOption(connection, ZEPH_SRV_READ_ONLY)) return nullptr;
  rtab_LoadServerCoordSys(table);
  Statement statement = srv_Execute(connection, table.sql);
  // Done before the statement is looked at, so that a failed execution gives the old mode back
  // too. If the mode cannot be restored, the result is given up.
  if (switchesMode && !srv_SetConnectOption(connection, mode)) return nullptr;
  if (statement && srv_NumColumns(*statement).value_or(0) == 0) return nullptr;
  return statement;
}

Statement rtab_OpenCursor(RemoteTable& table, std::string_view query) {
  return rtab_RewriteQuery(table, query) ? rtab_ExecuteQuery(table) : nullptr;
}

Statement rtab_OpenForEdit(RemoteTable& table, std::string_view query) {
  if (!rtab_RewriteQuery(table, query)) return nullptr;
  // With markers the statement stays without a text until rtab_ExecuteWithGeometry prepares it.
  return table.markers.empty() ? srv_Prepare(table.connection, table.sql) : srv_NewStatement(table.connection);
}

// Without markers the statement must already be prepared; with them it is prepared anew for each
// area.
bool rtab_ExecuteWithGeometry(const RemoteTable& table, SrvStatement& statement, const MapObject& area) {
  return (table.markers.empty() || rtab_PrepareWithGeometryText(table, statement, area)) &&
         srv_ExecutePrepared(statement);
}

}  // namespace zeph
