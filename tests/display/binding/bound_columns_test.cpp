#include "display/binding/bound_columns.h"

#include <gtest/gtest.h>

namespace zeph {
namespace {

CompiledExpr sideColumn(std::uint8_t number) { return expr_MakeColumnRef({7, number}); }

// A binding declares the keys of its source without an expression, before the host's own columns.
TEST(BoundColumns, KeysWithoutAnExpressionAnswerNoLookUpByExpression) {
  BoundColumnTable columns;
  bind_AddColumn(columns, {.id = 1});
  bind_AddColumn(columns, {.id = 2, .kind = BoundKind::Host, .name = "sum", .expr = sideColumn(0)});

  EXPECT_EQ(bind_FindColumnByExpr(columns, sideColumn(0))->id, 2U);
  EXPECT_EQ(bind_GetColumnNameByExpr(columns, sideColumn(0)), "sum");
  for (const CompiledExpr& unknown : {sideColumn(1), expr_MakeEmpty(), CompiledExpr()}) {
    EXPECT_EQ(bind_FindColumnByExpr(columns, unknown), nullptr);
    EXPECT_EQ(bind_GetColumnNameByExpr(columns, unknown), "");
  }
  EXPECT_EQ(bind_GetColumnExpr(columns, 1), nullptr);
}

}  // namespace
}  // namespace zeph
