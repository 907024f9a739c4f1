// Definitions from before version 300: one keyword to a line.

#include "frame/errors.h"
#include "frame/files/text_file.h"
#include "frame/text/number_parse.h"
#include "frame/text/strings.h"
#include "messages/data_files.h"
#include "messages/definition_words.h"
#include "messages/language.h"
#include "messages/tables.h"
#include "tables/definition/clauses.h"
#include "tables/metadata/metadata_text.h"

namespace zeph {
namespace {

// The words of a line.
class Words {
 public:
  explicit Words(std::string_view line) : rest_(line) {}

  // Empty at the end.
  std::string_view take() { return str_NextToken(rest_, " \t(),'").value_or(""); }
  // Parentheses and commas part words, so "(10,2)" gives 10 and then 2 in two calls.
  std::optional<int> number() { return str_ToInt32(take()); }
  std::string_view rest() const { return str_Trim(rest_); }

  // Tries the word on a copy and moves on only if it matches, so a caller can test one word after
  // another at the same place. Case and blanks around the expected word do not count.
  bool accept(std::string_view word) {
    Words ahead = *this;
    if (!str_EqualNoCase(ahead.take(), str_Trim(word))) return false;
    *this = ahead;
    return true;
  }
  bool accept(Message word) { return accept(res_GetString(word)); }

  // A code, a character, or one between quotes, which may be one that parts words.
  std::optional<char> character() {
    const std::string_view text = rest();
    constexpr std::size_t kEnclosedLength = 3;
    // This must look at the raw text before take() does, since take() would drop a comma or blank
    // between quotes. Any repeated character can serve as the quote, except a digit or an opening
    // parenthesis. Without the digit test, the code 121 would be read as a 2 between two 1s.
    if (text.size() >= kEnclosedLength && text[0] == text[2] && !str_IsDigit(text[0]) && text[0] != '(') {
      rest_ = text.substr(kEnclosedLength);
      return text[1];
    }
    const std::string_view word = take();
    // A number is tried before a single character, so a lone 9 means the tab with code 9 and not
    // the digit.
    if (const auto code = str_ToInt32(word)) return static_cast<char>(*code);
    if (word.size() != 1) return std::nullopt;
    return word[0];
  }

 private:
  std::string_view rest_;
};

// Takes titles and charset words in any order until a word is neither, and ignores the rest of the
// line. Without a charset word the file is taken to be in code page 437. An unknown charset name
// fails the line.
bool readTextOptions(Words& words, DataFileSettings& settings) {
  settings.charset = Charset::CodePage437;
  for (;;) {
    if (words.accept(msg::WordTitles)) {
      settings.titles = true;
    } else if (words.accept(msg::WordCharset)) {
      const std::string name = util_Unquote(words.take());
      const auto charset = cs_IndexFromName(name);
      if (!charset) return fail(msg::UnknownCharset, name);
      settings.charset = *charset;
    } else {
      return true;
    }
  }
}

bool readFormat(Words words, DataFile& target) {
  auto data = tab_DataFileOfType(util_Unquote(words.take()));
  // An unknown type is passed over without an error and leaves the target as it was. So is a kind
  // declared after Native, which makes the order of the enum matter here.
  if (!data || data->kind > DataFileKind::Native) return true;
  target = std::move(*data);
  DataFileSettings& settings = target.settings;

  switch (target.kind) {
    case DataFileKind::DelimitedText: {
      // The delimiter is required in this form. Without a readable one the setting becomes a tab,
      // but the line still fails.
      const auto delimiter = words.accept(msg::WordDelimiter) ? words.character() : std::nullopt;
      settings.delimiter = delimiter.value_or('\t');
      return delimiter && readTextOptions(words, settings);
    }
    case DataFileKind::Dbase: return readTextOptions(words, settings);
    case DataFileKind::WksSpreadsheet:
    case DataFileKind::XlsSpreadsheet:
      settings.rangeOption = words.accept(msg::WordSpreadsheetOption);
      if (!words.accept(msg::WordRange)) return true;
      // The range is the whole rest of the line, because taking words would break it at blanks,
      // commas and parentheses. If it turns out empty, the XLS kind accepts that and the WKS kind
      // fails.
      settings.range = str_Truncate(util_Unquote(words.rest()), kMaxDescription);
      return !settings.range.empty() || target.kind == DataFileKind::XlsSpreadsheet;
    default: settings = dat_DefaultSettings(DataFileKind::Native); return true;
  }
}

// The sizes that the old form gives the types that it writes without numbers.
constexpr int kFloatWidth = 8;
constexpr int kFloatDecimals = 5;
// Integer, SmallInt and Memo are given a width alone, while Float gets decimals as well.
constexpr int kIntegerWidth = 4;
constexpr int kSmallIntWidth = 2;
constexpr int kMemoWidth = 13;

// Text needs one number after its type and Decimal two; if one is missing, there is no column.
// Words is taken by reference, so the caller goes on with the index and read-only words right
// behind the type.
std::optional<ColumnDef> readFieldType(Words& words, std::string_view name) {
  const auto type = tab_FieldTypeOf(words.take());
  if (!type) return std::nullopt;
  switch (*type) {
    case ValueKind::Text:
    case ValueKind::Decimal: {
      const auto width = words.number();
      const auto decimals = *type == ValueKind::Decimal ? words.number() : 0;
      if (!width || !decimals) return std::nullopt;
      return tab_MakeField(name, *type, *width, *decimals);
    }
    case ValueKind::Float: return ColumnDef(name, *type, kFloatWidth, kFloatDecimals);
    case ValueKind::Integer: return ColumnDef(name, *type, kIntegerWidth);
    case ValueKind::SmallInt: return ColumnDef(name, *type, kSmallIntWidth);
    case ValueKind::Memo: return ColumnDef(name, *type, kMemoWidth);
    default: return ColumnDef(name, *type);
  }
}

// Takes one line of the file for each column, straight after the FIELDS line, so blank lines are
// not skipped. Columns from an earlier FIELDS line are dropped once the count has been accepted.
bool readFields(DefinitionState& state, std::optional<int> count) {
  TableDescriptor& table = state.descriptor;
  if (!count) return false;
  if (*count > kMaxFields) return fail(msg::TooManyColumns);
  table.columnDefs.clear();
  table.clauses.idleIndexes.clear();

  std::vector<std::string> names;
  for (int i = 0; i < *count; ++i) {
    const std::string line = file_ReadLine(table.definitionFile).value_or("");
    // The words are views into the line, which therefore has to live until the column is done.
    Words words(str_Trim(line));
    const std::string name = tab_MakeColumnName(words.take(), names);
    auto field = readFieldType(words, name);
    if (!field) return false;
    ColumnDef& def = table.columnDefs.emplace_back(std::move(*field));
    if (words.accept(msg::WordIndex)) {
      const int number = words.number().value_or(0);
      // A failure to attach is ignored here, whereas the newer form reports it when the table has
      // an index file.
      static_cast<void>(tab_AttachFieldIndex(state, number, words.accept("Unique")));
    }
    def.readOnly = words.accept("ReadOnly");
  }
  return true;
}

// The keyword ends at the first colon or, if the line has none, at the first blank: "FIELDS 3"
// gives FIELDS and 3. Lines with other keywords are skipped as successes. FIELDS and
// begin_metadata read on from the same file, so the next call starts behind what they took.
bool readLine(DefinitionState& state, std::string_view line) {
  std::size_t end = str_FindChar(line, ':');
  if (end == kNotFound) end = str_FindChar(line, ' ');
  const std::string_view keyword = str_Trim(line.substr(0, end));
  const std::string_view rest = end == kNotFound ? "" : str_Trim(line.substr(end + 1));
  const auto is = [&](std::string_view word) { return str_EqualNoCase(keyword, word); };

  TableDescriptor& table = state.descriptor;
  if (is("FORMAT") || is("TYPE")) return readFormat(Words(rest), table.dataFile);
  if (is("FIELDS")) return readFields(state, str_ToInt32(rest));
  if (is("begin_metadata")) return meta_Load(table.metadata, table.definitionFile, MetadataStart::AfterHeader);
  if (is("DESCRIPTION")) table.description = util_Unquote(rest);
  if (is("FILE")) table.clauses.file = util_Unquote(rest);
  if (is("READONLY")) table.clauses.readOnly = true;
  return true;
}

}  // namespace

// Runs until the file ends or a line fails. The table must have columns in the end, and that is
// checked first: if a line fails before there are any, the missing columns are reported too.
bool tab_ReadOldDefinition(DefinitionState& state) {
  const TableDescriptor& table = state.descriptor;
  state.kind = DefinedKind::Stored;
  bool succeeded = true;
  while (succeeded) {
    const auto line = file_ReadLine(table.definitionFile);
    if (!line) break;
    succeeded = readLine(state, str_Trim(*line));
  }
  return table.columnDefs.empty() ? fail(msg::TableHasNoColumns, table.name) : succeeded;
}

}  // namespace zeph
