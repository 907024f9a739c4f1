/*
 * Checks the cache that a map store keeps over a remote storage, with FakeServer as that storage.
 * A cached walk loads the rows and objects of an area; once it has run to its end, later walks and
 * fetches inside the area are answered without the server. The static counters show which calls
 * reached the server and whether row locks are balanced, and opening a store resets them for each
 * test.
 */
#include <gtest/gtest.h>

#include "support/map_stores.h"
#include "tables/memory/memory_storages.h"

namespace zeph::test {
namespace {

// Serves the points (10, 10), (20, 20) and (30, 30), and counts how it is used.
struct FakeServer final : ObjectStorage, CachedRowSource {
  // Static because the store owns the server it opens and the tests hold no pointer to it.
  static inline int reads = 0;
  static inline int locks = 0;
  static inline std::int32_t unreadableRow = 0;

  static std::unique_ptr<ObjectStorage> open(TableDescriptor&, MapStoreHeader& header) {
    reads = locks = unreadableRow = 0;
    header.bounds = {0, 0, 100, 100};
    auto server = std::make_unique<FakeServer>();
    for (int row = 1; row <= 3; ++row) mtab_AddObject(*server->objects, obj_NewPoint({row * 10, row * 10}), row);
    return server;
  }

  std::unique_ptr<ObjectWalk> beginWalk(const std::optional<Rect32>& area, WalkOrder) override {
    ++reads;
    return mtab_IterBegin(objects, area);
  }
  bool fetch(std::int32_t row, WithCoords, MapObject& object) override {
    ++reads;
    return mtab_FetchObject(*objects, row, object);
  }
  CachedRowSource* cachedRows() override { return this; }
  bool lockRows() override { return ++locks > 0; }
  void unlockRows() override { --locks; }
  bool copyRow(std::int32_t row, const MapObject& object, MemTable& cache) override {
    // The row enters the cache even when the result is false, so the caller has to discard what it
    // has loaded.
    cache.appendRow(row, {Value::ofInteger(row * 7)}, object);
    return row != unreadableRow;
  }

  std::shared_ptr<MemTable> objects = std::make_shared<MemTable>();
};

class ObjectCacheTest : public testing::Test {
 protected:
  void SetUp() override {
    mapf_RegisterRemoteStorage(FakeServer::open);
    // The opener does not look at the table.
    ASSERT_TRUE(mapf_Open(store, MapStoreKind::Remote, {.table = reinterpret_cast<TableDescriptor*>(this)}));
  }

  int countCached(const Rect32& area) {
    ObjectIterator iterator;
    EXPECT_TRUE(mapf_IterBeginRectCached(iterator, store, area));
    int count = 0;
    while (mapf_IterNext(iterator, store, WithCoords::No, object)) ++count;
    return count;
  }

  MapStore store;
  MapObject object;
};

TEST_F(ObjectCacheTest, ServesWhatLiesWithinTheAreaLastLoaded) {
  EXPECT_EQ(countCached({0, 0, 25, 25}), 2);
  // This area and row 1 both lie within the area loaded above, so the first read stays the only
  // one.
  EXPECT_EQ(countCached({15, 15, 25, 25}), 1);
  EXPECT_TRUE(mapf_FetchObject(store, 1, WithCoords::Yes, object));
  EXPECT_EQ(FakeServer::reads, 1);
  EXPECT_EQ(FakeServer::locks, 0);
  EXPECT_EQ(mapf_GetCachedRows(store)->findRow(2).value()->values->at(0).integer(), 14);

  // Row 3 at (30, 30) is outside the loaded area and costs a second read; loading again after the
  // invalidation is the third.
  EXPECT_TRUE(mapf_FetchObject(store, 3, WithCoords::Yes, object));
  mapf_InvalidateCache(store);
  EXPECT_EQ(mapf_GetCachedRows(store), nullptr);
  EXPECT_EQ(countCached({0, 0, 25, 25}), 2);
  EXPECT_EQ(FakeServer::reads, 3);

  // Nothing is loaded over a walk that reads the cache.
  ObjectIterator reader;
  ASSERT_TRUE(mapf_IterBeginRect(reader, store, {0, 0, 25, 25}));
  EXPECT_EQ(countCached({0, 0, 99, 99}), 3);
  EXPECT_FALSE(mapf_GetCachedRows(store)->findRow(3));
}

TEST_F(ObjectCacheTest, AnIncompleteLoadIsNeverServed) {
  ObjectIterator loader;
  ASSERT_TRUE(mapf_IterBeginRectCached(loader, store, {0, 0, 99, 99}));
  ASSERT_TRUE(mapf_IterNext(loader, store, WithCoords::Yes, object));
  EXPECT_EQ(mapf_GetCachedRows(store), nullptr);
  // A second walk during a load still gets all three points, and neither walk leaves a cache
  // behind: the first is ended early.
  EXPECT_EQ(countCached({0, 0, 50, 50}), 3);
  mapf_IterEnd(loader);
  EXPECT_EQ(mapf_GetCachedRows(store), nullptr);

  FakeServer::unreadableRow = 2;
  EXPECT_EQ(countCached({0, 0, 50, 50}), 3);
  EXPECT_EQ(mapf_GetCachedRows(store), nullptr);

  ASSERT_TRUE(mapf_IterBeginRectCached(loader, store, {0, 0, 99, 99}));
  EXPECT_EQ(FakeServer::locks, 1);
  // Closing releases the lock of the unfinished load, and ending the iterator afterwards must not
  // release it again, which would leave -1.
  mapf_Close(store);
  mapf_IterEnd(loader);
  EXPECT_EQ(FakeServer::locks, 0);
}

}  // namespace
}  // namespace zeph::test
