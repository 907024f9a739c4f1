/*
 * Reads and changes the records of one table through SQL in which names are quoted and values are
 * bound. Records are found by the counter field or, without one, by SQLite's own row number.
 * SQLite lets a field hold nearly anything, so checkFit() tests values on the way in and typed()
 * on the way out. Failures are left in the database's error, also when a statement ran but found
 * no record.
 */
#include "platform/access/recordset.h"

#include <cmath>
#include <limits>
#include <utility>

namespace zeph {
namespace {

// Only a whole number passes, and only within the range of the type: for a Byte 255 does, while
// 256, -1 and the real number 5.0 do not.
template <class Integer>
bool holdsWhole(const AccessValue& value) {
  const auto* whole = std::get_if<std::int64_t>(&value);
  return whole && std::in_range<Integer>(*whole);
}

// Infinity and NaN fail the comparison. Only the range counts, so 0.1 suits a Single although it
// loses digits there.
template <class Real>
bool holdsReal(const AccessValue& value) {
  const auto* real = std::get_if<double>(&value);
  return real && std::abs(*real) <= std::numeric_limits<Real>::max();
}

bool suits(const AccessValue& value, AccessFieldType type) {
  switch (type) {
    case AccessFieldType::Byte: return holdsWhole<std::uint8_t>(value);
    case AccessFieldType::Integer: return holdsWhole<std::int16_t>(value);
    case AccessFieldType::Long: return holdsWhole<std::int32_t>(value);
    case AccessFieldType::Boolean:
    case AccessFieldType::Currency: return holdsWhole<std::int64_t>(value);
    case AccessFieldType::Single: return holdsReal<float>(value);
    case AccessFieldType::Double:
    case AccessFieldType::Date: return holdsReal<double>(value);
    case AccessFieldType::Text: return std::holds_alternative<std::string>(value);
    // Binary and Memo end here: no value suits them, so they can only be set to null.
    default: return false;
  }
}

// SQLite keeps a double that has no fraction as a whole number, and lets any field hold anything.
AccessValue typed(AccessValue value, AccessFieldType type) {
  const auto* whole = std::get_if<std::int64_t>(&value);
  // suits(0.0, type) asks whether the type holds real numbers. A 3.0 that comes back from a Double
  // as the whole number 3 is made 3.0 again, while a 3 in a Long stays whole.
  if (whole && suits(0.0, type)) value = static_cast<double>(*whole);
  return suits(value, type) ? std::move(value) : AccessValue();
}

}  // namespace

// The key's name is read from fields_, as the parameter has been moved from by then. This needs
// fields_ to be declared before keyName_.
AccessRecordset::AccessRecordset(AccessDatabase& database, std::string table, std::vector<AccessField> fields,
                                 std::optional<std::size_t> keyField)
    : database_(database),
      table_(std::move(table)),
      fields_(std::move(fields)),
      keyName_(keyField ? fields_[*keyField].name : "_rowid_") {}

std::optional<std::vector<std::int32_t>> AccessRecordset::keys() {
  const std::string key = db_QuoteName(keyName_);
  std::vector<std::int32_t> keys;
  const bool listed =
      database_.query("SELECT DISTINCT " + key + " FROM " + db_QuoteName(table_) + " WHERE " + key + " > 0 ORDER BY 1",
                      {}, [&](const auto& row) {
                        // SQLite ranks any text above any number, so a text passes the "> 0" of
                        // the query, as does a number beyond 32 bits. Both are left out here.
                        if (holdsWhole<std::int32_t>(row.value(0)))
                          keys.push_back(static_cast<std::int32_t>(row.integer(0)));
                      });
  return listed ? std::optional(std::move(keys)) : std::nullopt;
}

std::optional<AccessRecord> AccessRecordset::seek(std::int32_t key) {
  // The statement is prepared at the first call and kept, since only the bound key changes.
  if (!seek_) {
    std::string list;
    for (const AccessField& field : fields_) {
      // NULL stands in for the fields that are not read, so that each column keeps the position of
      // its field.
      const bool read = field.type != AccessFieldType::Binary && field.type != AccessFieldType::Memo;
      list += (list.empty() ? "" : ", ") + (read ? db_QuoteName(field.name) : "NULL");
    }
    seek_ = database_.prepare("SELECT " + list + " FROM " + db_QuoteName(table_) + " WHERE " + db_QuoteName(keyName_) +
                              " = ?1 LIMIT 1");
  }

  AccessRecord record;
  record.reserve(fields_.size());
  const AccessValue parameter = std::int64_t{key};
  // The size of the record so far is the column to read next, which holds because LIMIT 1 lets at
  // most one row through.
  const bool ran = seek_.run({&parameter, 1}, [&](const auto& row) {
    for (const AccessField& field : fields_)
      record.push_back(typed(row.value(static_cast<int>(record.size())), field.type));
  });
  if (ran && !record.empty()) return record;
  ran ? failNoRecord() : database_.failFromConnection();
  return std::nullopt;
}

std::optional<std::int32_t> AccessRecordset::add(std::span<const AccessFieldValue> values) {
  // Both calls leave their own error. The number is only read here and not reserved, so without a
  // transaction another writer could take it before the insert.
  const auto key = checkFit(values) ? database_.nextCounter(table_, keyName_) : std::nullopt;
  if (!key) return std::nullopt;

  std::string names = db_QuoteName(keyName_);
  std::string marks = "?";
  // Names, marks and parameters grow in step with the key in front: two values give three names,
  // three marks and three parameters.
  AccessRecord parameters = {*key};
  for (const AccessFieldValue& item : values) {
    names += ", " + db_QuoteName(fields_[item.field].name);
    marks += ", ?";
    parameters.push_back(item.value);
  }
  const std::string sql = "INSERT INTO " + db_QuoteName(table_) + " (" + names + ") VALUES (" + marks + ')';
  // The cast loses nothing, as nextCounter() gives at most INT32_MAX.
  return database_.execute(sql, parameters) ? std::optional(static_cast<std::int32_t>(*key)) : std::nullopt;
}

bool AccessRecordset::edit(std::int32_t key, std::span<const AccessFieldValue> values) {
  // An UPDATE with nothing to set is not valid SQL, so this only finds out whether the record
  // exists.
  if (values.empty()) return seek(key).has_value();

  std::string assignments;
  AccessRecord parameters;
  for (const AccessFieldValue& item : values) {
    assignments += (assignments.empty() ? "" : ", ") + db_QuoteName(fields_[item.field].name) + " = ?";
    parameters.push_back(item.value);
  }
  return checkFit(values) &&
         change("UPDATE " + db_QuoteName(table_) + " SET " + assignments, std::move(parameters), key);
}

bool AccessRecordset::erase(std::int32_t key) { return change("DELETE FROM " + db_QuoteName(table_), {}, key); }

bool AccessRecordset::checkFit(std::span<const AccessFieldValue> values) {
  for (const AccessFieldValue& item : values) {
    const AccessField& field = fields_[item.field];
    const auto* text = std::get_if<std::string>(&item.value);
    // The size is a limit in bytes, and 0 means none: with a size of 5, "hello" fits and "hellos"
    // does not.
    const bool tooLong = text && field.size > 0 && std::cmp_greater(text->size(), field.size);
    if (tooLong || !(suits(item.value, field.type) || std::holds_alternative<std::monostate>(item.value))) {
      return database_.failWith(AccessErrorCode::ValueDoesNotFit,
                                "The value does not fit the field " + field.name + '.');
    }
  }
  return true;
}

bool AccessRecordset::change(const std::string& sql, AccessRecord parameters, std::int32_t key) {
  // The key goes last because its mark follows those of the assignments. With two fields the
  // parameters are first value, second value, key.
  parameters.emplace_back(std::int64_t{key});
  bool found = false;
  // RETURNING gives a row for each record changed, so no row means that the key found none. SQLite
  // itself counts that as success.
  return database_.query(sql + " WHERE " + db_QuoteName(keyName_) + " = ? RETURNING 1", parameters,
                         [&](const auto& /*row*/) { found = true; }) &&
         (found || failNoRecord());
}

bool AccessRecordset::failNoRecord() {
  return database_.failWith(AccessErrorCode::NoCurrentRecord, "The table " + table_ + " has no such record.");
}

}  // namespace zeph
