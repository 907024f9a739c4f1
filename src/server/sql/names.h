// Identifiers, table names and literals, by the rules of a connection's server.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "frame/values/value.h"

namespace zeph {

struct SrvConnection;

// Any name as one identifier. A server that has no identifier quote gets a plain name bare.
std::string sql_Quote(const SrvConnection& connection, std::string_view name);

// The same, but a plain name is always left bare.
std::string sql_BareIfPlain(const SrvConnection& connection, std::string_view name);

// An identifier without its quotes, if it has any.
std::string sql_Unquote(const SrvConnection& connection, std::string_view identifier);

// The name that an identifier stands for: without its quotes, or else in the case to which the server folds it.
std::string sql_NameOf(const SrvConnection& connection, std::string_view identifier);

// By the server's case rule for quoted identifiers if either is one, else by that for bare ones.
bool sql_IdentEqual(const SrvConnection& connection, std::string_view a, std::string_view b);

// An item of a FROM clause.
struct TableName {
  std::string qualifier;
  std::string owner;  // The connection's default one when the item names none.
  std::string table;
  std::string written;  // The three as the item has them.
  std::string alias;    // As written too.

  // How the rest of the query speaks of the table.
  const std::string& reference() const { return alias.empty() ? written : alias; }
};

// Nothing when a part is longer than drivers accept.
[[nodiscard]] std::optional<TableName> rtab_ParseTableName(const SrvConnection& connection, std::string_view item);

// With each part quoted, and without those that are empty or that the server does not use.
std::string rtab_QualifiedTableName(const SrvConnection& connection, const TableName& name);

std::string sql_TextLiteral(std::string_view text);

// An empty text, the empty date and "no number" are NULL. Only a Decimal heeds `decimals`.
std::string sql_ValueLiteral(const SrvConnection& connection, const Value& value, int decimals);

}  // namespace zeph
