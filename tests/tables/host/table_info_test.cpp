/*
 * Checks, through the CV functions offered to a host program, that a table's search settings and
 * metadata last across saving and reopening. The fixture creates a table on disk, and the tests
 * change the info structure or the key tree, save, reopen and look again. They also cover a save
 * that fails and the different ownership of a table's own tree and a tree made by the caller.
 */
#include <gmock/gmock.h>

#include "frame/files/file.h"
#include "frame/text/strings.h"
#include "support/file_faults.h"
#include "support/host_map.h"
#include "support/tables.h"
#include "tables/registry/registry.h"
#include "tables/search/column_index.h"

namespace zeph::test {
namespace {

class SearchSettings : public testing::Test {
 protected:
  // The table object is local to the constructor, so the tests work on the files it leaves in the
  // folder and open them by way of reopen.
  SearchSettings() {
    const TestTable table(folder / "towns",
                          {{"name", ValueKind::Text, 20}, {"zip", ValueKind::Integer}, {"note", ValueKind::Text, 5}},
                          {{{"Ayr", 1}}});
    idx_GetOrBuildColumnIndex(table.descriptor(), 0);
    idx_GetOrBuildColumnIndex(table.descriptor(), 1);
  }
  ~SearchSettings() override {
    CVFreeTableInfo(&info);
    CVCloseTable("towns");
  }

  // Releases the old info and closes the table first, so that what is checked afterwards was read
  // from the saved files. The first call relies on info having been initialised to zeros.
  void reopen() {
    CVFreeTableInfo(&info);
    CVCloseTable("towns");
    ASSERT_TRUE(CVOpenTable((folder / "towns").c_str(), nullptr, 0));
    ASSERT_TRUE(CVGetTableInfo("towns", ZEPH_TABLE_INFO_STORED_COLUMNS | ZEPH_TABLE_INFO_READ_ONLY, &info));
  }

  // Looks the table up on each call, because a tree obtained before reopen belongs to a table that
  // has since been closed.
  static ZephKeyTree tree() { return CVGetTableMetadata(reinterpret_cast<ZephTable>(tab_FindByName("towns").get())); }

  static std::string valueOf(ZephKeyTree keys, const char* path) {
    // This text is what the caller sees if the lookup writes nothing to the buffer.
    char text[40] = "(none)";
    CVMetadataGetValue(keys, path, text, sizeof text);
    return text;
  }

  TempFolder folder;
  ZephTableInfo info{};
};

TEST_F(SearchSettings, SurviveRoundsOfSavingWithTheOtherMetadata) {
  reopen();
  // Index numbers count from one, while the list counts from zero: zip is list[1] and has index 2.
  EXPECT_EQ(std::tuple(info.list[1].index, info.list[1].searched, info.list[1].unrefined), std::tuple(2, 1, 1));
  EXPECT_EQ(std::tuple(info.list[2].index, info.list[2].searched), std::tuple(ZEPH_NO_INDEX, 0));
  ASSERT_TRUE(CVMetadataSetValue(tree(), "\\Owner", "Ann"));
  info.list[0].unrefined = 0;
  str_CopyN(info.list[0].refiningFile, "counties.tab");
  info.list[2].searched = 1;
  ASSERT_TRUE(CVSaveTableMetadata("towns", &info)) << takeErrors();

  reopen();
  str_CopyN(info.list[1].searchFormat, "%5s");
  ASSERT_TRUE(CVSaveTableMetadata("towns", &info)) << takeErrors();

  reopen();
  EXPECT_EQ(info.readOnly, ZEPH_TABLE_EDITABLE);
  EXPECT_EQ(info.list[0].unrefined, 0);
  EXPECT_STREQ(info.list[0].refiningFile, "counties.tab");
  EXPECT_STREQ(info.list[1].searchFormat, "%5s");
  EXPECT_EQ(info.list[2].searched, 0) << "it has no index";
  EXPECT_EQ(valueOf(tree(), "\\Owner"), "Ann");
  const std::string text = folder.read("towns.TAB");
  // Equal first and last positions show that repeated saving has not appended a second metadata
  // block.
  EXPECT_EQ(text.find("begin_metadata"), text.rfind("begin_metadata"));

  ASSERT_TRUE(CVMetadataSetValue(tree(), "\\FIELDS\\COL1\\ISSEARCHED", "no"));
  info.list[0].searched = 0;
  ASSERT_TRUE(CVSaveTableMetadata("towns", &info));
  reopen();
  // Turning the search off also resets the refinement: unrefined was 0 when saved and comes back
  // as 1.
  EXPECT_EQ(std::tuple(info.list[0].searched, info.list[0].unrefined), std::tuple(0, 1));
}

TEST_F(SearchSettings, AFailedSaveIsReportedAndChangesNothing) {
  reopen();
  const auto files = folder.snapshot();
  const FailingWrite fault(1);
  EXPECT_FALSE(CVSaveTableMetadata("towns", &info));
  EXPECT_EQ(folder.snapshot(), files);
  // The tree in memory must stay as it was too, not just the files.
  EXPECT_TRUE(CVMetadataIsEmpty(tree()));
}

TEST_F(SearchSettings, TheTreeOfATableGoesThroughAFileButIsNeverFreed) {
  reopen();
  ASSERT_TRUE(CVMetadataSetValue(tree(), "\\Owner", "Ann"));
  // Has no effect on a tree that belongs to a table; the value set above is still written out
  // below.
  CVMetadataFree(tree());

  const File file = file_Register(folder / "keys", FileType::Any);
  const auto number = static_cast<std::int32_t>(file.handle());
  {
    // The block closes the file after writing, before it is opened again for reading.
    const OpenFile open(file, FileMode::Create, FileUse::Stream);
    CVMetadataWrite(tree(), number, "' ");
  }
  const OpenFile open(file, FileMode::Read, FileUse::Stream);
  // Unlike the table's tree, this one belongs to the caller and must be freed.
  const ZephKeyTree copy = CVMetadataNew();
  ASSERT_TRUE(CVMetadataRead(copy, number, "' ")) << takeErrors();
  EXPECT_EQ(valueOf(copy, "\\Owner"), "Ann");
  CVMetadataFree(copy);
  EXPECT_EQ(CVGetTableMetadata(reinterpret_cast<ZephTable>(&info)), nullptr);
}

}  // namespace
}  // namespace zeph::test
