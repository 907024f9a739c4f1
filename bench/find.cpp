// Finding addresses among street segments: the time of a find follows the index, not the size of the table.
#include <cmath>
#include <random>

#include "harness.h"
#include "support/host_data.h"
#include "support/tables.h"
#include "support/temp_folder.h"
#include "tables/host/host_tables.h"
#include "zeph/zeph.h"

namespace zeph::bench {
namespace {

constexpr int kSegmentsPerStreet = 10;
constexpr int kFinds = 1000;
constexpr int kCell = 1000;  // a thousandth of a degree

std::string streetName(int street) { return "STREET " + std::to_string(street); }

// Street k runs east along its own row, in blocks of a hundred numbers.
std::string writeStreets(const std::string& path, int segmentCount) {
  std::vector<test::Row> rows;
  rows.reserve(segmentCount);
  for (int i = 0; i < segmentCount; ++i) {
    // Segment 27 is block 7 of street 2: it runs from (7000, 2000) to (8000, 2000), with 701 to
    // 799 on the left and 700 to 798 on the right.
    const int street = i / kSegmentsPerStreet;
    const int block = i % kSegmentsPerStreet;
    rows.push_back({{streetName(street), 100 * block + 1, 100 * block + 99, 100 * block, 100 * block + 98},
                    obj_NewLine({block * kCell, street * kCell}, {(block + 1) * kCell, street * kCell})});
  }
  // The index on column 0, the name, is made once the rows are written.
  return test::indexColumns(test::writeTable(path,
                                             {{"name", ValueKind::Text, 16},
                                              {"FromLeft", ValueKind::Integer},
                                              {"ToLeft", ValueKind::Integer},
                                              {"FromRight", ValueKind::Integer},
                                              {"ToRight", ValueKind::Integer}},
                                             rows),
                            {0});
}

// The table, layer and addresses are made once, outside the timing. The segment count must be at
// least ten, or there is no street to draw from.
double timeFinding(int segmentCount) {
  const test::TempFolder folder;
  const std::string path = writeStreets(folder / "streets", segmentCount);
  char alias[ZEPH_ALIAS_SIZE];
  require(CVOpenTable(path.c_str(), alias, sizeof alias), "opening the streets");
  ZephMap map = CVCreateMap(100, 100);
  ZephLayer layer = nullptr;
  require(CVAddLayer(map, alias, &layer, 0), "a layer of the streets");

  std::mt19937 random(1);
  std::vector<std::pair<std::string, double>> addresses;
  for (int i = 0; i < kFinds; ++i) {
    // Any number from 0 to 999 lies on exactly one segment of its street, as the even and odd
    // ranges together leave no gap. The expected latitude is a thousandth of a degree per street:
    // street 2 lies at 0.002.
    const int street = static_cast<int>(random() % (segmentCount / kSegmentsPerStreet));
    const int number = static_cast<int>(random() % (100 * kSegmentsPerStreet));
    addresses.emplace_back(std::to_string(number) + " " + streetName(street), street * kCell / 1e6);
  }

  int exact = 0;
  const auto findAll = [&] {
    // Starting again from zero makes the final count that of the last round, not a total over the
    // rounds.
    exact = 0;
    for (const auto& [address, latitude] : addresses) {
      // A find has its own info, released before the next one, and both steps are part of the
      // measured time.
      ZephMemHandle info = CVInitFindInfo(layer);
      const ZephFindRequest request = {.info = info, .column = -1, .nearMatch = 1, .singleCandidate = 1};
      double x = 0, y = 0;
      std::int32_t row = 0;
      const bool found = CVFind(map, address.c_str(), nullptr, &y, &x, &row, &request) == ZEPH_FIND_EXACT;
      // The tolerance is half the distance between two streets, so a match on a neighbouring
      // street is not counted. The position along the street is not compared.
      if (found && std::abs(y - latitude) < 0.0005) ++exact;
      CVReleaseFindInfo(&info);
    }
  };
  const double time = measure(findAll);
  require(exact == kFinds, "every address is found exactly, on its street");
  // The map, whose layer uses the table, goes before the table is closed.
  CVDestroyMap(map);
  api_CloseTable(alias);
  return time;
}

// Both sizes get the same 1000 finds, so a ratio near 1 means that the table's size hardly
// matters, while scanning it would give about 10.
const Case findGrowth("find-growth", [] { report(timeFinding(100'000), timeFinding(10'000)); });

}  // namespace
}  // namespace zeph::bench
