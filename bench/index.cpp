// 100,000 key lookups among a million rows, against a prepared lookup in an index of SQLite.
#include <algorithm>
#include <random>
#include <vector>

#include "harness.h"
#include "sqlite_peer.h"
#include "tables/index/index_file.h"

namespace zeph::bench {
namespace {

// The lookups are a tenth of the rows, and building either index is left out of the timing.
constexpr int kRows = 1'000'000;
constexpr int kLookups = 100'000;

// Each gives the sum of the rows it found. Row n has keys[n - 1].

std::pair<double, std::int64_t> timeOurs(const std::vector<int>& keys, const std::vector<int>& wanted) {
  const std::unique_ptr<IndexFile> index = idx_CreateTemporary();
  IndexEntry entry = idx_DefineIndex(*index, ValueKind::Integer, 0, false).value();
  KeyValue key = entry.key;
  IndexUse writing = idx_Use(*index, FileMode::ReadWrite);
  for (const int number : keys) {
    key.value = Value::ofInteger(number);
    // The row goes up before the insertion. Row numbers must match SQLite's rowid, which counts
    // from 1 in a new table, or the sums would differ.
    ++key.row;
    require(idx_InsertKey(*index, entry, key), "we insert");
  }
  // Writing ends here, before the first reading, and a failure to close fails the case.
  require(writing.close(), "the index is written");

  std::int64_t sum = 0;
  const double time = measure([&] {
    sum = 0;
    // One use of the index spans the whole round, as one transaction does for the peer.
    const IndexUse reading = idx_Use(*index, FileMode::Read);
    for (const int number : wanted) {
      key.value = Value::ofInteger(number);
      if (idx_FindKey(*index, entry, key)) sum += key.row;
    }
  });
  return {time, sum};
}

std::pair<double, std::int64_t> timePeer(const std::vector<int>& keys, const std::vector<int>& wanted) {
  const SqlitePeer peer;
  // A single transaction holds all the insertions, which spares a commit for each row. The index
  // is built after them.
  peer.run("BEGIN; CREATE TABLE rows (key INTEGER)");
  const SqlitePeer::Statement insert = peer.prepare("INSERT INTO rows VALUES (?1)");
  for (const int number : keys) {
    SqlitePeer::bind(insert, {number});
    require(sqlite3_step(insert.get()) == SQLITE_DONE, "the peer inserts");
  }
  peer.run("CREATE INDEX by_key ON rows (key); COMMIT");

  std::int64_t sum = 0;
  const SqlitePeer::Statement find = peer.prepare("SELECT rowid FROM rows WHERE key = ?1");
  const double time = measure([&] {
    sum = 0;
    peer.run("BEGIN");
    for (const int number : wanted) {
      SqlitePeer::bind(find, {number});
      // Only the first row is read. Keys can repeat, and SQLite orders equal keys by rowid, so
      // this is the lowest row; our lookup has to choose the same one.
      if (sqlite3_step(find.get()) == SQLITE_ROW) sum += sqlite3_column_int(find.get(), 0);
    }
    // The last lookup may have stopped on a row, which leaves its statement active. The reset ends
    // that before the commit.
    sqlite3_reset(find.get());
    peer.run("COMMIT");
  });
  return {time, sum};
}

const Case indexFind("index-find", [] {
  std::mt19937 random(1);
  std::uniform_int_distribution<int> anyKey(-100'000'000, 100'000'000);
  std::vector<int> keys(kRows);
  std::ranges::generate(keys, [&] { return anyKey(random); });
  std::vector<int> wanted(kLookups);
  // About one lookup in ten draws a new number, which is nearly always missing: a million keys
  // cover at most half a percent of the range. The others take a key that is present.
  std::ranges::generate(wanted, [&] { return random() % 10 == 0 ? anyKey(random) : keys[random() % kRows]; });

  const auto [ours, oursSum] = timeOurs(keys, wanted);
  const auto [peer, peerSum] = timePeer(keys, wanted);
  // The first condition rules out that both agree by finding nothing.
  require(oursSum > 0 && oursSum == peerSum, "both find the same rows");
  report(ours, peer);
});

}  // namespace
}  // namespace zeph::bench
