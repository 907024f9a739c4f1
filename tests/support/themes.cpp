/*
 * Builds theme records and a one-layer map, and passes them through the library's public theme
 * calls. A record usually goes from themeRecord or rangeRecord through computed to create, and
 * read fetches it back from the finished theme. Column numbers in the records match the ids that
 * ThemeBase gives to the table's columns.
 */
#include "support/themes.h"

#include <numeric>
#include <stdexcept>

#include "display/map/map_list.h"

namespace zeph::test {
namespace {

constexpr int kDegree = 1'000'000;

// A template, because bars and pies are different types that share these fields.
template <class Chart>
void setUpChart(Chart& chart, int items) {
  chart.itemCount = static_cast<std::int16_t>(items);
  chart.horizontal = chart.vertical = ZEPH_CHART_CENTRED;
  chart.size = 1;
  chart.sizeUnit = ZEPH_UNIT_INCH;
  for (int i = 0; i < items; ++i) {
    chart.brushes[i].pattern = ZEPH_BRUSH_SOLID;
    // The colours repeat: with three of them, the fourth item is coloured like the first.
    chart.brushes[i].foreColour = kItemColours[i % std::size(kItemColours)];
  }
}

void succeed(bool done) {
  if (!done) throw std::runtime_error(err_GetText());
}

}  // namespace

ThemeRecord themeRecord(int type, int chartItems) {
  ThemeRecord record{};
  record.type = static_cast<std::uint16_t>(type);
  record.fromTable = 1;
  // Charts of three items show columns 1, 2 and 3; the other types show column 1 alone.
  std::iota(record.columns, record.columns + (type == ZEPH_THEME_BARS || type == ZEPH_THEME_PIES ? chartItems : 1), 1);

  if (type == ZEPH_THEME_RANGES) {
    record.as.ranges.method = ZEPH_RANGES_EQUAL_COUNT;
    record.as.ranges.lastEntry = 4;
  } else if (type == ZEPH_THEME_BARS) {
    setUpChart(record.as.bars, chartItems);
    record.as.bars.width = 0.5;
  } else if (type == ZEPH_THEME_PIES) {
    setUpChart(record.as.pies, chartItems);
  } else if (type == ZEPH_THEME_SYMBOLS) {
    ZephStyleSet styles{};
    CVGetDefaultStyleSet(&styles, 1);
    styles.symbol.size = 40;
    record.as.symbols.positive = record.as.symbols.negative = styles.symbol;
    // Differs from the positive symbol in colour alone, so the two signs can be told apart.
    record.as.symbols.negative.colour = kItemColours[2];
  }
  return record;
}

ThemeRecord rangeRecord(int method, int ranges) {
  ThemeRecord record = themeRecord(ZEPH_THEME_RANGES);
  record.as.ranges.method = static_cast<std::uint16_t>(method);
  record.as.ranges.lastEntry = static_cast<std::int16_t>(ranges);
  return record;
}

std::vector<Row> rowsOfSquares(const std::vector<std::vector<Cell>>& cells, int perLine) {
  std::vector<Row> rows;
  for (const auto& row : cells) {
    const int index = static_cast<int>(rows.size());
    const Point32 corner = {index % perLine * kDegree, index / perLine * kDegree};
    rows.push_back(
        {row, obj_NewFramed(ObjType::Rectangle, {corner.x, corner.y, corner.x + kDegree, corner.y + kDegree})});
    rows.back().object.pen = kNullPen;
  }
  return rows;
}

// Members are built in the order of their declaration, and each needs the one before: the folder
// for the table's files, the table for the layer. Destruction runs backwards, so the map goes
// before the table closes, and the folder is removed last.
ThemeBase::ThemeBase(std::vector<ColumnDef> columns, const std::vector<Row>& rows, int width, int height)
    : table(folder / "areas", std::move(columns), rows), map(width, height), layer(map.add(*table)) {
  BoundColumnId id = 0;
  for (const TableColumn& column : table->columns) {
    BoundColumn bound;
    // Counts from 1, as the columns of themeRecord do.
    bound.id = ++id;
    bound.kind = BoundKind::Table;
    bound.name = column.name;
    bound.expr = column.expr;
    bind_AddColumn(map.instance().boundColumns, std::move(bound));
  }
}

ThemeRecord ThemeBase::computed(ThemeRecord record) const {
  // The library fills in the local copy, so the caller's record stays as it was and can be
  // computed again.
  succeed(CVComputeThemeInfo(map, layer.handle, &record));
  return record;
}

ZephLayer ThemeBase::create(ThemeRecord record) const {
  ZephLayer theme = nullptr;
  succeed(CVCreateTheme(map, layer.handle, &record, &theme));
  return theme;
}

ThemeRecord ThemeBase::read(ZephLayer theme) const {
  ThemeRecord record{};
  succeed(CVGetThemeInfoByMask(map, theme, ZEPH_THEME_INFO_ALL, &record));
  return record;
}

// Both lookups are dereferenced unchecked, so the layer must exist and carry a theme.
Theme& themeOf(ZephLayer layer) { return *thm_OfLayer(*layer_Find(layer)); }

}  // namespace zeph::test
