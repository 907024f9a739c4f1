/*
 * Tests the file layer from registration through opening, cached reading and writing to text
 * lines. A file is registered first, then opened, and each successful open needs its own close.
 * Changes may stay in a cache shared by all files until a close or shutdown writes them out, so
 * the tests compare what the handles see with what is on disk. Names are matched without regard to
 * case unless the disk holds both spellings.
 */
#include "frame/files/file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "frame/errors.h"
#include "frame/files/path.h"
#include "frame/files/text_file.h"
#include "messages/files.h"
#include "platform/scope_exit.h"
#include "support/file_faults.h"
#include "support/temp_folder.h"

namespace zeph {
namespace {

class Files : public testing::Test {
 protected:
  File make(std::string_view name, std::string_view content) {
    return file_Register(folder.write(name, content), FileType::Any);
  }

  test::TempFolder folder;
};

TEST_F(Files, Registration) {
  File table = file_RegisterUnique(folder / "X.TAB", FileType::Table);
  EXPECT_GE(static_cast<int>(table.handle()), 1000);
  // Nothing exists on disk at this path, yet it is recognised as the same file once "sub/.." is
  // resolved and case is ignored.
  EXPECT_FALSE(file_RegisterUnique(folder / "sub/../x.tab", FileType::Table));
  EXPECT_TRUE(err_Holds(msg::FileAlreadyRegistered));
  EXPECT_EQ(file_FindRegistered(folder / "x.TAB", FileType::Any), table.handle());

  const File map = file_RegisterRelated(table, FileType::Map);
  EXPECT_EQ(file_GetRelativePath(map, table), "X.MAP");

  // Two files that the disk tells apart are two files.
  const File upper = file_RegisterUnique(folder.write("Y.TAB", ""), FileType::Table);
  EXPECT_TRUE(file_RegisterUnique(folder.write("y.TAB", ""), FileType::Table));

  // The handle value is copied before the reset ends the registration. Using it afterwards must
  // give an empty path and an error.
  const FileHandle stale = table.handle();
  table.reset();
  EXPECT_EQ(file_GetPath(stale), "");
  EXPECT_TRUE(err_Holds(msg::InvalidFileHandle));
}

TEST_F(Files, TemporaryFilesTakeFreeNamesAndVanish) {
  std::string next;
  {
    const File first = file_RegisterTemp(folder.path());
    const int number = std::stoi(file_GetFileName(first).substr(4));
    // Adding 10000 and dropping the first digit pads the number to four digits: after 41 comes
    // "0042", and after 9999 comes "0000".
    next = "~MAP" + std::to_string(10000 + (number + 1) % 10000).substr(1) + ".TMP";
    // The next name is taken in advance, so the second temporary file must pass over it and leave
    // its content alone.
    folder.write(next, "someone else's");
    const File second = file_RegisterTemp(folder.path());
    EXPECT_EQ(folder.snapshot().size(), 3U);
  }
  EXPECT_EQ(folder.snapshot(), (std::map<std::string, std::string>{{next, "someone else's"}}));
}

TEST_F(Files, OpensNestAndWritingReopens) {
  const File file = make("a", "abc");
  ASSERT_TRUE(file_Open(file, FileMode::Read));
  EXPECT_FALSE(file_Write(file, asBytes("x")));
  EXPECT_FALSE(file_Open(file, FileMode::Create));
  EXPECT_FALSE(file_Open(file, FileMode::Read, FileUse::Stream));
  EXPECT_TRUE(err_Holds(msg::FileOpenInAnotherWay));

  // A second open for writing upgrades the file and adds a level, so two closes are needed and the
  // third fails.
  ASSERT_TRUE(file_Open(file, FileMode::ReadWrite));
  // Position 4 is one past the end of "abc", and the gap is filled with a zero byte.
  EXPECT_TRUE(file_WriteAt(file, 4, asBytes("x")));
  EXPECT_TRUE(file_Close(file));
  EXPECT_TRUE(file_IsOpen(file));
  EXPECT_TRUE(file_Close(file));
  EXPECT_EQ(folder.read("a"), std::string("abc\0x", 5));
  EXPECT_FALSE(file_Close(file));
  EXPECT_TRUE(err_Holds(msg::FileNotOpen));
}

TEST_F(Files, AWriteProtectedFileIsBusyAndStaysOpenForReading) {
  const File file = make("a", "abc");
  chmod((folder / "a").c_str(), 0444);
  const NoBusyRetry atOnce;
  const OpenFile reading(file, FileMode::Read);
  // The refused upgrade must not cost the reader its open file.
  EXPECT_FALSE(file_Open(file, FileMode::ReadWrite));
  EXPECT_TRUE(err_Holds(msg::FileBusy));
  EXPECT_EQ(file_ReadAll(file), (Bytes{'a', 'b', 'c'}));
}

TEST_F(Files, ASecondProcessIsShutOutAndTruncatesNothing) {
  const File file = make("a", "abc");
  const OpenFile reading(file, FileMode::Read);
  const pid_t child = fork();
  if (child == 0) {
    const NoBusyRetry atOnce;
    const File other = file_Register(folder / "a", FileType::Any);
    const bool shutOut = !file_Open(other, FileMode::Create) && !file_Open(other, FileMode::ReadWrite);
    // _exit skips the destructors in the child, which would otherwise remove the temporary folder
    // that the parent still uses. Reading must still be allowed there.
    _exit(shutOut && err_Holds(msg::FileBusy) && file_Open(other, FileMode::Read) ? 0 : 1);
  }
  // Starting at -1 keeps a failed waitpid from looking like success.
  int status = -1;
  waitpid(child, &status, 0);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(folder.read("a"), "abc");
}

TEST_F(Files, OpenFailures) {
  const File missing = file_Register(folder / "missing", FileType::Any);
  EXPECT_FALSE(file_Open(missing, FileMode::Read));
  EXPECT_TRUE(err_Holds(msg::FileNotFound));
  // The registered path is in lower case, so opening it now must find this file by ignoring case.
  folder.write("MISSING", "");
  EXPECT_TRUE(OpenFile(missing, FileMode::Read));

  std::vector<File> files;
  // Every open file stays in the vector. The loop stops at the first failure, so the 256th open is
  // the one refused.
  do {
    files.push_back(file_Register(folder / "MISSING", FileType::Any));
  } while (file_Open(files.back(), FileMode::Read));
  EXPECT_EQ(files.size(), 256U);
  EXPECT_TRUE(err_Holds(msg::TooManyOpenFiles));
}

TEST_F(Files, ChangesByOthersAreSeenHoweverSoonTheyCome) {
  const File file = make("a", "1");
  const File other = file_Register(folder / "a", FileType::Any);
  EXPECT_EQ(file_ReadAll(file), Bytes{'1'});
  EXPECT_FALSE(file_ChangedOnDisk(file));
  // The new content has the same length and comes at once, so neither size nor a coarse file time
  // is enough to notice it.
  folder.write("a", "2");
  EXPECT_EQ(file_ReadAll(file), Bytes{'2'});

  OpenFile writing(other, FileMode::ReadWrite);
  ASSERT_TRUE(file_Write(other, asBytes("3")) && writing.close());
  EXPECT_EQ(file_ReadAll(file), Bytes{'3'});
  // The write through the other registration counts as a change for this one, but not for the one
  // that made it.
  EXPECT_TRUE(file_ChangedOnDisk(file));
  EXPECT_EQ(file_ReadAll(other), Bytes{'3'});
  EXPECT_FALSE(file_ChangedOnDisk(other));
}

TEST_F(Files, RandomWorkOnMoreBlocksThanTheCacheHoldsMatchesAModel) {
  file_Startup(400);
  // The small cache must not outlast the test. This guard is declared before the files, so it runs
  // after they are destroyed.
  const ScopeExit restore([] { file_Startup(); });
  const std::array<File, 2> files = {make("0", ""), make("1", "")};
  std::array<std::string, 2> models;
  for (const File& file : files) ASSERT_TRUE(file_Open(file, FileMode::Create));

  std::mt19937 random(1);
  const auto below = [&](std::size_t n) { return random() % n; };
  for (int step = 0; step < 6000; ++step) {
    const std::size_t which = below(2);
    const File& file = files[which];
    std::string& model = models[which];
    // About a quarter of the positions are multiples of 512, so that edges of blocks are met
    // often; the others are arbitrary.
    const std::size_t at = below(4) == 0 ? below(600) * 512 : below(300'000);
    // The fill byte runs from 1 to 255 and is never zero, so written data cannot be mistaken for a
    // gap.
    Bytes bytes(1 + below(below(10) == 0 ? 40'000 : 1200), static_cast<std::uint8_t>(1 + step % 255));

    // Of 100 draws, 45 write, 51 read, 3 resize and 1 closes and reopens.
    if (const std::size_t action = below(100); action < 45) {
      ASSERT_TRUE(file_WriteAt(file, at, bytes));
      // Growing the string adds zeros, just as a write beyond the end of the file must.
      model.resize(std::max(model.size(), at + bytes.size()));
      model.replace(at, bytes.size(), asText(bytes));
    } else if (action < 96) {
      file_Seek(file, at);
      // Capping the start at the model's size makes a read beyond the end expect nothing, where
      // substr would throw.
      const std::string expected = model.substr(std::min(at, model.size()), bytes.size());
      bytes.resize(file_Read(file, bytes));
      ASSERT_TRUE(asText(bytes) == expected) << "step " << step;
      ASSERT_EQ(file_Tell(file), std::ssize(bytes) + static_cast<std::int64_t>(at));
    } else if (action < 99) {
      ASSERT_TRUE(file_SetSize(file, at));
      model.resize(at);
    } else {
      // Closing must write out every pending block, so the disk is compared before the file is
      // reopened. Reopening with Create would empty it.
      ASSERT_TRUE(file_Close(file));
      ASSERT_TRUE(folder.read(std::to_string(which)) == model) << "step " << step;
      ASSERT_TRUE(file_Open(file, FileMode::ReadWrite));
    }
    ASSERT_EQ(file_GetSize(file), std::ssize(model));
  }

  // Both files are still open here, so the shutdown itself has to write their pending changes.
  file_Shutdown();
  EXPECT_TRUE(folder.read("0") == models[0] && folder.read("1") == models[1]);
}

TEST_F(Files, AFailedWriteBackSurfacesAtCloseBeforeAnythingIsOverwritten) {
  const File file = make("a", "old");
  OpenFile open(file, FileMode::ReadWrite);
  ASSERT_TRUE(file_WriteAt(file, 0, asBytes("new")) && file_WriteAt(file, 4096, asBytes("more")));

  // The failure is set up after both writes have succeeded, so it strikes when the cache is
  // written back. Reading "old" afterwards shows that nothing was overwritten and that the file
  // did not grow.
  const test::FailingWrite fullDisk(1, test::FailingWrite::Extent::Once);
  EXPECT_FALSE(open.close());
  EXPECT_TRUE(err_Holds(msg::FileWriteFailed));
  EXPECT_EQ(file_ReadAll(file), (Bytes{'o', 'l', 'd'}));
}

TEST_F(Files, ReadLine) {
  const std::string wide(200, 'w');
  // CR LF, a lone CR and a lone LF each end a line and are returned as one line feed. The final 1A
  // byte ends the text and is not a line.
  const File file = make("a", "a\r\nb\rc\n\n" + wide + "\r\n12345\r\n\x1A");
  const OpenFile open(file, FileMode::Read, FileUse::Stream);
  for (const char* line : {"a\n", "b\n", "c\n", "\n"}) EXPECT_EQ(file_ReadLine(file), line);
  EXPECT_EQ(file_ReadLine(file), wide + "\n");
  // A limit splits a long line: the first call gives "123" without a line feed, the next goes on
  // with "45" and the end of the line.
  EXPECT_EQ(file_ReadLine(file, 3), "123");
  EXPECT_EQ(file_ReadLine(file, 3), "45\n");
  EXPECT_EQ(file_ReadLine(file), std::nullopt);
}

TEST_F(Files, TextIsInTheCharacterSetOfTheFile) {
  const File file = make("a", "");
  file_SetCharset(file, Charset::MacRoman);
  OpenFile open(file, FileMode::Create, FileUse::Stream);
  file_WriteText(file, "caf\xE9\n\ny");
  file_Seek(file, 0);
  EXPECT_EQ(file_ReadLine(file), "caf\xE9\n");
  EXPECT_TRUE(open.close());
  // The raw bytes show the conversion: E9 is stored as 8E in Mac Roman, and each line feed as a
  // carriage return. Reading the line back reversed both.
  EXPECT_EQ(folder.read("a"), "caf\x8E\r\ry");
}

}  // namespace
}  // namespace zeph
