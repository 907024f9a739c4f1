/*
 * Tests the tree of named keys that holds a table's metadata, and its text form. Trees are edited
 * through backslash paths, saved to a file between begin_metadata and end_metadata, and loaded
 * again. The comparisons go through outline, which flattens a tree into one string, so that order,
 * values and nesting are checked together. The last test sends random trees through save and load
 * and expects them back unchanged.
 */
#include <gmock/gmock.h>

#include <random>

#include "frame/errors.h"
#include "frame/files/file.h"
#include "messages/data_files.h"
#include "messages/language.h"
#include "support/temp_folder.h"
#include "tables/metadata/metadata_text.h"

namespace zeph {
namespace {

// Writes siblings in list order and children in braces, so A with a child B of value x gives
// A={B=x{}}.
std::string outline(const KeyNode& parent) {
  std::string text;
  for (const KeyNode* key = parent.firstChild.get(); key; key = key->next.get()) {
    text += key->name + "=" + key->value + "{" + outline(*key) + "}";
  }
  return text;
}

class Metadata : public testing::Test {
 protected:
  std::string save(std::string_view prefix = {}) {
    OpenFile open(file, FileMode::Create, FileUse::Stream);
    // The file is closed before it is read back, so that what was written has reached it.
    EXPECT_TRUE(meta_Save(tree, file, prefix) && open.close());
    return folder.read("m");
  }

  std::optional<std::string> load(std::string_view text, std::string_view prefix = {}) {
    folder.write("m", text);
    const OpenFile open(file, FileMode::Read, FileUse::Stream);
    KeyTree loaded;
    // No value means the load failed, while an empty string means it succeeded and found no keys.
    if (!meta_Load(loaded, file, MetadataStart::SkipToHeader, prefix)) return std::nullopt;
    return outline(loaded);
  }

  test::TempFolder folder;
  // Declared after folder because its initializer uses it.
  File file = file_Register(folder / "m", FileType::Any);
  KeyTree tree;
};

TEST_F(Metadata, EditingTheTree) {
  // Setting \A\B creates A with an empty value, and \a\D finds that same A, as case does not
  // count.
  for (const char* path : {"\\A\\B", "\\C", "\\a\\D", "\\E"}) ASSERT_TRUE(meta_SetValue(tree, path, "x"));
  EXPECT_TRUE(meta_AppendValue(tree, "\\c", "y"));
  // The two pieces are kept apart by a line break, as the outline at the end shows, but are read
  // back joined.
  EXPECT_EQ(meta_GetValue(tree, "\\C"), "xy");
  EXPECT_EQ(meta_GetValue(tree, "\\A"), "");
  EXPECT_EQ(meta_GetValue(tree, "\\A\\C"), std::nullopt);
  EXPECT_EQ(meta_FirstChild(tree, "\\")->name, "A");

  const std::unique_ptr<KeyNode> detached = meta_DetachKey(tree, "\\A");
  EXPECT_EQ(outline(*detached), "B=x{}D=x{}");
  // The detached key must not drag along C, its former neighbour.
  EXPECT_EQ(detached->next, nullptr);
  EXPECT_TRUE(meta_DeleteKey(tree, "\\E") && meta_DeleteKey(tree, "\\missing"));
  EXPECT_EQ(outline(tree), "C=x\ny{}");
}

TEST_F(Metadata, WhatCannotBeStoredLeavesTheTreeAlone) {
  // Refused are a path without a leading backslash, the root itself, a line break in a name and a
  // path of 240 characters.
  for (const std::string& path : std::vector<std::string>{"A", "\\", "\\A\nB", "\\" + std::string(239, 'k')}) {
    EXPECT_FALSE(meta_SetValue(tree, path, "x")) << path;
  }
  EXPECT_FALSE(meta_SetValue(tree, "\\A", "x\ry"));
  EXPECT_FALSE(meta_AppendValue(tree, "\\A", "x"));
  EXPECT_FALSE(meta_SetLongValue(tree, "\\isreadonly", "FALSE"));
  EXPECT_FALSE(meta_SetLongValue(tree, "\\A", std::string(32767, 'x')));
  // The refusals so far report no error; the line break in a long value does.
  EXPECT_EQ(err_GetCount(), 0);
  EXPECT_FALSE(meta_SetLongValue(tree, "\\A", "x\ny"));
  EXPECT_TRUE(err_Holds(msg::MetadataNotStorable));
  EXPECT_TRUE(meta_IsEmpty(tree));
}

TEST_F(Metadata, Flags) {
  EXPECT_FALSE(meta_IsReadOnly(tree));
  meta_SetValue(tree, "\\IsSeamless", "yes");
  meta_SetValue(tree, "\\IsDrilldown", "False");
  // The tree counts as read-only here although IsReadOnly has not been set, whereas the empty tree
  // did not.
  EXPECT_TRUE(meta_IsReadOnly(tree) && meta_IsSeamless(tree) && !meta_IsDrilldown(tree));
  meta_SetValue(tree, "\\IsReadOnly", "false");
  meta_SetValue(tree, "\\IsSeamless", "");
  EXPECT_FALSE(meta_IsReadOnly(tree) || meta_IsSeamless(tree));
}

TEST_F(Metadata, TextForm) {
  const std::string piece(234, 'v');
  meta_SetValue(tree, "\\A\\B", "x");
  // The quote is doubled in the file, so the first piece takes 234 + 2 characters between its
  // quotes, and the rest goes to a continuation key named +1.
  meta_SetLongValue(tree, "\\A\\Twelve_bytes", piece + "\"end");
  EXPECT_EQ(save("! "),
            "begin_metadata\r\n"
            "\"\\A\" = \"\"\r\n"
            "! \"\\A\\B\" = \"x\"\r\n"
            "! \"\\A\\Twelve_bytes\" =\r\n"
            "! \"" +
                piece +
                "\"\"\"\r\n"
                "! \"\\A\\Twelve_bytes\\+1\" = \"end\"\r\n"
                "! end_metadata\r\n");
}

TEST_F(Metadata, Loading) {
  // Neither a quoted header word nor one behind an apostrophe starts the metadata.
  EXPECT_EQ(load("\"begin_metadata\" ' begin_metadata\nnothing"), "");
  // The key +1 continues the value of N, +12345 stays a child, and a name without a backslash is
  // skipped.
  EXPECT_EQ(load(R"(BEGIN_METADATA "\N" = "a" "\N\+1" = "b" "\N\+12345" = "c" "stray" = "d" end_metadata)"),
            "N=a\nb{+12345=c{}}");
  for (const char* body : {R"("\A" = 5 end_metadata)", R"("\A" "x" end_metadata)", R"("\A" = "x")"}) {
    err_Clear();
    EXPECT_EQ(load(std::string("begin_metadata\n") + body), std::nullopt) << body;
    EXPECT_TRUE(err_Holds(msg::UnexpectedToken));
  }
}

// A key that ends in a backslash names no key, and no writer makes one. The line is that of the file, however its lines
// end.
TEST_F(Metadata, AKeyThatEndsInABackslashOrAStrayTokenIsRefusedWithItsLine) {
  const std::tuple<const char*, const char*, int> cases[] = {
      {"!table\nbegin_metadata\n", "\"\\A\\B\" = \"x\"\n\"\\A\\B\\\" =\n\"more\" '\n", 4},
      {"!table\r\n\r\nbegin_metadata\r\n", "\"\\A\\\" = \"x\"\r\n", 4},
      {"!table\rbegin_metadata\r", "\r\r\"\\\" = \"x\"\r", 5},
      {"begin_metadata\n", "\"\\A\" = \"x\"\n\"\\B\" \"y\"\n", 3},
      {"begin_metadata \"\\A\" = \"x\" ", "\"\\A\\\" = \"y\"\n", 1},
  };
  for (const auto& [header, body, line] : cases) {
    err_Clear();
    EXPECT_EQ(load(std::string(header) + body + "end_metadata\n"), std::nullopt) << body;
    EXPECT_TRUE(err_Holds(msg::UnexpectedToken) && err_Holds(msg::MetadataErrorLine)) << body;
    EXPECT_THAT(err_GetText(), testing::HasSubstr("of m cannot be read at line " + std::to_string(line) + ".")) << body;
  }
  EXPECT_THAT(err_GetText(), testing::HasSubstr("Found [\"\\A\\\"] where"));
}

TEST_F(Metadata, ArbitraryTreesRoundTrip) {
  std::mt19937 random(3);
  const auto text = [&](std::string_view alphabet, std::size_t longest) {
    // A quarter of the strings get the full length, to reach the limits; the others have 0 to 3
    // characters.
    std::string result(random() % 4 == 0 ? longest : random() % 4, ' ');
    for (char& c : result) c = alphabet[random() % alphabet.size()];
    return result;
  };

  for (int round = 0; round < 200; ++round) {
    tree = {};
    for (int n = 0; n < 8; ++n) {
      const std::string tail = random() % 3 == 0 ? "\\+1" : "";
      // The tail counts towards the length, so a path has at most 239 characters. Ending in +1
      // makes it look like a continuation key.
      const std::string path = "\\" + text("aB\"'= \\+1\xE9", 238 - tail.size()) + tail;
      // A refused entry is simply passed over, since it leaves the tree as it was.
      if (meta_SetValue(tree, path, text("a\"\"'!\\ \n\t\x1A\xE9", 239)) && random() % 2 == 0) {
        meta_AppendValue(tree, path, text("\"", 239));
      }
    }
    const std::string_view prefix = round % 2 == 0 ? "" : "'meta ";
    ASSERT_EQ(load(save(prefix), prefix), outline(tree));
  }
}

}  // namespace
}  // namespace zeph
