/*
 * Checks an index that files handles under integer ids, where one id may hold several handles and
 * the same pair may be filed more than once. A long random run of inserts, erases and clears is
 * mirrored in a std::multiset, and the two are compared at intervals.
 */
#include "tables/memory/row_index.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

namespace zeph::test {
namespace {

using Entries = std::multiset<std::pair<std::int32_t, int>>;

Entries entriesOf(const RowIndex<int>& index, const std::set<std::int32_t>& ids) {
  Entries found;
  for (const std::int32_t id : ids) {
    // Answering false keeps the search going, so it visits each handle filed under the id.
    index.any(id, [&](int handle) {
      found.emplace(id, handle);
      return false;
    });
  }
  return found;
}

// Ids that share their place in the table, so that taking one out must move the others up.
TEST(RowIndex, FindsWhatWasFiledAfterAnyMixOfInsertsAndErases) {
  // 0, 65536, 131072, 1 << 20 and -65536 agree in their low 16 bits, as do 1 and 65537.
  const std::int32_t ids[] = {0, 1, 2, 3, 17, -1, 65536, 131072, 65537, 1 << 20, (1 << 20) + 16, -65536};
  std::mt19937 random(7);
  RowIndex<int> index;
  Entries expected;
  std::set<std::int32_t> used(std::begin(ids), std::end(ids));
  for (int step = 0; step < 20000; ++step) {
    const std::int32_t id = ids[random() % std::size(ids)];
    const int handle = static_cast<int>(random() % 5);
    if (random() % 3 != 0) {
      index.insert(id, handle);
      expected.emplace(id, handle);
    } else {
      index.erase(id, handle);
      // Erasing by iterator takes out one copy, where erasing by value would take them all. A pair
      // that is not filed must leave the index unchanged.
      if (const auto entry = expected.find({id, handle}); entry != expected.end()) expected.erase(entry);
    }
    if (step % 97 == 0) {
      ASSERT_EQ(entriesOf(index, used), expected) << "after step " << step;
    }
    if (step == 10000 || step == 10050) {  // with the table full, and nearly empty
      index.clear();
      expected.clear();
    }
  }
  EXPECT_EQ(entriesOf(index, used), expected);
}

TEST(RowIndex, AnyStopsAtTheFirstHandleThatAnswers) {
  RowIndex<int> index;
  EXPECT_FALSE(index.any(5, [](int) { return true; }));
  for (int handle = 0; handle < 4; ++handle) index.insert(5, handle);
  int asked = 0;
  EXPECT_TRUE(index.any(5, [&](int) { return ++asked == 2; }));
  // The search ends at the second handle, so the other two are not asked.
  EXPECT_EQ(asked, 2);
  EXPECT_FALSE(index.any(6, [](int) { return true; }));
}

}  // namespace
}  // namespace zeph::test
