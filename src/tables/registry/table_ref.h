#pragma once

#include <memory>

namespace zeph {

struct TableRecord;

// How to keep a table from one call to the next: it turns null when the table closes, for whatever reason. It does not
// keep the table open (see OpenOptions::reference), but it does keep the record's memory, so that a `TableRecord&`
// taken from it never dangles. A closed table has no rows, columns or objects, and cannot be locked.
class TableRef {
 public:
  TableRef() = default;
  TableRef(TableRecord& table);  // NOLINT(google-explicit-constructor)
  TableRef(TableRecord* table);  // NOLINT(google-explicit-constructor)

  // Null once the table is closed.
  TableRecord* get() const;
  explicit operator bool() const { return get() != nullptr; }

  // These reach the record of a closed table too, but there must have been one.
  TableRecord& operator*() const { return *record_; }
  TableRecord* operator->() const { return record_.get(); }

  bool operator==(const TableRef&) const = default;

 private:
  std::shared_ptr<TableRecord> record_;
};

}  // namespace zeph
