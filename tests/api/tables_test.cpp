/*
 * Drives the table and metadata calls through real files in a temporary folder. The fixture
 * creates tables, closes them and hands back their paths; the tests then open, save, overwrite and
 * delete them, following how many uses are left and which files remain. Failed calls leave text in
 * a shared error store that takeErrors reads. The last test touches no table and works on key
 * trees through their handles.
 */
#include <gmock/gmock.h>

#include <cstring>

#include "support/host_map.h"

namespace zeph::test {
namespace {

using testing::HasSubstr;

// The thirteen low bits. The flags for the column lists are added separately where they are
// wanted, because that request is paired with CVFreeTableInfo.
constexpr std::uint32_t kAllFields = 0x1FFF;

// Mask 0 asks for no field, so info may stay uninitialised and the return value alone gives the
// answer. A negative answer also records an error.
bool isOpen(const char* alias) {
  ZephTableInfo info;
  return CVGetTableInfo(alias, 0, &info);
}

// Zeroed first, so that a failed call returns zeros rather than garbage. The streamed takeErrors
// runs only when the expectation fails.
ZephTableInfo infoOf(const char* alias, std::uint32_t mask = kAllFields) {
  ZephTableInfo info{};
  EXPECT_TRUE(CVGetTableInfo(alias, mask, &info)) << takeErrors();
  return info;
}

class Tables : public testing::Test {
 protected:
  // Creating a table also opens it, so one close is needed to leave nothing but its files. The
  // returned path has no extension.
  std::string createClosed(const char* name) {
    EXPECT_TRUE(CVCreateTable((folder / name).c_str(), 20, "Some \"towns\"", nullptr));
    EXPECT_TRUE(CVCloseTable(name));
    return folder / name;
  }

  TempFolder folder;
  char alias[ZEPH_ALIAS_SIZE] = "";
};

TEST_F(Tables, EveryOpenNeedsItsClose) {
  const std::string path = createClosed("towns");
  ASSERT_TRUE(CVOpenTable(path.c_str(), alias, sizeof alias));
  EXPECT_STREQ(alias, "towns");
  // A second use of the same table, this time named with its extension. Four bytes hold three
  // letters and the terminator, so "towns" is cut to "tow".
  ASSERT_TRUE(CVOpenTableHidden((path + ".tab").c_str(), alias, 4));
  EXPECT_STREQ(alias, "tow");

  // Two opens take two closes, and the alias matches in either case. Closing a table that is no
  // longer open still succeeds, whereas deleting one fails.
  EXPECT_TRUE(CVCloseTable("TOWNS"));
  EXPECT_TRUE(isOpen("towns"));
  EXPECT_TRUE(CVCloseTable("towns"));
  EXPECT_FALSE(isOpen("towns"));
  EXPECT_THAT(takeErrors(), HasSubstr("towns is not open"));
  EXPECT_TRUE(CVCloseTable("towns"));
  EXPECT_FALSE(CVDeleteTable("towns"));

  EXPECT_FALSE(CVOpenTable((folder / "none").c_str(), alias, sizeof alias));
  EXPECT_TRUE(CVHasErrors(nullptr));
  // The alias buffer may be null. With a single use left the delete goes through and takes the
  // files with it.
  ASSERT_TRUE(CVOpenTable(path.c_str(), nullptr, 0));
  EXPECT_FALSE(CVHasErrors(nullptr));
  EXPECT_TRUE(CVDeleteTable("towns"));
  EXPECT_THAT(folder.snapshot(), testing::IsEmpty());
}

TEST_F(Tables, ALayerKeepsItsTable) {
  HostMap map;
  const ZephLayer layer = map.newLayer("lakes");
  // Both the creation and the layer hold a use at this point, which is one too many for a delete.
  EXPECT_FALSE(CVDeleteTable("lakes"));
  EXPECT_THAT(takeErrors(), HasSubstr("in use"));

  // The failed delete left the use, so this close is the last.
  EXPECT_TRUE(CVCloseTable("lakes"));
  // Held by the layer alone, the table can still be described, but its number is 0.
  EXPECT_EQ(infoOf("lakes").number, 0);
  map.add(layer, map.point({1, 1}));

  // Opened again, it outlives the layer.
  ASSERT_TRUE(CVOpenTable((map.folder / "lakes").c_str(), alias, sizeof alias));
  CVRemoveLayer(map, layer, nullptr, nullptr);
  EXPECT_EQ(infoOf("lakes").rowCount, 1);
  EXPECT_TRUE(CVDeleteTable("lakes"));
}

TEST_F(Tables, UsesFollowASavedTableToItsNewAlias) {
  ASSERT_TRUE(CVOpenTable(createClosed("towns").c_str(), alias, sizeof alias));
  // The open use moves to the new alias and no second one is added, so one close is enough.
  ASSERT_TRUE(CVSaveTableAs("towns", (folder / "copy").c_str())) << takeErrors();
  EXPECT_TRUE(folder.has("copy.MAP"));
  EXPECT_TRUE(isOpen("copy"));
  EXPECT_TRUE(CVCloseTable("copy"));
  EXPECT_FALSE(isOpen("copy"));
}

TEST_F(Tables, CreatingOverwritesOnlyAClosedTable) {
  const std::string path = createClosed("towns");
  // A null description reads back as empty where the old table had text, which proves that the
  // closed table was replaced.
  ASSERT_TRUE(CVCreateTable(path.c_str(), 7, nullptr, nullptr));
  EXPECT_STREQ(infoOf("towns").description, "");

  const auto files = folder.snapshot();
  // The first call fails because towns is open, the second because its folder does not exist. The
  // equal snapshots show that neither left a partial file.
  EXPECT_FALSE(CVCreateTable(path.c_str(), 9, nullptr, nullptr));
  EXPECT_FALSE(CVCreateTable((folder / "missing/other").c_str(), 9, nullptr, nullptr));
  EXPECT_FALSE(isOpen("other"));
  EXPECT_EQ(folder.snapshot(), files);
  EXPECT_TRUE(CVCloseTable("towns"));
  EXPECT_FALSE(isOpen("towns"));
}

TEST_F(Tables, AreFoundAlongTheSearchPath) {
  folder.write("deep/er/keep", "");
  ASSERT_TRUE(CVCreateTable((folder / "deep/er/hidden").c_str(), 5, nullptr, nullptr));
  CVCloseTable("hidden");
  EXPECT_FALSE(CVOpenTable("hidden", alias, sizeof alias));
  // The list is split at semicolons, a folder that does not exist is passed over, and the search
  // goes down two levels to deep/er.
  CVSetSearchPaths(("/nowhere;" + folder.path() + "\\").c_str());
  EXPECT_TRUE(CVOpenTable("hidden", alias, sizeof alias));
  CVCloseTable("hidden");

  char path[ZEPH_PATH_SIZE] = "/a/b/../c";
  // The result counts the terminator: "/a/c" is four characters, so 5 comes back.
  EXPECT_EQ(CVMakePathAbsolute(path), 5);
  EXPECT_STREQ(path, "/a/c");
  // The last byte is left alone as the terminator. A relative name this long has no room for a
  // folder in front, and 0 reports the failure.
  std::memset(path, 'x', ZEPH_PATH_SIZE - 1);
  EXPECT_EQ(CVMakePathAbsolute(path), 0);
}

TEST_F(Tables, DescribeThemselves) {
  HostMap map;
  ASSERT_TRUE(CVOpenTableHidden(createClosed("unseen").c_str(), alias, sizeof alias));
  const ZephLayer layer = map.openLayer(createClosed("towns"));
  EXPECT_EQ(infoOf("towns").objectClass, ZEPH_HOLDS_OTHER);
  map.add(layer, map.point({1, 1}));
  map.add(layer, map.polyline({{{0, 0}, {1, 1}}}));

  ZephTableInfo info = infoOf("TOWNS", kAllFields | ZEPH_TABLE_INFO_COLUMNS | ZEPH_TABLE_INFO_STORED_COLUMNS);
  EXPECT_STREQ(info.name, "towns");
  EXPECT_STREQ(info.description, "Some \"towns\"");
  EXPECT_EQ(std::tuple(info.number, info.type, info.columnCount, info.mappable, info.readOnly, info.replaceable,
                       info.rowCount, info.switchCOff, info.objectClass, info.listCount),
            std::tuple(1, ZEPH_TABLE_BASE, 1, 1, 0, 0, 2, 1, ZEPH_HOLDS_LINES, 1));
  EXPECT_STREQ(info.list->name, "GEONAME");
  EXPECT_EQ(std::tuple(info.list->type, info.list->width, info.list->index), std::tuple(ZEPH_COLUMN_TEXT, 20, 0));
  CVFreeTableInfo(&info);
  EXPECT_EQ(info.list, nullptr);

  // Only the fields named in the mask are written. The 9 reads back as
  // ZEPH_TABLE_MARKED_READ_ONLY, and an unknown table fails even with mask 0.
  info = {.readOnly = 9, .description = "New"};
  ASSERT_TRUE(CVSetTableInfo("towns", ZEPH_TABLE_INFO_READ_ONLY | ZEPH_TABLE_INFO_DESCRIPTION, &info));
  EXPECT_EQ(infoOf("towns").readOnly, ZEPH_TABLE_MARKED_READ_ONLY);
  EXPECT_STREQ(infoOf("towns").description, "New");
  EXPECT_FALSE(CVSetTableInfo("other", 0, &info));

  ZephCSysParms parms;
  ASSERT_TRUE(CVGetTableProjectionInfo("towns", &parms));
  // The unary plus passes a promoted copy of each field instead of binding a reference to it.
  EXPECT_EQ(std::tuple(+parms.projection, +parms.hasBounds, +parms.bounds.y2), std::tuple(ZEPH_PROJ_LONLAT, 1, 1000));
  CVCloseTable("unseen");
}

TEST(Metadata, TreesOfTheHost) {
  const ZephKeyTree tree = CVMetadataNew();
  EXPECT_TRUE(CVMetadataIsEmpty(tree));
  ASSERT_TRUE(CVMetadataSetValue(tree, "\\Survey\\Year", "1998"));
  ASSERT_TRUE(CVMetadataSetValue(tree, "\\Survey\\By", "Ann"));
  // A null value for an existing key succeeds and leaves "1998" in place, as the next read shows.
  // Paths must start with a backslash.
  ASSERT_TRUE(CVMetadataSetValue(tree, "\\survey\\year", nullptr));
  EXPECT_FALSE(CVMetadataSetValue(tree, "Survey", "x"));

  char name[8];
  char value[4];
  // The full length is returned even when the buffer cuts the text. A key without a value gives 0,
  // which differs from ZEPH_NO_KEY for a missing key.
  EXPECT_EQ(CVMetadataGetValue(tree, "\\SURVEY\\Year", value, sizeof value), 4);
  EXPECT_STREQ(value, "199");
  EXPECT_EQ(CVMetadataGetValue(tree, "\\Survey", nullptr, 0), 0);
  EXPECT_EQ(CVMetadataGetValue(tree, "\\Other", nullptr, 0), ZEPH_NO_KEY);

  // The detached branch becomes a tree of its own: it outlives the old one and needs its own
  // CVMetadataFree.
  const ZephKeyTree survey = CVMetadataDetachKey(tree, "\\Survey");
  EXPECT_TRUE(CVMetadataIsEmpty(tree));
  EXPECT_TRUE(CVMetadataDeleteKey(tree, "\\Survey"));
  CVMetadataFree(tree);
  EXPECT_FALSE(CVMetadataSetValue(tree, "\\A", "freed"));

  ZephKeyEnumerator keys;
  ASSERT_TRUE(CVMetadataFirstKey(survey, "\\", &keys));
  // Keys come in the order they were added, Year before By. Without a value buffer the result is
  // 0.
  EXPECT_EQ(CVMetadataNextKey(&keys, name, sizeof name, nullptr, 0), 0);
  EXPECT_STREQ(name, "Year");
  EXPECT_EQ(CVMetadataNextKey(&keys, nullptr, 0, value, sizeof value), 3);
  EXPECT_STREQ(value, "Ann");
  EXPECT_EQ(CVMetadataNextKey(&keys, name, sizeof name, nullptr, 0), ZEPH_NO_KEY);
  CVMetadataFree(survey);
}

}  // namespace
}  // namespace zeph::test
