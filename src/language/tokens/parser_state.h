// The tokenizer: one current token at a time, for recursive-descent parsers.
//
// Each parse has a state of its own, so parses nest freely. Slips that the tokenizer can step over (an unterminated
// string, a malformed or repeated define, a bad include) go to the debugger output and clear the error store; they do
// not count in err_PushCount. Other errors stay in the store and end the input.
#pragma once

#include <memory>
#include <string_view>

#include "frame/files/file_handle.h"
#include "frame/values/style_values.h"
#include "language/tokens/token.h"

namespace zeph {

class SourceFile;

// Both constructors read the first token.
class ParserState {
 public:
  // The text must outlive the state.
  explicit ParserState(std::string_view text, int definitionVersion = kNoDefinitionVersion);

  // Reads an open file from its position, with "define" and "include". The file is read a whole line at a time and
  // never ahead: its position is the start of the line after the current token's.
  explicit ParserState(FileHandle file, int definitionVersion = kNoDefinitionVersion);

  ~ParserState();

  Token token;
  const int version;  // Of the table definition being read.

 private:
  friend void lex_Next(ParserState& parser);
  friend void lex_Stop(ParserState& parser);
  friend int lex_FailureLine(const ParserState& parser);
  friend bool lex_Require(ParserState& parser, Keyword keyword);
  friend bool lex_Require(ParserState& parser, TokenClass kind);

  std::string_view rest_;             // What is left of the text or the line.
  std::unique_ptr<SourceFile> file_;  // Null when reading a text.
  int line_ = 0;                      // From the position where reading began: of the current token, or of the end.
  int unexpectedLine_ = 0;            // Where the first unexpected token was reported.
};

// The line where a parse failed, counted from the position where reading the file began: that of the first unexpected
// token that was reported, which is skipped, or else that of the current token or of the end. 0 for a text.
int lex_FailureLine(const ParserState& parser);

void lex_Next(ParserState& parser);

// Drops the current token and the rest of the input.
void lex_Stop(ParserState& parser);

inline bool lex_HasToken(const ParserState& parser) { return parser.token.kind != TokenClass::None; }

// Returns the current token and moves on.
Token lex_Take(ParserState& parser);

inline bool lex_Is(const ParserState& parser, Keyword keyword) { return parser.token.is(keyword); }

// A reserved word passes for an identifier, and either for a string. The token then becomes one of that class.
bool lex_Is(ParserState& parser, TokenClass kind);

// Moves on if the current token is that keyword.
bool lex_Accept(ParserState& parser, Keyword keyword);

// As lex_Is, but another token is reported, and skipped along with all up to the next statement keyword.
[[nodiscard]] bool lex_Require(ParserState& parser, Keyword keyword);
[[nodiscard]] bool lex_Require(ParserState& parser, TokenClass kind);

// lex_Require, and then moves on.
[[nodiscard]] bool lex_Expect(ParserState& parser, Keyword keyword);
[[nodiscard]] bool lex_Expect(ParserState& parser, TokenClass kind);

}  // namespace zeph
