/*
 * Exercises message templates, the error store and the report of a failed library load. Errors are
 * pushed to the currently selected store, then read back as a count or as one text, and the counts
 * assume that the default store is empty when a test begins.
 */
#include "frame/errors.h"

#include <gtest/gtest.h>

#include "frame/error_store.h"
#include "frame/libraries.h"
#include "messages/runtime.h"
#include "support/temp_folder.h"

namespace zeph {
namespace {

TEST(Messages, TemplatesAreFilledIn) {
  // A doubled caret yields one caret, and a caret before anything but a known placeholder stays.
  // Inserted text is not scanned again: the second argument "^0" appears literally.
  const std::pair<const char*, const char*> cases[] = {
      {"a^^b^0c", "a^bXc"}, {"50^%", "50^%"}, {"end^", "end^"}, {"^1^0^1", "^0X^0"}, {"^^0", "^0"}};
  for (const auto& [pattern, expected] : cases) EXPECT_EQ(res_Substitute(pattern, "X", "^0"), expected);

  EXPECT_EQ(res_GetString(Message{8006}), "System Error");
  EXPECT_EQ(res_GetString(Message{32000}), "");
}

TEST(ErrorStore, ARepeatedMessageIsMergedButCounted) {
  const auto pushes = err_PushCount();
  err_Push(Severity::Warning, msg::LibraryNotFound, "first");
  // The same message merges even with another severity and argument. The first text is kept, while
  // the push count still rises by two.
  err_Push(Severity::Error, msg::LibraryNotFound, "second");
  EXPECT_EQ(err_GetCount(), 1);
  EXPECT_EQ(err_PushCount(), pushes + 2);
  EXPECT_EQ(err_GetText(), res_Format(msg::LibraryNotFound, "first") + " ");
}

// The leading marker does not cut the text off, but the one after the first error does, so the
// second error is counted and not shown.
TEST(ErrorStore, TextStopsAtTheMarker) {
  err_PushMarker();
  err_Push(Severity::Error, msg::OutOfMemory);
  err_PushMarker();
  err_Push(Severity::Error, msg::CannotResizeBlock);
  err_PushMarker();
  EXPECT_EQ(err_GetCount(), 3);
  EXPECT_EQ(err_GetText(), "Out of memory. ");
}

TEST(ErrorStore, OverflowIsAnnounced) {
  const std::string_view notice = res_GetString(msg::TooManyErrors);
  // These are 31 different messages, so none merge and the last exceeds the 30 that are kept.
  for (int i = 0; i < 31; ++i) err_Push(Severity::Error, Message{20000} + i);
  EXPECT_EQ(err_GetCount(), 30);
  EXPECT_TRUE(err_GetText().ends_with(notice));

  err_Clear();
  // The oversized message is cut to 254 characters, followed by a space and the notice. The next
  // error finds no room, so the count stays at 1.
  err_Push(Severity::Error, msg::LibraryNotFound, std::string(10000, 'x'));
  err_Push(Severity::Error, msg::OutOfMemory);
  EXPECT_EQ(err_GetCount(), 1);
  EXPECT_EQ(err_GetText().size(), 254 + 1 + notice.size());
}

TEST(ErrorStore, ASmallBufferLosesNoLaterError) {
  err_Push(Severity::Error, msg::OutOfMemory);
  EXPECT_EQ(err_GetText(9), "be shown.");
  err_Push(Severity::Error, msg::CannotResizeBlock);
  EXPECT_TRUE(err_Holds(msg::CannotResizeBlock));
}

TEST(ErrorStore, OtherStoresLeaveTheDefaultOneAlone) {
  {
    // The store goes out of scope while still selected, so its end must make the default store
    // current again.
    ErrorStore own;
    err_SelectStore(&own);
    err_Push(Severity::Error, msg::OutOfMemory);
    const auto pushes = err_PushCount();
    {
      const DiscardErrors quiet;
      err_Push(Severity::Error, msg::CannotResizeBlock);
    }
    EXPECT_EQ(err_GetCount(), 1);
    EXPECT_EQ(err_PushCount(), pushes);
  }
  EXPECT_EQ(err_GetCount(), 0);
}

TEST(ErrorStore, FailGivesTheFailureValueOfEachResult) {
  // The return type of each lambda selects the conversion of the result of fail.
  EXPECT_FALSE([]() -> bool { return fail(msg::OutOfMemory); }());
  EXPECT_FALSE([]() -> std::optional<int> { return fail(msg::OutOfMemory); }());
  EXPECT_FALSE([]() -> std::optional<std::string> { return fail(msg::OutOfMemory); }());
  EXPECT_FALSE([]() -> std::unique_ptr<int> { return fail(msg::OutOfMemory); }());
  EXPECT_FALSE([]() -> std::shared_ptr<int> { return fail(msg::OutOfMemory); }());
}

TEST(Libraries, AFailedLoadSaysWhy) {
  const test::TempFolder folder;
  EXPECT_FALSE(win_LoadLibrary(folder / "missing.so"));
  EXPECT_EQ(err_GetText(), res_Format(msg::LibraryNotFound, "missing.so") + " ");
  // This file exists but cannot be loaded, which must be told apart from one that is not found.
  EXPECT_FALSE(win_LoadLibrary(folder.write("text.so", "not a library")));
  EXPECT_TRUE(err_Holds(msg::LibraryInvalid));
}

}  // namespace
}  // namespace zeph
