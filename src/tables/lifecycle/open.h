// From a definition file to an open table. For closing see tables/registry/registry.h.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "tables/registry/registry.h"

namespace zeph {

// The open table whose definition is that file.
TableRef tab_FindOpenDefinition(std::string_view path);

struct TableAlias {
  std::string name;
  TableRef open;  // The table of that name, when the file is open already.
};

// The name under which the file is or would be open. Fails when it cannot have the alias that is asked for.
[[nodiscard]] std::optional<TableAlias> tab_MakeAlias(std::string_view path, std::string_view alias = {});

// Opens a table, or takes one more hold on it when it is open. The extension may be left out; the search path is not
// consulted (see path_FindTable). A failure ends with TableNotOpened and leaves nothing open.
TableRef tab_OpenTable(std::string_view path, const OpenOptions& options = {});

// Whether the data file of a table holds every row that has an object. Rows and their count are written before their
// objects, so a row past the count whose .ID entry leads to a record of that row is a row that the data file has lost:
// its count was lowered, or it is an older copy. Such a table is refused with DataFileMismatch, naming the data file,
// since what a host did with it would lose those rows for good, and an append would write over them. Records past the
// count that have no object, as a failed append leaves, are no part of the table and pass.
[[nodiscard]] bool tab_CheckRowCount(TableDescriptor& table);

// Whether the .ID file of a table leads to the object of each of its rows. Whoever writes the objects of a table writes
// an entry for each of its rows, and the map file counts its objects, so a .ID file whose entries lead to fewer objects
// than the map file counts has lost entries (zeroed, or cut off with rows that are not deleted), and the objects of
// those rows cannot be found. A table whose .ID file is there without its map file has lost all its objects. Opening
// reports either with a warning of DamagedMapFile that names the .ID file or the missing map file, and goes on: the
// rows themselves are whole. A row beyond the entries for which no record stands, as a failed append or another
// program's leaves, is only a row without an object, and a table that never had a map file is one without objects.
bool tab_CheckObjectEntries(TableDescriptor& table);

}  // namespace zeph
