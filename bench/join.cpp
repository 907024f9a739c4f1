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

// Two tables whose keys run from 0 to `count`, each in another order, and the view that joins them.
class Joined {
 public:
  Joined(int count, const std::string& name)
      : count_(count),
        first_(folder_ / (name + "_a"), kColumns, shuffledKeys(count, random_), std::nullopt),
        second_(folder_ / (name + "_b"), kColumns, shuffledKeys(count, random_), std::nullopt) {
    const std::string a = name + "_a";
    const std::string b = name + "_b";
    const std::string create =
        "create view " + name + " as select * from " + a + ", " + b + " where " + a + ".k = " + b + ".k";
    require(cmd_RunStatementText(create), "the view is created");
    view_ = tab_FindByName(name);
  }

  void scan() const {
    const TableLock lock(*view_);
    int found = 0;
    for (qry_StartScan(*view_); qry_FetchNext(*view_);) ++found;
    require(found == count_, "every row finds its one partner");
  }

 private:
  inline static const std::vector<ColumnDef> kColumns = {{"k", ValueKind::Integer}};

  int count_;
  std::mt19937 random_{1};
  test::TempFolder folder_;
  test::TestTable first_;
  test::TestTable second_;
  TableRef view_;
};

const Case joinGrowth("join-growth", [] {
  const Joined large(100'000, "large");
  const Joined small(10'000, "small");
  const auto [ours, peer] = measureInTurns({.ours = [&] { large.scan(); }, .peer = [&] { small.scan(); }});
  report(ours, peer);
});

}  // namespace
}  // namespace zeph::bench
