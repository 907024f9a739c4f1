/*
 * Runs copying, renaming, deleting, swapping and replacing on real files in a temporary folder,
 * then compares the whole folder with the expected contents. Faults are forced through file modes,
 * a second open handle or a FailingWrite that makes a chosen write or rename fail. The recurring
 * rule is that a failed operation leaves the files as they were.
 */
#include "frame/files/file_operations.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "frame/errors.h"
#include "messages/files.h"
#include "support/file_faults.h"
#include "support/temp_folder.h"

namespace zeph {
namespace {

using test::FailingWrite;
using Contents = std::map<std::string, std::string>;

class FileOperations : public testing::Test {
 protected:
  File named(std::string_view name) { return file_Register(folder / name, FileType::Any); }

  // The file is handed over still open and holding the new content; the target itself is not
  // touched until the swap.
  File staged(FileHandle target, std::string_view content) {
    File file = file_RegisterStaged(target);
    EXPECT_TRUE(file_Open(file, FileMode::Create) && file_Write(file, asBytes(content)));
    return file;
  }

  // The order of members matters: the files need the folder, and the snapshot must be taken after
  // both are written.
  test::TempFolder folder;
  File a = file_Register(folder.write("a", "A"), FileType::Any);
  File b = file_Register(folder.write("b", "B"), FileType::Any);
  const Contents before = folder.snapshot();
  const NoBusyRetry atOnce;
};

TEST_F(FileOperations, CopyTakesPendingChangesAndNeverEmptiesItsSource) {
  const OpenFile open(a, FileMode::ReadWrite);
  // The added byte may still be waiting in the cache, and the copy must include it.
  ASSERT_TRUE(file_WriteAt(a, 1, asBytes("+")));
  EXPECT_TRUE(file_Copy(a, b, CopyMode::Append));
  EXPECT_EQ(folder.read("b"), "BA+");
  EXPECT_TRUE(file_Copy(a, b));
  EXPECT_EQ(file_ReadAll(b), (Bytes{'A', '+'}));

  // The alias differs only in case and names the same file. Opening it for creation would empty
  // the source, so the copy must be refused first.
  const File alias = named("B");
  EXPECT_FALSE(file_Copy(b, alias));
  EXPECT_EQ(folder.read("b"), "A+");

  const FailingWrite fullDisk(2);
  EXPECT_FALSE(file_Copy(a, b));
  EXPECT_TRUE(err_Holds(msg::FileCopyFailed));
}

TEST_F(FileOperations, Rename) {
  EXPECT_FALSE(file_Rename(a, "B"));
  EXPECT_TRUE(err_Holds(msg::RenameTargetExists));
  // A change of case alone is allowed, although the new name matches an existing file: the file
  // itself.
  EXPECT_TRUE(file_Rename(a, "A"));
  EXPECT_EQ(folder.snapshot(), (Contents{{"A", "A"}, {"b", "B"}}));
  {
    // The single failed rename stands for a move between devices, so the file must reach its new
    // name in another way.
    const FailingWrite otherDevice(1, FailingWrite::Extent::Once, FileChange::Rename);
    EXPECT_TRUE(file_Rename(a, "c", FileType::Map));
    EXPECT_EQ(file_GetFileName(a), "c.MAP");
  }

  chmod((folder / "b").c_str(), 0444);
  EXPECT_FALSE(file_Rename(b, "d"));
  EXPECT_TRUE(err_Holds(msg::OldFileNotDeleted));
  // The write-protected "b" cannot be removed, so no copy named "d" may stay behind.
  EXPECT_EQ(folder.snapshot(), (Contents{{"c.MAP", "A"}, {"b", "B"}}));
}

TEST_F(FileOperations, AGroupIsDeletedWholeOrNotAtAll) {
  const std::array group = {a.handle(), b.handle()};
  {
    const File other = named("b");
    const OpenFile inUse(other, FileMode::Read);
    // "b" is open through another registration. "a" must survive as well, although nothing holds
    // it.
    EXPECT_FALSE(file_DeleteGroup(group));
    EXPECT_EQ(folder.snapshot(), before);
  }
  EXPECT_TRUE(file_DeleteGroup(group));
  EXPECT_EQ(folder.snapshot(), Contents());
}

TEST_F(FileOperations, ASwapThatFailsAnywhereChangesNothing) {
  const File c = named("c");
  const File d = file_Register(folder.write("d", "D"), FileType::Any);
  const Contents old = folder.snapshot();
  const auto swapAll = [&] {
    const std::array next = {staged(a, "newA"), staged(c, "newC"), staged(d, "newD")};
    // The entry for "b" has no replacement, which deletes it, while "c" does not exist yet and is
    // created. One call thus covers replacing, deleting and creating.
    return file_SwapIn(std::array<FileSwap, 4>{{{a, next[0]}, {b}, {c, next[1]}, {d, next[2]}}});
  };

  for (const auto& [change, count] : {std::pair(FileChange::Write, 3), std::pair(FileChange::Rename, 5)}) {
    // Each pass lets the nth write or rename fail once, so the swap must undo itself from every
    // stage. The files are staged anew each time.
    for (int n = 1; n <= count; ++n) {
      const FailingWrite fault(n, FailingWrite::Extent::Once, change);
      EXPECT_FALSE(swapAll());
      ASSERT_EQ(folder.snapshot(), old) << n;
    }
  }
  EXPECT_TRUE(swapAll());
  EXPECT_EQ(folder.snapshot(), (Contents{{"a", "newA"}, {"c", "newC"}, {"d", "newD"}}));
}

TEST_F(FileOperations, AReplacementKeepsLinksAndPermissionsAndRespectsProtection) {
  const auto replace = [](FileHandle target) {
    FileReplacement out(target);
    return out && file_Write(out.handle(), asBytes("new")) && out.commit();
  };
  // The file lacks write permission, so it must be reported as busy and not be replaced behind its
  // protection.
  chmod((folder / "a").c_str(), 0440);
  EXPECT_FALSE(replace(a));
  EXPECT_TRUE(err_Holds(msg::FileBusy));
  EXPECT_EQ(folder.snapshot(), before);

  chmod((folder / "a").c_str(), 0640);
  ASSERT_EQ(symlink("a", (folder / "link").c_str()), 0);
  const File link = named("link");
  EXPECT_TRUE(replace(link));
  // Replacing through the link must change the file it points to, and that file must keep mode
  // 0640.
  EXPECT_EQ(folder.read("a"), "new");
  struct stat info {};
  stat((folder / "a").c_str(), &info);
  EXPECT_EQ(info.st_mode & 0777, 0640U);
}

}  // namespace
}  // namespace zeph
