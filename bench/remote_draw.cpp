// Drawing points from PostgreSQL, against fetching the same rows with bare ODBC.
#include "harness.h"
#include "support/databases.h"
#include "support/host_map.h"

namespace zeph {
namespace {

constexpr int kPoints = 100'000;

void run() {
  const test::TestDatabase db(test::Dbms::Postgres);
  // x lies between -40 and 40 and y between -30 and 30, so the query's limits of 48 and 36 and the
  // window shown below take in every row.
  db.run("CREATE TABLE points AS SELECT id, random() * 80 - 40 AS x, random() * 60 - 30 AS y FROM generate_series(1, " +
         std::to_string(kPoints) + ") id; ALTER TABLE points ADD PRIMARY KEY (id)");
  db.addToCatalogue({.table = "points"});

  double idSum = 0;
  const double peer = bench::measure([&] {
    idSum = db.client().sumColumns("SELECT id, x, y FROM points WHERE x > -48 AND x < 48 AND y > -36 AND y < 36")[0];
  });
  // The ids run from 1 to 100,000, so their sum is 5,000,050,000, which a double holds exactly.
  bench::require(idSum == kPoints * (kPoints + 1.0) / 2, "the peer missed rows");

  for (const bool cached : {true, false}) {
    test::HostMap map(1024, 768);
    const ZephLayer layer = map.openLayer(db.define("points", "SELECT * FROM points", cached ? "" : "Cache Off"));
    map.show({-48, -36, 48, 36});
    const double ours =
        bench::measure([&] { CVDrawMap(map, map.context(), map.context(), 0, 0, nullptr, ZEPH_DRAW_ALL, 1); },
                       [&] { CVRefreshLayer(map, layer); });
    const auto found = test::takeIds(CVLayerSearchWithinRect(map, layer, -41, -31, 41, 31, ZEPH_SEARCH_INTERSECTS));
    const test::Pixels pixels = map.draw();
    // Index 384 * 1024 + 512 is the middle of the 1024 x 768 picture, amid the points. Pixel 0 is
    // a corner, at x = -48 and y = 36, where no point lies, so it shows the background.
    bench::require(found.size() == kPoints && pixels[384 * 1024 + 512] != pixels[0], "points are missing");
    bench::report(ours, peer, cached ? "" : "uncached");
  }
}

const bench::Case remoteDraw("remote-draw", run);

}  // namespace
}  // namespace zeph
