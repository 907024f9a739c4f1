/*
 * Checks the tree of blocks in which a map file keeps its objects. Audit reads the raw file from
 * its header down, without the store, and claims each block it reaches, so that shared, lost or
 * mistyped blocks show. Random edits are compared with a plain map, hand-made trees fix where an
 * insertion goes and how walks are ordered, and FailedEdits makes writes fail and expects the last
 * saved objects and files back. The generators have fixed seeds, so runs repeat.
 */
#include <gtest/gtest.h>

#include <set>

#include "frame/errors.h"
#include "hand_built.h"
#include "messages/map_store.h"
#include "platform/byte_io.h"
#include "support/file_faults.h"
#include "support/map_stores.h"
#include "support/objects.h"
#include "tables/map_file/record.h"

namespace zeph::test {
namespace {

// Follows every link in the bytes of a map file.
class Audit {
 public:
  // Each block after the first 1024 bytes must be claimed once, by the tree, by a leaf's chain or
  // by one of the two lists that start in the header. A file of 2560 bytes therefore needs three
  // claims.
  explicit Audit(std::string file) : file_(std::move(file)) {
    if (depth() > 0) tree(u32(256 + 48), at(256 + 16).rect32(), 1);
    for (std::uint32_t block = u32(256 + 52); claim(block, 4);) block = u32(block + 2);
    for (std::uint32_t block = u32(256 + 56); claim(block, 5);) block = u32(block + 4);
    EXPECT_EQ(claimed_.size(), (file_.size() - 1024) / 512) << "blocks leak";
  }

  int depth() const { return at(256 + 95).u8(); }

 private:
  ByteReader at(std::size_t position) const { return ByteReader(asBytes(file_).subspan(position)); }
  std::uint32_t u32(std::size_t position) const { return at(position).u32(); }

  // A link of 0 ends a chain quietly. A block of another type, or one claimed before, fails the
  // test and also returns false, so a chain that loops cannot run for ever.
  bool claim(std::uint32_t block, int type) {
    if (block == 0) return false;
    const bool sound = at(block).u16() == type && claimed_.insert(block).second;
    EXPECT_TRUE(sound) << "block " << block << " as type " << type;
    return sound;
  }

  void tree(std::uint32_t block, const Rect32& cover, int level) {
    // The root is level 1, so in a tree of depth 1 it is itself a leaf.
    if (level == depth()) return leaf(block, cover);
    ASSERT_TRUE(claim(block, 1));
    ByteReader in = at(block + 2);
    const int count = in.u16();
    EXPECT_GE(count, 2);
    for (std::int32_t i = 0, lastX = INT32_MAX; i < count; ++i) {
      const Rect32 child = in.rect32();
      EXPECT_TRUE(rect_Inside32(child, cover));
      // Entries must run from right to left by the centre of their bounds; equal centres are
      // allowed.
      EXPECT_LE(rect_Center32(child).x, lastX);
      lastX = rect_Center32(child).x;
      tree(in.u32(), child, level + 1);
    }
  }

  void leaf(std::uint32_t block, const Rect32& cover) {
    ASSERT_TRUE(claim(block, 2));
    const ByteSpan records = at(block + 20).bytes(at(block + 2).u16());
    for (ByteReader in(records); in.remaining() > 0;) {
      Record record;
      // The first byte of a record is its code, which gives the length, so it is looked up before
      // the record is taken.
      mapf_DecodeRecord(in.bytes(kRecordLengths.of(records[in.position()])), at(block + 4).point32(), record);
      EXPECT_TRUE(rect_Inside32(mapf_RecordBounds(record), cover));
    }
    // A leaf without a chain has 0 in both its first and last link, which this starting value
    // matches.
    std::uint32_t last = 0;
    for (std::uint32_t link = u32(block + 12); claim(link, 3); link = u32(link + 4)) last = link;
    EXPECT_EQ(last, u32(block + 16));
  }

  std::string file_;
  std::set<std::uint32_t> claimed_;
};

// In clusters, on one spot, and out to the limits of the coordinates.
MapObject randomObject(std::mt19937& random) {
  // Uses the generator directly, because the standard distributions may give different numbers in
  // different libraries.
  const auto below = [&](std::uint32_t limit) { return static_cast<std::int32_t>(random() % limit); };
  // The largest spread doubles to 1,980,000,000, which still fits a signed 32-bit number; a spread
  // of 1 leaves only coordinates of -1 and 0.
  const std::int32_t spread = std::array{1, 20'000, 1'000'000, 990'000'000}[below(4)];
  const Point32 at = {below(2 * spread) - spread, below(2 * spread) - spread};
  const std::int32_t size = below(4) == 0 ? 100'000 : 500;
  MapObject object;
  switch (below(6)) {
    case 0: object = obj_NewLine(at, {at.x + below(size), at.y - below(size)}); break;
    case 1: object = region({star(random, at, size, 5 + below(150)), star(random, at, size / 8, 5)}); break;
    case 2: object = polyline({star(random, at, size, 3 + below(20))}); break;
    case 3: object = obj_NewFramed(ObjType::Ellipse, {at.x, at.y, at.x + size, at.y + size}); break;
    default: object = obj_NewPoint(at); break;
  }
  object.pen.colour = below(100);
  return object;
}

TEST(RTree, RandomEditsMatchBruteForce) {
  constexpr int kRows = 3000;
  std::mt19937 random(8);
  StoreOnDisk table;
  ASSERT_TRUE(table.create());
  std::map<std::int32_t, MapObject> model;

  for (int round = 0; round < 6; ++round) {
    MapStoreAccess access(table.store, FileMode::ReadWrite);
    for (int i = 0; i < 1200; ++i) {
      const auto row = static_cast<std::int32_t>(1 + random() % kRows);
      if (random() % 5 == 0) {
        model.erase(row);
        ASSERT_TRUE(mapf_DeleteObject(table.store, row));
        continue;
      }
      const bool isNew = model.insert_or_assign(row, randomObject(random)).second;
      ASSERT_TRUE(isNew ? mapf_AddObject(table.store, model[row], row)
                        : mapf_ModifyObject(table.store, model[row], row));
    }
    // Only every other round reopens the store, so later edits build both on state kept in memory
    // and on state read from the file.
    ASSERT_TRUE(access.end() && (round % 2 == 0 || table.reopen()));
    const Audit audit(table.folder.read(table.kMap));
    // By the last round there must be inner blocks below the root, or the run would not have
    // tested them.
    EXPECT_TRUE(round < 5 || audit.depth() >= 3);

    ObjectsByRow all;
    for (const auto& [row, object] : model) all[row] = describe(object);
    ASSERT_TRUE(walkStore(table.store) == all && fetchRows(table.store, kRows) == all);
    EXPECT_EQ(mapf_GetObjectCount(table.store), model.size());
    for (int i = 0; i < 10; ++i) {
      // Comes from the same generator as the objects, so windows fall among the clusters and not
      // mostly in empty space.
      const Rect32 window = randomObject(random).mbr;
      ObjectsByRow inside = all;
      std::erase_if(inside, [&](const auto& item) { return !rect_Overlap32(model[item.first].mbr, window); });
      ASSERT_TRUE(walkStore(table.store, window) == inside);
    }
  }
}

// A root over empty object blocks with these bounds; the first lies at 1536.
Raw treeOf(const std::vector<Rect32>& leaves) {
  Raw file = handBuiltFront();
  // The nine numbers run from the bounds at 256 + 16 to the link to the root at 256 + 48.
  file.patch(256 + 16, Raw().u32({0, 0, 400, 800, 0, 0, 0, 0, 1024})).patch(256 + 95, Raw().u8({2}));
  file.u16({1, static_cast<int>(leaves.size())});
  int block = 1024;
  for (const Rect32& r : leaves) file.u32({r.x1, r.y1, r.x2, r.y2, block += 512});
  for (int at = 1536; at <= block; at += 512) file.padTo(at).u16({2});
  return file.padTo(block + 512);
}

TEST(RTree, AnObjectGoesWhereItEnlargesLeastAndThenToTheLargerEntry) {
  StoreOnDisk table;
  ASSERT_TRUE(table.openBytes(treeOf({{300, 0, 310, 10}, {10, 10, 20, 20}, {0, 0, 30, 30}}).bytes, ""));
  EXPECT_EQ(mapf_GetObjectBounds(table.store), (Rect32{10, 10, 20, 20}));
  MapStoreAccess access(table.store, FileMode::ReadWrite);
  ASSERT_TRUE(mapf_AddObject(table.store, obj_NewPoint({15, 15}), 1));
  ASSERT_TRUE(mapf_AddObject(table.store, obj_NewPoint({290, 5}), 2) && access.end());
  // For (15, 15) the second and third entries need no growth, and the larger one, at 2560, wins.
  // For (290, 5) the first entry grows by 100 units of area and the third by 7800, so the point
  // goes to 1536.
  EXPECT_EQ(table.folder.read(table.kId), Raw().u32({2560 + 20, 1536 + 20}).bytes);
}

TEST(RTree, BandOrderRunsToAndFro) {
  // Listed from right to left, as the entries of a node are. Each spot has a leaf of its own, so
  // row n lands in leaf n.
  const Point32 spots[] = {{390, 250}, {380, 50}, {200, 450}, {20, 260}, {10, 60}};
  std::vector<Rect32> leaves;
  for (const Point32 spot : spots) leaves.push_back(rect_FromPoints32(spot, spot));
  StoreOnDisk table;
  ASSERT_TRUE(table.openBytes(treeOf(leaves).bytes, ""));
  const MapStoreAccess access(table.store, FileMode::ReadWrite);
  for (int row = 1; row <= 5; ++row) ASSERT_TRUE(mapf_AddObject(table.store, obj_NewPoint(spots[row - 1]), row));

  const auto rowsIn = [&](WalkOrder order) {
    ObjectIterator iterator;
    std::vector<std::uint32_t> rows;
    EXPECT_TRUE(mapf_IterBegin(iterator, table.store, order));
    for (MapObject object; mapf_IterNext(iterator, table.store, WithCoords::No, object);) rows.push_back(object.user);
    return rows;
  };
  EXPECT_EQ(rowsIn(WalkOrder::Stored), (std::vector<std::uint32_t>{1, 2, 3, 4, 5}));
  // The band near y 50 runs rightwards through rows 5 and 2, the next near 250 runs back through
  // rows 1 and 4, and row 3 follows.
  EXPECT_EQ(rowsIn(WalkOrder::Bands), (std::vector<std::uint32_t>{5, 2, 1, 4, 3}));
}

class FailedEdits : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(table.create());
    MapStoreAccess access(table.store, FileMode::ReadWrite);
    for (int row = 1; row <= 60; ++row) ASSERT_TRUE(mapf_AddObject(table.store, randomObject(random), row));
    ASSERT_TRUE(access.end());
    objects = walkStore(table.store).value();
    files = table.folder.snapshot();
  }

  std::mt19937 random{3};
  StoreOnDisk table;
  ObjectsByRow objects;
  std::map<std::string, std::string> files;
};

TEST_F(FailedEdits, AFailedWriteIsReportedAndLosesNothing) {
  for (const auto extent : {FailingWrite::Extent::Once, FailingWrite::Extent::FromThenOn}) {
    int n = 1;
    // Moves the failure one write further on each pass, until the save gets through without
    // meeting it.
    for (;; ++n) {
      SCOPED_TRACE(n);
      ASSERT_TRUE(table.openBytes(files[table.kMap], files[table.kId]));
      err_Clear();
      {
        const FailingWrite fault(n, extent);
        // Seeded anew so that each pass makes the same edits. Rows 45 to 60 replace objects and
        // rows 61 to 74 are new.
        std::mt19937 edits(4);
        MapStoreAccess access(table.store, FileMode::ReadWrite);
        for (int row = 45; row < 75; ++row) ASSERT_TRUE(mapf_ModifyObject(table.store, randomObject(edits), row));
        ASSERT_TRUE(mapf_DeleteObject(table.store, 1));
        const bool saved = access.end();
        // The edits themselves succeed; it is the end of the access that reports the failure.
        ASSERT_EQ(saved, !fault.happened());
        if (saved) break;
        EXPECT_TRUE(err_Holds(msg::MapFileNotWritten));
        ASSERT_TRUE(walkStore(table.store) == objects && fetchRows(table.store, 80) == objects);
        EXPECT_EQ(mapf_GetObjectCount(table.store), objects.size());
        // While later writes fail too, the files may not be restored yet. The close below has to
        // do that, once the fault is out of scope.
        EXPECT_TRUE(extent == FailingWrite::Extent::FromThenOn || table.folder.snapshot() == files);
      }
      ASSERT_TRUE(mapf_Close(table.store));
      ASSERT_TRUE(table.folder.snapshot() == files);
    }
    EXPECT_GT(n, 4);
  }
}

TEST_F(FailedEdits, EditsUndoneAtTheEndOfAnInnerAccessFailTheOuterOne) {
  MapStoreAccess outer(table.store, FileMode::ReadWrite);
  ASSERT_TRUE(mapf_DeleteObject(table.store, 1));
  {
    const FailingWrite fault(1, FailingWrite::Extent::Once);
    // Ending the inner access fails to write the pending deletion and puts row 1 back. The outer
    // access has thereby lost its edit and must say so, while a new access starts without that
    // failure.
    const MapStoreAccess inner(table.store, FileMode::Read);
  }
  EXPECT_FALSE(outer.end());
  EXPECT_TRUE(walkStore(table.store) == objects);
  EXPECT_TRUE(MapStoreAccess(table.store, FileMode::ReadWrite).end());
}

TEST_F(FailedEdits, ARefusedEditLeavesNoTrace) {
  MapObject fresh = region({star(random, {0, 0}, 900, 500)});
  fresh.pen.colour = 0xABCDEF;
  MapObject unknownSymbol = obj_NewPoint({0, 0});
  unknownSymbol.point().symbol.kind = static_cast<SymbolKind>(3);

  MapStoreAccess access(table.store, FileMode::ReadWrite);
  // A refused change must not cost the row the object it already has.
  for (int row = 1; row <= 60; ++row) EXPECT_FALSE(mapf_ModifyObject(table.store, unknownSymbol, row));
  // At four bytes a row, the last of these would take the id file to 2^32 bytes.
  for (const int row : {0, -1, 1 << 30}) EXPECT_FALSE(mapf_AddObject(table.store, fresh, row));
  EXPECT_TRUE(err_Holds(msg::ObjectNotStorable));
  EXPECT_TRUE(walkStore(table.store) == objects);
  EXPECT_TRUE(table.folder.snapshot() == files);

  ASSERT_TRUE(mapf_AddObject(table.store, fresh, 61));
  EXPECT_FALSE(mapf_ModifyObject(table.store, unknownSymbol, 61));
  ASSERT_TRUE(access.end() && table.reopen());
  objects[61] = describe(fresh);
  EXPECT_TRUE(walkStore(table.store) == objects);
  // Constructing the audit runs its checks, so blocks left behind by a refused edit would show
  // here as a leak.
  const Audit audit(table.folder.read(table.kMap));
}

}  // namespace
}  // namespace zeph::test
