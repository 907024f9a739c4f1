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
  // Room is made for the rows that the table has.
  ColumnTotals(const BoundColumn& column, DataSource source, RowId rowCount);

  BoundColumnId id() const { return id_; }

  // Fetches the value of a host row, and combines it with those that its feature has had.
  [[nodiscard]] bool add(const MapInstance& map, std::int32_t hostRow, const Placement& feature);

  // Writes the rows from 1 to `rowCount`; those that got nothing become null.
  [[nodiscard]] bool store(SideColumn& side, RowId rowCount) const;

 private:
  // Small, since features are met in no order.
  struct Total {
    double sum = 0;
    std::int32_t count = 0;
  };

  Value valueOf(RowId row) const;

  BoundColumnId id_;
  Combine code_;
  bool isKey_;
  std::vector<Total> totals_;       // By row.
  std::vector<std::string> texts_;  // By row, for Combine::Text.
};

}  // namespace zeph
