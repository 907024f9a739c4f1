// Creating, saving and deleting: whatever fails or is refused changes no file.

#include <sys/stat.h>

#include <filesystem>

#include "../table_fixture.h"
#include "messages/files.h"
#include "support/file_faults.h"
#include "support/rasters.h"
#include "tables/definition/writer.h"
#include "tables/edits/row_edits.h"
#include "tables/lifecycle/create.h"
#include "tables/lifecycle/save.h"
#include "tables/search/column_index.h"
#include "tables/search/index_search.h"

namespace zeph::test {
namespace {

using testing::ElementsAre;
using testing::Key;

// Offers the tests a table that already has an index, and a loop that makes an operation fail at
// one file change after another while comparing snapshots of the folder.
class TableFiles : public TableFixture {
 protected:
  // Starting a search on a column without an index builds one, so the table comes back open with
  // its first column indexed.
  TableRef openIndexedTowns(const std::string& name = "towns") {
    const TableRef towns = tab_OpenTable(writeTowns(name));
    EXPECT_TRUE(idx_SearchStart(*towns, towns->columns[0]));
    return towns;
  }

  // Runs the operation with each change to a file failing in turn, until it gets through. A write that only tidies up
  // may fail without harm.
  void failEveryStep(FileChange change, const std::function<bool()>& operation) {
    // Taken once, before the first round, so each failed round is measured against the same state
    // and small leftovers cannot add up unnoticed.
    const auto before = folder.snapshot();
    // Round n makes the nth change fail. An operation with three changes that all matter fails in
    // rounds 1 to 3; in round 4 there is no fourth change to hit, so it succeeds and the loop
    // ends.
    for (int n = 1;; ++n) {
      bool succeeded = false;
      {
        // The fault ends with this block, so the checks below run with ordinary file access.
        const FailingWrite fault(n, FailingWrite::Extent::Once, change);
        succeeded = operation();
        // Failing although the fault never came up means another cause, and a larger n could not
        // cure it, so the loop must stop. ASSERT leaves only this helper; the calling test goes
        // on.
        ASSERT_TRUE(fault.happened() || succeeded) << err_GetText();
      }
      // Success in round 1 would mean that the operation made no change of this kind or ignored
      // the loss of its first one, so nothing would have been put to the test.
      ASSERT_FALSE(succeeded && n == 1);
      if (succeeded) return;
      EXPECT_TRUE(err_HasText());
      // Emptied so that the next round has to report an error of its own.
      err_Clear();
      ASSERT_EQ(folder.snapshot(), before) << "step " << n;
    }
  }
};

TEST_F(TableFiles, ACopySharesNothingWithItsSource) {
  tab_Close(*openIndexedTowns());
  // The data file now has another base name than the definition, so a check that compares only
  // definition names cannot protect it.
  std::filesystem::rename(folder / "towns.DAT", folder / "Rows.dat");
  replaceIn("towns.TAB", "Type", "File \"Rows.dat\" Type");
  const auto source = folder.snapshot();

  const TableRef towns = tab_OpenTable(folder / "towns");
  // Differs from the source in case alone, which must still count as the same file.
  EXPECT_FALSE(tab_SaveAs("towns", folder / "TOWNS"));
  EXPECT_TRUE(failedWith(msg::TableSavedOntoItself));
  // The definition rows.TAB would be new, but its data file rows.DAT would land on the source's
  // own Rows.dat.
  EXPECT_FALSE(tab_SaveAs("towns", folder / "rows"));
  EXPECT_TRUE(failedWith(msg::TableSavedOntoItself));
  ASSERT_TRUE(tab_SaveAs("towns", folder / "copy")) << err_GetText();
  // The open table stays on its own files and only takes over the copy's name. The copy opened
  // next is therefore a second table, addressed through copy->name, and saving "copy" onto
  // copy.TAB meets a file that this second table holds.
  EXPECT_EQ(towns->name, "copy");

  const TableRef copy = tab_OpenTable(folder / "copy");
  ASSERT_TRUE(copy) << err_GetText();
  EXPECT_TRUE(copy->bases[0]->columnDefs[0].index);
  // Three rows but two objects: one of the towns has no place on the map.
  EXPECT_EQ(mapf_GetObjectCount(copy->bases[0]->mapStore), 2U);
  EXPECT_FALSE(tab_SaveAs("copy", folder / "copy"));
  EXPECT_TRUE(failedWith(msg::FileAlreadyRegistered));
  // Editing and then deleting the copy would show in the snapshot below if it still shared a file
  // with its source.
  deleteRows(*copy, {1});
  EXPECT_THAT(rowTexts(*copy), ElementsAre("Wick|7", "Oban|7"));
  EXPECT_TRUE(tab_DeleteTable(copy->name)) << err_GetText();
  EXPECT_EQ(folder.snapshot(), source);
}

TEST_F(TableFiles, SavingReplacesAllOfAnEarlierTableOrNone) {
  for (const FileChange change : {FileChange::Write, FileChange::Rename}) {
    tab_Close(*openIndexedTowns("old"));
    // Has neither map nor index, while the earlier table has both, so a full replacement must also
    // remove files that have no successor.
    const TestTable plain(folder / "plain", {{"n", ValueKind::Integer}}, {{{1}}}, std::nullopt);
    failEveryStep(change, [&] { return tab_SaveAs("plain", folder / "old"); });
    EXPECT_THAT(folder.snapshot(), ElementsAre(Key("old.DAT"), Key("old.TAB"), Key("plain.DAT"), Key("plain.TAB")));
    EXPECT_EQ(folder.read("old.DAT"), folder.read("plain.DAT"));
  }
}

TEST_F(TableFiles, CreatingReplacesAllOfAnEarlierTableOrNone) {
  // The name "1 x" cannot stand as it is: the space becomes an underscore and the leading digit
  // gets one in front, which gives the "_1_x" checked below.
  const auto create = [&] { return tab_CreateNativeTable(folder / "towns", {{"1 x", ValueKind::Date}}, nullptr); };
  for (const FileChange change : {FileChange::Write, FileChange::Rename}) {
    const TableRef towns = openIndexedTowns();
    const auto before = folder.snapshot();
    EXPECT_FALSE(create());
    tab_Close(*towns);
    // One file of the set that cannot be written is enough to refuse, and the refusal must come
    // before any of the others is touched.
    chmod((folder / "towns.MAP").c_str(), S_IRUSR);
    EXPECT_FALSE(create());
    chmod((folder / "towns.MAP").c_str(), S_IRUSR | S_IWUSR);
    EXPECT_EQ(folder.snapshot(), before);

    failEveryStep(change, [&] { return static_cast<bool>(create()); });
    EXPECT_THAT(folder.snapshot(), ElementsAre(Key("towns.DAT"), Key("towns.TAB")));
    EXPECT_EQ(tab_FindByName("towns")->columns.at(0).name, "_1_x");
    // Creating leaves the new table open. It has to go before the next round writes and opens
    // towns again.
    EXPECT_TRUE(tab_DeleteTable("towns"));
  }
}

TEST_F(TableFiles, AnEarlierTableOutlivesAFailureToMakeTheMapOfItsSuccessor) {
  tab_Close(*openIndexedTowns());
  const CoordSys plane = csys_InitDefaultPlane();
  failEveryStep(FileChange::Write, [&] {
    return static_cast<bool>(tab_CreateNativeTable(folder / "towns", {{"n", ValueKind::Integer}}, &plane));
  });
  EXPECT_THAT(folder.snapshot(), ElementsAre(Key("towns.DAT"), Key("towns.ID"), Key("towns.MAP"), Key("towns.TAB")));
  // Both the earlier table and its successor have a .MAP and an .ID, so the file names prove
  // nothing; the plane shows that the map is the new one.
  EXPECT_TRUE(csys_IsPlane(*tab_GetCoordSys(*tab_FindByName("towns"))));
}

TEST_F(TableFiles, ATableIsNotCopiedInTheMiddleOfAnEdit) {
  const TableRef towns = tab_OpenTable(writeTowns());
  // Held beyond the append, so the edit still counts as under way when the copy is asked for.
  const TableLock reading(*towns);
  appendRows(*towns, {{{"Perth", 47}}});
  EXPECT_FALSE(tab_SaveAs("towns", folder / "copy"));
  EXPECT_TRUE(failedWith(msg::TableInUse));
}

TEST_F(TableFiles, TheIndexFollowsANumberThatItsFieldHasClamped) {
  const TestTable prices(folder / "prices", {{"price", ValueKind::Decimal, 5, 2}}, {});
  // The search starts while the table is empty, so the row added next must be entered into an
  // existing index rather than picked up by building one.
  auto search = idx_SearchStart(*prices, prices->columns[0]).value();
  const FieldText tooLarge[] = {{0, "1234.5"}};
  ASSERT_EQ(tab_AddRow(*prices, tooLarge, obj_NewPoint({1, 1})), 1);
  ASSERT_EQ(idx_SearchNext(search, SearchStep::First), 1);
  // Five characters with two decimals hold at most 99.99. The key must be this stored number and
  // not the given 1234.5, or an entry looked up from the row's contents could not be found again.
  EXPECT_DOUBLE_EQ(search.entry.key.value.number(), 99.99);
  ASSERT_EQ(tab_DeleteRow(*prices, 1), RowDeletion::WithObject);
  EXPECT_FALSE(idx_SearchNext(search, SearchStep::First));
}

TEST_F(TableFiles, ANewMapStoreReplacesTheOldOneOnlyWhenItIsComplete) {
  const TableRef towns = tab_OpenTable(writeTowns());
  failEveryStep(FileChange::Write, [&] { return tab_CreateMapStore("towns", csys_InitDefaultPlane()); });
  EXPECT_TRUE(csys_IsPlane(*tab_GetCoordSys(*towns)));
  // The new store starts empty; the objects of the old one are not carried over.
  EXPECT_EQ(mapf_GetObjectCount(towns->bases[0]->mapStore), 0U);
  EXPECT_EQ(folder.snapshot().size(), 4U);

  EXPECT_TRUE(tab_DropMapStore("towns"));
  // Both halves must be gone: the descriptor in memory and the file on disk.
  EXPECT_FALSE(tab_GetObjectDescriptor(*towns) || folder.has("towns.MAP"));
  towns->bases[0]->dataFile.settings.secondNativeForm = true;
  EXPECT_FALSE(tab_CreateMapStore("towns", microdegrees()));
  EXPECT_TRUE(failedWith(msg::TableCannotHaveMap));
}

TEST_F(TableFiles, DeletingTakesEveryFileOrLeavesAUsableTable) {
  const TableRef towns = openIndexedTowns();
  // A second holder. Deleting is refused until this reference is released.
  tab_OpenTable(folder / "towns", {.reference = true});
  EXPECT_FALSE(tab_DeleteTable("towns"));
  EXPECT_TRUE(failedWith(msg::TableInUse));
  tab_Release(*towns, Release::Reference);

  // Counting the rows first in each round proves that the deletion that failed in the round before
  // left a table that can still be read.
  failEveryStep(FileChange::Rename, [&] { return rowTexts(*towns).size() == 3 && tab_DeleteTable("towns"); });
  EXPECT_FALSE(towns);
  EXPECT_TRUE(folder.snapshot().empty());
}

TEST_F(TableFiles, AFailedIndexOrDefinitionLeavesTheFilesAsTheyWere) {
  const TableRef towns = tab_OpenTable(writeTowns());
  failEveryStep(FileChange::Write, [&] { return idx_GetOrBuildColumnIndex(*towns->bases[0], 1) != nullptr; });
  EXPECT_THAT(folder.read("towns.TAB"), testing::HasSubstr("people integer Index 1 ;"));
  // Makes the definition in memory differ from the one on disk, so a write that was only partly
  // undone would show in the snapshot.
  towns->bases[0]->description = "new";
  failEveryStep(FileChange::Write, [&] { return tab_WriteDefinition(*towns->bases[0]); });
}

TEST_F(TableFiles, NothingChangesAReadOnlyTable) {
  const TableRef towns = tab_OpenTable(writeTowns(), {.readOnly = true});
  const auto before = folder.snapshot();
  towns->readOnly = ReadOnly::No;  // As a host can.
  // The flag on the table now says it may be changed, so each of these has to refuse on other
  // grounds than that flag.
  const std::function<bool()> changes[] = {[&] { return tab_DeleteTable("towns"); },
                                           [&] { return tab_CreateMapStore("towns", microdegrees()); },
                                           [&] { return tab_DropMapStore("towns"); },
                                           [&] { return tab_WriteDefinition(*towns->bases[0]); },
                                           [&] { return idx_GetOrBuildColumnIndex(*towns->bases[0], 0) != nullptr; },
                                           [&] { return static_cast<bool>(TableLock(*towns, FileMode::ReadWrite)); }};
  for (const auto& change : changes) {
    EXPECT_FALSE(change());
    EXPECT_TRUE(failedWith(msg::TableReadOnly));
  }
  // No index exists and none may be built, so the search falls back on evaluating the column row
  // by row.
  EXPECT_EQ(idx_SearchStart(*towns, towns->columns[0]).value().mode, SearchMode::Expression);
  EXPECT_EQ(folder.snapshot(), before);
}

TEST_F(TableFiles, ARasterAndItsCopyShareTheImageAndNeverDeleteIt) {
  folder.write("maps/Scan.png", checkerboardFile(2, 2));
  const TableRef scan =
      tab_OpenTable(folder.write("maps/scan.tab", rasterDefinition("Scan.png", {2, 2}, {0, 0, 1, 1})));
  ASSERT_TRUE(scan) << err_GetText();
  ASSERT_TRUE(tab_SaveAs("scan", folder / "copy")) << err_GetText();
  // The image path is rewritten relative to the copy, which lies one folder higher than the source
  // definition.
  EXPECT_THAT(folder.read("copy.TAB"), testing::HasSubstr("File \"maps/Scan.png\""));
  // This deletes the source, which took the name "copy" when it was saved; the next line opens and
  // deletes the copy itself. The image must survive both.
  EXPECT_TRUE(tab_DeleteTable("copy"));
  EXPECT_TRUE(tab_OpenTable(folder / "copy") && tab_DeleteTable("copy"));
  EXPECT_THAT(folder.snapshot(), ElementsAre(Key("maps/Scan.png")));
}

TEST_F(TableFiles, AnAccessTableKeepsItsPasswordToItselfAndItsIndexesFresh) {
  TableDescriptor blueprint;
  blueprint.name = "shop";
  blueprint.definitionFile = file_Register(folder / "shop.TAB", FileType::Table);
  blueprint.dataFile = DataFile(DataFileKind::Access);
  blueprint.dataFile.settings.tableName = "stock";
  blueprint.dataFile.settings.password = "secret";
  blueprint.clauses.database = "all.mdb";
  blueprint.columnDefs = {{"n", ValueKind::Integer}};
  TableRef shop = tab_RebuildTable(blueprint);
  ASSERT_TRUE(shop) << err_GetText();
  ASSERT_TRUE(idx_SearchStart(*shop, shop->columns[0]));
  EXPECT_THAT(folder.read("shop.TAB"), testing::HasSubstr("Index 1"));
  EXPECT_THAT(folder.read("shop.TAB"), testing::Not(testing::HasSubstr("secret")));

  appendRows(*shop, {{{5}}});
  tab_Close(*shop);
  // An index file older than its database cannot be relied on. Setting it back an hour imitates a
  // database changed from elsewhere, and the search must still find row 1.
  std::filesystem::last_write_time(folder / "shop.IND",
                                   std::filesystem::last_write_time(folder / "all.mdb") - std::chrono::hours(1));
  shop = tab_OpenTable(folder / "shop", {.password = "secret"});
  auto search = idx_SearchStart(*shop, shop->columns[0]);
  EXPECT_EQ(idx_SearchNext(search.value(), SearchStep::First), 1);

  const auto source = folder.snapshot();
  ASSERT_TRUE(tab_SaveAs("shop", folder / "copy")) << err_GetText();
  const TableRef copy = tab_OpenTable(folder / "copy", {.password = "secret"});
  EXPECT_THAT(rowTexts(*copy), ElementsAre("5"));
  EXPECT_TRUE(tab_DeleteTable(copy->name)) << err_GetText();
  // Deleting the copy left its database copy.mdb behind, and saving never overwrites a database
  // that exists.
  EXPECT_FALSE(tab_SaveAs(shop->name, folder / "copy"));
  EXPECT_TRUE(failedWith(msg::FileExists));
  EXPECT_TRUE(std::filesystem::remove(folder / "copy.mdb"));
  EXPECT_TRUE(folder.snapshot() == source);
}

}  // namespace
}  // namespace zeph::test
