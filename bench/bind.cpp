// Binding host rows to a tenth as many features, by a text key, into a sum, an average and a count.
#include <random>

#include "harness.h"
#include "support/host_data.h"
#include "support/tables.h"
#include "support/temp_folder.h"
#include "tables/host/host_tables.h"
#include "zeph/zeph.h"

namespace zeph::bench {
namespace {

enum Column : std::uint32_t { Key = 1, Sum, Average, Count };

double timeBinding(int rowCount) {
  // Ten rows fall to a feature on average. At least ten rows are needed, since the modulo below
  // would otherwise divide by zero.
  const int featureCount = rowCount / 10;
  const auto keyOf = [](std::size_t feature) { return "place " + std::to_string(feature); };
  const test::TempFolder folder;
  std::vector<test::Row> features(featureCount);
  for (int i = 0; i < featureCount; ++i) features[i] = {{keyOf(i)}, obj_NewPoint({i, i})};
  const std::string path = test::writeTable(folder / "places", {{"name", ValueKind::Text, 16}}, features);
  const test::OwnedGeoTable places = test::openGeoTable(test::indexColumns(path, {0}));

  ZephMap map = CVCreateMap(100, 100);
  test::HostData data(map, {});
  std::mt19937 random(1);
  // The keys are drawn at random with a fixed seed, so some features get more rows than others,
  // but the same ones in each run.
  for (int i = 0; i < rowCount; ++i) data.rows.push_back({keyOf(random() % featureCount), "2", "3"});
  CVAddDynamicColumn(map, Sum, Key, 0, "sum", ZEPH_COMBINE_SUM, 0);
  CVAddDynamicColumn(map, Average, Key, 0, "average", ZEPH_COMBINE_AVERAGE, 0);
  CVAddDynamicColumn(map, Count, Key, 0, "count", ZEPH_COMBINE_COUNT, 0);

  const auto bind = [&] {
    require(CVBindLayer(map, places.get(), nullptr, nullptr, Key, 0, nullptr, 0, 0, nullptr, ZEPH_BIND_MATCH),
            "binding");
  };
  // The key column is invalidated before each round, outside the timed part.
  const double time = measure(bind, [&] { CVInvalidateDataColumn(map, Key); });

  // However the keys fall, a row adds 2 to exactly one feature, so 10,000 rows must total 20,000.
  // Such small whole numbers are exact in a double, which allows the plain comparison. Table rows
  // count from 1.
  double total = 0;
  for (int row = 1; row <= featureCount; ++row) {
    double sum = 0;
    CVGetComputedNumericValue(map, places.get(), Sum, row, &sum, nullptr, nullptr);
    total += sum;
  }
  require(total == 2.0 * rowCount, "every row is in a sum");
  CVDestroyMap(map);
  api_CloseTable("places");
  return time;
}

// Ten times the rows meet ten times the features: linear growth gives a ratio near 10, comparing
// all pairs one near 100.
const Case bindGrowth("bind-growth", [] { report(timeBinding(100'000), timeBinding(10'000)); });

}  // namespace
}  // namespace zeph::bench
