// How the work of making a theme grows with its table.
#include <array>
#include <memory>
#include <random>

#include "display/map/map_list.h"
#include "harness.h"
#include "support/themes.h"

namespace zeph::bench {
namespace {

using test::ThemeBase;

// The order matters: the place in this array plus one is the method's number in the theme record.
constexpr std::array kMethods = {"equal-count", "equal-width", "natural-breaks", "standard-deviation"};

// Skewed, as populations and incomes are.
double randomAmount(std::mt19937& random) { return std::lognormal_distribution(10.0, 0.6)(random); }

std::unique_ptr<ThemeBase> rangeBase(int rowCount) {
  std::mt19937 random(1);
  auto base =
      std::make_unique<ThemeBase>(std::vector<ColumnDef>{{"amount", ValueKind::Float}}, test::rowsOfSquares({{1}}));
  constexpr int kBatch = 10'000;
  // Rows are added in whole batches, so rowCount must be a multiple of 10,000: 25,000 would add
  // 30,000 rows.
  for (int done = 0; done < rowCount; done += kBatch) {
    std::vector<test::Row> rows(kBatch);
    for (test::Row& row : rows) row.cells = {randomAmount(random)};
    test::appendRows(*base->table, rows);
  }
  return base;
}

void requireEveryRow(const ThemeRecord& record, int rowCount) {
  std::int64_t counted = 0;
  // The entries in use run from 1 to lastEntry; entry 0 is not counted here.
  for (int entry = 1; entry <= record.as.ranges.lastEntry; ++entry) counted += record.as.ranges.entries[entry].rowCount;
  // The one row more is the square that rangeBase starts its table with.
  require(counted == rowCount + 1, "the ranges hold every row");
}

double timeCharts(int rowCount) {
  std::mt19937 random(1);
  std::vector<test::Row> rows(rowCount);
  for (int i = 0; i < rowCount; ++i) {
    rows[i] = {{randomAmount(random), randomAmount(random), randomAmount(random)},
               obj_NewPoint({i % 400 * 10'000, i / 400 * 10'000})};
  }
  const ThemeBase base({{"a", ValueKind::Float}, {"b", ValueKind::Float}, {"c", ValueKind::Float}}, rows);
  ThemeRecord record = base.computed(test::themeRecord(ZEPH_THEME_PIES));
  record.as.pies.sizeMode = ZEPH_SIZE_BY_VALUE;

  // A first theme has to exist before measuring, because the preparation below removes the theme
  // that the step before it left.
  ZephLayer theme = base.create(record);
  const double time =
      measure([&] { theme = base.create(record); }, [&] { CVRemoveLayer(base.map, theme, nullptr, nullptr); });
  require(mapf_GetObjectCount(*layer_GetMapStore(*layer_Find(theme))) == rows.size(), "a chart for every row");
  return time;
}

const Case ranges("ranges-growth", [] {
  constexpr int kLarge = 1'000'000;
  constexpr int kSmall = 100'000;
  const auto large = rangeBase(kLarge);
  const auto small = rangeBase(kSmall);
  for (std::size_t i = 0; i < kMethods.size(); ++i) {
    const ThemeRecord asked = test::rangeRecord(static_cast<int>(i) + 1, 8);
    ThemeRecord ofLarge{};
    ThemeRecord ofSmall{};
    // The small table takes the part of the peer. It has a tenth of the rows, so a method whose
    // work grows in step with the rows takes about ten times as long as its peer.
    const auto [ours, peer] = measureInTurns(
        {.ours = [&] { ofLarge = large->computed(asked); }, .peer = [&] { ofSmall = small->computed(asked); }});
    requireEveryRow(ofLarge, kLarge);
    requireEveryRow(ofSmall, kSmall);
    report(ours, peer, kMethods[i]);
  }
});

const Case charts("charts-growth", [] { report(timeCharts(100'000), timeCharts(10'000)); });

}  // namespace
}  // namespace zeph::bench
