// The real driver, against SQLite and PostgreSQL.
#include <gmock/gmock.h>
#include <unistd.h>

#include <filesystem>

#include "frame/values/convert.h"
#include "server/driver/results.h"
#include "server/query/rewrite.h"
#include "support/databases.h"

namespace zeph {
namespace {

using test::Dbms;
using test::kCanaryPassword;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

// Each test gets a database of its own, and the suite runs once on SQLite and once on PostgreSQL.
class OdbcDriver : public testing::TestWithParam<Dbms> {
 protected:
  bool onPostgres() const { return GetParam() == Dbms::Postgres; }

  test::TestDatabase db{GetParam()};
};

INSTANTIATE_TEST_SUITE_P(Real, OdbcDriver, testing::Values(Dbms::Sqlite, Dbms::Postgres));

TEST_P(OdbcDriver, WritesAndFetchesEveryTypeAndNull) {
  db.run(
      "CREATE TABLE t (id bigint PRIMARY KEY, c varchar(10), l text, d numeric(8,2), i integer, s smallint, "
      "b bigint, day date, flag boolean, f double precision)");
  db.run("INSERT INTO t (id) VALUES (2)");
  SrvConnection* const connection = rtab_Connect(db.connectString());
  ASSERT_TRUE(connection) << err_GetText();
  // The program's text has one byte per character: \x80 is the euro sign and \xE9 an accented e,
  // which the database must hold as the same characters. The question marks and the braces around
  // d look like a parameter and an ODBC date, but must stay text.
  const std::vector<Value> values{Value::ofInteger(1),           Value::ofText("\x80 d'\xE9t\xE9\\?"),
                                  Value::ofText("{d '?'}"),      Value::ofDecimal(12.5),
                                  Value::ofInteger(-2000000000), Value::ofSmallInt(-5),
                                  Value::ofFloat(5e9),           Value::ofDate({1999, 3, 4}),
                                  Value::ofLogical(true),        Value::ofFloat(1.25e-20)};
  std::string literals;
  for (const Value& value : values) literals += (literals.empty() ? "" : ",") + sql_ValueLiteral(*connection, value, 2);
  ASSERT_TRUE(srv_Execute(*connection, "INSERT INTO t VALUES (" + literals + ")")) << err_GetText();
  // Looks into the database past the driver, so that two errors that cancel out, one in writing
  // and one in reading, would not go unnoticed.
  EXPECT_THAT(db.run("SELECT c FROM t WHERE id = 1"), ElementsAre("€ d'été\\?"));

  RemoteTable table(*connection);
  const Statement statement = rtab_OpenCursor(table, "SELECT * FROM T ORDER BY id");
  ASSERT_TRUE(statement) << err_GetText();
  EXPECT_EQ(rtab_FindKeyColumn(table, *statement), 1);
  std::vector<ColumnDef> columns = rtab_DescribeColumns(table, *statement).value().columns;
  ASSERT_EQ(columns.size(), values.size());
  ASSERT_TRUE(srv_Fetch(*statement) && srv_ReadColumns(*statement, columns)) << err_GetText();
  for (std::size_t i = 0; i < values.size(); ++i) {
    SCOPED_TRACE(columns[i].name);
    // SQLite has no decimals.
    EXPECT_EQ(columns[i].type, i == 3 && !onPostgres() ? ValueKind::Float : values[i].kind());
    EXPECT_EQ(val_ToText(columns[i].value), val_ToText(values[i]));
    // Of the ten columns, just the long text l may not be edited.
    EXPECT_EQ(columns[i].readOnly, columns[i].name == "l");
  }

  ASSERT_TRUE(srv_Fetch(*statement) && srv_ReadColumns(*statement, columns));
  // The second row has nothing but its id, so the loop starts behind it. Column numbers of a
  // statement count from 1, hence i + 1.
  for (int i = 1; i < std::ssize(values); ++i) {
    EXPECT_EQ(srv_GetColumnLength(*statement, i + 1), ZEPH_SRV_NULL);
    EXPECT_FALSE(val_ToLogical(columns[i].value)) << columns[i].name;
  }

  // Numbers that lead the row are read another way than those after a text.
  const Statement numbersFirst = srv_Execute(*connection, "SELECT f, i, c, s FROM t ORDER BY id");
  ASSERT_TRUE(numbersFirst && srv_Fetch(*numbersFirst)) << err_GetText();
  EXPECT_EQ(srv_GetNumber(*numbersFirst, 1), 1.25e-20);
  EXPECT_EQ(srv_GetNumber(*numbersFirst, 2), -2000000000);
  EXPECT_EQ(srv_GetNumber(*numbersFirst, 4), -5);
  ASSERT_TRUE(srv_Fetch(*numbersFirst) && !srv_AtEnd(*numbersFirst));
  for (const int column : {1, 2, 4}) EXPECT_EQ(srv_GetColumnLength(*numbersFirst, column), ZEPH_SRV_NULL);
}

TEST_P(OdbcDriver, CarriesAMegabyteBothWays) {
  db.run(std::string("CREATE TABLE t (b ") + (onPostgres() ? "bytea)" : "blob)"));
  Bytes blob(1 << 20);
  // The pattern repeats after 251 bytes, which does not divide a block of 256 or 4096. A block
  // that was lost or swapped would therefore show.
  for (std::size_t i = 0; i < blob.size(); ++i) blob[i] = static_cast<std::uint8_t>(i % 251);
  SrvConnection& connection = *rtab_Connect(db.connectString());
  const Statement insert = srv_Prepare(connection, "INSERT INTO t VALUES (?)");
  // The parameter points at the blob itself, which has to stay in place until the statement has
  // run.
  SrvBoundColumn parameter{.type = ZEPH_SRV_BINARY, .bufferLength = 1 << 20, .buffer = blob.data()};
  ASSERT_TRUE(insert && srv_BindParm(*insert, parameter, 1) && srv_ExecutePrepared(*insert)) << err_GetText();

  const Statement row = srv_QueryRow(connection, "SELECT b FROM t");
  Value hex;
  ASSERT_TRUE(row && srv_GetBoundValue(*row, 1, hex));
  // Compares inside EXPECT_TRUE, so that a mismatch does not print a megabyte.
  EXPECT_TRUE(hex.text() == srv_HexEncode(blob));
  EXPECT_TRUE(asText(srv_GetBytes(*row, 1).value()) == asText(blob));
}

TEST_P(OdbcDriver, StepsBackOnceOrScrolls) {
  db.run("CREATE TABLE t (n integer)");
  db.run("INSERT INTO t VALUES (1), (2), (3)");
  const auto walk = [&](SrvConnection* connection, const std::vector<int>& directions) {
    const Statement statement = srv_Execute(*connection, "SELECT n FROM t ORDER BY n");
    std::string seen;
    for (const int direction : directions) {
      const bool fetched = srv_Fetch(*statement, direction);
      // A refused step is written as "!", the place behind the last row as ".", and a row as its
      // number. The order matters, as there is no number to read in the first two cases.
      seen += !fetched ? "!" : srv_AtEnd(*statement) ? "." : str_Format("%g", srv_GetNumber(*statement, 1).value());
    }
    return seen;
  };
  constexpr int kNext = ZEPH_SRV_NEXT;
  constexpr int kBack = ZEPH_SRV_PREVIOUS;
  // After 1, 2 and back to 1, a second step back is refused, but the next step forward still gives
  // 2. From behind the end one step back gives 3 again. Going to a row by its number is refused
  // here.
  EXPECT_EQ(walk(rtab_Connect(db.connectString()), {kNext, kNext, kBack, kBack, kNext, kNext, kNext, kBack, kNext, 1}),
            "121!23.3.!");
  // This connection scrolls: last, back and first give 3, 2, 1, the direction 3 goes to the third
  // row, and the step after it leaves the rows.
  EXPECT_EQ(walk(srv_Connect(kTableDriverName, db.connectString()), {ZEPH_SRV_LAST, kBack, ZEPH_SRV_FIRST, 3, kNext}),
            "3213.");
}

TEST_P(OdbcDriver, KeepsHostileNamesFromActing) {
  db.run("CREATE TABLE canary (n integer)");
  db.run("INSERT INTO canary VALUES (1)");
  // Both names contain quotes and a complete DELETE. If one of them were not quoted properly, the
  // row in canary would be gone at the end.
  const std::string name = "t'; DELETE FROM canary; --\"";
  const std::string x = "x\" FROM canary; DELETE FROM canary; --";
  db.run("CREATE TABLE " + util_Quote(name) + " (id integer PRIMARY KEY, " + util_Quote(x) + " float8, y float8)");
  db.run("INSERT INTO " + util_Quote(name) + " VALUES (1, 2, 3)");
  // The x column reaches the SQL by way of the catalogue, not from the query.
  db.addToCatalogue({.table = name, .xColumn = x});

  RemoteTable table(*rtab_Connect(db.connectString()));
  const Statement statement =
      rtab_OpenCursor(table, "SELECT id, OBJECT FROM " + util_Quote(name) + " WHERE OBJECT WITHIN Rectangle(0,0,5,5)");
  ASSERT_TRUE(statement && srv_Fetch(*statement)) << err_GetText();
  // Column 1 is the id. The geometry follows it, so column 2 is x.
  EXPECT_EQ(srv_GetNumber(*statement, 2), 2);
  EXPECT_THAT(db.run("SELECT n FROM canary"), ElementsAre("1"));
}

TEST(OdbcConnectStrings, NameNoCodeToRunAndNoFileToWrite) {
  const test::TestDatabase db(Dbms::Sqlite);
  const std::string file = db.folder / "written";
  // The keys are tried with spaces around them, in other letter cases, inside braces and directly
  // after a closing brace. Each text must be refused before a connection is made, with a message
  // that does not repeat the password.
  for (const std::string& text : std::vector<std::string>{
           "Driver=libsqlite3odbc.so;Database=" + file, "DRIVER = {/usr/lib/libsqlite3odbc.so}", "Database=" + file,
           db.connectString() + ";loadext =evil.so", db.connectString() + ";A={b;LoadExt=evil.so}",
           db.connectString() + ";A={b}Driver=evil.so", db.connectString() + ";A={b;Driver=evil.so}",
           db.connectString() + ";SAVEFILE=" + file, db.connectString() + ";TraceFile=" + file, "FILEDSN=" + file}) {
    err_Clear();
    EXPECT_FALSE(rtab_Connect(text)) << text;
    EXPECT_THAT(err_GetText(), HasSubstr("connect string")) << text;
    EXPECT_THAT(err_GetText(), Not(HasSubstr(kCanaryPassword)));
  }
  EXPECT_FALSE(db.folder.has("written"));
}

TEST(OdbcPasswords, AreCheckedWhileAnotherLoginIsOpenAndNeverShown) {
  const test::TestDatabase db(Dbms::Postgres);
  SrvConnection* const good = rtab_Connect(db.connectString());
  ASSERT_TRUE(good) << err_GetText();
  // The text ends with the password, so the addition makes it wrong. The good login is still open
  // at this point and must not be used in its place.
  EXPECT_FALSE(rtab_Connect(db.connectString() + "-wrong"));
  EXPECT_THAT(err_GetText(), HasSubstr("password authentication failed"));

  err_Clear();
  // The server repeats an unknown column name in its message. As that name is the password, it has
  // to be replaced by "***" before the message is shown.
  EXPECT_FALSE(srv_Execute(*good, "SELECT " + util_Quote(kCanaryPassword)));
  EXPECT_THAT(err_GetText(), HasSubstr("\"***\" does not exist"));

  ASSERT_TRUE(rtab_Connect(db.connectString() + ";CommLog=1"));
  // The driver is asked to keep a log above. Unloading it comes before the reading, so that the
  // log is complete by then.
  srv_UnloadDrivers();
  for (const auto& entry : std::filesystem::directory_iterator("/tmp")) {
    const std::string name = entry.path().filename();
    // The process number in the name picks out the logs of this run, since others may have left
    // theirs in the same folder.
    if (!name.starts_with("psqlodbc_") || !name.ends_with(std::to_string(getpid()) + ".log")) continue;
    EXPECT_THAT(test::readFile(entry.path()), Not(HasSubstr(kCanaryPassword)));
  }
}

}  // namespace
}  // namespace zeph
