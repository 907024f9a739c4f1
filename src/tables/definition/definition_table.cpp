// The "definition table" statement.

#include "frame/errors.h"
#include "frame/text/strings.h"
#include "language/clauses/values.h"
#include "language/tokens/parser_state.h"
#include "messages/data_files.h"
#include "messages/tables.h"
#include "tables/definition/clauses.h"
#include "tables/definition/raster_registration.h"

namespace zeph {
namespace {

// Longer names are cut to this length before the lookup, so a stored type is matched by its first
// nine characters at most. The raster name is compared earlier, with the name uncut.
constexpr std::size_t kMaxTypeName = 9;

// The options of a type, any of which may be absent.
class OptionReader {
 public:
  explicit OptionReader(ParserState& parser) : parser_(parser) {}

  // A false from an option means either that its keyword is absent or that its value could not be
  // read. Callers ask this when their reading stops, to tell the two apart.
  bool failed() const { return failed_; }

  // Each says whether it has read its option.
  bool text(Keyword keyword, std::string& target) { return read(keyword, parse_Text, target); }
  bool charset(Charset& target) { return read(Keyword::Charset, parse_CharsetName, target); }
  bool delimiter(char& target) { return read(Keyword::Delimiter, parseDelimiter, target); }
  bool flag(Keyword keyword, bool& target) {
    return read(
        keyword, [](ParserState&) { return std::optional(true); }, target);
  }

 private:
  static std::optional<char> parseDelimiter(ParserState& parser) {
    if (lex_Is(parser, TokenClass::Number)) return static_cast<char>(*parse_WholeNumber(parser));
    const auto text = parse_Text(parser);
    if (!text) return std::nullopt;
    // Empty text stands for a tab. Of longer text the first character counts and the rest is
    // dropped.
    return text->empty() ? '\t' : text->front();
  }

  // Without the keyword, nothing is taken from the parser and the target keeps its value. With it,
  // the value has to parse: if it does not, the target is still untouched, but failed_ is set and
  // later calls read nothing. This lets callers chain options with || and loop on them, since a
  // bad value ends both the chain and the loop.
  template <class Parse, class T>
  bool read(Keyword keyword, Parse parse, T& target) {
    if (failed_ || !lex_Accept(parser_, keyword)) return false;
    auto value = parse(parser_);
    if (value) target = std::move(*value);
    failed_ = !value;
    return !failed_;
  }

  ParserState& parser_;
  bool failed_ = false;
};

// The options have a fixed order: table, connection, cache. They start from the defaults, so an
// option that is left out does not keep its value from an earlier Type clause.
bool parseServerOptions(ParserState& parser, ServerTableOptions& server) {
  server = {};
  OptionReader options(parser);
  options.text(Keyword::Table, server.table);
  options.text(Keyword::Connection, server.connection);
  if (options.failed()) return false;
  // Cache On leaves the default set above, Cache Off gives false, and Cache with neither word
  // gives true.
  if (lex_Accept(parser, Keyword::Cache) && !lex_Accept(parser, Keyword::On)) {
    server.cache = !lex_Accept(parser, Keyword::Off);
  }
  return true;
}

bool parseAccessOptions(ParserState& parser, DataFileSettings& settings, DefinitionClauses& clauses) {
  OptionReader options(parser);
  options.text(Keyword::Database, clauses.database);
  // This has to leave the Table keyword in place, because the option read that follows accepts it
  // again before its text.
  if (options.failed() || !lex_Require(parser, Keyword::Table)) return false;
  options.text(Keyword::Table, settings.tableName);
  // Charset and password may come in either order. If one is repeated, the last wins.
  while (options.charset(settings.charset) || options.text(Keyword::Password, clauses.password)) {
  }
  settings.password = str_Truncate(clauses.password, kMaxPassword);
  return !options.failed();
}

bool parseTypeOptions(ParserState& parser, TableDescriptor& table) {
  DataFileSettings& settings = table.dataFile.settings;
  OptionReader options(parser);
  // Reads one option that suits the kind of file and says whether it did. Titles lands in
  // rangeOption for a spreadsheet but in titles for delimited text.
  const auto readOption = [&] {
    switch (table.dataFile.kind) {
      case DataFileKind::WksSpreadsheet:
      case DataFileKind::XlsSpreadsheet:
        return options.flag(Keyword::Titles, settings.rangeOption) || options.text(Keyword::Range, settings.range);
      case DataFileKind::DelimitedText:
        return options.delimiter(settings.delimiter) || options.flag(Keyword::Titles, settings.titles) ||
               options.charset(settings.charset);
      default: return options.charset(settings.charset);
    }
  };

  if (table.dataFile.kind == DataFileKind::Server) return parseServerOptions(parser, table.serverOptions);
  if (table.dataFile.kind == DataFileKind::Access) return parseAccessOptions(parser, settings, table.clauses);
  while (readOption()) {
  }
  return !options.failed();
}

// Sets both the kind of definition and the data file, then reads the options that belong to that
// type. The type name must be a string token, not a bare word. A raster type has no such options:
// what follows its name is read as a registration, and a null registration fails the clause.
bool parseTypeClause(ParserState& parser, DefinitionState& state) {
  if (!lex_Is(parser, TokenClass::String)) return fail(msg::TableTypeExpected);
  const std::string name = lex_Take(parser).text;
  TableDescriptor& table = state.descriptor;
  table.clauses.database.clear();
  if (str_EqualNoCase(name, kRasterTypeName)) {
    state.kind = DefinedKind::Raster;
    table.dataFile = DataFile(DataFileKind::Raster);
    table.rasterRegistration = parse_RasterRegistration(parser);
    return table.rasterRegistration != nullptr;
  }

  auto data = tab_DataFileOfType(str_Truncate(name, kMaxTypeName));
  if (!data) return fail(msg::UnknownTableType, name);
  state.kind = DefinedKind::Stored;
  table.dataFile = std::move(*data);
  return parseTypeOptions(parser, table);
}

// Text is followed by a width in parentheses, and Decimal by a width and decimals, as in (10, 2).
// Other types take no numbers and return right after their keyword. A missing number, comma or
// parenthesis gives nothing.
std::optional<ColumnDef> parseFieldType(ParserState& parser, std::string_view name) {
  const auto type = parser.token.kind == TokenClass::Keyword ? tab_FieldTypeOf(parser.token.text) : std::nullopt;
  if (!type) return std::nullopt;
  lex_Next(parser);
  if (*type != ValueKind::Text && *type != ValueKind::Decimal) return ColumnDef(name, *type);

  const auto width = lex_Expect(parser, Keyword::LeftParen) ? parse_IntValue(parser) : std::nullopt;
  // Text has no decimals to read, so it keeps this zero and passes the check below.
  std::optional<int> decimals = 0;
  if (width && *type == ValueKind::Decimal) {
    decimals = lex_Expect(parser, Keyword::Comma) ? parse_IntValue(parser) : std::nullopt;
  }
  if (!width || !decimals || !lex_Expect(parser, Keyword::RightParen)) return std::nullopt;
  return tab_MakeField(name, *type, *width, *decimals);
}

bool parseField(ParserState& parser, DefinitionState& state) {
  const auto name = parse_Name(parser);
  auto field = name && tab_CheckColumnName(*name) ? parseFieldType(parser, *name) : std::nullopt;
  if (!field) return false;
  ColumnDef& def = state.descriptor.columnDefs.emplace_back(std::move(*field));

  if (lex_Accept(parser, Keyword::Index)) {
    const auto number = parse_WholeNumber(parser);
    if (!number) return false;
    const bool attached = tab_AttachFieldIndex(state, *number, lex_Accept(parser, Keyword::Unique));
    // An index that cannot be attached is an error when the table has an index file. Without one,
    // the column is kept and reading goes on.
    if (!attached && state.descriptor.indexFile) return fail(msg::FieldIndexMissing, def.name);
  }
  def.readOnly = lex_Accept(parser, Keyword::ReadOnly);
  // Skips whatever else the field holds, up to and including its semicolon. The last field may
  // also end with the input.
  while (lex_HasToken(parser) && !lex_Take(parser).is(Keyword::Semicolon)) {
  }
  return true;
}

bool parseFields(ParserState& parser, DefinitionState& state) {
  const auto count = parse_WholeNumber(parser);
  if (!count) return false;
  if (*count > kMaxFields) return fail(msg::TooManyColumns);
  // A second Fields clause replaces the first instead of adding to it, and the idle indexes go
  // with the columns they were noted for.
  state.descriptor.columnDefs.clear();
  state.descriptor.clauses.idleIndexes.clear();
  for (int i = 0; i < *count; ++i) {
    if (!parseField(parser, state)) return false;
  }
  return true;
}

bool parseClause(ParserState& parser, DefinitionState& state) {
  TableDescriptor& table = state.descriptor;
  OptionReader options(parser);
  if (options.text(Keyword::File, table.clauses.file) || options.text(Keyword::Description, table.description) ||
      options.flag(Keyword::ReadOnly, table.clauses.readOnly)) {
    return true;
  }
  // None of the three options was read. Unless this is checked first, a keyword with a bad value
  // would pass for an unknown clause and be skipped.
  if (options.failed()) return false;
  if (lex_Accept(parser, Keyword::Type)) return parseTypeClause(parser, state);
  if (lex_Accept(parser, Keyword::Fields)) return parseFields(parser, state);
  lex_Next(parser);  // Later versions may have clauses that this one does not know.
  return true;
}

}  // namespace

// Stored is the starting kind, and a raster Type clause changes it later. The loop stops in front
// of the metadata keyword without taking it, so that parse_RunStatements meets it as a statement
// of its own.
bool parse_DefinitionTable(ParserState& parser, DefinitionState& state) {
  state.kind = DefinedKind::Stored;
  while (lex_HasToken(parser) && !lex_Is(parser, Keyword::BeginMetadata)) {
    if (!parseClause(parser, state)) return false;
  }
  return true;
}

}  // namespace zeph
