// The map file's R-tree against SQLite's R*Tree, both on a file and neither waiting for the device.
#include <optional>
#include <random>
#include <vector>

#include "harness.h"
#include "sqlite_peer.h"
#include "support/map_stores.h"

namespace zeph::bench {
namespace {

constexpr int kPoints = 200'000;
constexpr std::int32_t kExtent = 10'000'000;
// A window covers (223,607 / 10,000,000)² = 0.0005 of the area, and 0.0005 of 200,000 points is
// 100.
constexpr std::int32_t kWindowSide = 223'607;  // holds about 100 points

std::vector<Point32> randomPoints(int count, std::int32_t limit) {
  // The count is the seed, so both cases below get the same points, while the corners, of another
  // count, follow another sequence.
  std::mt19937 random(count);
  std::uniform_int_distribution<std::int32_t> coordinate(0, limit);
  std::vector<Point32> points(count);
  for (Point32& point : points) point = {coordinate(random), coordinate(random)};
  return points;
}

// Sums up what a search found without regard to order, since each tree returns its hits in an
// order of its own.
struct Hits {
  std::int64_t count = 0;
  std::int64_t rowSum = 0;

  void add(std::int64_t row) {
    ++count;
    rowSum += row;
  }
  bool operator==(const Hits&) const = default;
};

class Ours {
 public:
  void create() { require(table_.create(), "the map file is created"); }

  void insert(const std::vector<Point32>& points) {
    MapStoreAccess access(table_.store, FileMode::ReadWrite);
    std::int32_t row = 0;
    // Rows are numbered from 1 in the order of the points. Peer numbers them alike, and the sums
    // of rows could not be compared otherwise.
    for (const Point32 point : points) require(mapf_AddObject(table_.store, obj_NewPoint(point), ++row), "we insert");
    require(access.end(), "the map file is written");
  }

  Hits search(const std::vector<Point32>& corners, std::int32_t side) {
    const MapStoreAccess access(table_.store, FileMode::Read);
    Hits hits;
    ObjectIterator iterator;
    MapObject object;
    for (const Point32 at : corners) {
      require(mapf_IterBeginRect(iterator, table_.store, {at.x, at.y, at.x + side, at.y + side}), "we search");
      while (mapf_IterNext(iterator, table_.store, WithCoords::Yes, object)) hits.add(object.user);
    }
    return hits;
  }

 private:
  test::StoreOnDisk table_;
};

class Peer {
 public:
  // emplace destroys a database that is already there, so create can be called again and starts
  // from an empty one. An rtree_i32 keeps its coordinates as 32-bit integers, like Point32.
  void create() { database_.emplace().run("CREATE VIRTUAL TABLE points USING rtree_i32(id, x1, x2, y1, y2)"); }

  void insert(const std::vector<Point32>& points) {
    // Without a transaction around the loop, SQLite would commit after each INSERT, and the time
    // would be that of the commits.
    database_->run("BEGIN");
    // A point is a box without extent, so ?2 serves as both x1 and x2, and ?3 as both y1 and y2.
    const SqlitePeer::Statement insert = database_->prepare("INSERT INTO points VALUES (?1, ?2, ?2, ?3, ?3)");
    std::int32_t row = 0;
    for (const Point32 point : points) {
      SqlitePeer::bind(insert, {++row, point.x, point.y});
      require(sqlite3_step(insert.get()) == SQLITE_DONE, "the peer inserts");
    }
    database_->run("COMMIT");
  }

  Hits search(const std::vector<Point32>& corners, std::int32_t side) {
    // One transaction around all the searches spares SQLite from locking and unlocking the file
    // for each window.
    database_->run("BEGIN");
    // A box meets the window if it ends no earlier than the window begins and begins no later than
    // the window ends, on both axes. Points on the border count.
    const SqlitePeer::Statement select =
        database_->prepare("SELECT id FROM points WHERE x2 >= ? AND y2 >= ? AND x1 <= ? AND y1 <= ?");
    Hits hits;
    for (const Point32 at : corners) {
      SqlitePeer::bind(select, {at.x, at.y, at.x + side, at.y + side});
      while (sqlite3_step(select.get()) == SQLITE_ROW) hits.add(sqlite3_column_int64(select.get(), 0));
    }
    database_->run("COMMIT");
    return hits;
  }

 private:
  std::optional<SqlitePeer> database_;
};

template <class Index>
double timeInserts(const std::vector<Point32>& points) {
  Index index;
  const double time = measure([&] { index.insert(points); }, [&] { index.create(); });
  // One window from (0, 0) with the side of the whole extent must find all points. Coordinates may
  // be 0 or kExtent itself, so this also needs both borders to count.
  require(index.search({{0, 0}}, kExtent).count == kPoints, "every point is found again");
  return time;
}

const Case inserts("rtree-insert", [] {
  const auto points = randomPoints(kPoints, kExtent);
  report(timeInserts<Ours>(points), timeInserts<Peer>(points));
});

const Case windows("rtree-window", [] {
  const auto points = randomPoints(kPoints, kExtent);
  // The lower limit keeps each window within the extent: the largest corner is 9,776,393, and
  // 223,607 more makes 10,000,000.
  const auto corners = randomPoints(10'000, kExtent - kWindowSide);
  Ours ours;
  Peer peer;
  ours.create();
  ours.insert(points);
  peer.create();
  peer.insert(points);

  Hits ourHits;
  Hits peerHits;
  const auto [ourTime, peerTime] = measureInTurns({.ours = [&] { ourHits = ours.search(corners, kWindowSide); },
                                                   .peer = [&] { peerHits = peer.search(corners, kWindowSide); }});
  // Each search starts from new Hits, so the totals are those of one pass over the corners however
  // often the searches are repeated.
  require(ourHits == peerHits, "both find the same points");
  report(ourTime, peerTime);
});

}  // namespace
}  // namespace zeph::bench
