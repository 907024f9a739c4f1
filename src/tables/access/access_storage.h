// Tables whose rows are the records of a table in a database. The database is `DataFile::file`; a file of row ids
// beside the definition file gives each record its row number.
#pragma once

#include <memory>

#include "tables/data/data_file.h"

namespace zeph {

// The storage of DataFileKind::Access, for dat_RegisterStorage.
std::unique_ptr<RowStorage> dao_NewStorage();

// Deletes the table of an open data file from its database, and its row ids. The data file can then only be closed.
[[nodiscard]] bool dao_DropTable(DataFile& data);

}  // namespace zeph
