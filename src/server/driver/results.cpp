/*
 * Asks a driver about the columns of a statement, fetches its rows and turns the buffers it fills
 * into values. A fetch leaves the row in the statement's bound columns; deliverValues then copies
 * it to the destinations that the driver named, and the getters read the same buffers until the
 * next fetch. Both ways share valueOf for conversion. Failures of the driver show in its
 * connection's error record, which srv_Fail reports.
 */
#include "server/driver/results.h"

#include <algorithm>
#include <cmath>

#include "frame/cancel.h"
#include "frame/values/convert.h"
#include "messages/server.h"
#include "server/driver/download.h"
#include "server/driver/server_kind.h"

namespace zeph {
namespace {

constexpr int kFirstFloatPrecision = 19;
constexpr std::size_t kMaxDeliveredBytes = 16383;  // Of a binary value that a fetch puts into a driver's `values`.

// Takes a pointer to a member of the entry table, so that one template serves the entry points
// that take a connection, a statement and a column, and returns whatever the chosen one returns.
template <class Entry>
auto ask(SrvStatement& statement, Entry SrvEntryTable::*entry, int column) {
  return (statement.owner().entries->*entry)(statement.connection, &statement, column);
}

// A null text alone is no failure and becomes an empty one; only the connection's error number
// decides.
template <class Entry>
std::optional<std::string> askText(SrvStatement& statement, Entry SrvEntryTable::*entry, int column) {
  const char* const text = ask(statement, entry, column);
  if (statement.owner().error.number != 0) return srv_Fail(statement.owner());
  return text ? text : "";
}

// Drivers signal failure by a negative count, so zero is a valid answer.
std::optional<int> checkedCount(const SrvStatement& statement, std::int32_t count) {
  if (count < 0) return srv_Fail(statement.owner());
  return count;
}

std::optional<int> srv_ColumnWidth(SrvStatement& statement, int column) {
  return checkedCount(statement, ask(statement, &SrvEntryTable::SrvColumnWidth, column));
}

int srv_ColumnPrecision(SrvStatement& statement, int column) {
  return ask(statement, &SrvEntryTable::SrvColumnPrecision, column);
}

// The definition has no name yet; srv_DescribeResult fills it in. A width is asked for only when
// the type is known, so a failure of either ends here.
std::optional<ColumnDef> describeType(SrvStatement& statement, int column) {
  const auto type = srv_ColumnType(statement, column);
  const auto width = type ? srv_ColumnWidth(statement, column) : std::nullopt;
  if (!width) return std::nullopt;
  switch (*type) {
    case ZEPH_SRV_CHARACTER:
    case ZEPH_SRV_LONG_CHARACTER: return ColumnDef({}, ValueKind::Text, std::min(*width, kMaxTextWidth));
    // Two digits for each byte, with the bytes capped before the doubling: 10 bytes give a width
    // of 20, and 200 bytes are cut to 127 and give 254.
    case ZEPH_SRV_BINARY: return ColumnDef({}, ValueKind::Text, 2 * std::min(*width, kMaxTextWidth / 2));
    case ZEPH_SRV_DECIMAL:  // With room for the sign and the point.
      // srv_ColumnType has already turned decimals of 19 digits or more into floats, so the width
      // is at most 18 + 2 = 20.
      return ColumnDef({}, ValueKind::Decimal, srv_ColumnPrecision(statement, column) + 2,
                       ask(statement, &SrvEntryTable::SrvColumnScale, column));
    case ZEPH_SRV_INTEGER:
    case ZEPH_SRV_SMALL_INTEGER:
    case ZEPH_SRV_DATE:
    case ZEPH_SRV_LOGICAL:
    // The cast relies on these type codes having the same numbers as the matching ValueKind;
    // isNumber and valueOf rely on it too.
    case ZEPH_SRV_FLOAT: return ColumnDef({}, static_cast<ValueKind>(*type), *width);
    default: return fail(msg::ServerTypeUnsupported);
  }
}

std::string_view directionWords(int direction) {
  switch (direction) {
    case ZEPH_SRV_LAST: return ":Fetch Last. ";
    case ZEPH_SRV_FIRST: return ":Fetch First. ";
    case ZEPH_SRV_PREVIOUS: return ":Fetch Previous. ";
    default: return ":Fetch n. ";
  }
}

// True when it was only the end of the rows.
bool explainMissingRow(SrvStatement& statement, int direction) {
  SrvConnection& connection = statement.owner();
  ZephSrvError& error = connection.error;
  // A cancel replaces whatever the driver reported, even the end of the rows. Otherwise a
  // cancelled download could pass for a complete one.
  if (map_PollCancel()) error.number = ZEPH_SRV_CANCELLED;
  if (error.number == ZEPH_SRV_NO_MORE_ROWS) {
    statement.atEnd = 1;
    return true;
  }
  if (error.number == ZEPH_SRV_CANCELLED) return fail(msg::ServerFetchCancelled);
  if (sql_IsSvOracle(connection) && direction != ZEPH_SRV_NEXT) {
    const std::string hint =
        std::string(directionWords(direction)).append(res_GetString(msg::ServerFetchesForwardOnly));
    // The driver's text is shortened to make room for the hint, not the other way round. If
    // `first` had 100 bytes and the hint 40 characters, 59 characters of the driver's text would
    // stay. The inner minimum keeps the unsigned subtraction from wrapping when the hint alone is
    // too long.
    const std::size_t room = sizeof error.first - 1 - std::min(hint.size(), sizeof error.first - 1);
    str_CopyN(error.first, std::string(str_Truncate(str_FieldText(error.first), room)) + hint);
  }
  return srv_Fail(connection);
}

bool isText(const SrvBoundColumn& bound) {
  return bound.type == ZEPH_SRV_CHARACTER || bound.type == ZEPH_SRV_LONG_CHARACTER;
}

bool isNumber(const SrvBoundColumn& bound) {
  return val_IsNumericKind(static_cast<ValueKind>(bound.type)) || bound.type == ZEPH_SRV_LOGICAL;
}

// Empty for NULL, whatever an earlier row left there.
ByteSpan bufferOf(const SrvBoundColumn& bound) {
  if (bound.length == ZEPH_SRV_NULL || !bound.buffer || bound.bufferLength < 0) return {};
  return {static_cast<const std::uint8_t*>(bound.buffer), static_cast<std::size_t>(bound.bufferLength)};
}

std::string_view textOf(const SrvBoundColumn& bound) { return str_TrimRight(str_FieldText(asText(bufferOf(bound)))); }

// Reads a double whatever the numeric type, so integers and logicals must be bound as doubles too.
double numberOf(const SrvBoundColumn& bound) { return ByteReader(bufferOf(bound)).f64(); }

// Marks the value as truncated when it has more than `limit` bytes.
std::string hexOf(SrvBoundColumn& bound, std::size_t limit) {
  const ByteSpan buffer = bufferOf(bound);
  if (buffer.empty()) return {};
  // The buffer sets a limit of its own: one of 201 bytes allows (201 - 1) / 2 = 100. A length of
  // 150 is then marked as truncated and gives the first 100 bytes as 200 digits, while a length of
  // 30 gives 60 digits. The mark stays in the bound column, where srv_GetColumnLength reports it
  // and srv_GetBytes refuses the value.
  limit = std::min(limit, (buffer.size() - 1) / 2);
  if (bound.length < 0 || static_cast<std::size_t>(bound.length) > limit) bound.length = ZEPH_SRV_TRUNCATED;
  return srv_HexEncode(buffer.first(bound.length == ZEPH_SRV_TRUNCATED ? limit : bound.length));
}

std::optional<Value> valueOf(SrvBoundColumn& bound, std::size_t byteLimit) {
  if (isText(bound)) return Value::ofText(textOf(bound));
  if (bound.type == ZEPH_SRV_BINARY) return Value::ofText(hexOf(bound, byteLimit));
  if (bound.type == ZEPH_SRV_DATE) return val_FromField(textOf(bound), ValueKind::Date, 0);
  // Has to come before the test for numbers, which logicals pass as well. The fraction is dropped
  // first, so 0.4 is false and -1 is true.
  if (bound.type == ZEPH_SRV_LOGICAL) return Value::ofLogical(std::trunc(numberOf(bound)) != 0);
  if (isNumber(bound)) return val_SetFromDouble(numberOf(bound), static_cast<ValueKind>(bound.type));
  return fail(msg::ServerTypeUnsupported);
}

// Serves the columns for which the driver has named a destination.
bool deliverValues(SrvStatement& statement) {
  // One column that fails does not stop the others from being delivered, but it makes the whole
  // fetch fail.
  bool delivered = true;
  for (int i = 0; statement.columns && i < statement.columnCount; ++i) {
    SrvBoundColumn& bound = statement.columns[i];
    if (!bound.values) continue;
    const auto value = valueOf(bound, kMaxDeliveredBytes);
    delivered &= value && val_Assign(static_cast<Value*>(bound.values)[bound.valueIndex], *value);
    if (!bound.indicators) continue;
    // Follows valueOf on purpose: that call may have set the length to ZEPH_SRV_TRUNCATED, which
    // the indicator should show.
    delivered &=
        val_Assign(static_cast<Value*>(bound.indicators)[bound.indicatorIndex], Value::ofInteger(bound.length));
  }
  return delivered;
}

}  // namespace

// ---- Columns

std::optional<int> srv_NumColumns(SrvStatement& statement) {
  return checkedCount(statement, statement.owner().entries->SrvNumColumns(statement.connection, &statement));
}

std::optional<std::string> srv_ColumnName(SrvStatement& statement, int column) {
  return askText(statement, &SrvEntryTable::SrvColumnName, column);
}

std::optional<std::string> srv_ColumnAlias(SrvStatement& statement, int column) {
  return askText(statement, &SrvEntryTable::SrvColumnAlias, column);
}

std::optional<int> srv_ColumnType(SrvStatement& statement, int column) {
  const int type = ask(statement, &SrvEntryTable::SrvColumnType, column);
  if (type == ZEPH_SRV_NO_TYPE) return fail(msg::ServerTypeUnsupported);
  const bool tooWide = type == ZEPH_SRV_DECIMAL && srv_ColumnPrecision(statement, column) >= kFirstFloatPrecision;
  return tooWide ? int{ZEPH_SRV_FLOAT} : type;
}

bool srv_ColumnEditable(SrvStatement& statement, int column, std::string_view geometryColumn) {
  if (!ask(statement, &SrvEntryTable::SrvColumnEditable, column)) return false;
  if (srv_ColumnWidth(statement, column).value_or(0) <= kMaxTextWidth) return true;
  const std::string name = srv_ColumnName(statement, column).value_or("");
  // Without the test for an empty name, a nameless column would match the default
  // `geometryColumn`, which is empty too.
  return str_EqualNoCase(name, "SV_GEOMETRY") || (!name.empty() && str_EqualNoCase(name, geometryColumn));
}

std::optional<std::vector<ColumnDef>> srv_DescribeResult(SrvStatement& statement, int count, int firstNumber) {
  std::vector<ColumnDef> columns;
  std::vector<std::string> namesInUse;
  for (int column = 1; column <= count; ++column) {
    auto name = srv_ColumnAlias(statement, column);
    // The alias wins, then the column's own name, then a made-up one. An empty text moves on to
    // the next choice, whereas a missing one is a failure and ends the description.
    if (name && name->empty()) name = srv_ColumnName(statement, column);
    auto definition = name ? describeType(statement, column) : std::nullopt;
    if (!definition) return std::nullopt;
    // With a `firstNumber` of 1 a nameless third column becomes _COL3, with 0 it becomes _COL2.
    if (name->empty()) name = "_COL" + std::to_string(firstNumber + column - 1);
    definition->name = tab_MakeColumnName(str_Truncate(*name, kMaxColumnName), namesInUse);
    columns.push_back(std::move(*definition));
  }
  return columns;
}

// ---- Rows

bool srv_Fetch(SrvStatement& statement, int direction) {
  // A download ignores `direction` and always reads forward.
  return statement.downloadTable ? srv_Download(statement) : srv_FetchRow(statement, direction);
}

bool srv_FetchRow(SrvStatement& statement, int direction) {
  static_cast<void>(map_PollCancel());  // Lets the host breathe; only a fetch that fails heeds the answer.
  // Reset before each fetch, so that the flags speak of this row alone; explainMissingRow sets
  // `atEnd` again when the rows have run out.
  statement.atEnd = statement.geometryTruncated = 0;
  const bool fetched =
      statement.owner().entries->SrvFetch(statement.connection, &statement, statement.columns, direction);
  return fetched ? deliverValues(statement) : explainMissingRow(statement, direction);
}

Statement srv_QueryRow(SrvConnection& connection, const std::string& sql) {
  Statement statement = srv_Execute(connection, sql);
  // A fetch past the last row also returns true, so a result without rows is recognised only by
  // srv_AtEnd.
  if (statement && (!srv_Fetch(*statement) || srv_AtEnd(*statement))) statement.reset();
  return statement;
}

// ---- The current row

std::optional<double> srv_GetNumber(const SrvStatement& statement, int column) {
  const SrvBoundColumn* const bound = srv_FindColumn(statement, column);
  if (!bound || bound->length == ZEPH_SRV_NULL) return std::nullopt;
  if (isNumber(*bound)) return numberOf(*bound);
  return isText(*bound) ? str_ToDouble(textOf(*bound)) : std::nullopt;
}

std::optional<std::string_view> srv_GetText(const SrvStatement& statement, int column) {
  const SrvBoundColumn* const bound = srv_FindColumn(statement, column);
  if (!bound || !isText(*bound)) return std::nullopt;
  return textOf(*bound);
}

std::optional<ByteSpan> srv_GetBytes(const SrvStatement& statement, int column) {
  const SrvBoundColumn* const bound = srv_FindColumn(statement, column);
  if (!bound || bound->type != ZEPH_SRV_BINARY || bound->length < 0) return std::nullopt;
  const ByteSpan buffer = bufferOf(*bound);
  // A length beyond the buffer gives nothing, because first() must not run past its end.
  if (static_cast<std::size_t>(bound->length) > buffer.size()) return std::nullopt;
  return buffer.first(bound->length);
}

bool srv_GetBoundValue(SrvStatement& statement, int column, Value& value) {
  if (!srv_FindColumn(statement, column)) {
    str_CopyN(statement.owner().error.first, res_GetString(msg::NoBoundColumns));
    return fail(msg::ServerResultUnreadable, res_GetString(msg::NoBoundColumns));
  }
  SrvBoundColumn& bound = statement.columns[column - 1];
  // A text going into a text is set in place, which keeps the width of the value; replacing the
  // value would lose it.
  if (value.isText() && isText(bound)) {
    value.setText(str_Truncate(textOf(bound), kMaxTextWidth));
    return true;
  }
  // Here kNotFound means no limit but that of the buffer, unlike the fixed limit in deliverValues.
  auto read = valueOf(bound, kNotFound);
  if (!read) return false;
  if (value.isText() && read->isText()) {
    value.setText(str_Truncate(read->text(), kMaxTextWidth));
  } else if (value.kind() == ValueKind::Float && bound.type == ZEPH_SRV_DECIMAL &&
             srv_ColumnPrecision(statement, column) >= kFirstFloatPrecision) {
    // srv_ColumnType calls such a column a float, but the bound type is still decimal and valueOf
    // went by that. Converting here keeps a float value a float.
    value = Value::ofFloat(read->number());
  } else {
    value = std::move(*read);
  }
  return true;
}

bool srv_ReadColumns(SrvStatement& statement, ColumnSpan columns) {
  int number = 0;
  for (ColumnDef& column : columns) {
    if (!srv_GetBoundValue(statement, ++number, column.value)) return false;
    if (column.value.kind() == column.type) continue;
    // On a server without fixed types, an expression can change its type from one execution to the next.
    const Value read = std::move(column.value);
    // The value just read replaced the column's own, so that is restored before the conversion.
    // For NULL it is left cleared, with nothing to convert.
    column.clearValue();
    if (srv_GetColumnLength(statement, number) != ZEPH_SRV_NULL && !val_Assign(column.value, read)) return false;
  }
  return true;
}

std::string srv_HexEncode(ByteSpan bytes) {
  constexpr std::string_view kDigits = "0123456789ABCDEF";
  std::string text;
  text.reserve(2 * bytes.size());
  // The high half comes first: 0x4F gives 4, then F.
  for (const std::uint8_t byte : bytes) text.append({kDigits[byte >> 4], kDigits[byte & 0xF]});
  return text;
}

}  // namespace zeph
