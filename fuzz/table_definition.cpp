// Opens the input as a definition file, beside a real table "towns" whose files it can name. Whatever the reader
// accepts, the writer writes in a form that is read back as the same.

#include "support/fuzz.h"
#include "support/tables.h"
#include "support/temp_folder.h"
#include "tables/cursors/row_cursor.h"
#include "tables/definition/reader.h"
#include "tables/definition/writer.h"
#include "tables/lifecycle/open.h"
#include "tables/query/scan.h"
#include "tables/registry/locks.h"

namespace zeph {
namespace {

void readRows(TableRecord& table) {
  const TableLock lock(table);
  const auto evaluate = [&] {
    for (const TableColumn& column : table.columns) static_cast<void>(tab_FormatColumnValue(column));
  };
  for (qry_StartScan(table); qry_FetchNext(table);) evaluate();
  for (cur_Rewind(table); cur_NextRow(table);) evaluate();
}

// Nothing when the file does not define a table that can be written.
std::optional<std::string> rewrite(const std::string& path) {
  TableDescriptor table;
  table.definitionFile = file_Register(path, FileType::Table);
  DefinitionState state{.descriptor = table};
  const bool defined = tab_ReadDefinition(state) && state.kind == DefinedKind::Stored;
  tab_CloseAll();
  const File out = file_RegisterTemp();
  if (!defined || !tab_WriteDefinitionTo(out, table, table.clauses)) return std::nullopt;
  return test::readFile(file_GetPath(out));
}

}  // namespace

void fuzz(ByteSpan input) {
  static const test::TempFolder folder;
  if (!folder.has("towns.TAB")) {
    for (const char* name : {"towns", "twins"}) {
      test::writeTable(folder / name, {{"town", ValueKind::Text, 20}, {"people", ValueKind::Integer}},
                       {{{"Ayr", 46}, obj_NewPoint({10, 10})}, {{"Wick", 7}}});
    }
  }
  const NoBusyRetry atOnce;
  const std::string path = folder.write("input.tab", asText(input));
  if (const TableRef table = tab_OpenTable(path, {.readOnly = true})) {
    readRows(*table);
  } else {
    fuzzRequire(tab_OpenTables().empty(), "a failed open leaves no table open");
  }
  tab_CloseAll();

  if (const auto written = rewrite(path)) {
    fuzzRequire(rewrite(folder.write("input.tab", *written)) == written, "a written definition reads back the same");
  }
}

}  // namespace zeph
