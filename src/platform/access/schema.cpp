// The tables of a database: making, dropping and describing them, and their counters.
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <charconv>

#include "platform/access/database.h"

namespace zeph {
namespace {

// Tables with this prefix keep the password and the counts, so checkUserTable() refuses such names
// from callers.
constexpr std::string_view kSystemPrefix = "ZephSys";
constexpr std::string_view kCounterType = "COUNTER";

struct TypeName {
  std::string_view name;
  AccessFieldType type;
};

// The first name of each type is the one that is written.
constexpr auto kTypeNames = std::to_array<TypeName>({
    {"BOOLEAN", AccessFieldType::Boolean},
    {"BYTE", AccessFieldType::Byte},
    {"SMALLINT", AccessFieldType::Integer},
    {"INTEGER", AccessFieldType::Long},
    {"INT", AccessFieldType::Long},
    {kCounterType, AccessFieldType::Long},
    {"CURRENCY", AccessFieldType::Currency},
    {"SINGLE", AccessFieldType::Single},
    {"DOUBLE", AccessFieldType::Double},
    {"REAL", AccessFieldType::Double},
    {"FLOAT", AccessFieldType::Double},
    {"DATETIME", AccessFieldType::Date},
    {"BLOB", AccessFieldType::Binary},
    {"TEXT", AccessFieldType::Text},
    {"VARCHAR", AccessFieldType::Text},
    {"CHAR", AccessFieldType::Text},
    {"CLOB", AccessFieldType::Memo},
});

std::string declarationOf(const AccessField& field) {
  std::string text = db_QuoteName(field.name) + ' ';
  // The search takes the first match, so a Long is written as INTEGER, never as INT or COUNTER.
  // Each type needs an entry in the list, because the result is used without a check.
  text += std::ranges::find(kTypeNames, field.type, &TypeName::type)->name;
  if (field.type == AccessFieldType::Text && field.size > 0) text += '(' + std::to_string(field.size) + ')';
  return text;
}

AccessField fieldOf(std::string name, std::string_view declaredType) {
  // "VARCHAR(40)" gives the word VARCHAR, and the size 40 is read from the first digit on, up to
  // the bracket.
  const std::string_view word = declaredType.substr(0, declaredType.find_first_of(" ("));
  AccessField field{.name = std::move(name), .counter = db_SameName(word, kCounterType)};
  for (const TypeName& known : kTypeNames) {
    // A type with no match in the list keeps the default of AccessField.
    if (db_SameName(known.name, word)) field.type = known.type;
  }
  const std::size_t size = declaredType.find_first_of("0123456789");
  // Digits after any other type say nothing about a length and are passed over.
  if (field.type == AccessFieldType::Text && size != std::string_view::npos) {
    std::from_chars(declaredType.data() + size, declaredType.data() + declaredType.size(), field.size);
  }
  return field;
}

// The name is built from the table's alone, so a table can have one such trigger, and a second
// adoptCounter() on it fails. SQLite drops the trigger together with its table.
std::string counterTriggerName(std::string_view table) { return "ZephSysCounter " + std::string(table); }

// A trigger, so that the records of other programs are numbered too.
std::string counterTrigger(std::string_view table, std::string_view field) {
  const std::string key = db_QuoteName(field);
  // A trigger cannot hold bound parameters, so the table's name is written into it as a quoted
  // text.
  const std::string ofTable = " WHERE name = " + db_QuoteText(table);
  // The first UPDATE raises the count to the new key, or by one if there is none; the second gives
  // that count to the record without a key. From a count of 7, a record with key 12 makes it 12,
  // one with key 3 leaves it there, and one without a key gets 13. The second UPDATE finds its
  // record by the missing key, so older records must have theirs before the trigger exists.
  return "CREATE TRIGGER " + db_QuoteName(counterTriggerName(table)) + " AFTER INSERT ON " + db_QuoteName(table) +
         " BEGIN UPDATE ZephSysCounters SET last = max(last, coalesce(new." + key + ", last + 1))" + ofTable +
         "; UPDATE " + db_QuoteName(table) + " SET " + key + " = (SELECT last FROM ZephSysCounters" + ofTable +
         ") WHERE new." + key + " IS NULL AND " + key + " IS NULL; END";
}

}  // namespace

// Gives false both when the query fails and when there is no such table. Callers for whom a
// missing table is no failure tell the two apart by the code NoSuchTable.
bool AccessDatabase::findTable(std::string_view table) {
  bool found = false;
  if (!query("SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = ?1 COLLATE NOCASE", {std::string(table)},
             [&](const auto& /*row*/) { found = true; })) {
    return false;
  }
  return found || failWith(AccessErrorCode::NoSuchTable, "The database has no table " + std::string(table) + '.');
}

// Tells whether the field was declared AUTOINCREMENT. The result of the call is not needed, as the
// flag stays 0 for a table or field that is not found. The names are strings and not views because
// SQLite wants them ended by a zero byte.
bool AccessDatabase::incrementsItself(const std::string& table, const std::string& field) const {
  int increments = 0;
  sqlite3_table_column_metadata(connection_.get(), "main", table.c_str(), field.c_str(), nullptr, nullptr, nullptr,
                                nullptr, &increments);
  return increments != 0;
}

bool AccessDatabase::checkUserTable(std::string_view table) {
  // substr() gives a shorter name whole, so "Zeph" passes while "ZephSysCounters" does not.
  if (!table.empty() && !db_SameName(table.substr(0, kSystemPrefix.size()), kSystemPrefix)) return true;
  return failWith(AccessErrorCode::Other, "A table cannot be named \"" + std::string(table) + "\".");
}

bool AccessDatabase::createTable(std::string_view table, std::span<const AccessField> fields) {
  std::string declarations;
  for (const AccessField& field : fields) declarations += (declarations.empty() ? "" : ", ") + declarationOf(field);
  return checkUserTable(table) && execute("CREATE TABLE " + db_QuoteName(table) + " (" + declarations + ')');
}

bool AccessDatabase::dropTable(std::string_view table) {
  // findTable() comes first so that a missing table gives NoSuchTable and not the general code of
  // a failed statement.
  return checkUserTable(table) && findTable(table) && execute("DROP TABLE " + db_QuoteName(table));
}

// Existing records get null in the new column, and adoptCounter() then numbers them. If that fails
// the column is already there, and only the transaction can take it back.
bool AccessDatabase::addCounterField(std::string_view table, std::string_view field) {
  return checkUserTable(table) &&
         execute("ALTER TABLE " + db_QuoteName(table) + " ADD COLUMN " + db_QuoteName(field) + ' ' +
                 std::string(kCounterType)) &&
         adoptCounter(table, field);
}

bool AccessDatabase::countsItself(std::string_view table, std::string_view field) {
  bool triggered = false;
  // The trigger shows a counter that adoptCounter() set up, the other test one that SQLite keeps
  // itself. A failed query also gives false.
  const bool asked = query("SELECT 1 FROM sqlite_schema WHERE type = 'trigger' AND name = ?1 COLLATE NOCASE",
                           {counterTriggerName(table)}, [&](const auto& /*row*/) { triggered = true; });
  return asked && (triggered || incrementsItself(std::string(table), std::string(field)));
}

// The count of a table's name outlives the table, so that no old key ever finds a record of a new one. It starts
// above every key that the field holds.
bool AccessDatabase::adoptCounter(std::string_view table, std::string_view field) {
  const std::string quotedTable = db_QuoteName(table);
  const std::string key = db_QuoteName(field);
  const AccessRecord name = {std::string(table)};
  // This runs twice: first to lift the count to the highest key present, then to take in the
  // numbers just given out. The coalesce() is for a table without keys, where the inner max() is
  // null and would make the outer one null too.
  const std::string raiseCount = "UPDATE ZephSysCounters SET last = max(last, coalesce((SELECT max(" + key + ") FROM " +
                                 quotedTable + "), 0)) WHERE name = ?1";
  // The order matters. INSERT OR IGNORE keeps the count left by an earlier table of the same name,
  // and the records without a key are numbered above it in row order. With keys 4, null, 9, null
  // and a count of 0, the count becomes 9, the nulls become 10 and 11, and the count ends at 11.
  // The trigger comes last, when no record lacks a key. A step that fails skips the rest, and the
  // transaction must undo those before it.
  return checkUserTable(table) &&
         execute("CREATE TABLE IF NOT EXISTS ZephSysCounters (name TEXT PRIMARY KEY COLLATE NOCASE, last INTEGER)") &&
         execute("INSERT OR IGNORE INTO ZephSysCounters VALUES (?1, 0)", name) && execute(raiseCount, name) &&
         execute("UPDATE " + quotedTable + " SET " + key + " = ZephSysNumbers.number FROM (SELECT _rowid_ AS id, " +
                     "(SELECT last FROM ZephSysCounters WHERE ZephSysCounters.name = ?1) + " +
                     "row_number() OVER (ORDER BY _rowid_) AS number FROM " + quotedTable + " WHERE " + key +
                     " IS NULL) AS ZephSysNumbers WHERE " + quotedTable + "._rowid_ = ZephSysNumbers.id",
                 name) &&
         execute(raiseCount, name) && execute(counterTrigger(table, field));
}

bool AccessDatabase::createUniqueIndex(std::string_view table, std::string_view index, std::string_view field) {
  // All the indexes of a file share one set of names.
  const std::string name = std::string(index) + ' ' + std::string(table);
  // Fails if two records already share a value in the field. Nulls do not clash, as SQLite takes
  // each for different from the others.
  return checkUserTable(table) && execute("CREATE UNIQUE INDEX " + db_QuoteName(name) + " ON " + db_QuoteName(table) +
                                          " (" + db_QuoteName(field) + ')');
}

std::optional<std::vector<AccessField>> AccessDatabase::fields(std::string_view table) {
  if (!checkUserTable(table) || !findTable(table)) return std::nullopt;
  std::vector<AccessField> fields;
  const std::string name(table);
  if (!query("SELECT name, type FROM pragma_table_info(?1)", {name},
             [&](const auto& row) { fields.push_back(fieldOf(row.text(0), row.text(1))); })) {
    return std::nullopt;
  }
  // fieldOf() knows a counter only by the declared type COUNTER. An AUTOINCREMENT field is
  // declared INTEGER, so SQLite is asked about each field as well.
  for (AccessField& field : fields) field.counter = field.counter || incrementsItself(name, field.name);
  return fields;
}

std::optional<std::vector<AccessIndex>> AccessDatabase::indexes(std::string_view table) {
  // A primary key that is the row's own number has no index of its own, but is as good as one.
  constexpr std::string_view kSql =
      "SELECT list.seq, list.\"unique\", info.name FROM pragma_index_list(?1) AS list, "
      "pragma_index_info(list.name) AS info WHERE NOT list.partial "
      "UNION ALL SELECT -1, 1, name FROM pragma_table_info(?1) WHERE pk ORDER BY 1";
  std::vector<AccessIndex> indexes;
  std::int64_t current = 0;
  const bool listed = query(kSql, {std::string(table)}, [&](const auto& row) {
    // The rows come sorted by the index's number, so a new number starts a new entry. Rows (-1,
    // Id), (0, A), (0, B) give two entries, one with Id and one with A and B. The test for an
    // empty list is needed because `current` starts at 0, which is a real index number.
    if (indexes.empty() || row.integer(0) != current) indexes.push_back({.unique = row.integer(1) != 0, .fields = {}});
    current = row.integer(0);
    indexes.back().fields.push_back(row.text(2));
  });
  return listed ? std::optional(std::move(indexes)) : std::nullopt;
}

// The next number is one above the highest of three: the keys in the table, the count in
// ZephSysCounters and SQLite's own in sqlite_sequence. The counts matter after records are erased:
// with a highest key of 5 and a count of 8 the next number is 9, so 6 to 8 do not come back.
std::optional<std::int64_t> AccessDatabase::nextCounter(std::string_view table, std::string_view field) {
  std::int64_t last = 0;
  const auto raise = [&](const auto& row) { last = std::max(last, row.integer(0)); };
  const auto raiseTo = [&](std::string_view column, const std::string& counts) {
    // Either table may be absent: ZephSysCounters is made by the first adoptCounter(), and
    // sqlite_sequence by the first AUTOINCREMENT table. That leaves `last` as it is, while any
    // other error ends the search.
    if (!findTable(counts)) return error_.code == AccessErrorCode::NoSuchTable;
    // The column and the table go into the SQL unquoted, so they must stay the fixed names that
    // are passed below.
    return query("SELECT " + std::string(column) + " FROM " + counts + " WHERE name = ?1 COLLATE NOCASE",
                 {std::string(table)}, raise);
  };
  if (!query("SELECT max(" + db_QuoteName(field) + ") FROM " + db_QuoteName(table), {}, raise) ||
      !raiseTo("last", "ZephSysCounters") || !raiseTo("seq", "sqlite_sequence")) {
    return std::nullopt;
  }
  // Keys are 32-bit numbers for the recordset, so 2147483647 is the last one given; after it the
  // call fails and does not wrap round.
  if (last < INT32_MAX) return last + 1;
  failWith(AccessErrorCode::ValueDoesNotFit, "The counter " + std::string(field) + " has no numbers left.");
  return std::nullopt;
}

}  // namespace zeph
