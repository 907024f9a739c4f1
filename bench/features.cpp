/*
 * Times adding features to a layer and selecting them by rectangle, with a large count against a
 * tenth of it, so a ratio tells how the cost grows. Adding changes its map, so a new one is made
 * before each round. Selecting keeps two filled maps for the whole case and only clears the
 * selection between rounds. Counts are checked after the timing, on what the last round left.
 */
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
    // The old map goes before the new one is made, so two never exist at once. The layer handle
    // must be renewed with its map.
    map.reset();
    map = std::make_unique<test::HostMap>();
    layer = map->newLayer("added");
  };
  const auto addAll = [&] {
    // Seeding inside the work gives each round the same squares.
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
class Selecting {
 public:
  explicit Selecting(int count) {
    {
      // The inner block destroys this table object before the layer is opened from the same path.
      const test::TestTable table(map_.folder / "points", {{"id", ValueKind::Integer}}, {});
      std::mt19937 random(1);
      std::uniform_int_distribution<std::int32_t> distance(1'000'000, 9'000'000);
      std::vector<test::Row> rows(10'000);
      // Whole batches are written, so the count should be a multiple of 10,000: 25,000 would give
      // 30,000 rows.
      for (int written = 0; written < count; written += static_cast<int>(rows.size())) {
        for (test::Row& row : rows) {
          const bool west = random() % 2 == 0;
          western_ += west ? 1 : 0;
          // Points keep at least 1,000,000 units from x = 0, so none lies near the edge of the
          // selection.
          row.object = obj_NewPoint({west ? -distance(random) : distance(random), distance(random)});
        }
        test::appendRows(*table, rows);
      }
    }
    layer_ = map_.openLayer(map_.folder / "points");
    map_.show({-10, -5, 10, 15});
    CVSetDrawingContexts(map_, map_.context(), map_.context());
  }

  // The map is 1000 wide and shows x from -10 to 10, which puts zero at 500: the rectangle is the
  // western half.
  void select() { CVSelectWithinRect(map_, 0, 0, 500, 1000, 0, ZEPH_SELECT_ADD); }
  void clear() { CVClearSelection(map_); }

  // Call this after a select with no clear since. It compares the number of rows, not which they
  // are.
  void requireWestern() {
    const ZephRowList selected = CVGetLayerSelectionList(map_, layer_);
    require(CVListCount(&selected) == western_, "the western points are selected");
  }

 private:
  test::HostMap map_{1000, 1000};
  int western_ = 0;
  ZephLayer layer_ = nullptr;
};

const Case selectGrowth("select-growth", [] {
  Selecting large(1'000'000);
  Selecting small(100'000);
  // The smaller map stands in as the peer. Being quicker, it gets several rounds in a turn.
  const auto [ours, peer] = measureInTurns({.ours = [&] { large.select(); },
                                            .peer = [&] { small.select(); },
                                            .prepareOurs = [&] { large.clear(); },
                                            .preparePeer = [&] { small.clear(); }});
  large.requireWestern();
  small.requireWestern();
  report(ours, peer);
});

}  // namespace
}  // namespace zeph::bench
