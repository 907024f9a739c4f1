/*
 * Tests a table held in memory whose rows carry two sides: column values, reached through the dat_
 * calls, and a map object, reached through the mapf_ calls. The fixture creates the data file,
 * opens access to it and then lays a map store over the same rows, so a change made through one
 * side shows through the other. Its tests mix both sides and compare list order, row ids and the
 * row cursor. The reload tests leave the fixture aside and fill a bare MemTable through the mtab_
 * calls.
 */
#include <gtest/gtest.h>

#include <tuple>

#include "support/objects.h"
#include "tables/map_store/object_iterator.h"
#include "tables/memory/mem_table.h"
#include "tables/memory/memory_storages.h"

namespace zeph::test {
namespace {

using Ids = std::vector<std::int32_t>;

// A table with both sides.
class MemoryTable : public testing::Test {
 protected:
  void SetUp() override {
    // The order matters: createStore passes on the rows of the data file, so the file has to exist
    // by then.
    ASSERT_TRUE(dat_CreateFile(data, columns) && access.emplace(data, FileMode::ReadWrite) && createStore());
  }

  // When a test calls this again, the map side starts afresh over the rows that the data side
  // still holds.
  bool createStore() {
    return mapf_Create(store, MapStoreKind::Memory, csys_InitDefaultLonLat(), {.rows = mtab_GetRows(data)});
  }

  // Leaves its values in the shared columns, which dat_ReadRecord fills too, so a test sets them
  // anew before its next write.
  RowId append(std::string_view name, std::int32_t level = 0) {
    columns[0].value = Value::ofText(name);
    columns[1].value = Value::ofInteger(level);
    return dat_AppendRecord(data, columns).value();
  }

  // In list order, negated for a row without an object.
  Ids objectIds() {
    ObjectIterator iterator;
    Ids ids;
    EXPECT_TRUE(mapf_IterBegin(iterator, store));
    while (mapf_IterNext(iterator, store, WithCoords::Yes, object)) {
      // Positions count from zero and include rows without an object, so each equals the number of
      // ids gathered so far.
      EXPECT_EQ(mapf_IterPosition(iterator), ids.size());
      ids.push_back(static_cast<std::int32_t>(object.user) * (object.kind() == ObjType::None ? -1 : 1));
    }
    return ids;
  }

  MemTable& rows() { return *mtab_GetRows(data); }

  std::vector<ColumnDef> columns = {{"Name", ValueKind::Text, 10}, {"Level", ValueKind::Integer}};
  DataFile data{DataFileKind::Memory};
  std::optional<DataAccess> access;
  MapStore store;
  MapObject object;
  const MapObject shape = region({box(0, 0, 9, 9)});
};

TEST_F(MemoryTable, RowsAreReadWrittenAndFoundByKey) {
  EXPECT_EQ(append("Ohio", 1), 1);
  EXPECT_EQ(append("Ohio", 2000), 2);
  // Both rows match whatever the case, and the first answers; in the next line the second key,
  // 2000 in column 1, picks row 2.
  EXPECT_EQ(mtab_FindByKey(rows(), "OHIO", 0), 1);
  EXPECT_EQ(mtab_FindByKey(rows(), "ohio", 0, "2000", 1), 2);
  EXPECT_FALSE(mtab_FindByKey(rows(), "ohio", 0, "3", 1) || mtab_FindByKey(rows(), "", 2));

  columns[0].value = Value::ofText("Utah");
  columns[1].value = Value::ofText("7");
  ASSERT_TRUE(dat_WriteRecord(data, columns, 1));
  columns[0].value = Value::ofText("Iowa");
  // 1e30 does not fit an integer, and the refused write must change nothing: Iowa does not replace
  // Utah, and the level keeps the 7 that was converted from text.
  columns[1].value = Value::ofFloat(1e30);
  EXPECT_FALSE(dat_WriteRecord(data, columns, 1));
  ASSERT_TRUE(dat_ReadRecord(data, columns, 1));
  EXPECT_EQ(columns[0].value.text(), "Utah");
  EXPECT_EQ(columns[1].value.integer(), 7);

  EXPECT_FALSE(dat_ReadRecord(data, columns, 3) || dat_WriteRecord(data, columns, 3));
  EXPECT_TRUE(dat_DeleteRecord(data, 3));
}

TEST_F(MemoryTable, NoIdIsGivenTwiceEvenWhenTheOtherSideIsSetUpAgain) {
  ASSERT_TRUE(mtab_AppendRow(rows(), 5, columns) && dat_DeleteRecord(data, 5));
  EXPECT_EQ(append("kept"), 6);
  ASSERT_TRUE(mapf_AddObject(store, shape, 6) && mapf_AddObject(store, shape, 50) && createStore());
  EXPECT_FALSE(mapf_RowHasObject(store, 6) || mapf_RowHasObject(store, 50));
  // Id 5 stays used up though its row is gone. Setting up the store again dropped the objects of 6
  // and 50, and the next id is 7, not 51.
  EXPECT_EQ(append("next"), 7);
  EXPECT_EQ(data.recordCount, 2);
}

TEST_F(MemoryTable, ARowLivesWhileEitherSideHasSomethingInIt) {
  for (const char* name : {"a", "b", "c"}) ASSERT_TRUE(mapf_AddObject(store, shape, append(name)));
  ASSERT_TRUE(dat_DeleteRecord(data, 1) && mapf_DeleteObject(store, 2));
  // Row 1 has lost its record but keeps its object, row 2 the reverse, and both stay in the list.
  EXPECT_EQ(objectIds(), (Ids{1, -2, 3}));
  EXPECT_FALSE(dat_ReadRecord(data, columns, 1) || mtab_FindByKey(rows(), "a", 0));
  EXPECT_TRUE(dat_ReadRecord(data, columns, 2));

  ASSERT_TRUE(mapf_DeleteObject(store, 1) && mapf_ModifyObject(store, shape, 2));
  // Here 2 is a place in the list, counted from one, not an id. The list is 2, 3, so the point
  // replaces the region of row 3, and row 2 keeps the shape fetched below.
  ASSERT_TRUE(mapf_AddObject(store, obj_NewPoint({1, 1}), 2, kAttachByPosition));
  EXPECT_EQ(objectIds(), (Ids{2, 3}));
  EXPECT_EQ(store.header.counts, (ObjectCounts{.points = 1, .regions = 1}));

  access.reset();
  // The store keeps the rows alive after the data file is closed.
  ASSERT_TRUE(dat_CloseFile(data, columns) && mapf_FetchObject(store, 2, WithCoords::Yes, object));
  EXPECT_EQ(object.coords, shape.coords);
}

TEST_F(MemoryTable, ObjectsGoToTheirPositions) {
  // The list grows as 1; 2 1; 2 1 3, since 99 lies past the end; 2 1 4 3; and 5 goes last because
  // no row has that id yet.
  const std::pair<RowId, ListPosition> added[] = {{1, kPlaceLast}, {2, 0}, {3, 99}, {4, 2}, {5, kAttachById}};
  for (const auto& [row, position] : added) ASSERT_TRUE(mapf_AddObject(store, shape, row, position));
  EXPECT_EQ(objectIds(), (Ids{2, 1, 4, 3, 5}));
  EXPECT_FALSE(dat_ReadRecord(data, columns, 1));

  // A new position counts in the list without the moved row: taking 2 out of 2 1 4 3 5 and putting
  // it at 3 gives 1 4 3 2 5. Without a position, row 4 stays where it is.
  ASSERT_TRUE(mapf_ModifyObject(store, shape, 4) && mapf_ModifyObject(store, shape, 2, 3));
  ASSERT_TRUE(mapf_ModifyObject(store, shape, 5, 0));
  EXPECT_EQ(objectIds(), (Ids{5, 1, 4, 3, 2}));

  // Of several objects with one id, the first in the list answers.
  ASSERT_TRUE(mapf_AddObject(store, obj_NewPoint({1, 1}), 4, 1) && mapf_AddObject(store, shape, 4));
  ASSERT_TRUE(mapf_FetchObject(store, 4, WithCoords::No, object));
  EXPECT_EQ(object.kind(), ObjType::Point);
}

TEST_F(MemoryTable, TheCursorRunsBothWaysAndSurvivesTheLossOfItsRow) {
  EXPECT_FALSE(rows().stepForward() || rows().stepBack() || rows().goToLast());
  for (const char* name : {"a", "b", "c", "d"}) append(name);

  ObjectIterator walk;
  ASSERT_TRUE(mapf_IterBegin(walk, store) && mapf_IterNext(walk, store, WithCoords::No, object));
  ASSERT_TRUE(dat_RewindRows(data));
  EXPECT_EQ(dat_NextServerRow(data), 1);
  // Row 2 is the one due next, so the cursor has to pass on to row 3; at the end it keeps
  // answering 0.
  ASSERT_TRUE(dat_DeleteRecord(data, 2));
  for (const RowId row : {3, 4, 0, 0}) EXPECT_EQ(dat_NextServerRow(data), row);
  EXPECT_FALSE(mapf_IterNext(walk, store, WithCoords::No, object));

  EXPECT_EQ(rows().goToLast(), 4);
  // The cursor stands behind the last row after goToLast, so the first step back gives 4 again.
  // Having run off the front, it starts over at row 1.
  for (const RowId row : {4, 3, 1, 0, 0}) EXPECT_EQ(rows().stepBack().value_or(0), row);
  EXPECT_EQ(rows().stepForward(), 1);
}

// A cache reloads rows into the same table, which refills the rows it cleared.
TEST(MemTableReload, ClearedRowsComeBackWithNothingOfTheirOldSelves) {
  std::vector<ColumnDef> columns = {{"Name", ValueKind::Text, 10}, {"Level", ValueKind::Integer}};
  MemTable table;
  const auto load = [&](const std::vector<std::tuple<std::int32_t, const char*, bool>>& rows) {
    table.clear();
    for (const auto& [id, name, withObject] : rows) {
      columns[0].value = Value::ofText(name);
      columns[1].value = Value::ofInteger(id * 10);
      const MapObject point = withObject ? obj_NewPoint({id, id}) : MapObject();
      ASSERT_TRUE(mtab_AppendRowWithObject(table, id, columns, point));
    }
  };
  load({{1, "first", true}, {2, "second", true}, {3, "third", false}});
  // Row 7 follows a row that had a point and a longer name, so anything left over from the first
  // load would show in it.
  load({{7, "x", false}, {8, "longer name", true}});

  ASSERT_EQ(table.rows().size(), 2);
  EXPECT_FALSE(table.findRow(1) || table.findObjectRow(2) || table.findRow(3));
  const MemTable::Row seven = table.findRow(7).value();
  EXPECT_FALSE(seven->hasObject() || table.findObjectRow(7));
  EXPECT_EQ(seven->values->size(), 2);
  EXPECT_EQ(seven->values->at(0).text(), "x");
  MapObject eight;
  ASSERT_TRUE(mtab_FetchObject(table, 8, eight));
  EXPECT_EQ(eight.point().position, (Point32{8, 8}));
  EXPECT_EQ(eight.user, 8);
  EXPECT_EQ(table.findRow(8).value()->values->at(1).integer(), 80);

  // Rows edited afterwards are the table's own again.
  ASSERT_TRUE(mtab_AppendRow(table, 9, columns));
  // The result is None because row 9 had no object before.
  EXPECT_EQ(mtab_AddObject(table, obj_NewPoint({9, 9}), 9), ObjType::None);
  mtab_DeleteRow(table, 7);
  EXPECT_EQ(table.rows().size(), 2);
  EXPECT_EQ(table.rows().back().rowId, 9);
}

// Of two rows with one id, the object goes to the first, as attaching it afterwards would.
TEST(MemTableReload, AnObjectWhoseIdIsTakenGoesToTheFirstRowWithIt) {
  std::vector<ColumnDef> columns = {{"Level", ValueKind::Integer}};
  MemTable table;
  ASSERT_TRUE(mtab_AppendRowWithObject(table, 4, columns, obj_NewPoint({1, 1})));
  ASSERT_TRUE(mtab_AppendRowWithObject(table, 4, columns, obj_NewPoint({2, 2})));
  ASSERT_EQ(table.rows().size(), 2);
  // The second point replaced the first one in the first row, and the second row got none.
  EXPECT_EQ(table.rows().front().object.point().position, (Point32{2, 2}));
  EXPECT_FALSE(table.rows().back().hasObject());
}

}  // namespace
}  // namespace zeph::test
