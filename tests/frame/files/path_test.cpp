/*
 * Checks path text handling and file lookup against fixed expectations. The text tests pass
 * literals through the path functions and compare the results, while the lookup tests create real
 * files in a temporary folder and ask for them with other case, separators or endings. The current
 * directory, code pages and search path are state outside the calls: scope objects set the first
 * two for one test, and the search path is reset by hand.
 */
#include "frame/files/path.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "frame/files/table_search.h"
#include "platform/system/code_page.h"
#include "support/temp_folder.h"
#include "zeph/errors.h"
#include "zeph/files.h"

namespace zeph {
namespace {

TEST(Path, MakeAbsolute) {
  const DirectoryScope outer("/base");
  const DirectoryScope inner("dir");
  const std::pair<const char*, const char*> cases[] = {
      {R"(C:\a\b\..\c\.\d\)", "C:/a/c/d"}, {R"(C:\..)", "C:"}, {R"(\\srv\share\x)", "//srv/share/x"},
      {R"(..\x//y/)", "/base/x/y"},        {"/../..", "/"},    {"", "/base/dir"},
  };
  for (const auto& [given, absolute] : cases) EXPECT_EQ(path_MakeAbsolute(given), absolute) << given;

  EXPECT_EQ(path_ResolveRelative("a", "/"), "/a");
  EXPECT_EQ(path_ResolveRelative("\\a", "D:/maps/"), "D:/a");
  EXPECT_EQ(path_ResolveRelative("/a", "/maps/"), "/a");
}

TEST(Path, Extensions) {
  // An ending such as .dat is replaced, but .old counts as part of the name and gets .TAB added
  // behind it. Dots in folder names are left alone.
  const std::array<const char*, 3> cases[] = {
      {"roads.dat", ".TAB", "roads.TAB"},
      {"roads.old", ".TAB", "roads.old.TAB"},
      {"a.tab/  roads .Map", ".ID", "a.tab/roads.ID"},
      {"roads.", ".TAB", "roads.TAB"},
      {"roads.qtf", "", "roads"},
  };
  for (const auto& [path, extension, changed] : cases) EXPECT_EQ(path_SetExtension(path, extension), changed);

  EXPECT_EQ(path_SplitName(R"(C:\web\index.html)").name, "index.html");
  EXPECT_EQ(path_SplitName("C:x").directory, "C:");
  EXPECT_EQ(path_GetBaseName("/maps/5th street.dat.TAB"), "_5th_street");
}

TEST(Path, ExportsKeepAPathWholeOrLeaveItAlone) {
  EXPECT_STREQ(CVget_extension(ZEPH_FILE_ACCESS_ROW_IDS), ".aid");
  for (const int type : {-1, 0, 36, 69, 257}) EXPECT_EQ(CVget_extension(type), nullptr);

  // The 256 letters are followed by zero bytes, so they form a terminated string. Adding .TAB
  // makes 260 characters; changing that to .longer would take 263, so the buffer must stay
  // untouched.
  std::string buffer(256, 'x');
  buffer.resize(ZEPH_PATH_SIZE);
  CVmake_extension(buffer.data(), ".TAB");
  EXPECT_EQ(buffer.substr(255, 5), "x.TAB");
  CVmake_extension(buffer.data(), ".longer");
  EXPECT_EQ(buffer.substr(255, 5), "x.TAB");
  EXPECT_TRUE(CVHasErrors(nullptr));
}

TEST(Path, TrailByteIsNoSeparator) {
  // In code page 932 the bytes 95 5C are one character whose second byte equals a backslash.
  const ScopedCodePages japanese({932, 932});
  EXPECT_EQ(path_MakeAbsolute("\\dir\\\x95\x5C.TAB"), "/dir/\x95\x5C.TAB");
  EXPECT_EQ(path_SplitName("dir\\\x95\x5C.TAB").name, "\x95\x5C.TAB");
}

TEST(Path, ResolvesExactlyFirstThenIgnoringCase) {
  const test::TempFolder folder;
  const std::string upper = folder.write("Maps/ROADS.map", "");
  const std::string lower = folder.write("Maps/roads.map", "");
  const std::string bare = folder.write("Maps/bare", "");

  // Both spellings of the file exist, so an exact match must win. Roads.TAB matches neither
  // exactly and gets ROADS.map, the first in the listing order.
  EXPECT_EQ(path_Resolve(folder / "maps\\roads.map"), lower);
  EXPECT_EQ(path_Locate(folder / "MAPS/Roads.TAB", FileType::Map), upper);
  // The existing folder takes its spelling from disk, while the part that does not exist stays as
  // given.
  EXPECT_EQ(path_Resolve(folder / "maps/New/x"), folder / "Maps/New/x");
  EXPECT_EQ(path_Resolve(folder / "maps/BARE."), bare);
  EXPECT_EQ(path_ListFiles(folder / "maps", ".MAP"), (std::vector<std::string>{"ROADS.map", "roads.map"}));
  EXPECT_FALSE(path_FileExists(folder / "Maps"));
  EXPECT_FALSE(path_FileExists("/" + lower));
  EXPECT_FALSE(path_FileExists("C:" + lower));
}

TEST(TableSearch, FindsBelowALongSearchPathWithACycle) {
  const test::TempFolder folder;
  const std::string roads = folder.write("top/b/c/roads.tab", "");
  // The link makes top contain itself, so a search that follows links without limit would not end.
  ASSERT_EQ(symlink((folder / "top").c_str(), (folder / "top/a").c_str()), 0);

  path_SetSearchPath("");
  EXPECT_EQ(path_FindTable("roads"), std::nullopt);
  EXPECT_EQ(path_FindTable(folder / "top/b/c/roads"), roads);

  // An overlong entry and an empty one must not stop the search from reaching the third.
  path_SetSearchPath("/" + std::string(2000, 'x') + ";;" + folder / "top\\");
  EXPECT_EQ(path_FindTable("D:\\elsewhere\\ROADS.DAT"), roads);
  EXPECT_EQ(path_FindTable("rivers"), std::nullopt);
  path_SetSearchPath("");
}

}  // namespace
}  // namespace zeph
