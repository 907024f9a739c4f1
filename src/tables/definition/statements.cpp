/*
 * Runs the statements of a definition file or of a command text: opening tables, creating views,
 * defining a table and loading metadata. parse_RunStatements loops over the input and runStatement
 * picks the parser for each statement by its first keyword. The DefinitionState collects what a
 * file defines; a command text has none, and a null state rules out table definitions and
 * metadata.
 */
#include "tables/definition/statements.h"

#include "frame/errors.h"
#include "frame/files/path.h"
#include "frame/files/table_search.h"
#include "frame/text/strings.h"
#include "language/clauses/values.h"
#include "language/tokens/parser_state.h"
#include "messages/language.h"
#include "messages/tables.h"
#include "tables/definition/clauses.h"
#include "tables/lifecycle/open.h"
#include "tables/metadata/metadata_text.h"

namespace zeph {
namespace {

// Each keyword is paired with the member it turns on, so a new switch needs just another row. The
// assignment in the return also yields the true that says a switch was taken.
bool acceptSwitch(ParserState& parser, OpenOptions& options) {
  constexpr std::pair<Keyword, bool OpenOptions::*> kSwitches[] = {{Keyword::Hide, &OpenOptions::hidden},
                                                                   {Keyword::Interactive, &OpenOptions::interactive},
                                                                   {Keyword::NoSave, &OpenOptions::noSave},
                                                                   {Keyword::ReadOnly, &OpenOptions::readOnly},
                                                                   {Keyword::NoIndex, &OpenOptions::noIndex}};
  for (const auto& [keyword, option] : kSwitches) {
    if (lex_Accept(parser, keyword)) return options.*option = true;
  }
  return false;
}

bool parseOpenTable(ParserState& parser) {
  const auto text = parse_Text(parser);
  if (!text) return false;

  OpenOptions options;
  // Switches, alias and password may come in any order, and the first token that is none of them
  // ends the statement.
  for (;;) {
    if (acceptSwitch(parser, options)) continue;
    const bool isAlias = lex_Accept(parser, Keyword::As);
    if (!isAlias && !lex_Accept(parser, Keyword::Password)) break;
    const auto value = isAlias ? parse_Name(parser) : parse_Text(parser);
    if (!value) return false;
    (isAlias ? options.alias : options.password) = *value;
  }
  const std::string path(str_Truncate(*text, kMaxHostPath - 1));
  // If the search finds nothing, the path is tried as written, which leaves it to tab_OpenTable to
  // fail.
  return static_cast<bool>(tab_OpenTable(path_FindTable(path).value_or(path), options));
}

// The section is read from the file and not as tokens, so it ends the input.
bool parseMetadataSection(ParserState& parser, DefinitionState& state) {
  // A view takes no metadata section. The kind is known by now, because the section follows the
  // statement that defines the table.
  if (state.kind == DefinedKind::View) return false;
  // The tokens must end before meta_Load reads on from the same file. It also ends the loop in
  // parse_RunStatements.
  lex_Stop(parser);
  return meta_Load(state.descriptor.metadata, state.descriptor.definitionFile, MetadataStart::AfterHeader);
}

bool runStatement(ParserState& parser, DefinitionState* state) {
  if (lex_Accept(parser, Keyword::Open)) {
    return lex_Accept(parser, Keyword::Table) ? parseOpenTable(parser) : fail(msg::UnsupportedStatement);
  }
  if (lex_Accept(parser, Keyword::Create)) {
    return lex_Accept(parser, Keyword::View) ? parse_CreateView(parser, state) : fail(msg::UnsupportedStatement);
  }

  // Copied before a keyword is accepted, since the messages below need the word that began the
  // statement.
  const std::string word(str_Truncate(lex_TokenText(parser.token), kMaxWordLength));
  const bool isMetadata = lex_Is(parser, Keyword::BeginMetadata);
  if (!isMetadata && !lex_Accept(parser, Keyword::Definition)) return fail(msg::UnknownStatement, word);
  if (!state) return fail(msg::UnexpectedText, word);
  if (isMetadata) return parseMetadataSection(parser, *state);
  return lex_Expect(parser, Keyword::Table) && parse_DefinitionTable(parser, *state);
}

}  // namespace

// Stops at the first statement that fails. A statement may also succeed and still leave an error
// behind, so the count of pushes is compared: 4 before and 5 after make the run fail. Empty input
// succeeds.
bool parse_RunStatements(ParserState& parser, DefinitionState* state) {
  const std::uint64_t pushes = err_PushCount();
  while (lex_HasToken(parser)) {
    if (!runStatement(parser, state)) return false;
  }
  return err_PushCount() == pushes;
}

bool cmd_RunStatementText(std::string_view text) {
  ParserState parser(text);
  return parse_RunStatements(parser, nullptr);
}

}  // namespace zeph
