// The input is the row-id file of an Access table that has three records.
#include <algorithm>

#include "support/access_tables.h"
#include "support/fuzz.h"

namespace zeph {
namespace {

// Returns the bytes of the finished database, so the folder it was made in is no longer needed.
// The last id is the largest signed 32-bit value.
std::string threeRecords() {
  const test::TempFolder folder;
  test::runSqlite(folder / "data.mdb",
                  "CREATE TABLE t (ZEPH_ID INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT);"
                  "INSERT INTO t VALUES (1, 'a'), (2, 'b'), (2147483647, 'c')");
  return folder.read("data.mdb");
}

}  // namespace

void fuzz(ByteSpan input) {
  // Built once, then written to a new folder for each input, so no run sees what an earlier one
  // did to its file.
  static const std::string database = threeRecords();
  const test::TempFolder folder;
  folder.write("data.mdb", database);
  folder.write("rows.aid", asText(input));

  test::AccessFile table(folder, "t", {{"name", ValueKind::Text, 1}});
  fuzzRequire(table.open(), "any bytes are row ids");
  const std::vector<std::string> rows = table.rows();
  // Asks for at least one row for each name, so a name that appears more than once passes.
  for (const char* name : {"a", "b", "c"}) fuzzRequire(std::ranges::count(rows, name) > 0, "every record has a row");
}

}  // namespace zeph
