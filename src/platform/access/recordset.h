#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/access/database.h"

namespace zeph {

struct AccessFieldValue {
  std::size_t field = 0;  // Its position.
  AccessValue value;
};

// The records of one table, each reached by its key. A key that finds none fails with NoCurrentRecord. Errors are
// left in the database, which must outlive this.
class AccessRecordset {
 public:
  // `keyField` is the position of a counter. Without one the keys last only until the table is next changed, and no
  // record can be added.
  AccessRecordset(AccessDatabase& database, std::string table, std::vector<AccessField> fields,
                  std::optional<std::size_t> keyField);

  const std::vector<AccessField>& fields() const { return fields_; }

  // Those above 0, ascending.
  std::optional<std::vector<std::int32_t>> keys();

  // A value that does not suit its field reads as null, and so do Binary and Memo fields.
  std::optional<AccessRecord> seek(std::int32_t key);

  // Gives the key of the new record. Needs a transaction.
  std::optional<std::int32_t> add(std::span<const AccessFieldValue> values);
  // Leaves the other fields as they are.
  [[nodiscard]] bool edit(std::int32_t key, std::span<const AccessFieldValue> values);
  [[nodiscard]] bool erase(std::int32_t key);

 private:
  bool checkFit(std::span<const AccessFieldValue> values);
  bool change(const std::string& sql, AccessRecord parameters, std::int32_t key);
  bool failNoRecord();

  AccessDatabase& database_;
  std::string table_;
  std::vector<AccessField> fields_;
  std::string keyName_;
  SqliteStatement seek_;
};

}  // namespace zeph
