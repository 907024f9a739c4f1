/*
 * Compares map files with bytes put together by hand, so that a mistake shared by the library's
 * reader and writer cannot cancel out. A StoreOnDisk takes the bytes of a map file and its id
 * file, edits run under a MapStoreAccess whose end() must succeed before the files are compared,
 * and walkStore reads the objects back by row. The damage tests alter a sound file in chosen
 * places. Errors stay set until cleared, so loops that look for a message empty the error state
 * before each case.
 */
#include <gtest/gtest.h>

#include <limits>

#include "frame/errors.h"
#include "hand_built.h"
#include "messages/map_store.h"
#include "support/map_stores.h"
#include "support/objects.h"

namespace zeph::test {
namespace {

// The same six numbers in the same order close the header that projectedFront builds.
constexpr Affine kAffine = {2, 0, 5, 0, 4, 6};

// The header of a transverse Mercator system in feet, cut to `length`.
Raw projectedFront(int version, std::size_t length) {
  Raw front = handBuiltFront(4);
  front.patch(256 + 4, Raw().u16({version})).patch(256 + 94, Raw().u8({1, 0, 3, 1, 0}));
  front.patch(256 + 109, Raw().u8({8, 7, 3}).f64({10, 20, 30, 40}).f64({9, 0, 0.9996, 500, 600, 0}));
  front.patch(256 + 192, Raw().f64({1, 2, 3, 4, 5, 6, 7, 8}).u8({1, 1}).padTo(72).f64({2, 0, 5, 0, 4, 6}));
  // The length decides which fields exist: 192 + 3 * 8 = 216 keeps three datum values, 192 + 8 * 8
  // = 256 keeps eight, and 192 + 72 + 6 * 8 = 312 keeps the affine too.
  front.bytes.resize(256 + length);
  return front;
}

// Gives what a reader must make of projectedFront for the same version: three datum values below
// 400, eight from 400 on, and the affine only from 500 on, even if the file has bytes for more.
CoordSys projected(int version, std::uint8_t ellipsoid = 7, DistanceUnit units = DistanceUnit::Foot) {
  CSysParamBlock params{.units = static_cast<std::uint16_t>(units), .values = {9, 0, 0.9996, 500, 600}};
  params.surface.datum =
      version < 400 ? DatumInfo{ellipsoid, {}, 1, 2, 3} : DatumInfo{ellipsoid, {}, 1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_TRUE(version < 500 || csys_SetClauseAffine(params, DistanceUnit::Kilometre, kAffine));
  return csys_InitWithScale(8, params, {10, 20}, {30, 40});
}

TEST(MapFileHeader, ANewFileIs1024Bytes) {
  StoreOnDisk table;
  ASSERT_TRUE(table.create());
  // Only the units factor differs from the hand-built default; a new file holds the length of a
  // mile in degrees there.
  EXPECT_EQ(table.folder.read(table.kMap),
            handBuiltFront(unit_Convert(DistanceUnit::Mile, 1, DistanceUnit::Degree)).bytes);
  EXPECT_EQ(table.folder.read(table.kId), "");
  // The header of an empty file has zeros for its bounds, but the store answers with one degree to
  // each side of the origin.
  EXPECT_EQ(mapf_GetObjectBounds(table.store), (Rect32{-1000000, -1000000, 1000000, 1000000}));

  ASSERT_TRUE(table.create(projected(500)));
  Raw expected = projectedFront(500, 312).padTo(1024);
  expected.patch(256 + 8, Raw().f64({1})).patch(256 + 94, Raw().u8({3, 0, 1}));
  EXPECT_EQ(table.folder.read(table.kMap), expected.bytes);
}

TEST(MapFileHeader, EveryVersionIsReadAndKeepsItsBytesThroughAnEdit) {
  const auto plane = [](DistanceUnit units, PointD scale, PointD offset) {
    return csys_InitWithScale(0, csys_PlaneParams(units), scale, offset);
  };
  // A header of 105 bytes ends before the projection at 109, so earlier bytes must tell plane from
  // longitude and latitude. The last two cases hold unknown numbers: projection 40 is read as a
  // plane with the file's units, scale and offset, and ellipsoid 60 with unit 99 as ellipsoid 28
  // in metres.
  const std::pair<Raw, CoordSys> cases[] = {
      {projectedFront(100, 105), plane(DistanceUnit::Kilometre, {250, 250}, {0, 0})},
      {projectedFront(100, 105).patch(256 + 96, Raw().u8({6, 2, 1})), csys_InitDefaultLonLat()},
      {projectedFront(200, 216), projected(200)},
      {projectedFront(300, 216), projected(300)},
      {projectedFront(300, 312), projected(300)},
      {projectedFront(400, 256), projected(400)},
      {projectedFront(500, 312), projected(500)},
      {handBuiltFront(), csys_InitDefaultLonLat()},
      {projectedFront(400, 256).patch(256 + 109, Raw().u8({40})), plane(DistanceUnit::Foot, {10, 20}, {30, 40})},
      {projectedFront(500, 312).patch(256 + 110, Raw().u8({60, 99})), projected(500, 28, DistanceUnit::Metre)},
  };
  const MapObject object = region({box(0, 0, 9, 9)});
  for (const auto& [front, coordSys] : cases) {
    SCOPED_TRACE(&front - &cases[0].first);
    StoreOnDisk table;
    ASSERT_TRUE(table.openBytes(front.bytes, ""));
    EXPECT_TRUE(csys_Equal(mapf_GetCoordSys(table.store), coordSys));

    MapStoreAccess access(table.store, FileMode::ReadWrite);
    // Reopening forces the object to come from the disk rather than from what the store still has
    // in memory.
    ASSERT_TRUE(mapf_AddObject(table.store, object, 1) && access.end() && table.reopen());
    EXPECT_EQ(walkStore(table.store), (ObjectsByRow{{1, describe(object)}}));
    const std::string written = table.folder.read(table.kMap);
    // Left out of the comparison are the bytes from 16 to 104 of the header, where adding an
    // object has to change entries such as the bounds and the root.
    EXPECT_EQ(written.substr(0, 256 + 16), front.bytes.substr(0, 256 + 16));
    EXPECT_EQ(written.substr(256 + 105, front.size() - 256 - 105), front.bytes.substr(256 + 105));
  }
}

TEST(MapFileHeader, AnOlderRecordTableIsBroughtUpToDate) {
  StoreOnDisk table;
  // Blanks the whole length table and marks it as older. The first edit must write both the
  // current table and its mark.
  ASSERT_TRUE(table.openBytes(handBuiltFront().patch(0, Raw().padTo(256)).patch(256 + 99, Raw().u8({'2'})).bytes, ""));
  MapStoreAccess access(table.store, FileMode::ReadWrite);
  ASSERT_TRUE(mapf_AddObject(table.store, obj_NewPoint({1, 1}), 1) && access.end());
  EXPECT_EQ(table.folder.read(table.kMap).substr(0, 256), handBuiltLengths().bytes);
  EXPECT_EQ(table.folder.read(table.kMap)[256 + 99], '3');
}

TEST(MapFileHeader, ALaterRecordTableServesOnlyItsOwnFileAndItsRecordsAreNeverDropped) {
  const Raw point = Raw().u8({1}).u32({2}).u16({0, 0});
  // An unknown record of type 60, 7 bytes long, comes first, so the point starts at 1044 + 7 =
  // 1051. That point has 9 + 3 = 12 bytes instead of the usual 10, and the patches below enter
  // both lengths in this file's own table.
  Raw later = handBuiltFile(Raw().u8({60}).u32({1}).padTo(7).add(point).u8({0, 0, 1}));
  later.patch(256 + 99, Raw().u8({'4'})).patch(1, Raw().u8({12})).patch(60, Raw().u8({7}));
  StoreOnDisk table;
  // Open at the same time as the later file, to show that the lengths of one store do not leak
  // into the other.
  StoreOnDisk usual;
  ASSERT_TRUE(table.openBytes(later.bytes, Raw().u32({1044, 1051}).bytes));
  ASSERT_TRUE(usual.openBytes(handBuiltFile(Raw(point).u8({1})).bytes, ""));
  ASSERT_EQ(walkStore(usual.store).value().size(), 1);
  EXPECT_EQ(walkStore(table.store), walkStore(usual.store));

  const MapStoreAccess access(table.store, FileMode::ReadWrite);
  // Rows 1 and 2 are taken. Points are added until the store can go no further without touching
  // the record it does not know.
  int row = 3;
  while (row < 99 && mapf_AddObject(table.store, obj_NewPoint({1000, 2000}), row)) ++row;
  EXPECT_TRUE(err_Holds(msg::MapFileTooNew));
  // One point was there before and rows 3 to row - 1 were added, which makes 1 + (row - 3). A
  // refusal at row 40 would leave 38 objects.
  EXPECT_EQ(walkStore(table.store).value().size(), row - 2);
}

TEST(MapFileDamage, IsReportedOnOpeningOrOnReading) {
  // A region of one ring of four points.
  const Raw record = Raw().u8({13}).u32({1, 1544, 56}).u16({1, 0, 0}).u32({0, 0}).u16({0, 0, 9, 9}).u8({1, 1});
  const Raw sound = handBuiltFile(record, Raw().u16({4, 0, 0, 0, 9, 9}).u32({24}).padTo(32));
  // Works on a copy, so each case differs from the sound file only by its own patches.
  const auto with = [&](std::size_t at, const Raw& bytes) { return Raw(sound).patch(at, bytes); };
  // A node whose 25 entries all lead back to its own block. With a depth of 255 a reader that
  // missed the cycle would branch 25 ways at each level.
  Raw selfLinks = Raw().u16({1, 25});
  for (int i = 0; i < 25; ++i) selfLinks.u32({0, 0, 9, 9, 1024});

  // Several cases miss by the smallest step. A node holds (512 - 4) / 20 = 25 entries, so 26 are
  // too many; 493 bytes of records exceed the 512 - 20 that fit; 36 cuts a record of 37 bytes; 31
  // is one short of the 32 bytes of coordinate data. Type 52 is the first without an entry in the
  // length table, and 0xFFFFFE00 is a multiple of 512, so only its distance is wrong.
  const std::pair<const char*, Raw> cases[] = {
      {"magic", with(256, Raw().u8({0}))},
      {"version", with(256 + 4, Raw().u16({600}))},
      {"version between two", with(256 + 4, Raw().u16({250}))},
      {"zero scale", with(256 + 112, Raw().f64({0}))},
      {"scale not a number", with(256 + 120, Raw().f64({std::numeric_limits<double>::quiet_NaN()}))},
      {"offset not a number", with(256 + 128, Raw().f64({std::numeric_limits<double>::infinity()}))},
      {"root without a tree", with(256 + 95, Raw().u8({0}))},
      {"bounds short of the objects", with(256 + 16, Raw().u32({0, 0, 5, 5}))},
      {"bounds short of the objects below a node", with(256 + 16, Raw().u32({0, 0, 5, 5}))
                                                       .patch(256 + 48, Raw().u32({2560}))
                                                       .patch(256 + 95, Raw().u8({2}))
                                                       .patch(2560, Raw().u16({1, 1}).u32({0, 0, 9, 9, 1024}))
                                                       .padTo(3072)},
      {"short header", projectedFront(400, 240)},
      {"singular affine", projectedFront(500, 312).patch(256 + 264, Raw().f64({0}))},
      {"block size", with(256 + 6, Raw().u16({0}))},
      {"record table too short", with(256 + 99, Raw().u8({'4'})).patch(13, Raw().u8({9}))},
      {"style count", with(256 + 100, Raw().u8({0}))},
      {"style kind", with(2048 + 8, Raw().u8({9}))},
      {"style block type", with(2048, Raw().u16({3}))},
      {"style chain cycle", with(2048 + 4, Raw().u32({2048})).patch(256 + 100, Raw().u8({2, 2, 2, 2, 2}))},
      {"root beyond the end", with(256 + 48, Raw().u32({0xFFFFFE00}))},
      {"root off a block", with(256 + 48, Raw().u32({1030}))},
      {"node cycle", with(1024, selfLinks).patch(256 + 95, Raw().u8({255}))},
      {"node count", with(1024, Raw().u16({1, 26})).patch(256 + 95, Raw().u8({2}))},
      {"records beyond the block", with(1024 + 2, Raw().u16({493}))},
      {"record cut short", with(1024 + 2, Raw().u16({36}))},
      {"record without a length", with(1044, Raw().u8({52}))},
      {"data in a block's header", with(1044 + 5, Raw().u32({1538}))},
      {"data beyond the chain", with(1536 + 2, Raw().u16({31}))},
      {"cycle of empty blocks", with(1536 + 2, Raw().u16({0}).u32({1536}))},
      {"chain into another type", with(1536 + 2, Raw().u16({20}).u32({2048}))},
      {"section offset", with(1544 + 12, Raw().u32({32}))},
      {"too many points", with(1044, Raw().u8({46})).patch(1544, Raw().u32({1048573}).padTo(14).u32({28}))},
  };
  StoreOnDisk table;
  // The unaltered file has to pass, or the failures below would say nothing about the patches.
  ASSERT_TRUE(table.openBytes(sound.bytes, "") && walkStore(table.store));
  for (const auto& [name, file] : cases) {
    err_Clear();
    // Either step may notice the damage: the header is checked on opening, while some faults in
    // blocks come up only during the walk.
    EXPECT_FALSE(table.openBytes(file.bytes, "") && walkStore(table.store)) << name;
    EXPECT_TRUE(err_Holds(msg::DamagedMapFile)) << name;
  }
}

// Bounds that hold every live object are sound, whatever else the tree reaches: deleted records, or node entries wider
// than what lies below them.
TEST(MapFileHeader, BoundsNeedHoldOnlyTheLiveObjects) {
  const Raw live = Raw().u8({1}).u32({1}).u16({0, 0}).u8({1});
  // Bit 30 next to the row number marks the record as deleted. Its x is 1000 - 2000 = -1000,
  // outside the header's bounds from 0 to 5000.
  const Raw deletedOutside = Raw().u8({1}).u32({2 | 1 << 30}).u16({-2000, 0}).u8({1});
  // Puts a node at 2560 above the object block, makes it the root and raises the depth to 2.
  const auto belowNode = [](const Raw& file, const Rect32& entry) {
    return Raw(file)
        .patch(256 + 48, Raw().u32({2560}))
        .patch(256 + 95, Raw().u8({2}))
        .patch(2560, Raw().u16({1, 1}).u32({entry.x1, entry.y1, entry.x2, entry.y2, 1024}))
        .padTo(3072);
  };
  const Raw both = handBuiltFile(Raw(live).add(deletedOutside));

  const std::pair<const char*, Raw> cases[] = {
      {"a deleted record in the root", both},
      {"a deleted record below a node", belowNode(both, {-1000, 2000, 1000, 2000})},
      {"a node wider than its objects", belowNode(handBuiltFile(live), {-9000, -9000, 9000, 9000})},
  };
  for (const auto& [name, file] : cases) {
    err_Clear();
    StoreOnDisk table;
    ASSERT_TRUE(table.openBytes(file.bytes, Raw().u32({1044, 0}).bytes)) << name;
    const auto objects = walkStore(table.store);
    ASSERT_TRUE(objects) << name;
    EXPECT_EQ(objects->size(), 1) << name;
    EXPECT_TRUE(objects->contains(1)) << name;
    EXPECT_FALSE(err_Holds(msg::DamagedMapFile)) << name;
  }
}

TEST(MapFileDamage, AnIdEntryThatNamesAnotherRowsRecordDeletesNothing) {
  StoreOnDisk table;
  const Raw file = handBuiltFile(Raw().u8({1}).u32({1}).u16({0, 0}).u8({1})).patch(256 + 60, Raw().u32({1}));
  // Both rows lead to 1044, but the record there carries row 1.
  ASSERT_TRUE(table.openBytes(file.bytes, Raw().u32({1044, 1044}).bytes));
  MapStoreAccess access(table.store, FileMode::ReadWrite);
  ASSERT_TRUE(mapf_DeleteObject(table.store, 2) && access.end());
  // Only the entry of row 2 is cleared. Following it blindly would have deleted the object of row
  // 1.
  EXPECT_EQ(table.folder.read(table.kMap), file.bytes);
  EXPECT_EQ(table.folder.read(table.kId), Raw().u32({1044, 0}).bytes);
}

TEST(MapFileDamage, AnIdEntryThatLeadsToNoRecordOfItsRowFailsToRead) {
  const Raw point = Raw().u8({1}).u32({1}).u16({0, 0}).u8({1});
  // Each record has 10 bytes, so this one starts at 1054 and the records end at 1064; 1045 falls
  // inside the first.
  const Raw deleted = Raw().u8({1}).u32({2 | 1 << 30}).u16({0, 0}).u8({1});
  // Row 1 is sound and row 6 has no object. The others lead to their own deleted record, into the middle of a record,
  // to row 1's record and behind the block's records.
  const Raw ids = Raw().u32({1044, 1054, 1045, 1044, 1064, 0});
  StoreOnDisk table;
  ASSERT_TRUE(table.openBytes(handBuiltFile(Raw(point).add(deleted)).bytes, ids.bytes));
  const MapStoreAccess access(table.store, FileMode::Read);
  MapObject object;
  for (std::int32_t row = 1; row <= 6; ++row) {
    err_Clear();
    const bool sound = row == 1;
    EXPECT_EQ(mapf_FetchObject(table.store, row, WithCoords::Yes, object), sound) << row;
    // An entry of zero means that the row has no object, so row 6 yields nothing without being an
    // error.
    EXPECT_EQ(err_Holds(msg::DamagedMapFile), !sound && row != 6) << row;
  }
}

TEST(MapFileDamage, ABadFreeListIsAbandoned) {
  // Needs more room for its points than one block of 512 bytes has, so the store must look for
  // further blocks and comes upon the free list.
  const MapObject object = polyline({Path(400, {1, 1})});
  // Off a block, at a block in use, and in a circle.
  for (const int head : {2570, 2048, 2560}) {
    // The free block at 2560 names itself as the next one. The three heads in turn miss a multiple
    // of 512, hit the style block and enter this circle; each time the object must still be stored
    // whole.
    Raw file = handBuiltFile({}).u16({4}).u32({2560}).padTo(3072).patch(256 + 52, Raw().u32({head}));
    StoreOnDisk table;
    ASSERT_TRUE(table.openBytes(file.bytes, ""));
    MapStoreAccess access(table.store, FileMode::ReadWrite);
    ASSERT_TRUE(mapf_AddObject(table.store, object, 1) && access.end() && table.reopen());
    EXPECT_EQ(walkStore(table.store), (ObjectsByRow{{1, describe(object)}})) << head;
  }
}

}  // namespace
}  // namespace zeph::test
