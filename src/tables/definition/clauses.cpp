/*
 * Translates between the words of a definition and the values they stand for, and prepares fields,
 * field indexes and text literals for it. Each table of words is searched in both directions, so
 * reading and writing use the same pairs. The words are message resources looked up at each call,
 * and those read are compared without regard to case.
 */
#include "tables/definition/clauses.h"

#include <algorithm>

#include "frame/numeric.h"
#include "frame/text/strings.h"
#include "language/tokens/parser_state.h"
#include "messages/definition_words.h"
#include "messages/tables.h"
#include "platform/system/log.h"

namespace zeph {
namespace {

constexpr int kMaxTextWidth = 254;
constexpr int kMaxDecimalWidth = 20;

template <class Meaning>
struct Word {
  Message text;
  Meaning meaning;
};

constexpr Word<DataFileKind> kTypeWords[] = {
    {msg::WordDelimitedText, DataFileKind::DelimitedText},
    {msg::WordWks, DataFileKind::WksSpreadsheet},
    {msg::WordXls, DataFileKind::XlsSpreadsheet},
    {msg::WordDbase, DataFileKind::Dbase},
    {msg::WordNative, DataFileKind::Native},
    {msg::WordServer, DataFileKind::Server},
    {msg::WordAccess, DataFileKind::Access},
    {msg::WordView, DataFileKind::View},
};

constexpr Word<ValueKind> kFieldTypeWords[] = {
    {msg::WordChar, ValueKind::Text},       {msg::WordDecimal, ValueKind::Decimal},
    {msg::WordInteger, ValueKind::Integer}, {msg::WordSmallInt, ValueKind::SmallInt},
    {msg::WordDate, ValueKind::Date},       {msg::WordLogical, ValueKind::Logical},
    {msg::WordFloat, ValueKind::Float},     {msg::WordMemo, ValueKind::Memo},
};

template <class Meaning, std::size_t N>
std::optional<std::string_view> textOf(const Word<Meaning> (&words)[N], Meaning meaning) {
  for (const auto& word : words) {
    if (word.meaning == meaning) return res_GetString(word.text);
  }
  return std::nullopt;
}

template <class Meaning, std::size_t N>
std::optional<Meaning> meaningOf(const Word<Meaning> (&words)[N], std::string_view text) {
  for (const auto& word : words) {
    if (str_EqualNoCase(res_GetString(word.text), text)) return word.meaning;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string_view> tab_TypeWord(const DataFile& data) {
  // The second form has the same kind as the plain one, so it is tested before the table, which
  // would give the plain word.
  if (data.kind == DataFileKind::Native && data.settings.secondNativeForm) return res_GetString(msg::WordSecondNative);
  return textOf(kTypeWords, data.kind);
}

std::optional<DataFile> tab_DataFileOfType(std::string_view word) {
  DataFile native(DataFileKind::Native);
  if (str_EqualNoCase(word, res_GetString(msg::WordSecondNative))) {
    native.settings.secondNativeForm = true;
    return native;
  }
  const auto kind = meaningOf(kTypeWords, word);
  if (!kind) return std::nullopt;
  if (*kind != DataFileKind::View) return DataFile(*kind);
  native.settings = {};  // The word for a view gives a native file without its defaults.
  return native;
}

std::optional<std::string_view> tab_FieldTypeWord(ValueKind type) { return textOf(kFieldTypeWords, type); }

std::optional<ValueKind> tab_FieldTypeOf(std::string_view word) { return meaningOf(kFieldTypeWords, word); }

ColumnDef tab_MakeField(std::string_view name, ValueKind type, int width, int decimals) {
  if (type == ValueKind::Text) width = std::clamp(width, 1, kMaxTextWidth);
  if (type == ValueKind::Decimal) {
    width = std::clamp(width, 1, kMaxDecimalWidth);
    // Two places are kept for the point and a digit before it: a width of 8 allows 6 decimals, and
    // widths of 1 and 2 allow none.
    decimals = std::clamp(decimals, 0, std::max(width - 2, 0));
  }
  return {name, type, width, decimals};
}

bool tab_AttachFieldIndex(DefinitionState& state, int number, bool unique) {
  TableDescriptor& table = state.descriptor;
  // The column must already have been added, since `back` needs a list that is not empty.
  ColumnDef& def = table.columnDefs.back();
  if (table.indexFile) {
    def.index = idx_AddKeyIndex(*table.indexFile, number, def.type, static_cast<std::size_t>(def.width), unique);
  }
  if (def.index) return true;
  // The column is remembered by its position, which still holds when later columns make the list
  // move in memory.
  table.clauses.idleIndexes.push_back({table.columnDefs.size() - 1, number, unique});
  if (!state.quietIndexes) log_Debug(res_Format(msg::FieldIndexNotUsed, def.name, table.name));
  return false;
}

std::string tab_OneLine(std::string_view text) {
  std::string line(text);
  // Tabs stay. Each other character that cannot be printed, line ends included, is replaced by one
  // blank, so the length does not change.
  std::ranges::replace_if(
      line, [](char c) { return c != '\t' && !str_IsPrintable(c); }, ' ');
  return line;
}

std::string tab_TextLiteral(std::string_view text) {
  std::string literal;
  // The body runs once even for an empty text, which gives one quoted empty literal. A plain text
  // of 600 characters becomes pieces of 256, 256 and 88, joined by " & ".
  do {
    const std::string_view piece = str_Truncate(text, kMaxDescription);
    literal += (literal.empty() ? "" : " & ") + util_Quote(tab_OneLine(piece));
    // Moves on by what the piece really holds, so nothing is lost should a cut fall short of the
    // limit.
    text.remove_prefix(piece.size());
  } while (!text.empty());
  return literal;
}

std::optional<int> parse_WholeNumber(ParserState& parser) {
  if (!lex_Require(parser, TokenClass::Number)) return std::nullopt;
  // Just one token is taken: of "5 - 3", the minus and the 3 are left for the next clause.
  return util_Round32(lex_Take(parser).number);
}

}  // namespace zeph
