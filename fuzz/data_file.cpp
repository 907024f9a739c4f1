// The input is a data file. It is opened as dBASE and as native, with columns guessed from its fields.
#include "tables/data/data_file.h"

#include <algorithm>

#include "support/fuzz.h"
#include "support/temp_folder.h"
#include "tables/data/xbase_file.h"

namespace zeph {
namespace {

// The first letter of the name picks the type, so that the input decides which pairs are tried.
std::vector<ColumnDef> guessColumns(FileHandle file, DataFileKind kind) {
  std::vector<ColumnDef> columns;
  XbaseFile layout;
  if (!layout.open(file, FileMode::Read)) return columns;
  for (const XbaseField& field : layout.fields()) {
    if (kind == DataFileKind::Dbase && field.type == FieldType::Memo) continue;
    const auto type = static_cast<ValueKind>(field.name.empty() ? 0 : field.name[0] & 0x0F);
    columns.emplace_back(field.name, type, static_cast<int>(field.width), field.decimals);
  }
  return columns;
}

void exercise(const std::string& path, DataFileKind kind) {
  DataFile data(kind);
  data.file = file_Register(path, FileType::Any);
  data.settings.charset = Charset::CodePage437;
  std::vector<ColumnDef> columns = guessColumns(data.file, kind);
  if (!dat_OpenFile(data, columns)) return;

  const DataAccess access(data, FileMode::ReadWrite);
  for (RowId row = std::min(data.recordCount, 20); row > 0; --row) {
    if (!dat_ReadRecord(data, columns, row)) continue;
    const std::optional<RowId> copy = dat_AppendRecord(data, columns);
    fuzzRequire(!copy || dat_ReadRecord(data, columns, *copy), "an appended row can be read");
    fuzzRequire(dat_DeleteRecord(data, row) && !dat_ReadRecord(data, columns, row), "a deleted row is gone");
  }
}

}  // namespace

void fuzz(ByteSpan input) {
  const test::TempFolder folder;
  exercise(folder.write("t.dbf", asText(input)), DataFileKind::Dbase);
  exercise(folder.write("t.dat", asText(input)), DataFileKind::Native);
}

}  // namespace zeph
