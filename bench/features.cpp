#include <memory>
#include <random>

#include "harness.h"
#include "support/host_map.h"
#include "support/tables.h"

namespace zeph::bench {
namespace {

// Small named squares, in no order, into an empty table.
double timeAdding(int count) {
  std::unique_ptr<test::HostMap> map;
  ZephLayer layer = nullptr;
  const auto prepare = [&] {
    map.reset();
    map = std::make_unique<test::HostMap>();
    layer = map->newLayer("added");
  };
  const auto addAll = [&] {
    std::mt19937 random(1);
    std::uniform_real_distribution<double> degrees(-80, 80);
    for (int i = 0; i < count; ++i) {
      const PointD corner{degrees(random), degrees(random)};
      map->add(layer, map->box({corner.x, corner.y, corner.x + 0.1, corner.y + 0.1}), std::to_string(i));
    }
  };
  const double time = measure(addAll, prepare);
  require(std::ssize(test::takeIds(CVLayerSearchAll(*map, layer))) == count, "every feature is found");
  return time;
}

const Case addGrowth("add-growth", [] { report(timeAdding(100'000), timeAdding(10'000)); });

// Half of the points, whose rows are scattered over the table, with their marks.
double timeSelecting(int count) {
  test::HostMap map(1000, 1000);
  int western = 0;
  {
    const test::TestTable table(map.folder / "points", {{"id", ValueKind::Integer}}, {});
    std::mt19937 random(1);
    std::uniform_int_distribution<std::int32_t> distance(1'000'000, 9'000'000);
    std::vector<test::Row> rows(10'000);
    for (int written = 0; written < count; written += static_cast<int>(rows.size())) {
      for (test::Row& row : rows) {
        const bool west = random() % 2 == 0;
        western += west ? 1 : 0;
        row.object = obj_NewPoint({west ? -distance(random) : distance(random), distance(random)});
      }
      test::appendRows(*table, rows);
    }
  }
  const ZephLayer layer = map.openLayer(map.folder / "points");
  map.show({-10, -5, 10, 15});
  CVSetDrawingContexts(map, map.context(), map.context());

  const double time =
      measure([&] { CVSelectWithinRect(map, 0, 0, 500, 1000, 0, ZEPH_SELECT_ADD); }, [&] { CVClearSelection(map); });
  const ZephRowList selected = CVGetLayerSelectionList(map, layer);
  require(CVListCount(&selected) == western, "the western points are selected");
  return time;
}

const Case selectGrowth("select-growth", [] { report(timeSelecting(1'000'000), timeSelecting(100'000)); });

}  // namespace
}  // namespace zeph::bench
