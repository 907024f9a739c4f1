/*
 * Checks the functions that take apart, extend and write SQL and connect strings, with no server
 * running. Most tests are tables of an input and the exact text expected, blanks included. Where
 * the result depends on the server, a hand-filled SrvConnection stands for it, and some tests
 * change its fields step by step, so their later checks build on the earlier settings.
 */
#include <gmock/gmock.h>

#include "server/driver/connect_string.h"
#include "server/driver/connection.h"
#include "server/sql/names.h"
#include "server/sql/tokens.h"

namespace zeph {
namespace {

using testing::ElementsAre;
using Cases = std::vector<std::pair<std::string, std::string>>;

// Every field not set here is zero. An empty quote describes a server without quoted identifiers.
SrvConnection quoting(std::string_view quote = "\"") {
  SrvConnection connection{};
  str_CopyN(connection.identifierQuote, quote);
  str_CopyN(connection.qualifierSeparator, ".");
  return connection;
}

TEST(SqlText, TokensRespectQuotesAndParentheses) {
  // Commas inside quotes or parentheses do not split, and neither does a quote that is never
  // closed: it runs to the end of the text.
  EXPECT_THAT(sql_Tokens("a, 'b,c', (d,e), 'it''s,', f('(' , \")\"), `g,`", ",", Parentheses::Protect),
              ElementsAre("a", "'b,c'", "(d,e)", "'it''s,'", "f('(' , \")\")", "`g,`"));
  EXPECT_THAT(sql_Tokens(" (a\tb) 'c d ", kSqlBlanks, Parentheses::Ignored), ElementsAre("(a", "b)", "'c d"));
}

TEST(SqlText, AddsAConditionToTheOuterQuery) {
  // An existing condition is put in parentheses so that an OR inside it cannot escape the added
  // one. Words in literals, subqueries, and names such as T.order or group_id are not taken for
  // clauses. A comment becomes a blank, while '--' in a literal stays.
  for (const auto& [query, expected] : Cases{
           {"SELECT A FROM T", "SELECT A FROM T WHERE C=2"},
           {"SELECT A FROM T;", "SELECT A FROM T WHERE C=2"},
           {"SELECT A FROM T WHERE B=1 ORDER BY A", "SELECT A FROM T WHERE (B=1 ) AND C=2 ORDER BY A"},
           {"SELECT A FROM T GROUP BY A ORDER BY A", "SELECT A FROM T WHERE C=2 GROUP BY A ORDER BY A"},
           {"SELECT A FROM T\nwhere(B=1)\norder by A", "SELECT A FROM T WHERE ((B=1)\n) AND C=2 order by A"},
           {"SELECT ' WHERE ', (SELECT 1 WHERE 1 ORDER BY 1), T.order, group_id FROM T",
            "SELECT ' WHERE ', (SELECT 1 WHERE 1 ORDER BY 1), T.order, group_id FROM T WHERE C=2"},
           {"SELECT A /* it's */ FROM T WHERE B='--' -- the rest", "SELECT A   FROM T WHERE (B='--') AND C=2"},
       }) {
    EXPECT_EQ(sql_AddCondition(query, "C=2"), expected);
  }
}

TEST(SqlText, ParsesSelectItems) {
  // Expected texts read prefix, column and alias, with a bar between them. Dots inside quotes do
  // not split a name, and those inside a call do not make a prefix.
  for (const auto& [item, expected] : Cases{{"T.NAME AS N", "T|NAME|N"},
                                            {"COUNT(T.X) n", "|COUNT(T.X)|n"},
                                            {"S.T.\"a.b c\"", "S.T|\"a.b c\"|"},
                                            {"T.*", "T|*|"}}) {
    const SelectItem parsed = sql_ParseItem(item);
    EXPECT_EQ(std::string(parsed.prefix).append("|").append(parsed.column).append("|").append(parsed.alias), expected);
  }
}

TEST(SqlText, ParsesAndQualifiesTableNames) {
  SrvConnection connection = quoting();
  // Shows the quoted name sent to the server and then the name by which the rest of the query
  // refers to the table.
  const auto parse = [&](std::string_view item) {
    const auto name = rtab_ParseTableName(connection, item);
    return name ? rtab_QualifiedTableName(connection, *name) + " " + name->reference() : "refused";
  };
  EXPECT_EQ(parse("Cities"), R"("Cities" Cities)");

  // From here a name without an owner gets the default one, as T becomes "me"."T".
  connection.usesOwners = 1;
  str_CopyN(connection.defaultOwner, "me");
  EXPECT_EQ(parse("SCOTT.CITIES C"), R"("SCOTT"."CITIES" C)");
  EXPECT_EQ(parse(R"("a""b"."c. d" AS "x")"), R"("a""b"."c. d" "x")");
  EXPECT_EQ(parse("T"), R"("me"."T" T)");
  // 129 characters are too many for a name, which is refused rather than cut.
  EXPECT_EQ(parse(std::string(129, 'T')), "refused");

  // Unquoted parts are now folded to lower case while the quoted "T" keeps its own. The reference
  // stays as the query wrote it.
  connection.usesQualifiers = connection.qualifierAtStart = 1;
  connection.identifierCase = ZEPH_SRV_CASE_LOWER;
  EXPECT_EQ(parse(R"(DB.O."T")"), R"("db"."o"."T" DB.O."T")");
  // Of two parts, the first is the owner and not the qualifier.
  EXPECT_EQ(parse("O.T"), R"("o"."t" O.T)");

  // The qualifier now follows the table, and the default owner is not added here.
  connection.qualifierAtStart = 0;
  str_CopyN(connection.qualifierSeparator, "@");
  str_CopyN(connection.dbmsName, "IUS");
  EXPECT_EQ(parse("t@far"), R"("t"@"far" t@far)");
}

TEST(SqlText, ComparesAndQuotesIdentifiers) {
  SrvConnection connection = quoting();
  // Case matters for quoted names alone, so "abc" in quotes differs from ABC while the bare word
  // does not.
  connection.quotedIdentifierCase = ZEPH_SRV_CASE_SENSITIVE;
  EXPECT_TRUE(sql_IdentEqual(connection, "abc", "ABC"));
  EXPECT_FALSE(sql_IdentEqual(connection, "\"abc\"", "ABC"));
  // The doubled quote stands for one, so both sides name the same column.
  EXPECT_TRUE(sql_IdentEqual(connection, "a\"c", "\"a\"\"c\""));
  connection.identifierCase = ZEPH_SRV_CASE_SENSITIVE;
  EXPECT_FALSE(sql_IdentEqual(connection, "abc", "ABC"));

  EXPECT_EQ(sql_Quote(quoting(""), "a_1"), "a_1");
  // Even without a quote character of the server's own, a name that is not plain is put in double
  // quotes.
  EXPECT_EQ(sql_Quote(quoting(""), "a; --"), "\"a; --\"");
  // The quote character inside the name is doubled, or it would end the identifier early.
  EXPECT_EQ(sql_BareIfPlain(quoting("`"), "a`)"), "`a``)`");
}

TEST(SqlText, WritesLiterals) {
  // Empty text, an empty date and a missing number all become NULL, and trailing blanks are
  // dropped. The 2 passed below sets the decimals, giving 100.50, while floats keep enough digits
  // to read back the same value.
  const std::pair<Value, std::string> cases[] = {
      {Value::ofText(""), "NULL"},           {Value::ofText("it's  "), "'it''s'"},
      {Value::ofDecimal(1.005e2), "100.50"}, {Value::ofInteger(-7), "-7"},
      {Value::ofDate({}), "NULL"},           {Value::ofDate({1999, 3, 4}), "{d '1999-03-04'}"},
      {Value::ofLogical(true), "1"},         {Value::ofFloat(1.25e-20), "1.25e-20"},
      {Value::ofFloat(kNoNumber), "NULL"},   {Value::ofFloat(0.1 + 0.2), "0.30000000000000004"}};
  for (const auto& [value, expected] : cases) EXPECT_EQ(sql_ValueLiteral(quoting(), value, 2), expected);
}

TEST(ConnectStrings, LoseEveryFormOfPassword) {
  // A quoted or braced password goes as a whole, with }} standing for one brace inside it. An
  // unclosed brace swallows the rest, but an unclosed quote ends at the next semicolon. In
  // UID='tis the quote must not hide the password that follows.
  for (const auto& [text, expected] : Cases{{"DSN=a; PWD=x ;UID=b;SCROLL=NO", "DSN=a;UID=b"},
                                            {"FOO;;upwd=x", "FOO="},
                                            {"A=\"x;y\";B={x;y}", "A=\"x;y\";B={x;y}"},
                                            {"PWD =x;Password=y;A=1", "A=1"},
                                            {"PWD={a;b}};c};A=1", "A=1"},
                                            {"PWD='a;b';A=1", "A=1"},
                                            {"PWD='a;A=1", "A=1"},
                                            {"A=1;PWD={a;b", "A=1"},
                                            {"UID=o'brien;PWD=x", "UID=o'brien"},
                                            {"UID='tis;PWD=x;A=b'", "UID='tis;A=b'"}}) {
    EXPECT_EQ(rtab_StripConnectOptions(text), expected) << text;
  }
}

}  // namespace
}  // namespace zeph
