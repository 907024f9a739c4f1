/*
 * Opens an ODBC connection, fills the engine's record with what the server says of itself, and
 * then serves transactions, key lookups and the masking of passwords. open comes first: it has the
 * connect string checked, keeps the passwords, connects, and calls describe, which asks for names,
 * quoting and the rules of case. The flag connected_ tells the destructor whether to disconnect
 * and isLost whether to ask the driver. Catalogue names go out in UTF-8, and texts that are
 * fetched are converted back from it.
 */
#include "connection.h"

#include "connect_string.h"

namespace zeph::odbc {
namespace {

constexpr SQLUSMALLINT kKeyColumnName = 4;  // In the result of SQLPrimaryKeys.
constexpr std::size_t kCatalogueTextSize = 1024;
constexpr std::size_t kInfoTextSize = 256;  // Driver names and what SQLGetInfo tells.

std::string shortText(const Handle& statement, SQLUSMALLINT column) {
  // For a NULL the driver sets only the length, so the zeros make it come out as empty text.
  char buffer[kCatalogueTextSize] = {};
  SQLLEN length = 0;
  statement.check(SQLGetData(statement, column, SQL_C_CHAR, buffer, sizeof buffer, &length));
  std::string text = buffer;
  convertFromUtf8(text);
  return text;
}

// To SQLPrimaryKeys a null pointer means that no catalogue or schema is given, while an empty
// string asks for tables that have none.
SQLCHAR* charsOrNull(const std::string& text) { return text.empty() ? nullptr : chars(text); }
SQLSMALLINT lengthOf(const std::string& text) { return text.empty() ? 0 : SQL_NTS; }

}  // namespace

Connection::~Connection() {
  // SQLDisconnect fails while a transaction is open. It is then rolled back, and the second
  // attempt can succeed.
  if (connected_ && !SQL_SUCCEEDED(SQLDisconnect(handle_))) {
    SQLEndTran(SQL_HANDLE_DBC, handle_, SQL_ROLLBACK);
    SQLDisconnect(handle_);
  }
}

void Connection::open(std::string_view connectString, ZephSrvConnection& record) {
  ConnectRequest request = checkConnectString(connectString, registeredDrivers());
  // Kept before connecting, so that the error text of a failed attempt can be masked too.
  passwords_ = std::move(request.passwords);
  scrollable_ = request.scrollable;
  // The string is passed as it is: it holds paths, whose bytes are the file system's.
  connected_ = handle_.check(
      SQLDriverConnect(handle_, nullptr, chars(request.text), SQL_NTS, nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT));
  describe(record);
}

std::vector<std::string> Connection::registeredDrivers() const {
  std::vector<std::string> names;
  SQLCHAR name[kInfoTextSize] = {};
  SQLSMALLINT length = 0;
  // The loop ends at the last driver but also at an error. The list may then be short, and a
  // connect string that names a missing driver is refused.
  for (SQLUSMALLINT direction = SQL_FETCH_FIRST;
       SQL_SUCCEEDED(SQLDrivers(environment_, direction, name, sizeof name, &length, nullptr, 0, nullptr));
       direction = SQL_FETCH_NEXT) {
    names.emplace_back(reinterpret_cast<char*>(name));
  }
  return names;
}

std::string Connection::textInfo(SQLUSMALLINT what) const {
  // The result of SQLGetInfo is not checked: if the driver does not answer, the zeros give an
  // empty text and describe goes on.
  char text[kInfoTextSize] = {};
  SQLGetInfo(handle_, what, text, sizeof text, nullptr);
  return text;
}

// Number must be the type that ODBC lays down for the item, since the driver writes by that type
// and not by the size passed. An unanswered question gives 0.
template <class Number>
Number Connection::numberInfo(SQLUSMALLINT what) const {
  Number number = 0;
  SQLGetInfo(handle_, what, &number, sizeof number, nullptr);
  return number;
}

std::string Connection::queryText(const std::string& sql) const {
  const Handle statement(SQL_HANDLE_STMT, &handle_);
  statement.check(SQLExecDirect(statement, chars(sql), SQL_NTS));
  return statement.check(SQLFetch(statement)) ? shortText(statement, 1) : "";
}

void Connection::describe(ZephSrvConnection& record) {
  const std::string dbms = textInfo(SQL_DBMS_NAME);
  setField(record.dbmsName, dbms);
  setField(record.dbmsVersion, textInfo(SQL_DBMS_VER));

  const std::string quote = textInfo(SQL_IDENTIFIER_QUOTE_CHAR);
  // ODBC reports a single blank if the server has no quote for identifiers.
  setField(record.identifierQuote, quote == " " ? "" : quote);
  setField(record.qualifierSeparator, textInfo(SQL_CATALOG_NAME_SEPARATOR));
  record.usesQualifiers = (numberInfo<SQLUINTEGER>(SQL_CATALOG_USAGE) & SQL_CU_DML_STATEMENTS) != 0;
  // Anything but the end counts as the start, including the 0 of a driver without catalogues.
  record.qualifierAtStart = numberInfo<SQLUSMALLINT>(SQL_CATALOG_LOCATION) != SQL_CL_END;
  record.usesOwners = (numberInfo<SQLUINTEGER>(SQL_SCHEMA_USAGE) & SQL_SU_DML_STATEMENTS) != 0;
  record.identifierCase = numberInfo<std::int16_t>(SQL_IDENTIFIER_CASE);
  record.quotedIdentifierCase = numberInfo<std::int16_t>(SQL_QUOTED_IDENTIFIER_CASE);
  setField(record.defaultOwner, textInfo(SQL_USER_NAME));
  record.shareable = 1;

  postgres_ = dbms == "PostgreSQL";
  if (postgres_) {
    // Its schemas are not named after users, and its driver takes the encoding from the host's locale.
    queryText("SELECT set_config('client_encoding', 'UTF8', false)");
    // Asked only after the encoding is set, since queryText converts the answer from UTF-8. It
    // replaces the user name stored above.
    setField(record.defaultOwner, queryText("SELECT current_schema()"));
  } else if (dbms == "SQLite") {
    // Its driver claims that case matters.
    record.identifierCase = record.quotedIdentifierCase = ZEPH_SRV_CASE_MIXED;
  }
}

bool Connection::isLost() const {
  // Stays so if there is no connection or the driver does not know the attribute, so only a clear
  // answer counts as lost.
  SQLUINTEGER dead = SQL_CD_FALSE;
  if (connected_) SQLGetConnectAttr(handle_, SQL_ATTR_CONNECTION_DEAD, &dead, sizeof dead, nullptr);
  return dead == SQL_CD_TRUE;
}

void Connection::setAccessMode(std::int16_t mode) {
  // The result is not checked, so accessMode_ holds what was asked for and not what the server
  // does.
  SQLSetConnectAttr(handle_, SQL_ATTR_ACCESS_MODE, attribute(mode), 0);
  accessMode_ = mode;
}

void Connection::beginTransaction() {
  // ODBC has no call to begin a transaction. With autocommit off, the next statement starts one.
  handle_.check(SQLSetConnectAttr(handle_, SQL_ATTR_AUTOCOMMIT, attribute(SQL_AUTOCOMMIT_OFF), 0));
}

void Connection::endTransaction(SQLSMALLINT completion) {
  // Must succeed before autocommit is turned on again, because turning it on commits whatever is
  // still open. A failed commit therefore ends here, with the transaction left for a rollback.
  handle_.check(SQLEndTran(SQL_HANDLE_DBC, handle_, completion));
  handle_.check(SQLSetConnectAttr(handle_, SQL_ATTR_AUTOCOMMIT, attribute(SQL_AUTOCOMMIT_ON), 0));
}

std::vector<std::string> Connection::keyColumns(std::string_view qualifier, std::string_view owner,
                                                std::string_view table) const {
  // Holds the converted names until the call below, which gets only pointers to them.
  const std::string parts[] = {toUtf8(qualifier), toUtf8(owner), toUtf8(table)};
  const Handle statement(SQL_HANDLE_STMT, &handle_);
  statement.check(SQLPrimaryKeys(statement, charsOrNull(parts[0]), lengthOf(parts[0]), charsOrNull(parts[1]),
                                 lengthOf(parts[1]), chars(parts[2]), SQL_NTS));
  // ODBC sorts the rows by their place in the key, so the names come in the order of the key.
  std::vector<std::string> names;
  while (statement.check(SQLFetch(statement))) names.push_back(shortText(statement, kKeyColumnName));
  return names;
}

std::string Connection::withoutPasswords(std::string text) const {
  constexpr std::string_view kMask = "***";
  for (const std::string& password : passwords_) {
    // Goes on behind the mask, so that a password of asterisks is not found again in it: with "*",
    // "a*b" becomes "a***b" and the search resumes at "b".
    for (std::size_t at = 0; (at = text.find(password, at)) != text.npos; at += kMask.size()) {
      text.replace(at, password.size(), kMask);
    }
  }
  return text;
}

}  // namespace zeph::odbc
