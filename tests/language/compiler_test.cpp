/*
 * Checks how expression texts become postfix code, how names in that code are bound to columns,
 * and how code is written back as text. The compiler tests compare raw bytes or the short notation
 * of postfixOf; the Columns tests bind against a fixture with one known row, so results can be
 * evaluated too. Text from the writer may differ from the input but must compile to equal code.
 * Failures are read from a shared error store, which failing cases clear first.
 */
#include "fixtures.h"
#include "language/expressions/writer.h"
#include "messages/language.h"
#include "messages/values.h"

namespace zeph {
namespace {

using test::OneRowTable;
using test::repeated;

// Datums as their text and operators as their opcode in brackets.
std::string postfixOf(std::string_view text) {
  // A text that does not compile gives an empty string here, so the comparison fails and names the
  // text.
  const CompiledExpr expr = expr_CompileText(text).value_or(CompiledExpr());
  std::string all;
  expr_ForEachToken(expr, [&](const Instruction& token) {
    if (token.isDatum(DatumKind::Number)) {
      all += str_Format("%g ", expr.number(token));
    } else if (token.op == Opcode::Datum) {
      all += (token.kind == DatumKind::Name ? std::string(expr.text(token)) : util_Quote(expr.text(token))) + ' ';
    } else if (token.op == Opcode::Any || token.op == Opcode::All) {
      all += str_Format("[%d,%d,%d] ", static_cast<int>(token.op), token.count, static_cast<int>(token.comparison));
    } else {
      all += str_Format("[%d] ", static_cast<int>(token.op));
    }
  });
  return std::string(str_Trim(all));
}

Bytes blockOf(std::string_view text) {
  const CompiledExpr expr = expr_CompileText(text).value();
  return {expr.block().begin(), expr.block().end()};
}

TEST(Compiler, LaysOutCodeThenData) {
  // The whole block is compared, so a change to the encoding fails here even where evaluation
  // would give the same result.
  EXPECT_EQ(blockOf("2"), (Bytes{241, 2, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x40}));
  EXPECT_EQ(blockOf("\"a\""), (Bytes{241, 10, 5, 0, 0, 'a', 0, 0, 0, 0}));
  EXPECT_EQ(blockOf("x in (\"\")"), (Bytes{241, 24, 12, 0, 241, 10, 17, 0, 27, 1, 20, 0, 'x', 0, 0, 0, 0, 0}));
}

TEST(Compiler, FollowsTheGrammar) {
  // Operands come first, so the order of the bracketed codes shows the grouping. In -2^-3^4 * 5
  // the 3^4 is raised first and negated, 2 is raised to that and negated, and the product with 5
  // comes last. The first and after between belongs to it; the second joins two conditions. A like
  // without an escape gets an empty text as third operand, not in becomes a list test with all,
  // and contains part shares the code of intersects. The column number 1 + 1 is worked out while
  // compiling.
  const std::pair<const char*, const char*> cases[] = {
      {"a or b and not not c = d", "a b c d [20] [19] [19] [18] [17]"},
      {"a < b <> c & d - +e mod 2 \\ 3", "a b [24] c d [37] e 2 [11] 3 [10] [13] [21]"},
      {"-2^-3^4 * 5", "2 3 4 [30] [16] [30] [16] 5 [14]"},
      {"x not in (1, a or b) >= all ()", "x 1 a b [17] [28,2,21] [28,0,23]"},
      {"a between 1 and 2 and b", "a 1 2 [26] b [18]"},
      {"a like b not like c escape \"!\"", "a b \"\" [36] c \"!\" [36] [19]"},
      {"a within b contains c intersects d", "a b [31] c [32] d [33]"},
      {"a contains entire b contains part c", "a b [34] c [33]"},
      {"a entirely within any (b) partly within c", "a b [27,1,35] c [33]"},
      {"Type + t . Table + t.Col(1 + 1)", "Type t.Table [12] t.COL2 [12]"},
  };
  for (const auto& [text, postfix] : cases) EXPECT_EQ(postfixOf(text), postfix) << text;
}

TEST(Compiler, RefusesBadTextsEveryTime) {
  // Two limits are tested at their edge: 62 additions and 495 signs are refused here, while 61 and
  // 494 pass below. Text nested 100000 deep has to end in an error too, not in an exhausted stack.
  // Abs(x) fails at its parenthesis, as the grammar has no calls.
  const std::pair<std::string, Message> cases[] = {
      {"", msg::UnexpectedToken},
      {"1 + )", msg::UnexpectedToken},
      {"(1", msg::UnexpectedToken},
      {"(select)", msg::UnexpectedToken},
      {"a entirely b", msg::UnexpectedToken},
      {"a between 1 or 2", msg::UnexpectedToken},
      {"a not b", msg::UnexpectedToken},
      {"t.col", msg::UnexpectedToken},
      {"a + b c", msg::UnexpectedText},
      {"Abs(x)", msg::UnexpectedText},
      {"t.col(x)", msg::NameInColumnNumber},
      {"t.col(\"x\")", msg::ColumnNumberNotInteger},
      {"1" + repeated("+1", 62), msg::ExpressionTooComplex},
      {repeated("-", 495) + "1", msg::ExpressionTooComplex},
      {repeated("(", 100000), msg::ExpressionTooComplex},
      {repeated("1^", 100000), msg::ExpressionTooComplex},
      {"1 in (1" + repeated(",1", 254) + ")", msg::ListTooLong},
  };
  for (const auto& [text, message] : cases) {
    err_Clear();
    EXPECT_FALSE(expr_CompileText(text)) << text.substr(0, 20);
    EXPECT_TRUE(err_Holds(message)) << text.substr(0, 20);
    // The first failure is still in the store, and must not change the outcome of a second
    // compile.
    EXPECT_FALSE(expr_CompileText(text)) << "with the store uncleared: " << text.substr(0, 20);
  }
  EXPECT_TRUE(expr_CompileText("1" + repeated("+1", 61)));
  EXPECT_TRUE(expr_CompileIsolated(repeated("-", 494) + "1"));
  // Nothing here clears the store after the loop, yet no message is left once these two have
  // compiled.
  EXPECT_EQ(err_GetCount(), 0);
}

// Columns are numbered in the order they are added, from Population 0 to Density 6, and the tests
// rely on the numbers 0, 4 and 5, so a new column belongs at the end.
class Columns : public testing::Test {
 protected:
  Columns() {
    table_.add("Population", Value::ofInteger(1000));
    table_.add("Area", Value::ofFloat(8));
    table_.add("Town", Value::ofText("Utrecht"));
    table_.add("Day", Value::ofDate({2000, 1, 1}));
    table_.add("Side", Value::ofInteger(3), DatumKind::SideColumn);
    // Host stays a reference to its own column when bound, while Density is replaced by its
    // expression, worth 1000 / 8 + 0.5 = 125.5.
    table_.addDerived("Host", "Side * 2", true);
    table_.addDerived("Density", "Population / Area + 0.5");
  }

  static std::string textOf(const CompiledExpr& expr) { return expr_ToText(expr).value_or(WrittenExpr{"failed"}).text; }

  OneRowTable table_;
};

TEST_F(Columns, AreBoundInPlaceOrInlined) {
  const CompiledExpr single = table_.bind("t.population");
  EXPECT_EQ(expr_IsSingleColumn(single), (ColumnRef{OneRowTable::kDescriptor, 0}));
  EXPECT_TRUE(expr_Equal(single, *table_.findColumn({}, "Population")));
  EXPECT_FALSE(expr_Equal(single, table_.bind("Area")));
  EXPECT_EQ(table_.bind("Density"), table_.findColumn({}, "Density"));

  // Density goes in twice, and needs its parentheses after the product and the minus. The value is
  // 2 * 125.5 - 125.5 = 125.5, followed by the town and by 17 for RowID.
  const CompiledExpr inlined = table_.bind("2 * density - Density & Town & RowID");
  EXPECT_EQ(textOf(inlined), "2*(Population/Area+0.5)-(Population/Area+0.5)&Town & RowID");
  EXPECT_EQ(eval_EvaluateToText(inlined), "125.5Utrecht17");
}

TEST_F(Columns, AnUnknownNameStopsTheBinding) {
  CompiledExpr expr = *expr_CompileText("t & t.Town & Nothing & t.Side");
  EXPECT_FALSE(expr_BindColumns({}, expr));
  EXPECT_EQ(err_GetText(), "There is no column named Nothing. ");
  // Binding goes from left to right and stops at Nothing: t.Town is bound already, t.Side is not,
  // and a name left unbound evaluates to its own spelling.
  EXPECT_EQ(eval_EvaluateToText(expr), "tUtrechtNothingt.Side");
}

TEST_F(Columns, InliningIsBounded) {
  table_.addDerived("d0", "1+1+1+1");
  // Each column uses the one before twice, so d10 would come to 4 * 1024 = 4096 ones and the sum
  // below to 8192. Binding has to refuse this with an error.
  for (int i = 0; i < 10; ++i) table_.addDerived(str_Format("d%d", i + 1), str_Format("d%d+d%d", i, i));
  CompiledExpr expr = *expr_CompileText("d10+d10");
  EXPECT_FALSE(expr_BindColumns({}, expr));
  EXPECT_TRUE(err_Holds(msg::ExpressionTooComplex));
}

TEST_F(Columns, ReferencesAreFound) {
  const CompiledExpr mixed = table_.bind("Side + Host + Area");
  // The first search finds Side, column 4; the second passes over side columns and finds Host,
  // column 5.
  EXPECT_EQ(expr_FindColumnRef(mixed, false), (ColumnRef{OneRowTable::kDescriptor, 4}));
  EXPECT_EQ(expr_FindBoundColumnRef(mixed, false), (ColumnRef{OneRowTable::kDescriptor, 5}));
  EXPECT_FALSE(expr_FindColumnRef(mixed, true));
  EXPECT_FALSE(expr_IsSingleColumn(mixed));
  EXPECT_TRUE(expr_RefersToTable(mixed, OneRowTable::kDescriptor));
  EXPECT_FALSE(expr_RefersToTable(table_.bind("Side"), OneRowTable::kDescriptor));
}

TEST_F(Columns, ConditionsAreConjoined) {
  const CompiledExpr first = table_.bind("Area > 7 or Town = \"x\"");
  // The or is put in parentheses because and binds tighter, and in comes back as = any. An empty
  // condition adds nothing, so the other is returned as it was.
  EXPECT_EQ(textOf(expr_Conjoin(first, table_.bind("Side in (3)")).value()),
            "(Area>7 or Town=\"x\") and Side = any(3)");
  EXPECT_EQ(expr_Conjoin(expr_MakeEmpty(), first), first);
}

TEST_F(Columns, TheWriterGivesKindsAndWidths) {
  // Joined texts add up their widths: Town has 7, so with abc it is 10, and with the 17 of an
  // integer it is 24.
  const std::tuple<const char*, ValueKind, int> cases[] = {
      {"Town + \"abc\"", ValueKind::Text, 10}, {"Town & Population", ValueKind::Text, 24},
      {"-Population", ValueKind::Integer, 17}, {"Population * Side", ValueKind::Float, 27},
      {"1 + Day - 1", ValueKind::Date, 10},    {"Day - Day", ValueKind::Integer, 17},
      {"Day > Town", ValueKind::Logical, 1},   {"Object entirely within Object", ValueKind::Logical, 1},
  };
  for (const auto& [text, kind, width] : cases) {
    const WrittenExpr written = expr_ToText(table_.bind(text)).value();
    EXPECT_EQ(written.kind, kind) << text;
    EXPECT_EQ(written.width, width) << text;
  }
  for (const char* text : {"Town - 1", "1 - Day", "-Town", "Town * 2", "Town = 1", "1 between 0 and Town",
                           "1 in (2, Town)", "Town like 1", "Object within Town"}) {
    // Without this the message of an earlier case would satisfy the check.
    err_Clear();
    EXPECT_FALSE(expr_ToText(table_.bind(text))) << text;
    EXPECT_TRUE(err_Holds(msg::CannotCompareValues)) << text;
  }
}

TEST_F(Columns, ObjectOperatorsAreWrittenLikeComparisons) {
  const char* text = "Object contains entire Object=(Object within Object) or Object intersects any(Object)";
  EXPECT_EQ(textOf(table_.bind(text)), text);
  EXPECT_EQ(expr_ToText(expr_MakeReference(DatumKind::Object, {}))->kind, ValueKind::None);
}

// A sign ranks above a power, which ranks with the products and the spatial relations. Where the compiler would group
// a bare operand otherwise (the base of a power, a relation, which it reads as a comparison) it keeps parentheses.
TEST_F(Columns, TheWriterParenthesisesByRank) {
  // Comparisons group from the left, so in (Area + 1 > 2) = (Area < 2) the left pair is dropped
  // and the right one stays. A power under a sign or another power keeps parentheses even where
  // the grammar could do without: Area ^ 2 ^ 3 gives Area^(2^3).
  const std::pair<const char*, const char*> cases[] = {
      // A sign and a power.
      {"-Area ^ 2", "-(Area^2)"},
      {"-(Area ^ 2) * 3", "-(Area^2)*3"},
      {"(-Area) ^ 2", "(-Area)^2"},
      {"2 ^ -Area", "2^-Area"},
      {"2 ^ -Area ^ 2", "2^-(Area^2)"},
      {"(Area ^ 2) ^ 3", "(Area^2)^3"},
      {"Area ^ 2 ^ 3", "Area^(2^3)"},
      // A sign among the others.
      {"-(-Area)", "--Area"},
      {"-(Area * 2) - (-Area) * 2 + 2 * (-Area) / -2", "-(Area*2)--Area*2+2*-Area/-2"},
      {"-(Area + 1) + (Area mod -Side)", "-(Area+1)+Area mod -Side"},
      // A power among the products and the sums.
      {"Area * 2 ^ 3 + Area ^ 2 * 3", "Area*(2^3)+Area^2*3"},
      {"(Area * 2) ^ 3 - 2 ^ (Area + 1)", "(Area*2)^3-2^(Area+1)"},
      {"Area / (2 * 3) - (1 + 2) * 3 - (1 - 2 + 3)", "Area/(2*3)-(1+2)*3-(1-2+3)"},
      // Comparisons, not, and, or.
      {"(Area + 1 > 2) = (Area < 2)", "Area+1>2=(Area<2)"},
      {"(not Area > 1) = (not (Area > 1 and Area < 2))", "(not Area>1)=(not (Area>1 and Area<2))"},
      {"(Area > 1 or Area < 2) and not not Area = 3", "(Area>1 or Area<2) and not not Area=3"},
      {"Area > 1 and Area < 2 or (Area = 3 or Area = 4)", "Area>1 and Area<2 or (Area=3 or Area=4)"},
      // Spatial relations.
      {"(Object within Object) & 1 & (Object within Object)", "(Object within Object)&1 & (Object within Object)"},
      {"(Object within Object) = (Area > 1) = (Object intersects Object)",
       "Object within Object=(Area>1)=(Object intersects Object)"},
      {"Area > 1 between (Object within Object) and (Object contains entire Object)",
       "Area>1 between (Object within Object) and (Object contains entire Object)"},
      {"not Object within Object or Object contains part Object",
       "not Object within Object or Object intersects Object"},
  };
  for (const auto& [text, expected] : cases) {
    const CompiledExpr expr = table_.bind(text);
    EXPECT_EQ(textOf(expr), expected) << text;
    // Shows that the parentheses written are enough to bring back the same grouping.
    EXPECT_EQ(table_.bind(expected), expr) << expected;
  }
}

TEST(Writer, WritesTextsThatCompileToTheSameCode) {
  const std::string longText = '"' + repeated("a", 200) + "\"&\"" + repeated("b", 200) + '"';
  // The & before Hbeef keeps its space, since &Hbeef would be read as a hexadecimal number.
  const std::pair<std::string, std::string> cases[] = {
      {"(1 + 2) * 3 + (4 * 5) - (6 - 7)", "(1+2)*3+4*5-(6-7)"},
      {"(2 * 3) ^ 2 * (2 ^ 3)", "(2*3)^2*(2^3)"},
      {"((-2) ^ 2) ^ 3 - -(2 ^ 2)", "((-2)^2)^3--(2^2)"},
      {"0.1 + 1.23456789 + 1e20 + 1234567.125 + &HFFFFFFFE", "0.1+1.23456789+1e+20+1234567.125+&HFFFFFFFE"},
      {"not (a = b) and x in (y, \"\"\"\")", "not a=b and x = any(y, \"\"\"\")"},
      {"(a like b escape \"\") or a like b escape c", "a like b or a like b escape c"},
      {"a between (b = c) and (d = e)", "a between (b=c) and (d=e)"},
      {"a & b & \"c\" & d & \"e\" & Hbeef", "a & b & \"c\"&d & \"e\" & Hbeef"},
      {"a = (any) or +not or (+select & b) & (+select & b)", "a=(any) or +not or select & b & (+select & b)"},
      {"t.col(-1)", "t.COL(-1)"},
      {longText, longText},
  };
  for (const auto& [text, expected] : cases) {
    const CompiledExpr expr = expr_CompileText(text).value();
    EXPECT_EQ(expr_ToText(expr).value().text, expected);
    EXPECT_EQ(expr_CompileText(expected), expr) << expected;
  }
  // The limit of 9 counts the dots: one quote, five letters and three dots.
  EXPECT_EQ(expr_ToText(*expr_CompileText(longText), 9)->text, "\"aaaaa...");
  // The joined text is 400 characters long, but the width stops at 255.
  EXPECT_EQ(expr_ToText(*expr_CompileText(longText))->width, 255);
  EXPECT_FALSE(expr_ToText(*expr_CompileText("a in (\"\"" + repeated(",\"\"", 99) + ")")));
}

TEST(Writer, NamesACallThatCannotBeEvaluated) {
  // The code is put together from bytes because the compiler takes no calls. The writer can still
  // name the call and tell its kind, though evaluating it fails.
  const CompiledExpr call = CompiledExpr::assemble(Bytes{241, 10, 0, 0, 255, 245, 34, 0, 1}, Bytes{'a', 0});
  EXPECT_EQ(expr_ToText(call)->text, "UCase$(\"a\")");
  EXPECT_EQ(expr_ToText(call)->kind, ValueKind::Text);
  EXPECT_FALSE(eval_Evaluate(call));
}

}  // namespace
}  // namespace zeph
