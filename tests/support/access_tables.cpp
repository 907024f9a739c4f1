/*
 * Reaches an Access table by two routes: SQL run straight through SQLite, and records read through
 * the engine. Constructing an AccessFile merely registers its files and names the table. Its rows
 * can be read once create or open has succeeded.
 */
#include "support/access_tables.h"

#include <sqlite3.h>

#include <stdexcept>

#include "frame/values/convert.h"
#include "platform/owned.h"

namespace zeph::test {

std::vector<std::string> runSqlite(const std::string& path, const std::string& sql) {
  sqlite3* opened = nullptr;
  sqlite3_open(path.c_str(), &opened);
  // SQLite usually hands out a handle even when opening fails, and that one has to be closed too.
  const Owned<sqlite3, sqlite3_close> connection(opened);

  std::vector<std::string> rows;
  const auto addRow = [](void* list, int count, char** values, char** /*names*/) {
    std::string& row = static_cast<std::vector<std::string>*>(list)->emplace_back();
    for (int i = 0; i < count; ++i) row += (i > 0 ? "|" : "") + std::string(values[i] ? values[i] : "null");
    return 0;
  };
  // The exception copies the message, which belongs to the connection and is gone once that
  // closes.
  if (sqlite3_exec(opened, sql.c_str(), addRow, &rows, nullptr) != SQLITE_OK) {
    throw std::runtime_error(sqlite3_errmsg(opened));
  }
  return rows;
}

AccessFile::AccessFile(const TempFolder& folder, std::string table, std::vector<ColumnDef> columnDefs)
    : definition(file_Register(folder / "rows", FileType::Table)), columns(std::move(columnDefs)) {
  data.file = file_Register(folder / "data.mdb", FileType::AccessDatabase);
  data.settings.definitionFile = definition;
  data.settings.tableName = std::move(table);
}

std::vector<std::string> AccessFile::rows() {
  const DataAccess access(data, FileMode::Read);
  std::vector<std::string> texts;
  for (RowId row = 1; access && row <= data.recordCount; ++row) {
    std::string text;
    const bool read = dat_ReadRecord(data, columns, row);
    // Each value is led by a bar, so "|7|Ayr" is cut to "7|Ayr" below. At least one column is
    // needed, as substr(1) of an empty text throws.
    for (const ColumnDef& column : columns) text += '|' + val_ToText(column.value);
    texts.push_back(read ? text.substr(1) : "-");
  }
  return texts;
}

}  // namespace zeph::test
