/*
 * Checks the row id list by making the same random edits to it and to a std::set, then comparing
 * the two after each step. expectSame reads the list back as ids, count, block size, walk, index
 * lookups and membership. The remaining tests cover the highest id, a foreign handle and a block
 * that cannot grow.
 */
#include "frame/row_id_list.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <set>

#include "frame/errors.h"
#include "messages/runtime.h"

namespace zeph {
namespace {

// A failed ASSERT only returns from this function, so the caller wraps it in
// ASSERT_NO_FATAL_FAILURE to stop as well.
void expectSame(RowIdList list, const std::set<RowId>& model, std::mt19937& random) {
  const std::vector<RowId> ids(model.begin(), model.end());
  ASSERT_EQ(rows_Ids(list), ids);
  ASSERT_EQ(rows_Count(list), std::ssize(ids));

  // One word is fixed, a lone id takes one more and a run takes two for its ends. The ids 1, 2, 3
  // and 7 need 1 + 2 + 1 words, which is 16 bytes.
  std::size_t words = 1;
  for (const RowId id : ids) words += !model.contains(id - 1) || !model.contains(id + 1);
  ASSERT_EQ(mem_Size(list), words * 4) << "neighbours are merged and the block has no slack";

  RowIdEnumerator walk = kRowsStart;
  for (const RowId id : ids) ASSERT_EQ(rows_Next(list, walk), id);
  ASSERT_FALSE(rows_Next(list, walk));

  // The same enumerator serves all ten lookups, so it must cope with jumps backwards. Indexes
  // start at 1, and n also hits 0 and one past the end.
  RowIdIndexEnumerator place = kRowsIndexStart;
  for (int i = 0; i < 10; ++i) {
    const std::size_t n = random() % (ids.size() + 2);
    const auto expected = n >= 1 && n <= ids.size() ? std::optional(ids[n - 1]) : std::nullopt;
    ASSERT_EQ(rows_GetByIndex(list, place, n), expected);
    const RowId id = random() % 100;
    ASSERT_EQ(rows_IsMember(list, id), model.contains(id));
  }
}

TEST(RowIdList, RandomEditsMatchASet) {
  std::mt19937 random(1);
  MemBlock block = rows_New();
  RowIdList& list = block.handle();
  std::set<RowId> model;

  for (int step = 0; step < 3000; ++step) {
    const RowId id = random() % 90;
    const RowId near = id + random() % 6;
    // The ids are unsorted and id appears twice, which the bulk calls must accept.
    const std::vector<RowId> several{near, id, static_cast<RowId>(random() % 90), id};
    switch (random() % 7) {
      case 0:
        ASSERT_TRUE(rows_Add(list, id));
        model.insert(id);
        break;
      case 1:
        // near is never below id, so the bounds arrive high end first.
        ASSERT_TRUE(rows_AddRange(list, near, id));
        for (RowId each = id; each <= near; ++each) model.insert(each);
        break;
      case 2:
        ASSERT_TRUE(rows_AddAll(list, several));
        model.insert(several.begin(), several.end());
        break;
      case 3:
        ASSERT_TRUE(rows_RemoveAll(list, several));
        for (const RowId each : several) model.erase(each);
        break;
      default: ASSERT_TRUE(rows_Remove(list, id)); model.erase(id);
    }
    ASSERT_NO_FATAL_FAILURE(expectSame(list, model, random)) << "step " << step;
  }
}

TEST(RowIdList, HoldsTheExtremeIdsAndRefusesOthers) {
  constexpr RowId kHighest = std::numeric_limits<RowId>::max();
  MemBlock list = rows_New();
  ASSERT_TRUE(rows_AddRange(list.handle(), 0, kHighest));
  ASSERT_TRUE(rows_Remove(list.handle(), kHighest));
  EXPECT_EQ(rows_GetBounds(list.handle()), (RowIdRange{0, kHighest - 1}));
  EXPECT_FALSE(rows_Add(list.handle(), -1));

  int notABlock = 5;
  RowIdList foreign = &notABlock;
  EXPECT_FALSE(rows_Add(foreign, 1));
  EXPECT_EQ(rows_Count(foreign), 0);
}

TEST(RowIdList, AListThatCannotGrowStaysAsItWas) {
  // Even ids never merge, so they fill 2,097,151 words with the fixed one. One more word would
  // bring the block to exactly 8 MiB, and that growth is refused.
  std::vector<RowId> evenIds(2'097'150);
  for (std::size_t i = 0; i < evenIds.size(); ++i) evenIds[i] = 2 * i;
  MemBlock list = rows_New();
  ASSERT_TRUE(rows_AddAll(list.handle(), evenIds));

  EXPECT_FALSE(rows_Add(list.handle(), 9'000'000));
  EXPECT_TRUE(err_Holds(msg::CannotResizeBlock));
  EXPECT_EQ(rows_Count(list.handle()), std::ssize(evenIds));
}

}  // namespace
}  // namespace zeph
