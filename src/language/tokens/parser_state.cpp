/*
 * Feeds parsers one token at a time from a text or a file. Every move goes through lex_Next, which
 * refills the current token and, at the end of input, drops the source. Tests look at the current
 * token without moving; a failed requirement reports it, remembers its line and skips ahead, so
 * that the caller can resume at a statement.
 */
#include "language/tokens/parser_state.h"

#include <utility>

#include "frame/errors.h"
#include "frame/text/strings.h"
#include "language/tokens/source_file.h"
#include "messages/language.h"

namespace zeph {
namespace {

// The message is pushed first, because skipping overwrites the token it quotes. The loop tests
// before it moves: an unexpected token that is itself a statement keyword stays current.
bool reportUnexpected(ParserState& parser, std::string_view expected) {
  err_Push(Severity::Error, msg::UnexpectedToken, str_Truncate(lex_TokenText(parser.token), kMaxWordLength),
           expected.empty() ? res_GetString(msg::TokenOther) : expected);
  const Token& token = parser.token;
  while (lex_HasToken(parser) && !(token.kind == TokenClass::Keyword && lex_IsStatementKeyword(token.keyword))) {
    lex_Next(parser);
  }
  return false;
}

template <class Wanted>
bool expect(ParserState& parser, Wanted wanted) {
  if (!lex_Require(parser, wanted)) return false;
  lex_Next(parser);
  return true;
}

// Takes one token off a line or a text; none at its end or at a comment.
Token takeToken(std::string_view& rest) {
  rest = lex_SkipBlanks(rest);
  ScannedToken scanned = lex_ScanWord(rest);
  rest.remove_prefix(scanned.length);
  if (scanned.unterminated) lex_ReportSlip(msg::UnterminatedString);
  if (scanned.token.kind != TokenClass::None && !scanned.token.is(Keyword::Apostrophe)) return std::move(scanned.token);
  rest = {};
  return {};
}

// The same for a file, whose directives and defined names give no token.
Token takeToken(std::string_view& rest, SourceFile& file) {
  // Loops until a token is left for the parser. A blank or comment line, a directive or a defined
  // name replaces the rest of the line and goes round again; when no line comes back, the input
  // ends.
  for (;;) {
    Token token = takeToken(rest);
    std::optional<std::string_view> line;
    if (token.kind == TokenClass::None) {
      line = file.nextLine();
    } else if (token.is(Keyword::Define)) {
      if (file.define(rest)) line = file.nextLine();
    } else if (token.is(Keyword::Include)) {
      if (file.include(rest)) line = file.nextLine();
    } else if (token.kind == TokenClass::Identifier && file.isDefined(token.text)) {
      line = file.expand(token.text, rest);
    } else {
      return token;
    }
    if (!line) return {};
    rest = *line;
  }
}

}  // namespace

ParserState::ParserState(std::string_view text, int definitionVersion) : version(definitionVersion), rest_(text) {
  lex_Next(*this);
}

ParserState::ParserState(FileHandle file, int definitionVersion)
    : version(definitionVersion), file_(std::make_unique<SourceFile>(file)) {
  lex_Next(*this);
}

// Defined here because the header only declares SourceFile, and unique_ptr needs the whole type to
// delete it.
ParserState::~ParserState() = default;

void lex_Next(ParserState& parser) {
  parser.token = parser.file_ ? takeToken(parser.rest_, *parser.file_) : takeToken(parser.rest_);
  // Read before lex_Stop releases the file, so the line of the end survives it.
  if (parser.file_) parser.line_ = parser.file_->lines();
  if (!lex_HasToken(parser)) lex_Stop(parser);
}

int lex_FailureLine(const ParserState& parser) {
  return parser.unexpectedLine_ != 0 ? parser.unexpectedLine_ : parser.line_;
}

void lex_Stop(ParserState& parser) {
  parser.token = {};
  parser.rest_ = {};
  parser.file_.reset();
}

Token lex_Take(ParserState& parser) {
  Token taken = std::move(parser.token);
  lex_Next(parser);
  return taken;
}

// The change of class lasts. A statement keyword once taken as an identifier no longer stops the
// skipping in reportUnexpected, and a word taken as a string fails a later test for an identifier.
bool lex_Is(ParserState& parser, TokenClass kind) {
  Token& token = parser.token;
  const bool isWord =
      token.kind == TokenClass::Identifier || (token.kind == TokenClass::Keyword && str_IsAlpha(token.text[0]));
  if (isWord && (kind == TokenClass::Identifier || kind == TokenClass::String)) token.kind = kind;
  return token.kind == kind;
}

bool lex_Accept(ParserState& parser, Keyword keyword) {
  if (!lex_Is(parser, keyword)) return false;
  lex_Next(parser);
  return true;
}

bool lex_Require(ParserState& parser, Keyword keyword) {
  if (lex_Is(parser, keyword)) return true;
  if (parser.unexpectedLine_ == 0) parser.unexpectedLine_ = parser.line_;
  return reportUnexpected(parser, lex_KeywordText(keyword));
}

bool lex_Require(ParserState& parser, TokenClass kind) {
  if (lex_Is(parser, kind)) return true;
  if (parser.unexpectedLine_ == 0) parser.unexpectedLine_ = parser.line_;
  return reportUnexpected(parser, lex_ClassText(kind));
}

bool lex_Expect(ParserState& parser, Keyword keyword) { return expect(parser, keyword); }

bool lex_Expect(ParserState& parser, TokenClass kind) { return expect(parser, kind); }

}  // namespace zeph
