/*
 * Binds texts against a one-row table and compares what the evaluator makes of them with strings
 * fixed beforehand. The fixture builds its table afresh for each test, and resultOf sends a text
 * through bind, eval_Evaluate and val_ToText, turning the absence of a value into "failed".
 * Failures are told apart by the shared error store, which has to be cleared between cases. The
 * replaced operator new counts allocations, so that one test can demand that arithmetic makes
 * none.
 */
#include <cstdlib>
#include <new>

#include "csys/pool.h"
#include "fixtures.h"
#include "frame/values/convert.h"
#include "language/evaluation/object_value.h"
#include "messages/language.h"
#include "messages/values.h"
#include "support/objects.h"

namespace {
std::size_t allocationCount = 0;
}  // namespace

// Counts for the whole test program.
[[gnu::noinline]] void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  ++allocationCount;
  return std::malloc(size);
}
// Goes through the form above, so that a block is counted once and comes from malloc, as the free
// in both deletes requires. The standard array forms call these in turn.
[[gnu::noinline]] void* operator new(std::size_t size) {
  if (void* block = operator new(size, std::nothrow)) return block;
  throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* block) noexcept { std::free(block); }
[[gnu::noinline]] void operator delete(void* block, std::size_t) noexcept { std::free(block); }

namespace zeph {
namespace {

class Evaluator : public testing::Test {
 protected:
  // Host and Broken come last because addDerived binds their texts at once, when One and Side must
  // already exist. Binding does not evaluate, so Broken fails when its value is asked for. Host
  // comes to 1 + 2.5 * 2 = 6.
  Evaluator() {
    table_.add("Max", Value::ofInteger(INT32_MAX));
    table_.add("Min", Value::ofInteger(INT32_MIN));
    table_.add("One", Value::ofSmallInt(1));
    table_.add("Day", Value::ofDate({2000, 2, 28}));
    table_.add("NoDay", Value::ofDate({}));
    table_.add("Side", Value::ofFloat(2.5), DatumKind::SideColumn);
    table_.addDerived("Host", "One + Side * 2", true);
    table_.addDerived("Broken", "1 / 0", true);
  }

  // The kind's code and the text of the result.
  std::string resultOf(std::string_view text) {
    const auto value = eval_Evaluate(table_.bind(text));
    return value ? std::to_string(static_cast<int>(value->kind())) + ':' + val_ToText(*value) : "failed";
  }

  test::OneRowTable table_;
};

TEST_F(Evaluator, ComputesResultsOfTheRightKind) {
  const std::pair<const char*, const char*> cases[] = {
      {"7", "2:7"},
      {"7 / 2", "8:3.5"},
      {"One / One", "8:1"},
      {"-7 \\ 2", "3:-3"},
      {"-7 mod 2", "3:-1"},
      {"-7.5 \\ 2.9", "3:-4"},
      {"Max + One", "3:-2147483648"},
      {"Min - One", "3:2147483647"},
      {"Max * Max", "3:1"},
      {"-Min", "3:-2147483648"},
      {"Max + 1", "8:2147483648"},
      {"Min \\ -One", "3:-2147483648"},
      {"Min mod -One", "3:0"},
      {"1e20 \\ 1", "3:2147483647"},
      {"-1e20 \\ 1", "3:-2147483648"},
      {"Day + 1", "5:20000229"},
      {"1.5 + Day", "5:20000301"},
      {"Day - 59", "5:19991231"},
      {"Day - (Day - 400)", "3:400"},
      {"\"ab\" + 1 & Day & (1 = 1)", "1:ab120000228T"},
      {"RowID", "3:17"},
      {"10 - (1 + Host)", "8:3"},
  };
  for (const auto& [text, result] : cases) EXPECT_EQ(resultOf(text), result) << text;
}

// An empty list makes "all" true and "in" false. The search of a list stops at the first match, or
// comparing 1 with the string would fail. An empty date equals itself, yet does not count as
// unequal to a real one.
TEST_F(Evaluator, DecidesConditions) {
  for (const char* text : {"3 between 1 and 3", "1 <> all ()", "\"a\" = \"A\"", "Day = \"2/28/2000\"", "\"x\" and 2",
                           "1 in (1, \"never compared\")", "NoDay = NoDay", "\"ABC\" like \"a%\""}) {
    EXPECT_EQ(resultOf(text), "6:T") << text;
  }
  for (const char* text : {"0 between 1 and 3", "1 in ()", "\"\" or 0", "NoDay <> Day", "NoDay between Day and Day",
                           "Object within Object", "Object intersects any (Object)"}) {
    EXPECT_EQ(resultOf(text), "6:F") << text;
  }
  EXPECT_TRUE(eval_IsTrue(expr_MakeEmpty()));
  EXPECT_FALSE(eval_EvaluateToText(CompiledExpr()));
  EXPECT_FALSE(eval_EvaluateToText(table_.bind("\"\"")));
  EXPECT_EQ(eval_EvaluateToText(table_.bind("Day")), "02/28/2000");
}

TEST_F(Evaluator, ReportsFailures) {
  // Operands are evaluated even where the answer is settled: 1 or Broken fails, and 0 between 1
  // and "a" still compares 0 with "a". A list of 50 values is too long, while the 49 after the
  // loop pass.
  const std::pair<std::string, Message> cases[] = {
      {"1 / 0", msg::DivisionByZero},
      {"One mod (One - One)", msg::DivisionByZero},
      {"1 \\ 0.5", msg::DivisionByZero},
      {"1 or Broken", msg::DivisionByZero},
      {"\"a\" - 1", msg::OperandsUnsuitable},
      {"-Day", msg::OperandsUnsuitable},
      {"1 like \"1\"", msg::OperandsUnsuitable},
      {"\"a\" = 1", msg::CannotCompareValues},
      {"0 between 1 and \"a\"", msg::CannotCompareValues},
      {"\"a\" like \"a\" escape \"!!\"", msg::EscapeTooLong},
      {"\"100x\" like \"100!x\" escape \"!\"", msg::BadEscapeSequence},
      {"1 in (1" + test::repeated(",1", 49) + ")", msg::ExpressionTooComplex},
  };
  for (const auto& [text, message] : cases) {
    err_Clear();
    EXPECT_EQ(resultOf(text), "failed") << text;
    EXPECT_TRUE(err_Holds(message)) << text;
  }
  EXPECT_EQ(resultOf("1 in (1" + test::repeated(",1", 48) + ")"), "6:T");

  EXPECT_FALSE(eval_IsTrue(expr_MakeColumnRef({.table = 99})));
  EXPECT_TRUE(err_Holds(msg::ExpressionTableClosed));

  err_Clear();
  EXPECT_EQ(resultOf("1 within Object"), "failed");
  EXPECT_EQ(err_GetCount(), 0);
}

TEST_F(Evaluator, AllocatesNothingForNumbers) {
  const CompiledExpr expr = table_.bind("(Max / 2 + Side ^ 2 - Host) mod 7 between 0 and 6 and RowID in (1, 17)");
  // Read after bind, so that compiling is not counted. The sum is 1073741823.5 + 6.25 - 6 =
  // 1073741823.75, rounded down to a multiple of 7, so mod gives 0.
  const std::size_t before = allocationCount;
  const bool result = eval_IsTrue(expr);
  EXPECT_EQ(allocationCount, before);
  EXPECT_TRUE(result);
}

TEST_F(Evaluator, RelatesObjectsInTheSystemOfTheFirst) {
  const auto plane = [](double scale) {
    const CSysParamBlock params = csys_PlaneParams(DistanceUnit::Metre);
    return csys_PoolFindOrAdd(csys_InitWithScale(ZEPH_PROJ_PLANE, params, {scale, scale}, {0, 0})).value();
  };
  // Edge has its middle (95, 50) in Large but ends at 110, so it is within Large and not entirely
  // within. Fine is stored at ten units to the metre: its 200 to 300 are 20 to 30 in Large's
  // system, and comparing raw numbers would put it outside.
  table_.add("Large", val_FromObject(test::region({test::box(0, 0, 100, 100)}), plane(1)));
  table_.add("Edge", val_FromObject(test::region({test::box(80, 40, 110, 60)}), plane(1)));
  table_.add("Fine", val_FromObject(test::region({test::box(200, 200, 300, 300)}), plane(10)));
  table_.add("Untyped", val_FromObject(MapObject(), plane(1)));

  for (const char* text : {"Edge within Large", "Large contains Edge", "Edge partly within Large",
                           "Large contains entire Fine", "Fine entirely within Large"}) {
    EXPECT_EQ(resultOf(text), "6:T") << text;
  }
  for (const char* text : {"Large within Edge", "Edge contains Large", "Edge entirely within Large",
                           "Large contains entire all (Fine, Edge)", "Fine intersects Edge", "Untyped within Large"}) {
    EXPECT_EQ(resultOf(text), "6:F") << text;
  }
}

}  // namespace
}  // namespace zeph
