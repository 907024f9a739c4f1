/*
 * Reads and writes identifiers, table names and literals by the rules that the connection reports
 * for its server: its quote, how it folds case, and whether and where owners and qualifiers stand.
 * Parsing turns each part of a table name into the bare name the server would store, and writing
 * quotes the parts again. The two belong together, since a quoted name is no longer folded and
 * must already have the right case.
 */
#include "server/sql/names.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "frame/values/convert.h"
#include "server/driver/connection.h"
#include "server/driver/server_kind.h"
#include "server/sql/tokens.h"

namespace zeph {
namespace {

bool isPlain(std::string_view name) {
  const auto isPlainChar = [](char c) {
    // Setting bit 0x20 makes an ASCII capital small, and no other character lands between 'a' and
    // 'z' by it. Letters beyond ASCII are therefore not plain.
    return c == '_' || str_IsDigit(c) || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z');
  };
  return !name.empty() && !str_IsDigit(name[0]) && std::all_of(name.begin(), name.end(), isPlainChar);
}

// A server without an identifier quote still gets '"' around names that are not plain.
char quoteChar(const SrvConnection& connection) { return connection.quote().empty() ? '"' : connection.quote()[0]; }

bool isQuoted(const SrvConnection& connection, std::string_view identifier) {
  return identifier.starts_with(quoteChar(connection));
}

// Takes what stands before the delimiter off the text, provided that something follows the delimiter.
std::optional<std::string_view> takeLeadingPart(std::string_view& text, std::string_view delimiter) {
  // Works on a copy, so that the text is unchanged when there is no leading part: "s.t" gives "s"
  // and leaves "t", while "t" gives nothing and stays "t".
  std::string_view rest = text;
  const auto part = sql_NextToken(rest, delimiter, Parentheses::Ignored);
  if (rest.empty()) return std::nullopt;
  text = rest;
  return part;
}

bool fitsDrivers(const SrvConnection& connection, const TableName& name) {
  // Strictly less, which leaves room for a closing null in the fixed fields. The full name is
  // measured too, because quotes and separators make it longer than its parts.
  return name.qualifier.size() < sizeof ZephSrvTableName::qualifier &&
         std::max({name.owner.size(), name.table.size(), name.alias.size()}) < sizeof ZephSrvTableName::table &&
         rtab_QualifiedTableName(connection, name).size() < sizeof ZephSrvTableName::text;
}

std::string floatLiteral(double number) {
  // Infinity has no literal, so a number beyond the range of a double stands in for it.
  if (std::isinf(number)) return number > 0 ? "1e999" : "-1e999";
  // std::to_chars writes the shortest digits that read back as the same double, at most 24
  // characters, so 32 are enough.
  char text[32];
  return {text, std::to_chars(std::begin(text), std::end(text), number).ptr};
}

}  // namespace

std::string sql_Quote(const SrvConnection& connection, std::string_view name) {
  if (connection.quote().empty() && isPlain(name)) return std::string(name);
  return util_QuoteWith(name, quoteChar(connection));
}

std::string sql_BareIfPlain(const SrvConnection& connection, std::string_view name) {
  return isPlain(name) ? std::string(name) : sql_Quote(connection, name);
}

std::string sql_Unquote(const SrvConnection& connection, std::string_view identifier) {
  return util_Unquote(identifier, quoteChar(connection));
}

// Where bare names are folded to capitals, Roads stands for ROADS, but "Roads" in quotes stands
// for Roads.
std::string sql_NameOf(const SrvConnection& connection, std::string_view identifier) {
  if (isQuoted(connection, identifier)) return sql_Unquote(connection, identifier);
  if (connection.identifierCase == ZEPH_SRV_CASE_UPPER) return str_Upper(identifier);
  return connection.identifierCase == ZEPH_SRV_CASE_LOWER ? str_Lower(identifier) : std::string(identifier);
}

bool sql_IdentEqual(const SrvConnection& connection, std::string_view a, std::string_view b) {
  // One quoted side is enough to make the rule for quoted identifiers apply to both. The names are
  // compared without being folded first.
  const bool quoted = isQuoted(connection, a) || isQuoted(connection, b);
  const int rule = quoted ? connection.quotedIdentifierCase : connection.identifierCase;
  const std::string first = sql_Unquote(connection, a);
  const std::string second = sql_Unquote(connection, b);
  return rule == ZEPH_SRV_CASE_SENSITIVE ? first == second : str_EqualNoCase(first, second);
}

std::optional<TableName> rtab_ParseTableName(const SrvConnection& connection, std::string_view item) {
  std::string_view rest = sql_NextToken(item, kSqlBlanks, Parentheses::Ignored).value_or("");
  // sql_NextToken has already moved `item` past the name, so the alias is what remains. For
  // "s.Roads AS r" that is "AS r" at first, and "r" once AS is taken off. In "Roads as" nothing
  // follows the word, so "as" itself is the alias.
  TableName name{.written = std::string(rest), .alias = std::string(str_Trim(item))};
  if (const auto word = takeLeadingPart(item, kSqlBlanks); word && str_EqualAsciiNoCase(*word, "AS")) {
    name.alias = str_Trim(item);
  }

  const std::string_view separator = str_FieldText(connection.qualifierSeparator);
  if (connection.usesQualifiers && connection.qualifierAtStart) {
    name.qualifier = sql_NameOf(connection, takeLeadingPart(rest, separator).value_or(""));
  }
  if (connection.usesOwners) {
    const auto owner = takeLeadingPart(rest, ".");
    // With "." as the separator and the qualifier in front, "s.t" has just had "s" taken for a
    // qualifier. As no owner follows, it is moved over to be the owner. In "d.s.t" both are found
    // and stay.
    name.owner = owner ? sql_NameOf(connection, *owner) : std::exchange(name.qualifier, {});
    if (name.owner.empty() && connection.kind() != kIusServer) {
      name.owner = str_TrimRight(str_FieldText(connection.defaultOwner));
    }
  }
  if (connection.usesQualifiers && !connection.qualifierAtStart) {
    if (const auto table = takeLeadingPart(rest, separator)) {
      // With the qualifier at the end, the part in front is the table: for "t@d" and the separator
      // "@", `rest` is "d" after the cut, and the exchange puts "t" back and hands on "d".
      name.qualifier = sql_NameOf(connection, std::exchange(rest, *table));
    }
  }
  name.table = sql_NameOf(connection, rest);
  if (!fitsDrivers(connection, name)) return std::nullopt;
  return name;
}

std::string rtab_QualifiedTableName(const SrvConnection& connection, const TableName& name) {
  std::string text = sql_Quote(connection, name.table);
  if (connection.usesOwners && !name.owner.empty()) text = sql_Quote(connection, name.owner) + "." + text;
  if (!connection.usesQualifiers || name.qualifier.empty()) return text;
  const std::string qualifier = sql_Quote(connection, name.qualifier);
  const std::string separator(str_FieldText(connection.qualifierSeparator));
  return connection.qualifierAtStart ? qualifier + separator + text : text + separator + qualifier;
}

// Cut at the first null character, so that none gets into the SQL.
std::string sql_TextLiteral(std::string_view text) { return util_QuoteWith(text.substr(0, text.find('\0')), '\''); }

std::string sql_ValueLiteral(const SrvConnection& connection, const Value& value, int decimals) {
  // Trailing blanks are dropped, so a text of blanks alone becomes '' while an empty text falls
  // through to NULL.
  if (value.isText() && !value.text().empty()) return sql_TextLiteral(str_TrimRight(value.text()));
  if (value.kind() == ValueKind::Date && !value.date().isEmpty()) {
    // The ODBC escape for a date, which the driver turns into the server's own form.
    return "{d '" + val_FormatDate(value.date(), {DateOrder::YearMonthDay, '-'}) + "'}";
  }
  if (value.kind() == ValueKind::Logical) {
    const std::string digit = value.logical() ? "1" : "0";
    return connection.kind() == kPostgresServer ? sql_TextLiteral(digit) : digit;  // It takes no number for a boolean.
  }
  // The empty text and the empty date arrive here as well, having matched none of the cases above.
  if (!value.isNumeric() || value.number() == kNoNumber || std::isnan(value.number())) return "NULL";
  const bool general = value.kind() == ValueKind::Float || std::isinf(value.number());
  return general ? floatLiteral(value.number()) : val_ToText(value, decimals);
}

}  // namespace zeph
