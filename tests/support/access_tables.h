// The data file of an Access table, and its database as another program sees it.
#pragma once

#include <string>
#include <vector>

#include "support/temp_folder.h"
#include "tables/data/data_file.h"

namespace zeph::test {

// Runs statements on a database file, which is made if need be, and gives the rows that they yield with their values
// joined by "|". Throws when one fails.
std::vector<std::string> runSqlite(const std::string& path, const std::string& sql);

// A table of "data.mdb" in the folder, whose row ids are "rows.aid". It is not yet open.
struct AccessFile {
  AccessFile(const TempFolder& folder, std::string table, std::vector<ColumnDef> columnDefs);
  AccessFile(const AccessFile&) = delete;
  AccessFile& operator=(const AccessFile&) = delete;
  ~AccessFile() { dat_CloseFile(data); }

  bool create() { return dat_CreateFile(data, columns); }
  bool open() { return dat_OpenFile(data, columns); }
  // The values of each row joined by "|"; "-" for a row that cannot be read.
  std::vector<std::string> rows();

  File definition;
  DataFile data{DataFileKind::Access};
  std::vector<ColumnDef> columns;
};

}  // namespace zeph::test
