/*
 * Feeds the tokenizer one line at a time from a stack of files: the innermost included file is
 * read first, and when it ends reading resumes in the file that included it. nextLine() and
 * expand() both leave their result in line_, so a view from either one lasts only until the other
 * replaces the text. define() fills the table that isDefined() and expand() look in, under
 * upper-cased names. A slip in a directive is reported and reading goes on, while a call to fail()
 * ends the input.
 */
#include "language/tokens/source_file.h"

#include <utility>

#include "frame/error_store.h"
#include "frame/errors.h"
#include "frame/files/path.h"
#include "frame/files/text_file.h"
#include "frame/text/strings.h"
#include "messages/language.h"

namespace zeph {
namespace {

constexpr std::size_t kMaxExpandedLine = 299;
constexpr std::size_t kMaxIncludeDepth = 16;
constexpr int kMaxExpansionsPerLine = 1000;
constexpr char kControlZ = 26;

bool startsComment(char c) { return c == '!' || c == '\''; }

// Each quote toggles the state, so a doubled quote closes and reopens the string: "a""!b" ! c is
// cut before the last sign, not the first.
std::string_view withoutComment(std::string_view text) {
  bool quoted = false;
  for (std::size_t at = 0; at < text.size(); at = str_NextChar(text, at)) {
    if (text[at] == '"') quoted = !quoted;
    if (!quoted && startsComment(text[at])) return text.substr(0, at);
  }
  return text;
}

// A bare name with no script beside the includer is given back as it stands; a name with a
// directory is resolved against the includer either way.
std::string findIncludedFile(std::string_view name, FileHandle includer) {
  const std::string beside = path_ResolveRelative(name, includer);
  const bool bare = path_SplitName(name).directory.empty();
  return bare && !path_FileExists(beside, FileType::Script) ? std::string(name) : beside;
}

}  // namespace

void lex_ReportSlip(Message message, std::string_view argument) {
  err_FlushToDebug();
  const DiscardErrors uncounted;
  err_Push(Severity::Error, message, argument);
  err_FlushToDebug();
}

std::optional<std::string_view> SourceFile::nextLine() {
  for (;;) {
    auto line = file_ReadLine(current());
    if (line && includes_.empty()) ++lines_;
    // Ctrl-Z at the start of a line ends its file just as the end of the data does.
    if (!line || line->starts_with(kControlZ)) {
      if (includes_.empty()) return std::nullopt;
      includes_.pop_back();
    } else if (!startsComment((*line)[0])) {
      line_ = std::move(*line);
      if (line_.ends_with('\n')) line_.pop_back();
      expansions_ = 0;
      return line_;
    }
  }
}

bool SourceFile::define(std::string_view rest) {
  rest = lex_SkipBlanks(rest);
  const ScannedToken name = lex_ScanWord(rest);
  if (name.token.kind == TokenClass::None) return fail(msg::DefineIncomplete);
  if (name.token.kind != TokenClass::Identifier) {
    lex_ReportSlip(msg::DefineNeedsName, lex_TokenText(name.token));
    return true;
  }

  rest = lex_SkipBlanks(rest.substr(name.length));
  if (rest.empty()) return fail(msg::DefineIncomplete);
  // emplace() leaves an existing entry alone, so the first definition of a name stands.
  if (!defines_.emplace(str_Upper(name.token.text), withoutComment(rest)).second) {
    lex_ReportSlip(msg::AlreadyDefined, name.token.text);
  }
  return true;
}

bool SourceFile::include(std::string_view rest) {
  const Token name = lex_ScanWord(lex_SkipBlanks(rest)).token;
  if (name.kind != TokenClass::String) {
    lex_ReportSlip(msg::IncludeNeedsName);
    return true;
  }
  // Sixteen files may be open inside the outermost one; a seventeenth ends the input, which also
  // stops a file that includes itself.
  if (includes_.size() == kMaxIncludeDepth) return fail(msg::IncludesTooDeep, name.text);

  {
    const DiscardErrors uncounted;
    File file = file_Register(findIncludedFile(name.text, current()), FileType::Script);
    if (OpenFile open(file, FileMode::Read, FileUse::Stream); open) {
      includes_.push_back({std::move(file), std::move(open)});
      return true;
    }
    err_FlushToDebug();
  }
  err_FlushToDebug();
  return true;
}

bool SourceFile::isDefined(std::string_view name) const { return defines_.contains(str_Upper(name)); }

std::optional<std::string_view> SourceFile::expand(std::string_view name, std::string_view rest) {
  // A definition that contains its own name would be replaced without end; the 1001st replacement
  // since nextLine() fails instead.
  if (++expansions_ > kMaxExpansionsPerLine) return fail(msg::DefinesTooDeep, name);
  // The text is built apart because `rest` may be a view of line_. The name must be defined, as
  // at() throws otherwise.
  const std::string expanded = defines_.at(str_Upper(name)) + ' ' + std::string(rest);

  // Only a line that was within the limit is held to it: a longer one must not lose its tail.
  line_ = line_.size() <= kMaxExpandedLine ? str_Truncate(expanded, kMaxExpandedLine) : expanded;
  return line_;
}

}  // namespace zeph
