// Columns, the row cursor, the object cursor and searches, on a stored table.

#include "../table_fixture.h"
#include "frame/cancel.h"
#include "messages/data_files.h"
#include "platform/scope_exit.h"
#include "tables/columns/temporary_columns.h"
#include "tables/cursors/object_cursor.h"
#include "tables/cursors/row_cursor.h"
#include "tables/search/column_index.h"
#include "tables/search/index_search.h"

namespace zeph::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class Towns : public TableFixture {
 protected:
  // Reads the cursor to its end, so a second call gives rows only after a rewind or a new scan.
  // Sorting makes the result independent of the order in which the objects come.
  static std::vector<RowId> objectRows(ObjectCursor& cursor) {
    std::vector<RowId> rows;
    for (MapObject object; cur_NextObject(cursor, WithCoords::No, object);) rows.push_back(cursor.row);
    std::ranges::sort(rows);
    return rows;
  }

  // Takes the step `first` once, then repeats `then` until no row comes back, using the same key
  // throughout. The key is set with the search's own decimals. The walks from First or Last leave
  // the value at its default of 0.
  static std::vector<RowId> walk(SearchState& search, SearchStep first, SearchStep then, const Cell& value = 0) {
    KeyValue key = key_InitForSearch(search);
    key_SetFromColumn(key, value.value, search.decimals);
    std::vector<RowId> rows;
    for (auto row = idx_SearchNext(search, first, &key); row; row = idx_SearchNext(search, then, &key)) {
      rows.push_back(*row);
    }
    return rows;
  }

  // Three rows: Ayr with 46 people, then Wick and Oban with 7 each. Rows 1 and 3 have a map object
  // and row 2 has none. The tie between Wick and Oban shows how searches order equal keys.
  const TestTable towns{writeTowns()};
};

TEST_F(Towns, ColumnsAreFoundByNameAndAlias) {
  EXPECT_EQ(tab_FindColumn(*towns, "PEOPLE"), 1U);
  EXPECT_EQ(tab_FindColumn(*towns, "col1"), 0U);
  EXPECT_EQ(tab_FindColumn(*towns, "OBJ"), kObjectColumn);
  EXPECT_EQ(tab_FindColumn(*towns, "rowid"), kRowIdColumn);
  EXPECT_FALSE(tab_FindColumn(*towns, "col3"));
  EXPECT_EQ(tab_FindQualifiedColumn({}, "Towns.people").value().number, 1U);
  EXPECT_FALSE(tab_FindQualifiedColumn({}, "people"));
  EXPECT_EQ(tab_FindColumnNameByExpr(*towns, bound(*towns, "towns.COL2").expr), "people");
  EXPECT_EQ(tab_ColumnDisplayName({.name = "5th street"}, 0), "COL1");
  EXPECT_EQ(tab_ColumnDisplayName({.name = "Sum"}, 2), "COL3");
  EXPECT_EQ(towns->columns[0].displayWidth, 16);

  const TableColumn computed = bound(*towns, "people / 4 + RowID");
  EXPECT_EQ(computed.name, "people/4+RowID");
  EXPECT_FALSE(computed.writable);
  // The expression is evaluated on the current row, so the move must come before the formatting.
  // Row 3 gives 7 / 4 + 3 = 4.75, which also shows that dividing whole numbers keeps the fraction.
  ASSERT_TRUE(cur_GotoRow(*towns, 3));
  EXPECT_EQ(tab_FormatColumnValue(computed), "4.75");
}

TEST_F(Towns, TheRowCursorStopsAtBothEndsAndOnDeletedRows) {
  deleteRows(*towns, {2});
  struct Case {
    RowMove move;
    RowId to, current;
    bool read, atEnd;
    const char* text;
  };
  // Each case starts where the one before it left the cursor, so their order matters. Positions
  // run from 0, before the first row, to 4, one past the third; a move To 99 also stops at 4.
  // Landing on the deleted row 2 reads nothing but is not an end. Rewind and AfterLast leave the
  // column values as they were, while the other moves that read nothing blank them.
  const Case cases[] = {
      {RowMove::Next, 0, 1, true, false, "Ayr|46"},      {RowMove::Next, 0, 2, false, false, "|0"},
      {RowMove::Next, 0, 3, true, false, "Oban|7"},      {RowMove::Next, 0, 4, false, true, "|0"},
      {RowMove::Previous, 0, 3, true, false, "Oban|7"},  {RowMove::Rewind, 0, 0, false, true, "Oban|7"},
      {RowMove::Previous, 0, 0, false, true, "|0"},      {RowMove::To, 1, 1, true, false, "Ayr|46"},
      {RowMove::AfterLast, 0, 4, false, true, "Ayr|46"}, {RowMove::To, 99, 4, false, true, "|0"}};
  for (const Case& c : cases) {
    const Fetched fetched = cur_Fetch(*towns, c.move, c.to);
    EXPECT_EQ(std::tuple(towns->currentRow, fetched.read, fetched.atEnd, rowText(*towns)),
              std::tuple(c.current, c.read, c.atEnd, c.text));
  }
  // Reaching an end or a deleted row is an ordinary result, not an error.
  EXPECT_FALSE(err_HasText());
}

TEST_F(Towns, TheObjectCursorWalksAllOrAnAreaAndOutlivesTheTable) {
  ObjectCursor cursor;
  ASSERT_TRUE(cur_BeginObjectScan(cursor, *towns));
  EXPECT_THAT(objectRows(cursor), ElementsAre(1, 3));
  ASSERT_TRUE(cur_BeginObjectSearch(cursor, *towns, {20, 20, 40, 40}));
  EXPECT_THAT(objectRows(cursor), ElementsAre(3));
  MapObject object;
  // Reading by number takes no account of the search area: row 1 lies outside it and is still
  // read. Row 2 fails because it has no object.
  EXPECT_TRUE(cur_ReadRowObject(cursor, 1, WithCoords::Yes, object));
  EXPECT_FALSE(cur_ReadRowObject(cursor, 2, WithCoords::Yes, object));
  // The rewind keeps the area, so row 1 stays left out.
  ASSERT_TRUE(cur_RewindObjectScan(cursor));
  EXPECT_THAT(objectRows(cursor), ElementsAre(3));

  ASSERT_TRUE(cur_RewindObjectScan(cursor));
  // The scan has just been rewound and could give row 3 again. Once the table is closed, the
  // cursor has to end instead.
  tab_Close(*towns);
  EXPECT_THAT(objectRows(cursor), IsEmpty());
  const TestTable plain(folder / "plain", {{"n", ValueKind::Integer}}, {{{1}}}, std::nullopt);
  ASSERT_TRUE(cur_BeginObjectScan(cursor, *plain));
  EXPECT_THAT(objectRows(cursor), IsEmpty());
}

TEST_F(Towns, TemporaryColumnsFollowTheRowAndTheDropOfOthers) {
  const TableLock lock(*towns);
  const auto stored = dat_AddSideColumn(*towns, {"note", ValueKind::Text, 8});
  ASSERT_TRUE(stored && dat_AddSideColumn(*towns, {"twice", ValueKind::Integer}, bound(*towns, "people * 2").expr));
  // The function gets the row number on each evaluation, so rows 1 to 3 show 100, 200 and 300.
  ASSERT_TRUE(dat_AddBoundColumn(*towns, {"asked", ValueKind::Integer}, [](RowId row, Value& value) {
    value = Value::ofInteger(row * 100);
    return true;
  }));
  // Column names are compared without regard to case, so TOWN clashes with town.
  EXPECT_FALSE(dat_AddSideColumn(*towns, {"TOWN", ValueKind::Date}));
  EXPECT_TRUE(failedWith(msg::ColumnNameInUse));

  SideColumn& note = *towns.descriptor().sideColumns[stored->number];
  // A side column is written from the value held in its definition, one row at a time. Rows 1 and
  // 3 are never written and show an empty text there.
  note.def().value = Value::ofText("far");
  ASSERT_TRUE(dat_SideWrite(note, 2));
  EXPECT_THAT(rowTexts(*towns), ElementsAre("Ayr|46||92|100", "Wick|7|far|14|200", "Oban|7||14|300"));

  // Bound before the drop, this expression refers to a column that is about to go. After
  // renumbering it must fail to evaluate, not read some other column, while the two remaining
  // temporary columns still give 92 and 100 for row 1.
  TableColumn stale = bound(*towns, "note");
  dat_DropTemporaryColumn(DatumKind::SideColumn, *stored);
  expr_RenumberAfterDrop(stale.expr, DatumKind::SideColumn, *stored);
  EXPECT_EQ(rowTexts(*towns).front(), "Ayr|46|92|100");
  EXPECT_FALSE(tab_EvalColumn(stale));
}

TEST_F(Towns, EveryKindOfIndexGivesTheSameSteps) {
  // In order of people the live rows are 5 (3), 2 (7), 3 (7) and 1 (46), with equal keys in row
  // order. Row 4 also holds 7 but is deleted: no walk may give it, although rowCount still
  // includes it.
  appendRows(*towns, {{{"Gone", 7}}, {{"Tain", 3}}});
  deleteRows(*towns, {4});
  const std::tuple<const char*, IndexChoice, SearchMode> ways[] = {
      {"people", IndexChoice::Temporary, SearchMode::Expression},
      {"people + 0", IndexChoice::Best, SearchMode::Expression},
      {"people", IndexChoice::Best, SearchMode::Column}};
  for (const auto& [expression, choice, mode] : ways) {
    // The first two ways must leave no index file behind. The Column way has to stay last, since
    // its index is kept with the table, as the reopened table shows below.
    EXPECT_FALSE(folder.has("towns.IND"));
    SearchState search = idx_SearchStart(*towns, bound(*towns, expression), choice).value();
    EXPECT_EQ(search.mode, mode);
    EXPECT_EQ(search.rowCount, 5);
    EXPECT_THAT(walk(search, SearchStep::Find, SearchStep::NextEqual, 7), ElementsAre(2, 3));
    // FindAfter lands on the first key above 7, the 46 of row 1. Previous then goes back through
    // the equal keys, row 3 before row 2.
    EXPECT_THAT(walk(search, SearchStep::FindAfter, SearchStep::Previous, 7), ElementsAre(1, 3, 2, 5));
    // Find wants an equal key: 8 gives nothing, although 46 follows it.
    EXPECT_THAT(walk(search, SearchStep::Find, SearchStep::Next, 8), IsEmpty());
    EXPECT_THAT(walk(search, SearchStep::First, SearchStep::NextDistinct), ElementsAre(5, 2, 1));
    EXPECT_THAT(walk(search, SearchStep::Last, SearchStep::Previous), ElementsAre(1, 3, 2, 5));
  }

  tab_Close(*towns);
  const TestTable reopened(folder / "towns");
  EXPECT_TRUE(reopened.descriptor().columnDefs[1].index);
  // The index that already exists for people allows duplicates, so asking for a unique one on the
  // same column is refused.
  EXPECT_FALSE(idx_GetOrBuildColumnIndex(reopened.descriptor(), 1, true));
  EXPECT_TRUE(failedWith(msg::IndexUniquenessDiffers));
}

TEST_F(Towns, AnExpressionIndexIsKeptUntilTheRowsChange) {
  // For Ayr the divisor is 46 - 46 = 0. Row 1 still gets its place in the index, and the failed
  // division leaves no error text behind.
  const TableColumn column = bound(*towns, "town + (1 / (people - 46))");
  SearchState search = idx_SearchStart(*towns, column).value();
  EXPECT_THAT(walk(search, SearchStep::First, SearchStep::Next), ElementsAre(1, 3, 2));
  EXPECT_FALSE(err_HasText());
  EXPECT_EQ(idx_SearchStart(*towns, column)->index, search.index);

  deleteRows(*towns, {3});
  // With row 3 deleted, the kept index no longer fits the rows, and a new start must give one
  // without it.
  search = idx_SearchStart(*towns, column).value();
  EXPECT_THAT(walk(search, SearchStep::First, SearchStep::Next), ElementsAre(1, 2));
  // The lock is still held when the table closes, and even so the next step gives no row.
  const SearchLock lock(search);
  tab_Close(*towns);
  EXPECT_FALSE(idx_SearchNext(search, SearchStep::First));
}

TEST_F(Towns, AStoppedBuildOrAnUnreadableIndexFileChangesNothing) {
  auto before = folder.snapshot();
  {
    const auto previous = map_SetActiveCancelCallback([](std::int16_t) -> ZephBool { return 1; });
    // The callback has to be put back before the unique index is tried below, or that build could
    // fail for being stopped and not for its duplicate values.
    const ScopeExit restore([&] { map_SetActiveCancelCallback(previous); });
    EXPECT_FALSE(idx_GetOrBuildColumnIndex(towns.descriptor(), 0));
  }
  EXPECT_FALSE(idx_GetOrBuildColumnIndex(towns.descriptor(), 1, true));  // Two rows have the same value.
  EXPECT_EQ(folder.snapshot(), before);

  tab_Close(*towns);
  folder.write("towns.IND", "of some later version");
  before = folder.snapshot();
  const TestTable reopened(folder / "towns");
  SearchState search = idx_SearchStart(*reopened, reopened->columns[0]).value();
  // The search works without the unreadable index file and leaves its bytes alone. The key matches
  // Oban despite its capitals and trailing spaces.
  EXPECT_THAT(walk(search, SearchStep::Find, SearchStep::NextEqual, "OBAN  "), ElementsAre(3));
  EXPECT_EQ(folder.snapshot(), before);
}

}  // namespace
}  // namespace zeph::test
