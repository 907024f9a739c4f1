/*
 * Builds the text of a definition file from a table's descriptor and puts it in place of the
 * current file. The new file is staged first: the kind of table is checked, the text is built in
 * memory and written, metadata follows it, and the swap comes last, so a failure before the swap
 * leaves the old definition as it was. The format version decides between the old form, with its
 * colon keywords, and the statement form. The kind check has to come before the text is built,
 * because the builder dereferences the type word or raster registration that the check has found.
 */
#include "tables/definition/writer.h"

#include <algorithm>

#include "frame/errors.h"
#include "frame/files/file_operations.h"
#include "frame/files/text_file.h"
#include "frame/text/strings.h"
#include "language/tokens/keywords.h"
#include "messages/definition_words.h"
#include "messages/tables.h"
#include "tables/definition/clauses.h"
#include "tables/definition/raster_registration.h"
#include "tables/metadata/metadata_text.h"
#include "tables/registry/hooks.h"
#include "tables/registry/table_record.h"

namespace zeph {
namespace {

// The blank in front lets options be strung together without separators between them.
std::string word(Message message) { return ' ' + std::string(res_GetString(message)); }

// An empty value drops its keyword too, so callers can pass optional settings without testing
// them.
std::string option(std::string_view keyword, std::string_view value) {
  return value.empty() ? "" : std::string(keyword) + ' ' + tab_TextLiteral(value);
}

// A comma is written in quotes, a tab as 09 and a double quote as 34. The cast keeps a byte above
// 0x7F from going negative where char is signed, so 0xE9 gives 233.
std::string delimiterText(char delimiter) {
  const auto code = static_cast<unsigned char>(delimiter);
  const bool plain = code > ' ' && code < 0x7F && delimiter != '"' && delimiter != '\'';
  return plain ? str_Format(" \"%c\"", delimiter) : str_Format(" %02d", code);
}

// The old reader takes a text as it stands, but for the blanks and the quotes around it.
std::string oldText(std::string_view text) {
  const std::string line = tab_OneLine(text);
  // The trim is only a test: a text with outer blanks keeps them, inside the new quotes.
  return line.starts_with('"') || str_Trim(line) != line ? util_Quote(line) : line;
}

// Everything before the metadata.
class DefinitionText {
 public:
  // Keeps references to the table and the clauses, so both must outlive it. `charset` is that of
  // the definition file; the data file has its own, which charsetOption() writes.
  DefinitionText(const TableDescriptor& table, const DefinitionClauses& clauses, Charset charset)
      : table_(table),
        clauses_(clauses),
        kind_(table.dataFile.kind),
        charset_(charset),
        isOld_(table.versions.format < kFirstStatementVersion) {}

  // A view gets its open statements where other kinds have header lines, and it ends with its
  // type: no fields and no ReadOnly line.
  std::string text() const {
    std::string text = "!table\n!version " + std::to_string(table_.versions.format) + '\n';
    text += kind_ == DataFileKind::View ? openStatements() : headerLines();
    if (!isOld_) text += "\nDefinition Table\n";
    text += line("DESCRIPTION: ", "  Description", str_Truncate(table_.description, kMaxDescription));
    text += line("FILE: ", "  File", clauses_.file);
    // The old form leaves the type out for a native table; the statement form names it for every
    // kind.
    if (!isOld_ || kind_ != DataFileKind::Native) text += (isOld_ ? "FORMAT: " : "  Type ") + typeClause();
    if (kind_ == DataFileKind::View) return text;

    if (kind_ != DataFileKind::Server) text += fields();  // A server says what its columns are.
    // Readers of version 300 know no metadata, and would lose it by an edit.
    const bool guardsMetadata = table_.versions.format <= kFirstStatementVersion && !meta_IsEmpty(table_.metadata);
    return clauses_.readOnly || guardsMetadata ? text + "ReadOnly\n" : text;
  }

 private:
  // Each version is written only where it differs from the one before it. With format and
  // readEntire both 900 and edit 300, the single line is "!edit_version 300".
  std::string headerLines() const {
    const DefinitionVersions& versions = table_.versions;
    std::string text;
    if (!isOld_ || charset_ != cs_SystemCharset()) text.append("!charset ").append(cs_GetName(charset_)) += '\n';
    if (versions.readEntire != versions.format) text += str_Format("!readentire_version %d\n", versions.readEntire);
    if (versions.edit != versions.readEntire) text += str_Format("!edit_version %d\n", versions.edit);
    return text;
  }

  // Files and aliases are paired by position: "a/b" with "x,y" opens a as x and b as y. A file or
  // alias without a partner is left out.
  std::string openStatements() const {
    std::string text;
    for (const auto& sources : clauses_.viewSources) {
      const auto files = str_Split(sources.files, "/");
      const auto aliases = str_Split(sources.aliases, ",");
      for (std::size_t i = 0; i < std::min(files.size(), aliases.size()); ++i) {
        text.append("Open Table " + tab_TextLiteral(files[i]) + " as ").append(aliases[i]) += " Interactive\n";
      }
    }
    return text;
  }

  // An empty value gives no line at all, not a bare keyword. Only the old form bypasses
  // tab_TextLiteral, as its values go through oldText().
  std::string line(std::string_view oldKeyword, std::string_view keyword, std::string_view value) const {
    if (value.empty()) return "";
    return (isOld_ ? std::string(oldKeyword) + oldText(value) : option(keyword, value)) + '\n';
  }

  // The old form takes the alias only if looking it up leads back to the same character set;
  // otherwise the alias could be read as a different one, and the regular name is used.
  std::string charsetOption() const {
    const Charset charset = table_.dataFile.settings.charset;
    if (!isOld_) return option(word(msg::WordCharset), cs_GetName(charset));
    const bool hasOldName = cs_IndexFromName(cs_GetAlias(charset)) == charset;
    return word(msg::WordCharset).append(" ").append(hasOldName ? cs_GetAlias(charset) : cs_GetName(charset));
  }

  // The database and the password come from the clauses, the rest from the descriptor, so a caller
  // of tab_WriteDefinitionTo can redirect an Access table by passing other clauses.
  std::string typeOptions() const {
    const DataFileSettings& settings = table_.dataFile.settings;
    const ServerTableOptions& server = table_.serverOptions;
    switch (kind_) {
      case DataFileKind::WksSpreadsheet:
      case DataFileKind::XlsSpreadsheet:
        return std::string(settings.rangeOption ? res_GetString(msg::WordSpreadsheetOption) : "") +
               option(word(msg::WordRange), settings.range);
      case DataFileKind::DelimitedText:
        return word(msg::WordDelimiter) + delimiterText(settings.delimiter) +
               (settings.titles ? word(msg::WordTitles) : "") + charsetOption();
      case DataFileKind::Access:
        return option(" Database", clauses_.database) + word(msg::WordTable) + ' ' +
               tab_TextLiteral(settings.tableName) + charsetOption() + option(" Password", clauses_.password);
      case DataFileKind::Server:
        return option(word(msg::WordTable), server.table) + option(" Connection", server.connection) +
               (server.cache ? "" : " Cache Off");
      default: return charsetOption();
    }
  }

  // Both dereferences rely on checkKind(), which refuses a raster without a registration and any
  // other kind without a type word.
  std::string typeClause() const {
    if (kind_ == DataFileKind::Raster) {
      return util_Quote(kRasterTypeName) + '\n' + tab_FormatRasterRegistration(*table_.rasterRegistration);
    }
    const std::string type(*tab_TypeWord(table_.dataFile));
    return kind_ == DataFileKind::View ? type : type + typeOptions() + '\n';
  }

  // An index that is in use wins over an idle one. Idle ones are written back only while there is
  // no index file, so that rewriting the definition then does not lose their numbers and Unique
  // marks.
  std::string indexOption(std::size_t column) const {
    const auto format = [](int number, bool unique) {
      return word(msg::WordIndex) + ' ' + std::to_string(number) + (unique ? " Unique" : "");
    };
    if (const auto& index = table_.columnDefs[column].index) return format(index->number, index->unique);
    // In a file that has been made since, the number would stand for another column's index.
    if (table_.indexFile) return "";
    for (const auto& idle : clauses_.idleIndexes) {
      if (idle.column == column) return format(idle.number, idle.unique);
    }
    return "";
  }

  // A few words would not be read back as a name.
  std::string fieldName(const std::string& name) const {
    const auto keyword = lex_FindKeyword(name);
    const bool special = keyword == Keyword::Define || keyword == Keyword::Include || keyword == Keyword::Not;
    return special && !isOld_ ? util_Quote(name) : name;
  }

  // The count has to match the lines below it. An 8 wide decimal column Area with 2 decimals gives
  // "Area decimal (8, 2)", then its index and ReadOnly if it has them, and " ;" in the statement
  // form.
  std::string fields() const {
    const std::vector<ColumnDef>& columns = table_.columnDefs;
    if (columns.empty()) return "";
    std::string text = (isOld_ ? "FIELDS: " : "  Fields ") + std::to_string(columns.size()) + '\n';
    for (std::size_t i = 0; i < columns.size(); ++i) {
      const ColumnDef& def = columns[i];
      text += "    " + fieldName(def.name) + ' ' + tab_FieldTypeText(def.type, def.width, def.decimals).value_or("");
      text += indexOption(i) + (def.readOnly ? " ReadOnly" : "") + (isOld_ ? "\n" : " ;\n");
    }
    return text;
  }

  const TableDescriptor& table_;
  const DefinitionClauses& clauses_;
  DataFileKind kind_;
  Charset charset_;
  bool isOld_;
};

// Runs before anything is staged, and again in tab_WriteDefinitionTo, which can be called
// directly.
bool checkKind(const TableDescriptor& table) {
  const DataFileKind kind = table.dataFile.kind;
  const bool hasClause =
      kind == DataFileKind::Raster ? table.rasterRegistration != nullptr : tab_TypeWord(table.dataFile).has_value();
  const bool isOld = table.versions.format < kFirstStatementVersion;
  // Depends on the order of the enumerators: whatever is declared after Native, except View,
  // cannot be written in the old form. A new kind must be placed with that in mind.
  const bool predatesKind = isOld && kind > DataFileKind::Native && kind != DataFileKind::View;
  if (!hasClause || predatesKind) return fail(msg::WrongKindOfTable, table.name);
  // The old form cannot say that a table has no columns, and its reader refuses one without.
  return !isOld || kind == DataFileKind::View || !table.columnDefs.empty() || fail(msg::TableHasNoColumns, table.name);
}

}  // namespace

// The refusals come before staging, so a read-only table or a wrong kind costs no file work.
bool tab_WriteDefinition(TableDescriptor& descriptor) {
  if (descriptor.readOnly != ReadOnly::No) return fail(msg::TableReadOnly, descriptor.name);
  if ((descriptor.record && !tab_CheckWritable(*descriptor.record)) || !checkKind(descriptor)) return false;
  const File staged = file_RegisterStaged(descriptor.definitionFile);
  const FileSwap swap{.target = descriptor.definitionFile, .staged = staged};
  // The order of the operands matters: the swap is reached only when staging worked and the whole
  // file was written and closed.
  return staged && tab_WriteDefinitionTo(staged, descriptor, descriptor.clauses) && file_SwapIn({&swap, 1});
}

bool tab_WriteDefinitionTo(FileHandle staged, TableDescriptor& descriptor, const DefinitionClauses& clauses) {
  if (!checkKind(descriptor)) return false;
  const DataFileKind kind = descriptor.dataFile.kind;
  // Called before the text is built, so that what the hook changes in the descriptor is still
  // written. The hook may be unset.
  if (kind == DataFileKind::Server && tab_Hooks().storeConnectInfo) tab_Hooks().storeConnectInfo(descriptor);

  // The texts of the map file are in the definition's character set, so that must stay what it is.
  const Charset charset = file_GetCharset(descriptor.definitionFile);
  file_SetCharset(staged, charset);
  OpenFile out(staged, FileMode::Create, FileUse::Stream);
  if (!out) return false;
  // The definition text goes first and the metadata is added after it. A view's metadata is not
  // written.
  file_WriteText(staged, DefinitionText(descriptor, clauses, charset).text());
  if (kind != DataFileKind::View && !meta_IsEmpty(descriptor.metadata)) meta_Save(descriptor.metadata, staged);
  // Closing decides the result, and with it whether tab_WriteDefinition goes on to swap the file
  // in.
  return out.close();
}

// Width and decimals count only where the type shows them: a text of width 20 ends in " (20)",
// while an integer type ignores both.
std::optional<std::string> tab_FieldTypeText(ValueKind type, int width, int decimals) {
  const auto name = tab_FieldTypeWord(type);
  if (!name) return std::nullopt;
  std::string text(*name);
  if (type == ValueKind::Text) text += str_Format(" (%d)", width);
  if (type == ValueKind::Decimal) text += str_Format(" (%d, %d)", width, decimals);
  return text;
}

}  // namespace zeph
