#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "geodata/binding/row_matching.h"

namespace zeph {

struct SideColumn;

// What the host's rows come to in one column, feature by feature.
class ColumnTotals {
 public:
  ColumnTotals(const BoundColumn& column, DataSource source)
      : id_(column.id), code_(column.code), isKey_(column.id == source.key) {}

  BoundColumnId id() const { return id_; }

  // Fetches the value of a host row, and combines it with those that its feature has had.
  [[nodiscard]] bool add(const MapInstance& map, std::int32_t hostRow, const Placement& feature);

  // Writes the rows from 1 to `rowCount`; those that got nothing become null.
  [[nodiscard]] bool store(SideColumn& side, RowId rowCount) const;

 private:
  struct Total {
    std::int32_t count = 0;
    double sum = 0;
    std::string text;
  };

  Value valueOf(const Total& total) const;

  BoundColumnId id_;
  Combine code_;
  bool isKey_;
  std::vector<Total> totals_;  // By row.
};

}  // namespace zeph
