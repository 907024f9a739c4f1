/*
 * Checks how tables are opened, named, shared, locked and closed. The tests write definition files
 * into the fixture's folder or create tables directly, then watch names, holders and error
 * messages. A file that is open already is not opened twice: later calls get the same table, and a
 * TableRef turns false once that table is closed, which is why many checks simply test the
 * reference. Tables left open would influence later steps, so the cases close what they open or
 * require that nothing stays open.
 */
#include <sys/stat.h>

#include "../table_fixture.h"
#include "messages/data_files.h"
#include "messages/files.h"
#include "platform/scope_exit.h"
#include "tables/cursors/row_cursor.h"
#include "tables/data/xbase_file.h"
#include "tables/definition/statements.h"
#include "tables/registry/hooks.h"
#include "tables/registry/locks.h"

namespace zeph::test {
namespace {

using testing::ElementsAre;

using Opening = TableFixture;

const std::string kViewHeader = "!table\n!version 300\n";

TEST_F(Opening, AFileIsOpenOnceUnderOneName) {
  const std::string path = writeTowns();
  // Neither the case of the name nor the left-out extension matters for finding towns.TAB.
  const TableRef towns = tab_OpenTable(folder / "TOWNS", {.hidden = true});
  ASSERT_TRUE(towns) << err_GetText();
  EXPECT_THAT(rowTexts(*towns), ElementsAre("Ayr|46", "Wick|7", "Oban|7"));
  EXPECT_TRUE(towns->hidden);
  EXPECT_EQ(tab_OpenTable(path), towns);
  // The plain opening above made the table visible, and asking for it hidden afterwards does not
  // hide it again.
  EXPECT_EQ(tab_OpenTable(path, {.hidden = true}), towns);
  EXPECT_FALSE(towns->hidden);
  EXPECT_FALSE(tab_OpenTable(path, {.alias = "other"}));
  EXPECT_TRUE(failedWith(msg::TableOpenUnderOtherName));

  folder.write("more/x", "");
  const std::string second = writeTowns("more/towns");
  // Names are compared without regard to case. An explicit alias that clashes is refused, whereas
  // the same file opened without one is numbered and becomes towns_2.
  EXPECT_FALSE(tab_OpenTable(second, {.alias = "Towns"}));
  EXPECT_TRUE(failedWith(msg::TableNameInUse));
  EXPECT_FALSE(tab_OpenTable(second, {.alias = "selection"}));
  EXPECT_TRUE(failedWith(msg::TableNameReserved));
  EXPECT_EQ(tab_OpenTable(second)->name, "towns_2");
}

TEST_F(Opening, ATableClosesWithItsLastHolder) {
  const std::string path = writeTowns();
  const TableRef towns = tab_OpenTable(path);
  tab_OpenTable(path, {.reference = true});
  towns->findColumn = 1;
  // One reference is left, so closing only hides the table and resets its find column instead of
  // ending it.
  EXPECT_TRUE(tab_CloseByName("TOWNS"));
  EXPECT_TRUE(towns && towns->hidden && towns->findColumn == 0);

  TableLock lock(*towns);
  // A copy that outlives the table. It, the lock and the cursor call below must all answer with
  // failure or an end once the table is gone.
  const TableColumn column = towns->columns[0];
  // The last holder lets go, and the table closes even though a lock is still held on it.
  EXPECT_TRUE(tab_CloseByName("towns", Release::Reference));
  EXPECT_FALSE(towns);
  EXPECT_FALSE(lock.end());
  EXPECT_TRUE(cur_Fetch(*towns, RowMove::Next).atEnd);
  EXPECT_FALSE(tab_EvalColumn(column));
  EXPECT_FALSE(tab_CloseByName("towns"));
  EXPECT_TRUE(failedWith(msg::TableNotOpen));
  // A reserved name counts as closed without complaint, unlike the unknown name above.
  EXPECT_TRUE(tab_CloseByName("Selection"));
}

TEST_F(Opening, LocksNestAndAFailedOneChangesNothing) {
  const TableRef towns = tab_OpenTable(writeTowns());
  const FileHandle data = towns->bases[0]->dataFile.file;
  {
    const TableLock outer(*towns);
    appendRows(*towns, {{{"Tain", 3}}});
    // The append has finished and its row is in the file already, but the file stays open until
    // the outer lock ends.
    EXPECT_TRUE(file_IsOpen(data));
    EXPECT_THAT(folder.read("towns.DAT"), testing::HasSubstr("Tain"));
  }
  EXPECT_FALSE(file_IsOpen(data));

  // Registers the same path a second time, so that the file can be held open independently of the
  // table.
  const File other = file_Register(file_GetPath(data), FileType::Any);
  const OpenFile busy(other, FileMode::ReadWrite);
  // Without this the lock would keep trying while the file is busy instead of failing at once.
  const NoBusyRetry atOnce;
  EXPECT_FALSE(TableLock(*towns));
  EXPECT_EQ(towns->lockCount + towns->bases[0]->openCount, 0);
}

TEST_F(Opening, WhatMakesATableReadOnly) {
  const std::string path = writeTowns();
  const std::string plain = folder.read("towns.TAB");
  // The metadata entry takes back the ReadOnly clause written just before it.
  const std::string lifted = "ReadOnly\nbegin_metadata\n\"\\IsReadOnly\" = \"FALSE\"\nend_metadata\n";
  // An empty text leaves the file as it is. The flag, the column and a lock for writing must
  // agree, and the table is closed so that the next case reads the definition afresh.
  const auto isReadOnly = [&](const std::string& text, const OpenOptions& options = {}) {
    if (!text.empty()) folder.write("towns.TAB", text);
    const TableRef table = tab_OpenTable(path, options);
    const bool readOnly = table->readOnly == ReadOnly::Yes;
    EXPECT_EQ(table->columns[0].writable, !readOnly);
    EXPECT_EQ(static_cast<bool>(TableLock(*table, FileMode::ReadWrite)), !readOnly);
    tab_Close(*table);
    return readOnly;
  };
  EXPECT_FALSE(isReadOnly(plain));
  EXPECT_TRUE(isReadOnly(plain + "ReadOnly\n"));
  EXPECT_FALSE(isReadOnly(plain + lifted));
  EXPECT_TRUE(isReadOnly("", {.readOnly = true}));
  // With this edit_version in the header the table stays read-only, although the same metadata
  // would lift the clause.
  EXPECT_TRUE(
      isReadOnly("!table\n!version 500\n!edit_version 510\n" + plain.substr(plain.find("Definition")) + lifted));

  folder.write("towns.TAB", plain + lifted);
  // A definition file that cannot be written outranks the metadata, and the entry that claims
  // otherwise is not to be found in the opened table.
  chmod(path.c_str(), S_IRUSR);
  EXPECT_TRUE(isReadOnly(""));
  EXPECT_FALSE(meta_GetTableValue(*tab_OpenTable(path), kIsReadOnlyKey));
}

TEST_F(Opening, AViewOpensItsTablesAndTakesTheHiddenOnesWithIt) {
  writeTowns("a");
  // A read-only member must not keep the view from opening.
  chmod(writeTowns("b").c_str(), S_IRUSR);
  const std::string path =
      folder.write("pairs.tab", kViewHeader +
                                    "Open Table \"a\" Interactive\nOpen Table \"b\" As other Hide\n"
                                    "Create View v As Select a.town, other.town \"twin\" From a, other\n"
                                    "Where a.people = other.people And a.town <> other.town\n");
  const TableRef view = tab_OpenTable(path);
  ASSERT_TRUE(view) << err_GetText();
  // The name comes from the file and not from the "v" in the statement.
  EXPECT_EQ(view->name, "pairs");
  EXPECT_EQ(view->columns[1].name, "twin");
  EXPECT_EQ(tab_OpenTable(path), view);
  // Wick and Oban both have 7 people and pair up in both orders. Ayr with 46 matches only itself,
  // which the second condition rules out.
  EXPECT_THAT(rowTexts(*view), ElementsAre("Wick|Oban", "Oban|Wick"));

  EXPECT_TRUE(tab_CloseByName("pairs"));
  EXPECT_TRUE(tab_FindByName("a"));
  EXPECT_FALSE(tab_FindByName("other"));

  // This reference makes the hidden table belong to someone besides the view, so closing the view
  // must leave it open until the release below.
  const TableRef referenced = tab_OpenTable(folder / "b", {.alias = "other", .hidden = true, .reference = true});
  EXPECT_TRUE(tab_OpenTable(path) && tab_CloseByName("pairs") && referenced);
  EXPECT_TRUE(tab_Release(*referenced, Release::Reference));
  EXPECT_FALSE(referenced);

  const TableRef again = tab_OpenTable(path, {.hidden = true});
  const TableLock lock(*again);
  // Closing a member takes the view with it, even under a lock, and the view in turn takes the
  // hidden table.
  EXPECT_TRUE(tab_CloseByName("a"));
  EXPECT_TRUE(tab_OpenTables().empty());
}

TEST_F(Opening, ATableMayHave255Fields) {
  std::string definition = "!table\n!version 300\nDefinition Table Type DBF Fields 255\n";
  std::vector<XbaseField> fields;
  // Definition and data file are built from the same names, since the two have to agree on all 255
  // fields.
  for (int i = 1; i <= 255; ++i) {
    fields.push_back({.name = "F" + std::to_string(i), .width = 1});
    definition += fields.back().name + " Char (1) ;\n";
  }
  ASSERT_TRUE(xb_Create(file_Register(folder / "wide.DBF", FileType::Dbase).handle(), fields));
  const TableRef wide = tab_OpenTable(folder.write("wide.tab", definition));
  ASSERT_TRUE(wide) << err_GetText();
  EXPECT_EQ(bound(*wide, "F255").name, "F255");
  EXPECT_FALSE(tab_FindColumn(*wide, "RowID"));
}

TEST_F(Opening, AFailureLeavesNothingOpen) {
  writeTowns();
  writeTowns("broken");
  folder.write("broken.MAP", "rubbish");
  // deep0 opens deep1 and so on up to deep29, which asks for a deep30 that does not exist. The
  // depth limit has to strike before that, or the message would be FileNotFound.
  for (int i = 0; i < 30; ++i) {
    folder.write("deep" + std::to_string(i) + ".tab", kViewHeader + "Open Table \"deep" + std::to_string(i + 1) + '"');
  }
  // Opens towns before it fails on itself, so towns must be closed again as well.
  folder.write("self.tab", kViewHeader + "Open Table \"towns\"\nOpen Table \"self\"");
  folder.write("view.tab", kViewHeader + "Open Table \"towns\"\nCreate View v As Select * From towns, x Where 1");
  folder.write("lost.tab", kViewHeader + "Definition Table Fields 1 a date;");

  const std::pair<const char*, Message> cases[] = {
      {"missing", msg::FileNotFound}, {"lost", msg::FileNotFound},          {"broken", msg::TableNotOpened},
      {"view", msg::TableNotOpen},    {"self", msg::FileAlreadyRegistered}, {"deep0", msg::DefinitionsTooDeep}};
  for (const auto& [name, message] : cases) {
    EXPECT_FALSE(tab_OpenTable(folder / name));
    EXPECT_TRUE(err_Holds(msg::TableNotOpened));
    EXPECT_TRUE(failedWith(message)) << name;
    EXPECT_TRUE(tab_OpenTables().empty());
  }
}

TEST_F(Opening, GeneratedTablesGiveWayAndOthersKeepTheirNames) {
  const TableRef cosmetic = tab_CreateTableOfKind(TableKind::Cosmetic, microdegrees());
  EXPECT_THAT(cosmetic->name, testing::MatchesRegex("Cosmetic[0-9]+"));
  EXPECT_TRUE(tab_GetCoordSys(*cosmetic));
  EXPECT_FALSE(tab_CloseByName(cosmetic->name));
  EXPECT_FALSE(meta_TreeOfTable(*cosmetic));

  const auto create = [](const std::string& name) {
    auto descriptor = std::make_shared<TableDescriptor>();
    descriptor->name = name;
    return tab_CreateTable(TableKind::Table, descriptor);
  };
  // Asking for a generated name closes its holder and takes the name. The successor is an ordinary
  // table, so it keeps the name when asked next and the newcomer is called Query with a number.
  const TableRef successor = create(cosmetic->name);
  EXPECT_FALSE(cosmetic);
  EXPECT_THAT(create(successor->name)->name, testing::MatchesRegex("Query[0-9]+"));
  EXPECT_TRUE(successor);
}

TEST_F(Opening, MetadataMakesSeamlessAndDrilldownTables) {
  const ScopedValue noHooks(tab_Hooks(), {});
  const std::string path = writeTowns();
  const std::string plain = folder.read("towns.TAB");
  folder.write("towns.TAB", plain + "begin_metadata\n\"\\IsSeamless\" = \"TRUE\"\nend_metadata\n");
  // Metadata that cannot be honoured does not stop the opening: the table comes up as an ordinary
  // one and the reason is reported.
  EXPECT_EQ(tab_OpenTable(path)->layerKind, TableKind::Table);
  EXPECT_TRUE(failedWith(msg::SeamlessWithoutMembers));

  const TableRef drill = tab_OpenTable(
      folder.write("drill.tab", plain + "ReadOnly\nbegin_metadata\n\"\\IsDrilldown\" = \"TRUE\"\n"
                                        "\"\\DDMap\\HierarchyManager\\InitialLevel\" = \"States\"\nend_metadata\n"),
      {.readOnly = true});
  ASSERT_TRUE(drill) << err_GetText();
  EXPECT_EQ(drill->drillRecord.initialLevel, "States");
  // Rows can be added although the table is opened read-only, and they never reach a drill.DAT.
  appendRows(*drill, {{{"a", 1}, obj_NewPoint({1, 1})}, {{"b", 2}}, {{"c", 3}}});
  deleteRows(*drill, {1});
  EXPECT_THAT(rowTexts(*drill), ElementsAre("b|2", "c|3"));
  cur_Rewind(*drill);
  // Row 1 is deleted and skipped, and the others keep their numbers.
  EXPECT_EQ(cur_NextRow(*drill), 2);
  EXPECT_EQ(cur_Fetch(*drill, RowMove::AfterLast).row, 3);
  EXPECT_FALSE(folder.has("drill.DAT"));
}

}  // namespace
}  // namespace zeph::test
