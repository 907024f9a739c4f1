// An equality join of two tables of 100,000 rows over their indexes, against the same on a tenth of the rows.
#include <algorithm>
#include <numeric>
#include <random>

#include "harness.h"
#include "support/tables.h"
#include "support/temp_folder.h"
#include "tables/definition/statements.h"
#include "tables/query/scan.h"
#include "tables/registry/locks.h"
#include "tables/registry/registry.h"

namespace zeph::bench {
namespace {

std::vector<test::Row> shuffledKeys(int count, std::mt19937& random) {
  std::vector<int> keys(count);
  std::iota(keys.begin(), keys.end(), 0);
  std::shuffle(keys.begin(), keys.end(), random);
  std::vector<test::Row> rows;
  for (const int key : keys) rows.push_back({{key}});
  return rows;
}

double timeJoin(int count) {
  const test::TempFolder folder;
  std::mt19937 random(1);
  const std::vector<ColumnDef> columns = {{"k", ValueKind::Integer}};
  const test::TestTable a(folder / "a", columns, shuffledKeys(count, random), std::nullopt);
  const test::TestTable b(folder / "b", columns, shuffledKeys(count, random), std::nullopt);
  require(cmd_RunStatementText("create view v as select * from a, b where a.k = b.k"), "the view is created");

  TableRecord& view = *tab_FindByName("v");
  return measure([&] {
    const TableLock lock(view);
    int found = 0;
    for (qry_StartScan(view); qry_FetchNext(view);) ++found;
    require(found == count, "every row finds its one partner");
  });
}

const Case joinGrowth("join-growth", [] { report(timeJoin(100'000), timeJoin(10'000)); });

}  // namespace
}  // namespace zeph::bench
