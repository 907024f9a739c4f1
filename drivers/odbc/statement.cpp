/*
 * Runs SQL on one ODBC statement handle and presents the result through the engine's record.
 * Preparing or executing first closes the old cursor, then describes the new result, which sizes
 * the cells and binds the leading number columns. Each row fetched is read into the older of two
 * kept rows, the two are swapped, and the record's columns are pointed at the newer one. Without a
 * scrollable cursor, those two rows are also what makes a single step back possible.
 */
#include "statement.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <limits>

namespace zeph::odbc {
namespace {

// Just under half the range, because a binary cell is doubled and show adds one: 2 * 1073741822 +
// 1 still fits in 32 bits.
constexpr std::int32_t kUnlimitedWidth = std::numeric_limits<std::int32_t>::max() / 2 - 1;
constexpr std::int32_t kBigIntegerDigits = 19;

// The bytes that a value of each fixed kind takes in the engine.
constexpr std::int32_t kLogicalWidth = 1;
constexpr std::int32_t kSmallIntegerWidth = sizeof(std::int16_t);
constexpr std::int32_t kIntegerWidth = sizeof(std::int32_t);
constexpr std::int32_t kNumberWidth = sizeof(double);
constexpr std::int32_t kDateWidth = 4;  // year, month and day

constexpr std::size_t kAttributeTextSize = 512;
constexpr std::size_t kDateTextSize = 24;
constexpr std::size_t kPieceSize = 8192;  // How much of a long value each SQLGetData takes.
// A logical that the server gives as text is true when it begins with one of these.
constexpr const char* kTrueFirstCharacters = "123456789-tTyY";

// Tells which member of a Cell carries the value: `number` for these types, logicals included, and
// `bytes` for the rest.
bool holdsNumber(std::uint8_t type) {
  return type != ZEPH_SRV_CHARACTER && type != ZEPH_SRV_LONG_CHARACTER && type != ZEPH_SRV_DATE &&
         type != ZEPH_SRV_BINARY;
}

// A direction that is none of the four named ones is a row number. The caller passes it on as the
// offset, which ODBC ignores for the other orientations used here.
SQLSMALLINT scrollOrientation(std::int32_t direction) {
  switch (direction) {
    case ZEPH_SRV_NEXT: return SQL_FETCH_NEXT;
    case ZEPH_SRV_PREVIOUS: return SQL_FETCH_PRIOR;
    case ZEPH_SRV_FIRST: return SQL_FETCH_FIRST;
    case ZEPH_SRV_LAST: return SQL_FETCH_LAST;
    default: return SQL_FETCH_ABSOLUTE;
  }
}

}  // namespace

Statement::Statement(const Connection& connection, ZephSrvStatement& record)
    : connection_(connection), record_(record), handle_(SQL_HANDLE_STMT, &connection.handle()) {
  const SQLULEN cursor = connection.scrollable() ? SQL_CURSOR_STATIC : SQL_CURSOR_FORWARD_ONLY;
  SQLSetStmtAttr(handle_, SQL_ATTR_CURSOR_TYPE, attribute(cursor), 0);
}

// ---- Running

void Statement::prepare(std::string_view sql) {
  // ODBC refuses to prepare a statement while its cursor is open.
  closeCursor();
  // Drops the parameters bound for the previous SQL, whose buffers the driver would otherwise
  // still read.
  handle_.check(SQLFreeStmt(handle_, SQL_RESET_PARAMS));
  handle_.check(SQLPrepare(handle_, chars(toUtf8(sql)), SQL_NTS));
  describe();
}

// Binds the caller's buffer without copying it, so the buffer must stay valid until the statement
// has been executed. Parameters are numbered from 1.
void Statement::bind(const ZephSrvBoundColumn& parameter, std::int32_t number) {
  const bool binary = parameter.type == ZEPH_SRV_BINARY;
  if (!binary && parameter.type != ZEPH_SRV_INTEGER) throw Error{"A parameter must be an integer or binary."};
  // The driver reads this length only at execution. A map keeps its elements in place when others
  // are added, so the address stays good.
  SQLLEN& length = parameterLengths_[number] = parameter.bufferLength;
  handle_.check(SQLBindParameter(handle_, static_cast<SQLUSMALLINT>(number), SQL_PARAM_INPUT,
                                 binary ? SQL_C_BINARY : SQL_C_SLONG, binary ? SQL_LONGVARBINARY : SQL_INTEGER,
                                 parameter.bufferLength, 0, parameter.buffer, parameter.bufferLength, &length));
}

void Statement::execute() {
  closeCursor();
  handle_.check(SQLExecute(handle_));
  describe();  // Only now does SQLite know the types of expressions.
}

void Statement::execute(std::string_view sql) {
  closeCursor();
  handle_.check(SQLExecDirect(handle_, chars(toUtf8(sql)), SQL_NTS));
  describe();
}

void Statement::closeCursor() {
  rowsRead_ = 0;
  steppedBack_ = exhausted_ = false;
  // Unlike SQLCloseCursor, this is no error when no cursor is open, so it can be called before
  // every run.
  handle_.check(SQLFreeStmt(handle_, SQL_CLOSE));
}

// ---- Describing

void Statement::describe() {
  SQLSMALLINT count = 0;
  handle_.check(SQLNumResultCols(handle_, &count));
  std::vector<ColumnShape> shapes;
  // Describing can throw, so the shapes gather in a local and the members change only once all of
  // them are known.
  for (SQLUSMALLINT column = 1; column <= count; ++column) shapes.push_back(describeColumn(column));

  // Resizing may move the array that the record points to, so the record shows no columns until
  // the new ones are ready.
  record_.columnCount = 0;
  record_.columns = nullptr;
  columns_.resize(shapes.size());
  newest_.assign(shapes.size(), {});
  previous_.assign(shapes.size(), {});
  shapes_ = std::move(shapes);
  // Before the first fetch the columns point at empty cells, whose length marks them as NULL.
  show(newest_);
  record_.columnCount = count;
  if (count > 0) record_.columns = columns_.data();
  bindNumbers();
}

// Values that are read with SQLGetData must come after the last bound column, so only the leading numbers are bound.
void Statement::bindNumbers() {
  // Must come before the slots are replaced, or the driver would keep writing to the addresses of
  // the old ones.
  handle_.check(SQLFreeStmt(handle_, SQL_UNBIND));
  // For integer, decimal, text, integer the count is 2, and the last column is read with
  // SQLGetData. A logical ends the run as well, since it is read as text.
  std::size_t count = 0;
  while (count < shapes_.size() && holdsNumber(shapes_[count].type) && shapes_[count].type != ZEPH_SRV_LOGICAL) ++count;
  // Sized once before any address is handed out, since growing the vector later would move the
  // slots.
  numberSlots_.assign(count, {});
  for (std::size_t i = 0; i < count; ++i) {
    NumberSlot& slot = numberSlots_[i];
    const auto column = static_cast<SQLUSMALLINT>(i + 1);
    if (connection_.isPostgres()) {
      handle_.check(SQLBindCol(handle_, column, SQL_C_CHAR, slot.text, sizeof slot.text, &slot.length));
    } else {
      handle_.check(SQLBindCol(handle_, column, SQL_C_DOUBLE, &slot.number, sizeof slot.number, &slot.length));
    }
  }
}

ColumnShape Statement::describeColumn(SQLUSMALLINT column) const {
  SQLSMALLINT type = 0;
  SQLULEN size = 0;
  SQLSMALLINT digits = 0;
  SQLSMALLINT nullable = 0;
  handle_.check(SQLDescribeCol(handle_, column, nullptr, 0, nullptr, &type, &size, &digits, &nullable));
  // A size of 0 means that the driver does not know it, so it counts as unlimited.
  const std::int32_t width = size == 0 || size > kUnlimitedWidth ? kUnlimitedWidth : static_cast<std::int32_t>(size);

  switch (type) {
    case SQL_BIT: return {ZEPH_SRV_LOGICAL, kLogicalWidth};
    case SQL_TINYINT:
    case SQL_SMALLINT: return {ZEPH_SRV_SMALL_INTEGER, kSmallIntegerWidth};
    case SQL_INTEGER: return {ZEPH_SRV_INTEGER, kIntegerWidth};
    // Too wide for the engine's integers, but a key must be one.
    case SQL_BIGINT:
      return isWholeKey(column) ? ColumnShape{ZEPH_SRV_INTEGER, kIntegerWidth}
                                : ColumnShape{ZEPH_SRV_DECIMAL, kNumberWidth, kBigIntegerDigits};
    case SQL_DECIMAL:
    case SQL_NUMERIC: return {ZEPH_SRV_DECIMAL, kNumberWidth, width, digits};
    case SQL_REAL:
    case SQL_FLOAT:
    case SQL_DOUBLE: return {ZEPH_SRV_FLOAT, kNumberWidth};
    case SQL_DATE:
    case SQL_TYPE_DATE: return {ZEPH_SRV_DATE, kDateWidth};
    case SQL_BINARY:
    case SQL_VARBINARY: return {ZEPH_SRV_BINARY, width};
    case SQL_LONGVARBINARY: return {ZEPH_SRV_BINARY, kUnlimitedWidth};
    case SQL_LONGVARCHAR:
    case SQL_WLONGVARCHAR: return {ZEPH_SRV_LONG_CHARACTER, width};
    default:
      // PostgreSQL's driver passes booleans off as text.
      if (textAttribute(column, SQL_DESC_TYPE_NAME) == "bool") return {ZEPH_SRV_LOGICAL, kLogicalWidth};
      return {ZEPH_SRV_CHARACTER, width};
  }
}

// True only when the column is by itself the key of its base table. An expression has no base
// table, and a column of a composite key does not qualify.
bool Statement::isWholeKey(SQLUSMALLINT column) const {
  const std::string table = textAttribute(column, SQL_DESC_BASE_TABLE_NAME);
  if (table.empty()) return false;
  const auto& key = connection_.keyColumns({}, textAttribute(column, SQL_DESC_SCHEMA_NAME), table);
  return key.size() == 1 && key[0] == textAttribute(column, SQL_DESC_BASE_COLUMN_NAME);
}

// Turns a column number from the caller, counted from 1, into a checked one. Before a result is
// described, and after SQL that returns none, every number is refused when the count is 0.
SQLUSMALLINT Statement::checked(std::int32_t column) const {
  if (column < 1 || column > record_.columnCount) throw Error{"The result has no such column."};
  return static_cast<SQLUSMALLINT>(column);
}

// The call's result is not examined: the buffer starts zeroed, so an attribute left unset reads as
// empty, which the callers take to mean that there is none.
std::string Statement::textAttribute(SQLUSMALLINT column, SQLUSMALLINT what) const {
  char buffer[kAttributeTextSize] = {};
  SQLSMALLINT length = 0;
  SQLColAttribute(handle_, column, what, buffer, sizeof buffer, &length, nullptr);
  std::string text = buffer;
  convertFromUtf8(text);
  return text;
}

SQLLEN Statement::numberAttribute(SQLUSMALLINT column, SQLUSMALLINT what) const {
  SQLLEN number = 0;
  SQLColAttribute(handle_, column, what, nullptr, 0, nullptr, &number);
  return number;
}

const ColumnShape& Statement::shape(std::int32_t column) const { return shapes_[checked(column) - 1]; }

// The pointer is valid until the next call of this method or of alias, as both store their text in
// the same member. Expressions have no base column and go by their label.
const char* Statement::name(std::int32_t column) {
  lastName_ = textAttribute(checked(column), SQL_DESC_BASE_COLUMN_NAME);
  return lastName_.empty() ? alias(column) : lastName_.c_str();
}

const char* Statement::alias(std::int32_t column) {
  lastName_ = textAttribute(checked(column), SQL_DESC_LABEL);
  return lastName_.c_str();
}

// An attribute the driver leaves unset reads as 0, which equals SQL_ATTR_READONLY, so the column
// then counts as not editable.
bool Statement::isEditable(std::int32_t column) const {
  const SQLUSMALLINT index = checked(column);
  return numberAttribute(index, SQL_DESC_UPDATABLE) != SQL_ATTR_READONLY &&
         numberAttribute(index, SQL_DESC_AUTO_UNIQUE_VALUE) == SQL_FALSE &&
         !textAttribute(index, SQL_DESC_BASE_TABLE_NAME).empty();
}

// ---- Fetching

bool Statement::fetch(std::int32_t direction) {
  if (connection_.scrollable()) {
    if (!handle_.check(SQLFetchScroll(handle_, scrollOrientation(direction), direction))) return false;
    readRow();
    return true;
  }
  if (direction == ZEPH_SRV_NEXT) return stepForward();
  if (direction == ZEPH_SRV_PREVIOUS && !steppedBack_) return stepBack();
  throw Error{"With SCROLL=NO rows can be read only forwards, or one step back."};
}

// After a step back the newest row is shown again without fetching. If the end was already reached
// the result is still false: after rows A and B and the end, a step back shows B and the next step
// forward reports the end again.
bool Statement::stepForward() {
  if (steppedBack_) {
    steppedBack_ = false;
    show(newest_);
  } else if (!exhausted_) {
    exhausted_ = !handle_.check(SQLFetch(handle_));
    if (!exhausted_) readRow();
  }
  return !exhausted_;
}

bool Statement::stepBack() {
  // On a row, the one before it must have been read too, which takes two. Past the end, the row to
  // return to is the newest itself, so one is enough.
  if (rowsRead_ < (exhausted_ ? 1 : 2)) return false;
  steppedBack_ = true;
  show(exhausted_ ? newest_ : previous_);
  return true;
}

void Statement::readRow() {
  // Goes from left to right, the order in which drivers may insist that SQLGetData is called.
  for (std::size_t i = 0; i < shapes_.size(); ++i) {
    readCell(static_cast<SQLUSMALLINT>(i + 1), shapes_[i].type, previous_[i]);
  }
  // The row just read becomes the newest, and the former newest is kept for stepBack.
  newest_.swap(previous_);
  ++rowsRead_;
  show(newest_);
}

void Statement::readCell(SQLUSMALLINT column, std::uint8_t type, Cell& cell) const {
  if (type == ZEPH_SRV_DATE) {
    SQLLEN length = 0;
    SQL_DATE_STRUCT date{};
    handle_.check(SQLGetData(handle_, column, SQL_C_TYPE_DATE, &date, sizeof date, &length));
    char text[kDateTextSize];
    // Even the widest values of these fields take 16 characters, so the text always fits. A usual
    // date gives eight, such as 20240305.
    cell.bytes.assign(text, std::snprintf(text, sizeof text, "%04d%02d%02d", date.year, date.month, date.day));
    cell.length = length == SQL_NULL_DATA ? ZEPH_SRV_NULL : static_cast<std::int32_t>(cell.bytes.size());
  } else if (type == ZEPH_SRV_LOGICAL) {
    cell.length = readBytes(column, SQL_C_CHAR, cell.bytes) ? std::int32_t{sizeof cell.number} : ZEPH_SRV_NULL;
    // Only the first character counts: "1", "-1" and "t" are true, "0" and "f" are false. NULL
    // leaves the bytes empty, which also gives false.
    cell.number = cell.bytes.find_first_of(kTrueFirstCharacters) == 0;
  } else if (holdsNumber(type)) {
    // SQLFetch has already filled the slots of the bound columns; the later ones must be asked
    // for.
    const bool present = column <= numberSlots_.size() ? takeNumber(numberSlots_[column - 1], cell.number)
                                                       : readNumber(column, cell.number);
    cell.length = present ? std::int32_t{sizeof cell.number} : ZEPH_SRV_NULL;
  } else {
    const bool binary = type == ZEPH_SRV_BINARY;
    const bool present = readBytes(column, binary ? SQL_C_BINARY : SQL_C_CHAR, cell.bytes);
    if (!binary) convertFromUtf8(cell.bytes);
    // Taken after the conversion, which can shorten the text: an "é" of two UTF-8 bytes counts as
    // 1.
    cell.length = present ? static_cast<std::int32_t>(cell.bytes.size()) : ZEPH_SRV_NULL;
    // The length above stays that of the value, and only the buffer grows: 5 bytes give a length
    // of 5 and a bufferLength of 11.
    if (binary) cell.bytes.resize(2 * cell.bytes.size());
  }
}

// These two are false for NULL.
bool Statement::readNumber(SQLUSMALLINT column, double& number) const {
  SQLLEN length = 0;
  number = 0;
  if (!connection_.isPostgres()) {
    handle_.check(SQLGetData(handle_, column, SQL_C_DOUBLE, &number, sizeof number, &length));
    return length != SQL_NULL_DATA;
  }

  // PostgreSQL sends numbers as text, and its driver is slow to convert them.
  NumberSlot slot;
  handle_.check(SQLGetData(handle_, column, SQL_C_CHAR, slot.text, sizeof slot.text, &slot.length));
  return takeNumber(slot, number);
}

bool Statement::takeNumber(const NumberSlot& slot, double& number) const {
  number = 0;
  // Tested first, because for NULL the slot may still hold the value of an earlier row.
  if (slot.length == SQL_NULL_DATA) return false;
  if (!connection_.isPostgres()) {
    number = slot.number;
    return true;
  }
  // The driver may put in the locale's comma.
  char text[sizeof slot.text];
  // The driver reports the full length even when it had to cut the text, or a negative number when
  // it does not know it, so it is held between 0 and 399.
  const std::size_t length = std::clamp<SQLLEN>(slot.length, 0, sizeof text - 1);
  std::replace_copy(slot.text, slot.text + length, text, ',', '.');
  // from_chars ignores the locale and accepts only a point, so "1234,5" had to become "1234.5"
  // first.
  if (std::from_chars(text, text + length, number).ec != std::errc()) {
    throw Error{"A number from the server cannot be read."};
  }
  return true;
}

bool Statement::readBytes(SQLUSMALLINT column, SQLSMALLINT as, std::string& bytes) const {
  char piece[kPieceSize];
  // For text, the driver uses the last byte of each piece for a terminating zero.
  const SQLLEN room = sizeof piece - (as == SQL_C_CHAR ? 1 : 0);
  bytes.clear();
  for (SQLLEN left = 0; handle_.check(SQLGetData(handle_, column, as, piece, sizeof piece, &left));) {
    // Must come before the test below, which takes a negative length to mean that more follows.
    if (left == SQL_NULL_DATA) return false;
    // `left` is what remained before this call. A text of 10000 bytes gives 10000, of which 8191
    // are taken, and then 1809, which fit and end the loop.
    const bool last = left >= 0 && left <= room;
    bytes.append(piece, last ? left : room);
    if (bytes.size() > kUnlimitedWidth) throw Error{"A value is too long."};
    if (last) break;
  }
  return true;
}

// Copies no values: the columns point into the cells of `row`, so they must be shown again
// whenever the cells are refilled or the other row is wanted.
void Statement::show(Row& row) {
  for (std::size_t i = 0; i < row.size(); ++i) {
    ZephSrvBoundColumn& column = columns_[i];
    const bool number = holdsNumber(shapes_[i].type);
    column.type = shapes_[i].type;
    column.length = row[i].length;
    column.buffer = number ? static_cast<void*>(&row[i].number) : row[i].bytes.data();
    // The extra byte is the zero that std::string keeps after its contents.
    column.bufferLength = static_cast<std::int32_t>(number ? sizeof(double) : row[i].bytes.size() + 1);
  }
}

}  // namespace zeph::odbc
