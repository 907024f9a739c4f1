/*
 * Checks how text becomes tokens, first from strings and then from files with comments, defines
 * and includes. Both forms of tokensOf drain a parser into one line that shows each token's class,
 * so a case is a pair of strings. The parser keeps one token ready ahead, which lex_Is inspects
 * and lex_Take hands over. File tests go through read, which leaves the file open in the fixture
 * while its parser is in use.
 */
#include "fixtures.h"
#include "frame/files/text_file.h"
#include "frame/text/identifier.h"
#include "language/tokens/parser_state.h"
#include "messages/language.h"
#include "messages/runtime.h"
#include "platform/system/code_page.h"
#include "support/temp_folder.h"

namespace zeph {
namespace {

using test::repeated;

// The remaining tokens: <keyword>, "string", #number or identifier.
std::string tokensOf(ParserState& parser) {
  std::string all;
  while (lex_HasToken(parser)) {
    const Token token = lex_Take(parser);
    const std::string text = lex_TokenText(token);
    if (!all.empty()) all += ' ';
    switch (token.kind) {
      case TokenClass::Keyword: all += '<' + text + '>'; break;
      case TokenClass::String: all += '"' + text + '"'; break;
      case TokenClass::Number: all += '#' + text; break;
      default: all += text;
    }
  }
  return all;
}

std::string tokensOf(std::string_view text) {
  ParserState parser(text);
  return tokensOf(parser);
}

TEST(Tokenizer, CutsTextIntoTokens) {
  // A number takes as much as fits: 3e is 3 and the name e, and &H without digits is two tokens.
  // Hexadecimal is read as 32 bits, so &HFFFFFFFF is -1. A "$" ends a name. Names are cut to 31
  // characters and the rest is dropped, but an unclosed string stops at 300 and the rest is read
  // as further tokens. Define and include are plain keywords here, unlike in a file.
  const std::pair<std::string, std::string> cases[] = {
      {"a<>b<=c>=d=<e", "a <<>> b <<=> c <>=> d <=> <<> e"},
      {"&hff &HFFFFFFFF &G1 &H", "#255 #-1 <&> G1 <&> H"},
      {".5 5. 1e3 2E-1 3e x.y", "#0.5 #5 #1000 #0.2 #3 e x <.> y"},
      {"0x10 inf nan", "#0 x10 inf nan"},
      {"Name$ a$b a&b _x ~y #z a#b \xE9t\xE9", "Name$ a$ b a& b _x ~y <#> z a#b \xE9t\xE9"},
      {"SELECT Select abbrs zoom end_metadata col", "<select> <select> <abbrs> <zoom> <end_metadata> col"},
      {R"("a""b""" "" "it's")", R"("a"b"" "" "it's")"},
      {"a\t\r\n\fb ' comment", "a b"},
      {"a | b\x1A c", "a <unknown character> b"},
      {"define a include", "<define> a <include>"},
      {repeated("x", 40) + " y", repeated("x", 31) + " y"},
      {'"' + repeated("x", 300) + "\" y", '"' + repeated("x", 300) + "\" y"},
      {'"' + repeated("x", 301), '"' + repeated("x", 300) + "\" x"},
  };
  for (const auto& [text, tokens] : cases) EXPECT_EQ(tokensOf(text), tokens) << text;
}

TEST(Tokenizer, KeepsTwoByteCharactersWhole) {
  const ScopedCodePages japanese({932, 932});
  // The second bytes are the codes of a backslash and a bar, which must not be seen as tokens of
  // their own. The single backslash after them must.
  EXPECT_EQ(tokensOf("\x95\x5C\x95\x7C\\x"), "\x95\x5C\x95\x7C <\\> x");
  EXPECT_EQ(lex_MakeIdentifier("\x95\x5C\\"), "\x95\x5C_");

  // A message quotes at most 79 bytes of a leftover token, and never half a character.
  EXPECT_FALSE(expr_CompileText("a \"" + repeated("x", 78) + "\x95\x5C\""));
  // The letters and the character make 80 bytes, so the character goes as a whole and 78 are left.
  EXPECT_EQ(err_GetText(), "Syntax error: \"" + repeated("x", 78) + "\" was not expected here. ");
}

TEST(Tokenizer, AWordPassesForAnIdentifierOrAString) {
  ParserState parser("Type Type (");
  EXPECT_TRUE(lex_Is(parser, Keyword::Type));
  EXPECT_TRUE(lex_Is(parser, TokenClass::Identifier));
  // Asking for an identifier has turned the waiting keyword into one, so the same question as
  // before now gets another answer. Code that accepts both has to ask for the keyword first.
  EXPECT_FALSE(lex_Is(parser, Keyword::Type));
  EXPECT_EQ(lex_Take(parser).text, "Type");
  EXPECT_FALSE(lex_Is(parser, TokenClass::Number));
  EXPECT_TRUE(lex_Expect(parser, TokenClass::String));
  EXPECT_FALSE(lex_Is(parser, TokenClass::Identifier));
}

TEST(Tokenizer, AnUnexpectedTokenIsReportedAndSkippedToTheNextStatement) {
  ParserState parser("12 table x open table");
  // The failed call also moves on: 12, table and x are passed over, because of these only open
  // begins a statement.
  EXPECT_FALSE(lex_Expect(parser, Keyword::Comma));
  EXPECT_EQ(err_GetText(), "Found [12] where [,] was expected. ");
  EXPECT_EQ(tokensOf(parser), "<open> <table>");
}

TEST(Identifiers, AreCheckedAndRepaired) {
  for (const char* name : {"a", "_1", "~a#", "total$", "\xC4"}) EXPECT_TRUE(lex_IsIdentifier(name)) << name;
  EXPECT_FALSE(lex_IsIdentifier(""));

  // A bad first character gets "_" put before it, one further on is replaced by it, and "$" may
  // stay at the end. The prefix counts towards the limit of 31, so 32 digits keep 30.
  const std::pair<std::string, std::string> repairs[] = {
      {"5th street", "_5th_street"}, {"#a", "_#a"}, {"a$b$", "a_b$"}, {repeated("1", 32), '_' + repeated("1", 30)}};
  for (const auto& [name, repaired] : repairs) {
    EXPECT_FALSE(lex_IsIdentifier(name)) << name;
    EXPECT_EQ(lex_MakeIdentifier(name), repaired);
  }
}

class SourceFiles : public testing::Test {
 protected:
  ParserState read(std::string_view content) {
    // Closes the file of the previous call before main.txt is written and registered again. A
    // parser from that call is of no use afterwards.
    open_ = {};
    file_ = file_Register(folder_.write("main.txt", content), FileType::Any);
    open_ = OpenFile(file_, FileMode::Read, FileUse::Stream);
    return ParserState(file_.handle());
  }

  std::string tokensOfFile(std::string_view content) {
    ParserState parser = read(content);
    return tokensOf(parser);
  }

  // Members are destroyed from the last to the first, so the file is closed and released before
  // its folder goes.
  test::TempFolder folder_;
  File file_;
  OpenFile open_;
};

TEST_F(SourceFiles, SkipCommentsAndReadLongLinesWhole) {
  EXPECT_EQ(tokensOfFile("!table\r\n'a\r\nx ' y\r\n\r\nz\r\n\x1A\r\nw"), "x z");
  // The line runs past 1,000 characters and the comment after it is long as well. The token on the
  // next line shows that neither spills over.
  EXPECT_EQ(tokensOfFile("define a b\na " + repeated("word ", 200) + "' " + repeated("no ", 200) + "\nlast"),
            "b " + repeated("word ", 200) + "<last>");
}

TEST_F(SourceFiles, ExpandDefinesAndIncludes) {
  folder_.write("sub/first.JQ", "define Two One + one ! comment\ninclude \"second.jq\"\nb");
  folder_.write("sub/second.JQ", "a");
  // The inner include is found beside the file that names it, its tokens come first, and defines
  // made inside an include hold after it. TWO expands to One + one and each of those to the
  // string, whose apostrophe starts no comment.
  EXPECT_EQ(tokensOfFile("define one \"it's\" ' comment\ninclude \"sub\\first.JQ\"\nTWO c"),
            R"(a b "it's" <+> "it's" c)");
}

TEST_F(SourceFiles, StepOverSlipsAndLeaveNoError) {
  const std::pair<const char*, const char*> cases[] = {{"define table 1\nx", "x"},
                                                       {"define a 1\ndefine A 2\na", "#1"},
                                                       {"include 5\nx", "x"},
                                                       {"include \"absent\"\nx", "x"},
                                                       {"\"open\nx", "\"open\" x"}};
  for (const auto& [content, tokens] : cases) {
    // An old error is planted to show that the store ends up empty. The count of pushes shows that
    // none was added and then cleared on the way.
    err_Push(Severity::Error, msg::OutOfMemory);
    const std::uint64_t pushes = err_PushCount();
    EXPECT_EQ(tokensOfFile(content), tokens);
    EXPECT_EQ(err_GetCount(), 0) << content;
    EXPECT_EQ(err_PushCount(), pushes) << content;
  }
}

TEST_F(SourceFiles, EndAtIncompleteDefinesAndAtCycles) {
  // Including itself twice doubles the work at each level, so the reading has to end at the depth
  // limit and not merely leave one level.
  folder_.write("loop.JQ", "include \"loop.JQ\"\ninclude \"loop.JQ\"\n");
  const std::pair<const char*, Message> cases[] = {{"define", msg::DefineIncomplete},
                                                   {"define a ", msg::DefineIncomplete},
                                                   {"define a b\ndefine b a\na", msg::DefinesTooDeep},
                                                   {"define a 1 a a\na", msg::DefinesTooDeep},
                                                   {"include \"loop.JQ\"", msg::IncludesTooDeep}};
  for (const auto& [content, message] : cases) {
    err_Clear();
    EXPECT_EQ(tokensOfFile(std::string(content) + "\nunread").find("unread"), std::string::npos) << content;
    EXPECT_TRUE(err_Holds(message)) << content;
  }
  // Giving up in the middle must still release each nested file.
  EXPECT_EQ(file_FindRegistered(folder_ / "loop.JQ", FileType::Script), FileHandle::None);
}

TEST_F(SourceFiles, KeepTheirPlaceThroughANestedCompile) {
  ParserState parser = read("define a b\na c\nnext line\n");
  // The outer parser already holds b, expanded from a. Neither a nested success nor a nested
  // failure may disturb that token, the rest of the line or the file position, which is still
  // before the next line.
  EXPECT_EQ(expr_CompileText("a"), expr_CompileText("(a)"));
  EXPECT_FALSE(expr_CompileText("1 +"));
  EXPECT_EQ(lex_Take(parser).text, "b");
  EXPECT_EQ(parser.token.text, "c");
  EXPECT_EQ(file_ReadLine(file_), "next line\n");
}

}  // namespace
}  // namespace zeph
