// Theme records, and a layer to apply them to.
//
//   ThemeBase base({{"people", ValueKind::Integer}}, rowsOfSquares({{10}, {20}}));
//   const ZephLayer theme = base.create(base.computed(rangeRecord(ZEPH_RANGES_EQUAL_COUNT, 2)));
#pragma once

#include <vector>

#include "support/maps.h"
#include "support/tables.h"
#include "support/temp_folder.h"
#include "themes/record/validation.h"
#include "themes/theme.h"

namespace zeph::test {

inline constexpr Rgb kItemColours[] = {0xFF0000, 0x00C000, 0x0000FF};

// A sound record of any type, to be computed from the table. It shows the columns from 1 on. Charts are centred, one
// inch in size, without outlines and in kItemColours.
ThemeRecord themeRecord(int type, int chartItems = 3);
ThemeRecord rangeRecord(int method, int ranges);

// Gives each row a white square of one degree, in lines of `perLine` from (0, 0).
std::vector<Row> rowsOfSquares(const std::vector<std::vector<Cell>>& cells, int perLine = 10);

// A map of one layer whose columns have the ids 1, 2...
struct ThemeBase {
  ThemeBase(std::vector<ColumnDef> columns, const std::vector<Row>& rows, int width = 400, int height = 400);

  // These throw when the library refuses.
  ThemeRecord computed(ThemeRecord record) const;
  ZephLayer create(ThemeRecord record) const;
  ThemeRecord read(ZephLayer theme) const;

  TempFolder folder;
  TestTable table;
  TestMap map;
  Layer& layer;
};

Theme& themeOf(ZephLayer layer);

}  // namespace zeph::test
