/*
 * Checks that adding, modifying and deleting rows keeps a table's rows, map objects and column
 * indexes in agreement. The tests flatten these three into one sorted list of texts and compare it
 * with an expected list or with one taken earlier. Besides plain edits they cover duplicate keys,
 * write failures at successive points of an edit, and a table whose rows are held in memory.
 */
#include "tables/edits/row_edits.h"

#include <gmock/gmock.h>

#include "frame/errors.h"
#include "frame/text/strings.h"
#include "messages/features.h"
#include "support/file_faults.h"
#include "support/tables.h"
#include "support/temp_folder.h"
#include "tables/cursors/object_cursor.h"
#include "tables/search/column_index.h"

namespace zeph::test {
namespace {

using testing::ElementsAre;
using Fields = std::vector<FieldText>;

// The rows, the objects and the entries of each index.
std::vector<std::string> contentsOf(TableRecord& table) {
  std::vector<std::string> lines = rowTexts(table);
  ObjectCursor cursor;
  EXPECT_TRUE(cur_BeginObjectScan(cursor, table));
  for (MapObject object; cur_NextObject(cursor, WithCoords::No, object);) {
    lines.push_back(str_Format("object %d at %d", cursor.row, object.mbr.x1));
  }
  TableDescriptor& base = *table.bases.front();
  // Held until the function returns, so the lock covers the whole walk through the index file.
  const TableLock lock(table);
  for (ColumnDef& column : base.columnDefs) {
    if (!column.index) continue;
    for (idx_Rewind(*column.index); idx_NextKey(*base.indexFile, *column.index);) {
      lines.push_back(str_Format("%s key of %d", column.name.c_str(), column.index->key.row));
    }
  }
  // Sorting makes the list independent of the order of scans. Capitals sort before small letters,
  // which is why "Wick|7.3" precedes "area key of 2" in the expectations.
  std::sort(lines.begin(), lines.end());
  return lines;
}

// Starts with one row that has an object, and with indexes on both columns; the one on the name
// refuses duplicates. The members are constructed before the constructor's body runs, so the table
// exists when the indexes are built.
class RowEdits : public testing::Test {
 protected:
  RowEdits() {
    idx_GetOrBuildColumnIndex(table.descriptor(), 0, true);
    idx_GetOrBuildColumnIndex(table.descriptor(), 1);
  }

  TempFolder folder;
  TestTable table{folder / "towns",
                  {{"name", ValueKind::Text, 8}, {"area", ValueKind::Decimal, 6, 1}},
                  {{{"Ayr", 2.5}, obj_NewPoint({1, 1})}}};
};

TEST_F(RowEdits, KeepEveryIndexInStep) {
  EXPECT_EQ(tab_AddRow(*table, Fields{{0, "Wick"}}, obj_NewPoint({2, 2})), 2);
  EXPECT_TRUE(tab_ModifyRow(*table, 2, Fields{{1, "7.26"}}, obj_NewPoint({3, 3})));
  EXPECT_EQ(tab_DeleteRow(*table, 1), RowDeletion::WithObject);
  // The value 7.26 is rounded to the column's one decimal. Row 2 keeps its number after row 1 is
  // deleted, and no key or object of row 1 is left behind.
  EXPECT_THAT(contentsOf(*table), ElementsAre("Wick|7.3", "area key of 2", "name key of 2", "object 2 at 3"));

  const auto files = folder.snapshot();
  // Keys ignore case, so "WICK" collides with "Wick". The refusal must come without a trace in the
  // files, whereas row 2 may be given its own key again.
  EXPECT_FALSE(tab_AddRow(*table, Fields{{0, "WICK"}}, obj_NewPoint({4, 4})));
  EXPECT_TRUE(err_Holds(msg::KeyNotUnique));
  EXPECT_EQ(folder.snapshot(), files);
  EXPECT_TRUE(tab_ModifyRow(*table, 2, Fields{{0, "Wick"}}, obj_NewPoint({4, 4})));
}

TEST_F(RowEdits, AreTakenBackWhenAWriteFails) {
  const std::function<bool()> edits[] = {
      [&] {
        return tab_AddRow(*table, Fields{{0, "Wick"}}, obj_NewPoint({2, 2})).has_value();
      },
      [&] {
        return tab_ModifyRow(*table, 1, Fields{{0, "Oban"}, {1, "9"}}, obj_NewPoint({3, 3}));
      },
      [&] { return tab_DeleteRow(*table, 1) != RowDeletion::Failed; },
  };
  for (const auto& edit : edits) {
    const auto before = contentsOf(*table);
    // Fails the first write of the edit, then the second, and so on, until the edit gets through
    // without meeting the fault. Exactly one of success and fault may occur in each round, and
    // after a fault the contents must equal those from before the edit. The edits build on one
    // another, as each finally succeeds.
    for (int n = 1;; ++n) {
      const FailingWrite fault(n, FailingWrite::Extent::Once);
      const bool succeeded = edit();
      ASSERT_NE(succeeded, fault.happened()) << n;
      if (succeeded) break;
      ASSERT_EQ(contentsOf(*table), before) << "edit " << &edit - edits << ", write " << n;
    }
    EXPECT_NE(contentsOf(*table), before);
  }
}

TEST_F(RowEdits, ReachRowsInMemory) {
  const TestTable drill(folder.write("drill.tab",
                                     "!table\n!version 300\nDefinition Table\nType NATIVE\nFields 1\n"
                                     "name char (8);\nbegin_metadata\n\"\\IsDrilldown\" = \"TRUE\"\n"
                                     "end_metadata\n"));
  EXPECT_EQ(tab_AddRow(*drill, Fields{{0, "a"}}, obj_NewPoint({1, 1})), 1);
  EXPECT_EQ(tab_AddRow(*drill, Fields{{0, "b"}}, obj_NewPoint({2, 2})), 2);
  // An object of type Region without any geometry is refused, and the row that came with it is not
  // added either; the final list shows row 2 alone.
  EXPECT_FALSE(tab_AddRow(*drill, Fields{{0, "c"}}, MapObject(ObjType::Region)));
  EXPECT_TRUE(tab_ModifyRow(*drill, 2, Fields{{0, "d"}}, obj_NewPoint({4, 4})));
  EXPECT_EQ(tab_DeleteRow(*drill, 1), RowDeletion::WithObject);
  EXPECT_THAT(contentsOf(*drill), ElementsAre("d", "object 2 at 4"));
}

}  // namespace
}  // namespace zeph::test
