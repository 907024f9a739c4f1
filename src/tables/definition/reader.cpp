/*
 * Reads a table definition file from its header to its end. The header gives versions and charset,
 * and these decide how the body is read: as statements through the parser, or line by line in the
 * old form. All steps share one file handle and its position, so a function that looks ahead has
 * to put the position back. Failures are reported with a line number, found by counting lines from
 * the start of the file.
 */
#include "tables/definition/reader.h"

#include <algorithm>
#include <string>

#include "frame/errors.h"
#include "frame/files/path.h"
#include "frame/files/text_file.h"
#include "frame/text/number_parse.h"
#include "frame/text/strings.h"
#include "language/tokens/parser_state.h"
#include "messages/data_files.h"
#include "messages/language.h"
#include "messages/tables.h"
#include "tables/definition/clauses.h"

namespace zeph {
namespace {

// The lines of the file up to a position, at least 1. The file is left at the position.
int linesUpTo(FileHandle file, std::int64_t position) {
  file_Seek(file, 0);
  int lines = 0;
  while (file_Tell(file) < position && file_ReadLine(file)) ++lines;
  return std::max(lines, 1);
}

// Every refusal names the file, and the line.
Failure failAtLine(FileHandle file, int line) {
  return fail(msg::DefinitionErrorLine, file_GetFileName(file), std::to_string(line));
}

// Takes the next line if it has that start, in any case, and gives the rest of it.
std::optional<std::string> acceptLine(FileHandle file, std::string_view start) {
  const std::int64_t position = file_Tell(file);
  const std::string line = file_ReadLine(file).value_or("");
  if (str_EqualNoCase(std::string_view(line).substr(0, start.size()), start)) return line.substr(start.size());
  file_Seek(file, position);
  return std::nullopt;
}

// The number is what follows the first blank after the start: "!Version 300" gives 300. A line
// that has the start but no number counts as taken all the same.
std::optional<int> acceptVersion(FileHandle file, std::string_view start) {
  const auto rest = acceptLine(file, start);
  const std::size_t blank = rest ? rest->find(' ') : kNotFound;
  return blank == kNotFound ? std::nullopt : str_ToInt32(rest->substr(blank));
}

bool readHeader(TableDescriptor& table) {
  const FileHandle file = table.definitionFile;
  const auto version = acceptLine(file, "!Table") ? acceptVersion(file, "!Version") : std::nullopt;
  if (!version) return fail(msg::NotATableDefinition, file_GetFileName(file));
  const std::int64_t afterVersion = file_Tell(file);

  if (const auto name = acceptLine(file, "!Charset ")) {
    const auto charset = cs_IndexFromName(str_Trim(*name));
    if (!charset) {
      err_Push(Severity::Error, msg::UnknownCharset, str_Trim(*name));
      return failAtLine(file, linesUpTo(file, file_Tell(file)));
    }
    // This has to come before the remaining lines are read, as it replaces the system charset that
    // tab_ReadDefinition set.
    file_SetCharset(file, *charset);
  }

  table.versions.format = *version;
  // Each missing version falls back on the one before it. With format 900 and readentire 700 but
  // no edit line, edit becomes 700; with neither line, all three are 900.
  table.versions.readEntire = acceptVersion(file, "!readentire_version").value_or(*version);
  table.versions.edit = acceptVersion(file, "!edit_version").value_or(table.versions.readEntire);
  if (*version <= kNewestDefinitionVersion) return true;
  err_Push(Severity::Error, msg::DefinitionTooNew, table.name,
           str_Format("%d.%d", *version / kVersionsPerRelease, *version % kVersionsPerRelease));
  return failAtLine(file, linesUpTo(file, afterVersion));
}

// An older file still holds statements if its body begins with "open". The position is put back
// afterwards, because a match has taken the line.
bool holdsStatements(const TableDescriptor& table) {
  if (table.versions.format >= kFirstStatementVersion) return true;
  const std::int64_t position = file_Tell(table.definitionFile);
  const bool isView = acceptLine(table.definitionFile, "open").has_value();
  file_Seek(table.definitionFile, position);
  return isView;
}

bool readBody(DefinitionState& state) {
  const TableDescriptor& table = state.descriptor;
  const FileHandle file = table.definitionFile;
  if (!holdsStatements(table)) {
    return tab_ReadOldDefinition(state) || failAtLine(file, linesUpTo(file, file_Tell(file)));
  }

  // Must live until the statements have run, since they resolve relative paths from the folder of
  // the definition.
  const DirectoryScope directory(file_GetDirectory(file));
  const std::int64_t bodyStart = file_Tell(file);
  // Noted before the run, so that an older metadata error still held is not mistaken for one from
  // this file.
  const bool metadataFailedBefore = err_Holds(msg::MetadataErrorLine);
  ParserState parser(file, table.versions.format);
  if (!parse_RunStatements(parser, &state)) {
    // A metadata block names the file and the line itself.
    if (!metadataFailedBefore && err_Holds(msg::MetadataErrorLine)) return false;
    return failAtLine(file, linesUpTo(file, bodyStart) + lex_FailureLine(parser));
  }
  // A file cut before its statements, or one that only opens tables.
  return state.kind != DefinedKind::Nothing || fail(msg::DefinitionDefinesNoTable, file_GetFileName(file));
}

}  // namespace

bool tab_ReadDefinition(DefinitionState& state) {
  const FileHandle file = state.descriptor.definitionFile;
  file_SetCharset(file, cs_SystemCharset());
  const OpenFile open(file, FileMode::Read, FileUse::Stream);
  // The steps depend on each other from left to right. The file error comes last because the line
  // readers treat a line they cannot get as the end of the file, and a broken read could otherwise
  // pass for a short file.
  return open && readHeader(state.descriptor) && readBody(state) && !file_HasError(file);
}

}  // namespace zeph
