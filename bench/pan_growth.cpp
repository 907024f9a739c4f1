// The cost of a view follows what is in it, not the size of the table; and drawing all of a table takes little memory.
#include <malloc.h>

#include "harness.h"
#include "support/maps.h"
#include "support/objects.h"
#include "support/tables.h"
#include "support/temp_folder.h"

namespace zeph::bench {
namespace {

constexpr int kColumns = 1000;
constexpr int kCell = 10'000;  // a hundredth of a degree
constexpr int kCellPixels = 20;

struct Watch {
  std::int64_t polls = 0;
  std::size_t peakHeap = 0;
};

Watch watch;

std::size_t heapInUse() {
  const auto heap = mallinfo2();
  return heap.uordblks + heap.hblkhd;
}

ZephBool onPoll(int16_t /*work*/) {
  if (watch.polls++ % 4096 == 0) watch.peakHeap = std::max(watch.peakHeap, heapInUse());
  return 0;
}

// Draws the map, and tells how often the host was asked meanwhile: about once for each object.
std::int64_t objectsDrawn(const test::TestMap& map) {
  watch = {};
  CVSetCancelCallback(map, onPoll);
  map.draw();
  CVSetCancelCallback(map, nullptr);
  return watch.polls;
}

// Squares in rows of a thousand.
std::string writeGrid(const std::string& path, int rowCount) {
  const test::TestTable table(path, {{"id", ValueKind::Integer}}, {});
  std::vector<test::Row> rows;
  for (int y = 0; y < rowCount; ++y) {
    for (int x = 0; x < kColumns; ++x) {
      rows.push_back(
          {{}, test::region({test::box(x * kCell, y * kCell, (x + 1) * kCell - 900, (y + 1) * kCell - 900)})});
    }
    if (y % 20 == 19) test::appendRows(*table, std::exchange(rows, {}));
  }
  return path;
}

double timeOfPanning(int rowCount) {
  const test::TempFolder folder;
  const test::TestMap map(40 * kCellPixels, 25 * kCellPixels);
  const std::size_t heapBefore = heapInUse();
  const test::TestTable table(writeGrid(folder / "grid", rowCount));
  map.add(*table);

  require(objectsDrawn(map) >= rowCount * kColumns, "the whole map has every object");
  require(watch.peakHeap < heapBefore + (64 << 20), "the whole map takes under 64 MiB");

  const auto start = [&] { map.show({1, 0.4, 1.4, 0.65}); };
  start();
  const std::int64_t inView = objectsDrawn(map);
  require(inView >= 1000 && inView < 1500, "about a thousand objects are in view");

  const auto pan = [&] {
    for (int step = 0; step < 20; ++step) {
      CVPanMap(map, -30 * kCellPixels, kCellPixels);
      map.draw();
    }
  };
  return measure(pan, start);
}

const Case panGrowth("pan-growth", [] {
  const double small = timeOfPanning(100);
  report(timeOfPanning(1000), small);
});

}  // namespace
}  // namespace zeph::bench
