/*
 * Checks a map store through its public calls, for the kinds kept in files, in memory and as bare
 * bounds. EditableStore runs the same edits against a MapFile and a Memory store inside one write
 * access that spans the test, so both must agree on counts, bounds, empty objects and interrupted
 * walks. The other tests work on stores whose kind limits them and on the pair of files behind a
 * table: what reaches the disk, when it does, and what is left after a write or rename fails.
 */
#include <gtest/gtest.h>

#include "csys/converter.h"
#include "frame/errors.h"
#include "frame/files/file.h"
#include "messages/map_store.h"
#include "support/file_faults.h"
#include "support/map_stores.h"
#include "support/objects.h"

namespace zeph::test {
namespace {

class EditableStore : public testing::TestWithParam<MapStoreKind> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(mapf_Create(store, GetParam(), csys_InitDefaultLonLat(), table.setup));
    access = MapStoreAccess(store, FileMode::ReadWrite);
  }

  StoreOnDisk table;
  MapStore& store = table.store;
  // Declared after the table, so it is destroyed first and the access ends while the store still
  // exists.
  MapStoreAccess access;
  MapObject object;
};

// Bounds are absent until the first object and then take in each stored one, deleted later or not.
// The final 0, 0, 60, 70 comes from the point at row 1, the line that row 2 once held and the
// region that replaced it, though only the point at (7, 7) is left.
TEST_P(EditableStore, CountsFollowTheEditsAndBoundsOnlyGrow) {
  EXPECT_FALSE(mapf_GetBounds(store));
  ASSERT_TRUE(mapf_AddObject(store, obj_NewPoint({0, 0}), 1));
  EXPECT_EQ(mapf_GetBounds(store), Rect32{});
  ASSERT_TRUE(mapf_AddObject(store, obj_NewLine({50, 50}, {60, 60}), 2));
  // Modifying a row that has no object adds one, which is why the last count becomes 1.
  ASSERT_TRUE(mapf_ModifyObject(store, obj_NewFramed(ObjType::Frame, {1, 1, 2, 2}), 3));
  EXPECT_EQ(store.header.counts, (ObjectCounts{1, 1, 0, 1}));
  // Touching is enough: the point at (0, 0) lies on the corner of this window.
  EXPECT_EQ(walkStore(store, Rect32{-5, -5, 0, 0}).value().size(), 1);

  ASSERT_TRUE(mapf_ModifyObject(store, region({box(5, 5, 9, 70)}), 2));
  EXPECT_EQ(store.header.largestSize, GetParam() == MapStoreKind::MapFile ? 64 : 68);
  // Deleting a row twice, past the last one or at 0 succeeds and changes no count.
  for (const int row : {1, 1, 2, 99, 0}) ASSERT_TRUE(mapf_DeleteObject(store, row));
  EXPECT_EQ(store.header.counts, (ObjectCounts{0, 0, 0, 1}));
  EXPECT_FALSE(mapf_RowHasObject(store, 2) || mapf_FetchObject(store, 2, WithCoords::No, object));
  EXPECT_TRUE(mapf_RowHasObject(store, 3));

  ASSERT_TRUE(mapf_DeleteObject(store, 3) && mapf_AddObject(store, obj_NewPoint({7, 7}), 3));
  EXPECT_EQ(mapf_GetBounds(store), (Rect32{0, 0, 60, 70}));
}

TEST_P(EditableStore, EmptyObjectsAreNotStoredButEndWalksAsEveryEditDoes) {
  for (int row = 1; row <= 2; ++row) ASSERT_TRUE(mapf_AddObject(store, obj_NewPoint({row, row}), row));
  // Closing must come last, because the others need the open store with its two objects. The count
  // of 2 also shows that the refused change left row 1 as it was.
  const std::function<bool()> interruptions[] = {
      [&] { return mapf_AddObject(store, MapObject(ObjType::Text), 3) && !mapf_RowHasObject(store, 3); },
      [&] { return !mapf_ModifyObject(store, MapObject(ObjType::Region), 1) && err_Holds(msg::ObjectHasNoPoints); },
      [&] { return mapf_DeleteObject(store, 9) && mapf_GetObjectCount(store) == 2; },
      [&] { return mapf_Close(store); },
  };
  for (const auto& interrupt : interruptions) {
    ObjectIterator iterator;
    ASSERT_TRUE(mapf_IterBegin(iterator, store) && mapf_IterNext(iterator, store, WithCoords::Yes, object));
    EXPECT_TRUE(interrupt());
    // The walk has one object still to give, yet it stops, and without reporting a failure.
    EXPECT_FALSE(mapf_IterNext(iterator, store, WithCoords::Yes, object) || iterator.failed);
  }
}

TEST_P(EditableStore, ToleranceWidensTheAreaByHalfAnEighteenPointPen) {
  // 12 pixels at 96 dots per inch, a pixel being 10 by 20 units.
  const CSysConverter toDisplay = xform_BuildDisplayOnlyConverter({0, 0, 100, 100}, {0, 0, 1000, 2000});
  int row = 0;
  // Half the pen widens the area by 120 and 240 units to (-120, -240, 1120, 2240). The first spot
  // lies exactly on a corner and is inside; the other two miss by one unit, in x and in y.
  for (const Point32 spot : {Point32{1120, -240}, {1121, 0}, {0, -241}}) {
    ASSERT_TRUE(mapf_AddObject(store, obj_NewPoint(spot), ++row));
  }
  ObjectIterator iterator;
  ASSERT_TRUE(mapf_IterBeginRect(iterator, store, {0, 0, 1000, 2000}, &toDisplay));
  // Fetching by row through the iterator obeys its area and does not advance the walk, so row 1
  // still comes from the next call.
  EXPECT_FALSE(mapf_FetchObject(iterator, store, 2, WithCoords::No, object));
  EXPECT_TRUE(mapf_FetchObject(iterator, store, 1, WithCoords::No, object));
  ASSERT_TRUE(mapf_IterNext(iterator, store, WithCoords::No, object));
  EXPECT_EQ(object.user, 1);
  EXPECT_FALSE(mapf_IterNext(iterator, store, WithCoords::No, object));
}

INSTANTIATE_TEST_SUITE_P(MapStore, EditableStore, testing::Values(MapStoreKind::MapFile, MapStoreKind::Memory),
                         [](const auto& info) { return info.param == MapStoreKind::Memory ? "Memory" : "MapFile"; });

TEST(MapStore, OnlySomeKindsTakeASystemOrBounds) {
  MapStore store;
  ASSERT_TRUE(mapf_Create(store, MapStoreKind::BoundsOnly, csys_InitDefaultLonLat()));
  EXPECT_TRUE(mapf_SetCoordSys(store, csys_InitDefaultPlane()) && mapf_SetBounds(store, {1, 2, 3, 4}));
  EXPECT_EQ(mapf_GetObjectBounds(store), (Rect32{1, 2, 3, 4}));
  EXPECT_FALSE(mapf_AddObject(store, obj_NewPoint({1, 1}), 1));
  // Having no objects is not a failure: the walk succeeds and is empty.
  EXPECT_EQ(walkStore(store), ObjectsByRow());

  EXPECT_FALSE(mapf_Open(store, MapStoreKind::Memory, {}));
  ASSERT_TRUE(mapf_Create(store, MapStoreKind::Memory, csys_InitDefaultLonLat()));
  ASSERT_TRUE(mapf_AddObject(store, obj_NewPoint({1, 1}), 1));
  EXPECT_FALSE(mapf_SetCoordSys(store, csys_InitDefaultPlane()) || mapf_SetBounds(store, {1, 2, 3, 4}));
  EXPECT_FALSE(mapf_CopyFiles(store, "copy"));
  // With the last object gone the system may change, and the bounds left by the deleted point go
  // with it.
  ASSERT_TRUE(mapf_DeleteObject(store, 1) && mapf_SetCoordSys(store, csys_InitDefaultPlane()));
  EXPECT_TRUE(csys_IsPlane(mapf_GetCoordSys(store)));
  EXPECT_FALSE(mapf_GetBounds(store));
}

TEST(MapStoreFiles, TheIdFileCoversEveryRowAfterAWriteAccess) {
  StoreOnDisk table;
  table.setup.rowCount = [] { return 300; };
  ASSERT_TRUE(table.create() && walkStore(table.store));
  EXPECT_EQ(table.folder.read(table.kId), std::string(1200, 0));

  MapStoreAccess reading(table.store, FileMode::Read);
  EXPECT_FALSE(mapf_AddObject(table.store, obj_NewPoint({1, 1}), 100));
  EXPECT_TRUE(err_Holds(msg::MapFileNotWritable));
  MapStoreAccess writing(table.store, FileMode::ReadWrite);
  ASSERT_TRUE(mapf_AddObject(table.store, obj_NewPoint({1, 1}), 100) && writing.end());
  // Row 100 starts at 99 * 4 = 396, and the bytes 14 04 are 1044, low byte first: block 1024 plus
  // its 20-byte header.
  EXPECT_EQ(table.folder.read(table.kId), std::string(1200, 0).replace(396, 2, "\x14\x04"));
}

TEST(MapStoreFiles, ClosingAndCopyingWriteWhatIsPendingAndOthersChangesAreNoticed) {
  StoreOnDisk source;
  StoreOnDisk copy;
  ASSERT_TRUE(source.create() && copy.create() && mapf_BeginAccess(source.store, FileMode::ReadWrite));
  ASSERT_TRUE(mapf_AddObject(source.store, region({box(0, 0, 9, 9)}), 1));
  // The access is still open, so the copy has to write the pending region first. The other store
  // was opened before its files were replaced and must notice that.
  ASSERT_TRUE(mapf_CopyFiles(source.store, copy.folder / "table.TAB"));
  EXPECT_EQ(fetchRows(copy.store, 1), walkStore(source.store));
  EXPECT_EQ(mapf_GetRegionCount(copy.store), 1);

  ASSERT_TRUE(mapf_AddObject(source.store, obj_NewPoint({1, 1}), 2) && source.reopen());
  mapf_SetExtent(source.store, {1, 2, 3, 4});
  ASSERT_TRUE(source.reopen());
  EXPECT_EQ(fetchRows(source.store, 2).size(), 2);
  EXPECT_EQ(mapf_GetExtent(source.store), (Rect32{1, 2, 3, 4}));
}

TEST(MapStoreFiles, BothGoOrNeither) {
  StoreOnDisk table;
  // Fails the first write, then the second, and so on until creation gets through, so each point
  // of failure is tried.
  for (int n = 1;; ++n) {
    const FailingWrite fault(n);
    if (table.create()) break;
    EXPECT_TRUE(table.folder.snapshot().empty()) << n;
    EXPECT_EQ(table.store.kind, MapStoreKind::None);
  }
  {
    // Deletion renames the files, so when the second rename fails the first has to be undone.
    const FailingWrite fault(2, FailingWrite::Extent::Once, FileChange::Rename);
    EXPECT_FALSE(mapf_DeleteFiles(table.store));
    EXPECT_TRUE(table.folder.has(table.kMap) && table.folder.has(table.kId) && walkStore(table.store));
  }
  EXPECT_TRUE(mapf_DeleteFiles(table.store) && table.folder.snapshot().empty());
  EXPECT_FALSE(table.reopen());

  table.setup.temporary = true;
  ASSERT_TRUE(table.create() && table.folder.has(table.kMap));
  EXPECT_TRUE(mapf_Close(table.store) && table.folder.snapshot().empty());
}

}  // namespace
}  // namespace zeph::test
