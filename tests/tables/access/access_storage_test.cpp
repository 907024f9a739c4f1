/*
 * Checks how tables are kept in a database file, data.mdb, with rows.aid beside it linking row
 * numbers to records. The tests work from two sides: put, erase and AccessFile go through the
 * storage code, while sql changes or reads the same database directly, as another program would.
 * Many tests then open the table again to see how both files are brought together, or compare
 * snapshots of the folder to prove that nothing was written. The last two tests cover the
 * conversion between calendar dates and day numbers.
 */
#include "tables/access/access_storage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>

#include "frame/errors.h"
#include "messages/access_tables.h"
#include "messages/data_files.h"
#include "support/access_tables.h"
#include "support/file_faults.h"
#include "tables/access/ole_date.h"

namespace zeph {
namespace {

using test::AccessFile;
using testing::ElementsAre;
using testing::HasSubstr;
using namespace std::string_literals;

std::vector<ColumnDef> nameColumn() { return {{"name", ValueKind::Text, 10}}; }

// Row 0 appends.
bool put(AccessFile& table, const std::vector<Value>& values, RowId row = 0) {
  // Columns beyond the given values keep what they held.
  for (std::size_t i = 0; i < values.size(); ++i) table.columns[i].value = values[i];
  DataAccess access(table.data, FileMode::ReadWrite);
  if (!access) return false;
  const bool written = row == 0 ? dat_AppendRecord(table.data, table.columns).has_value()
                                : dat_WriteRecord(table.data, table.columns, row);
  // end() stands first, so the access is ended even when the write failed.
  return access.end() && written;
}

bool erase(AccessFile& table, RowId row) {
  DataAccess access(table.data, FileMode::ReadWrite);
  return access && dat_DeleteRecord(table.data, row) && access.end();
}

class AccessStorageTest : public testing::Test {
 protected:
  std::vector<std::string> sql(const std::string& text) { return test::runSqlite(folder / "data.mdb", text); }

  // As another program would make it.
  void makeOutside(const std::string& statements) {
    // An empty rows.aid knows no records, so the next opening has to number them itself.
    sql(statements);
    folder.write("rows.aid", "");
  }

  void createTowns(const std::vector<const char*>& names, const std::string& password = {}) {
    AccessFile towns(folder, "towns", nameColumn());
    towns.data.settings.password = password;
    // A failed ASSERT leaves this helper, not the test that called it.
    ASSERT_TRUE(towns.create()) << err_GetText();
    for (const char* name : names) ASSERT_TRUE(put(towns, {Value::ofText(name)})) << err_GetText();
  }

  std::vector<std::string> townRows(bool readOnly = false) {
    AccessFile towns(folder, "towns", nameColumn());
    towns.data.settings.readOnly = readOnly;
    // A failed opening yields its error text as the one row, so the same matcher can check it.
    return towns.open() ? towns.rows() : std::vector{err_GetText()};
  }

  // Each test gets a new fixture object, and with it an empty folder.
  test::TempFolder folder;
};

TEST_F(AccessStorageTest, StoresEveryTypeOfColumn) {
  AccessFile table(folder, "~ all",
                   {{"Table", ValueKind::Text, 5},
                    {"price", ValueKind::Decimal, 20, 4},
                    {"ratio", ValueKind::Decimal, 10, 2},
                    {"big", ValueKind::Integer},
                    {"small", ValueKind::SmallInt},
                    {"day", ValueKind::Date},
                    {"open", ValueKind::Logical}});
  ASSERT_TRUE(table.create()) << err_GetText();
  EXPECT_EQ(table.data.recordCount, 0);
  EXPECT_EQ(table.data.settings.tableName, "all");
  // The narrower decimal comes back as a float, which is why ratio keeps the third decimal of
  // 0.125 below.
  EXPECT_EQ(table.columns[2].type, ValueKind::Float);

  ASSERT_TRUE(put(
      table, {Value::ofText("caf\xE9 noir"), Value::ofFloat(12.3456), Value::ofFloat(0.125), Value::ofInteger(-70000),
              Value::ofInteger(-3), Value::ofDate({1900, 1, 1}), Value::ofLogical(true)}));
  ASSERT_TRUE(put(table, {Value::ofText(""), Value::ofFloat(-2), Value::ofFloat(3), Value::ofInteger(0),
                          Value::ofInteger(0), Value::ofDate({}), Value::ofLogical(false)}));
  // The raw storage. The column Table is stored as _Table, text is cut to five characters, and
  // price is scaled by 10,000, so 12.3456 becomes 123456. The date 1900-01-01 is day 2, and empty
  // text and dates become null.
  EXPECT_THAT(sql("SELECT _Table, price, ratio, big, small, day, open, ZEPH_ID FROM \"all\""),
              ElementsAre("caf\xE9 |123456|0.125|-70000|-3|2|1|1", "null|-20000|3.0|0|0|null|0|2"));
  // Read back, the trailing blank of the cut text is gone and nulls are empty again.
  EXPECT_THAT(table.rows(), ElementsAre("caf\xE9|12.3456|0.125|-70000|-3|19000101|T", "|-2|3|0|0||F"));
  // Four bytes per row, lowest first, holding the record's ZEPH_ID. The s suffix keeps the zeros
  // inside the literal.
  EXPECT_EQ(folder.read("rows.aid"), "\1\0\0\0\2\0\0\0"s);
}

// Row numbers must hold while another program adds and deletes records, both between openings and
// during one.
TEST_F(AccessStorageTest, RowNumbersSurviveChangesFromOutside) {
  createTowns({"Ayr", "Bath", "Cork"});
  sql("DELETE FROM towns WHERE name IN ('Ayr', 'Cork'); INSERT INTO towns (name) VALUES ('Derby'), ('Ely')");
  EXPECT_THAT(townRows(), ElementsAre("-", "Bath", "-", "Derby", "Ely"));
  // Records 1 and 3 are gone and leave zeros, so Bath stays row 2, and the new records 4 and 5 are
  // added behind.
  EXPECT_EQ(folder.read("rows.aid"), "\0\0\0\0\2\0\0\0\0\0\0\0\4\0\0\0\5\0\0\0"s);
  {
    AccessFile towns(folder, "towns", nameColumn());
    ASSERT_TRUE(towns.open());
    // Done behind the back of the open table, which does not yet know Fife and still counts Ely as
    // row 5.
    sql("INSERT INTO towns (name) VALUES ('Fife'); DELETE FROM towns WHERE name = 'Ely'");
    EXPECT_TRUE(put(towns, {Value::ofText("Goole")}));
    // Writing to a row whose record is gone fills the row again, both for row 1, deleted earlier,
    // and for row 5, deleted just now.
    EXPECT_TRUE(put(towns, {Value::ofText("Alloa")}, 1));
    EXPECT_TRUE(put(towns, {Value::ofText("Elgin")}, 5));
    EXPECT_TRUE(erase(towns, 2));
    // Deleting a row that is already gone succeeds as well.
    EXPECT_TRUE(erase(towns, 2));
    EXPECT_EQ(towns.data.recordCount, 6);
  }
  // Goole took row 6 while the table was open, so Fife, though inserted earlier, is found at this
  // opening and becomes row 7.
  EXPECT_THAT(townRows(), ElementsAre("Alloa", "-", "-", "Derby", "Elgin", "Goole", "Fife"));
  EXPECT_EQ(err_GetText(), "");
}

TEST_F(AccessStorageTest, TableWithoutACounterGetsOneUnlessReadOnly) {
  makeOutside(
      "CREATE TABLE towns (name VARCHAR(10), photo BLOB); INSERT INTO towns VALUES ('Ayr', x'00'), ('Bath', null)");
  const auto before = folder.snapshot();
  // Read-only, the rows are numbered without adding a counter to the database or writing rows.aid.
  // The photo column is not in the list and does not hinder opening.
  EXPECT_THAT(townRows(true), ElementsAre("Ayr", "Bath"));
  EXPECT_EQ(folder.snapshot(), before);

  // An ordinary opening adds the ZEPH_ID column and numbers the records that are there.
  EXPECT_THAT(townRows(), ElementsAre("Ayr", "Bath"));
  EXPECT_THAT(sql("SELECT ZEPH_ID FROM towns"), ElementsAre("1", "2"));

  sql("DELETE FROM towns WHERE name = 'Bath'; INSERT INTO towns (name) VALUES ('Cork')");
  const auto changed = folder.snapshot();
  AccessFile towns(folder, "towns", nameColumn());
  towns.data.settings.readOnly = true;
  ASSERT_TRUE(towns.open());
  // The outside changes show up as a gap and a new row, yet the snapshot below proves that this
  // was worked out without writing.
  EXPECT_THAT(towns.rows(), ElementsAre("Ayr", "-", "Cork"));
  EXPECT_FALSE(put(towns, {Value::ofText("Derby")}));
  EXPECT_EQ(folder.snapshot(), changed);
}

TEST_F(AccessStorageTest, UsersOwnCounterIsAColumnThatIsNeverSetNorGivesANumberTwice) {
  for (const std::string key : {"INTEGER PRIMARY KEY AUTOINCREMENT", "COUNTER"}) {
    // Dropped first, because both rounds share one folder.
    makeOutside("DROP TABLE IF EXISTS t; CREATE TABLE t (id " + key +
                ", name TEXT); INSERT INTO t VALUES (7, 'Ayr'), (null, 'Nairn')");
    const std::vector<ColumnDef> columns = {{"id", ValueKind::Integer}, {"name", ValueKind::Text, 10}};
    {
      AccessFile table(folder, "t", columns);
      ASSERT_TRUE(table.open()) << err_GetText();
      // The 99 is ignored and the record gets 9, after 7 and 8. The 98 below does not replace the
      // 7 of row 1 either. Once row 3 is deleted, Cork gets 10, not the freed 9.
      EXPECT_TRUE(put(table, {Value::ofInteger(99), Value::ofText("Bath")}));
      EXPECT_TRUE(put(table, {Value::ofInteger(98), Value::ofText("Alloa")}, 1));
      EXPECT_TRUE(erase(table, 3));
      EXPECT_TRUE(put(table, {Value::ofInteger(0), Value::ofText("Cork")}));
      EXPECT_THAT(table.rows(), ElementsAre("7|Alloa", "8|Nairn", "-", "10|Cork")) << key;
    }
    sql("INSERT INTO t (name) VALUES ('Derby')");
    AccessFile table(folder, "t", columns);
    ASSERT_TRUE(table.open());
    // The counter goes on for records from outside too, giving Derby 11.
    EXPECT_THAT(table.rows(), ElementsAre("7|Alloa", "8|Nairn", "-", "10|Cork", "11|Derby")) << key;
  }
}

TEST_F(AccessStorageTest, RewritingARowSetsOnlyWhatChanged) {
  makeOutside(
      "CREATE TABLE t (level BYTE, n INTEGER, day DATETIME, note TEXT(20), w SINGLE, code TEXT(3), story CLOB);"
      "INSERT INTO t VALUES (1, null, 2.75, 'a long    note', null, '042', 'once')");
  AccessFile table(folder, "t",
                   {{"level", ValueKind::SmallInt},
                    {"n", ValueKind::Integer},
                    {"day", ValueKind::Date},
                    {"note", ValueKind::Text, 10},
                    {"w", ValueKind::Float},
                    {"code", ValueKind::Decimal, 3, 0}});
  ASSERT_TRUE(table.open()) << err_GetText();
  // Nulls read as 0, the time of day is dropped, the note is cut to ten characters and loses its
  // trailing blanks, and '042' becomes 42.
  EXPECT_THAT(table.rows(), ElementsAre("1|0|19000101|a long|0|42"));

  EXPECT_TRUE(put(table, {Value::ofInteger(255)}, 1));
  // A BYTE holds 0 to 255, so one step beyond either end is refused, first when rewriting and then
  // when appending.
  EXPECT_FALSE(put(table, {Value::ofInteger(256)}, 1));
  EXPECT_FALSE(put(table, {Value::ofInteger(-1)}));
  EXPECT_TRUE(err_Holds(msg::DatabaseRowNotWritten));
  EXPECT_THAT(err_GetText(), HasSubstr("does not fit the field level"));
  // The level alone has changed. The time, the full note, the nulls and the leading zero survive,
  // though the columns could not hold them. The final 1 is the added ZEPH_ID.
  EXPECT_THAT(sql("SELECT * FROM t"), ElementsAre("255|null|2.75|a long    note|null|042|once|1"));
  EXPECT_EQ(table.data.recordCount, 1);
}

TEST_F(AccessStorageTest, ColumnsThatAreNotTheTablesLeaveItUntouched) {
  makeOutside("CREATE TABLE t (a INTEGER, b DOUBLE)");
  const auto before = folder.snapshot();
  const ColumnDef integer("a", ValueKind::Integer);
  const ColumnDef real("b", ValueKind::Float);
  // In turn: a column too few, the wrong order, one too many, and none.
  for (const std::vector<ColumnDef>& columns : {std::vector{integer}, {real, integer}, {integer, real, real}, {}}) {
    // Without this, the error of an earlier round would satisfy the check.
    err_Clear();
    EXPECT_FALSE(AccessFile(folder, "t", columns).open());
    EXPECT_TRUE(err_Holds(msg::DataFileMismatch));
  }
  EXPECT_FALSE(AccessFile(folder, "absent", {integer, real}).open());
  EXPECT_THAT(err_GetText(), HasSubstr("no table absent"));
  EXPECT_EQ(folder.snapshot(), before);
}

TEST_F(AccessStorageTest, HostileNamesAreOnlyNames) {
  sql("CREATE TABLE victim (a)");
  // The first name would close a quoted identifier and the second a string literal. The third
  // holds brackets, a format specifier and a parameter mark.
  for (const std::string name : {"x\" (a); DROP TABLE victim; --", "x'); DROP TABLE victim; --", "[x]%s?1"}) {
    AccessFile table(folder, name, nameColumn());
    ASSERT_TRUE(table.create()) << err_GetText();
    EXPECT_TRUE(put(table, {Value::ofText("'); --")}));
    EXPECT_THAT(table.rows(), ElementsAre("'); --"));
    EXPECT_TRUE(dao_DropTable(table.data));
  }
  // Differs in case alone from the storage's own ZephSysCounters table, and is refused.
  EXPECT_FALSE(AccessFile(folder, "zephsyscounters", nameColumn()).create());
  EXPECT_THAT(sql("SELECT name FROM sqlite_schema WHERE type = 'table'"), ElementsAre("victim", "ZephSysCounters"));

  // A doubled quote inside a quoted SQL name stands for one, so the column is called a" = 1; --.
  // It opens under the name "name", so the match here does not rest on names.
  makeOutside("CREATE TABLE towns (\"a\"\" = 1; --\" TEXT); INSERT INTO towns VALUES ('Ayr')");
  AccessFile towns(folder, "towns", nameColumn());
  ASSERT_TRUE(towns.open());
  EXPECT_TRUE(put(towns, {Value::ofText("Bath")}, 1));
  EXPECT_THAT(towns.rows(), ElementsAre("Bath"));
}

TEST_F(AccessStorageTest, DropsTheTableThatWasOpened) {
  makeOutside("CREATE TABLE towns (name TEXT); CREATE TABLE \"~towns\" (name TEXT)");
  // Creating "~ all" dropped the tilde, but opening has to keep it, or the wrong table would be
  // deleted here.
  AccessFile table(folder, "~towns", nameColumn());
  ASSERT_TRUE(table.open());
  EXPECT_TRUE(dao_DropTable(table.data));
  EXPECT_THAT(sql("SELECT name FROM sqlite_schema WHERE name LIKE '%towns'"), ElementsAre("towns"));
  EXPECT_FALSE(folder.has("rows.aid"));
}

TEST_F(AccessStorageTest, CreatingReplacesATableOnlyWhenItSucceeds) {
  createTowns({"Ayr"});
  // Two definitions that cannot be stored: a column of row objects, and one that takes the
  // counter's name.
  EXPECT_FALSE(AccessFile(folder, "towns", {{"shape", ValueKind::RowObject}}).create());
  EXPECT_FALSE(AccessFile(folder, "towns", {{"ZEPH_ID", ValueKind::Integer}}).create());
  {
    // Renames fail from the first one on, until the block ends. The old table must still be whole
    // afterwards.
    const test::FailingWrite fault(1, test::FailingWrite::Extent::FromThenOn, FileChange::Rename);
    EXPECT_FALSE(AccessFile(folder, "towns", nameColumn()).create());
  }
  EXPECT_THAT(townRows(), ElementsAre("Ayr"));
  createTowns({"Bath"});
  EXPECT_THAT(townRows(), ElementsAre("Bath"));
}

TEST_F(AccessStorageTest, RecordWhoseRowIdWasLostIsReportedAndComesBack) {
  createTowns({"Ayr"});
  {
    AccessFile towns(folder, "towns", nameColumn());
    ASSERT_TRUE(towns.open());
    // Set after opening, so the first write that fails is one made by put.
    const test::FailingWrite fault(1);
    EXPECT_FALSE(put(towns, {Value::ofText("Bath")}));
  }
  // The record had reached the database although put reported failure. The next opening finds it
  // without a row and adds it at the end.
  EXPECT_THAT(townRows(), ElementsAre("Ayr", "Bath"));
}

TEST_F(AccessStorageTest, PasswordIsCheckedAndNotStored) {
  // Holds a semicolon, an equals sign and quotes, which would matter if it were pasted into a
  // connection string or SQL.
  const std::string password = "s3;PWD='x'";
  createTowns({"Ayr"}, password);
  EXPECT_THAT(folder.read("data.mdb"), testing::Not(HasSubstr(password)));
  // The first attempt is the part before the semicolon, which would pass if the password were cut
  // there.
  for (const std::string& attempt : {"s3"s, ""s, password}) {
    err_Clear();
    AccessFile towns(folder, "towns", nameColumn());
    towns.data.settings.password = attempt;
    EXPECT_EQ(towns.open(), attempt == password);
    EXPECT_EQ(err_Holds(msg::DatabaseError), attempt != password);
  }
}

TEST_F(AccessStorageTest, MissingAndForeignFilesAreLeftAsTheyAre) {
  folder.write("rows.aid", "");
  EXPECT_THAT(townRows(), ElementsAre(HasSubstr("does not exist")));
  // A failed opening must not leave a new, empty database behind.
  EXPECT_FALSE(folder.has("data.mdb"));

  err_Clear();
  // Foreign content of more than 4096 bytes. Neither opening nor creating may replace it.
  folder.write("data.mdb", "\0\1\0\0another engine's pages"s + std::string(4096, '\7'));
  const auto before = folder.snapshot();
  EXPECT_THAT(townRows(), ElementsAre(HasSubstr("own format are not read")));
  EXPECT_FALSE(AccessFile(folder, "towns", nameColumn()).create());
  EXPECT_EQ(folder.snapshot(), before);
}

TEST(OleDateTest, AgreesWithTheStandardCalendar) {
  using namespace std::chrono;
  const sys_days zero = 1899y / 12 / 30;
  // Goes day by day from the year 100 to 80,000 days after day zero, then in steps of 97 days to
  // keep the test short.
  for (sys_days day = 100y / 1 / 1; day <= sys_days(9999y / 12 / 31); day += days(day < zero + days(80000) ? 1 : 97)) {
    const year_month_day parts = day;
    const Date date = {static_cast<std::int16_t>(int{parts.year()}), static_cast<std::uint8_t>(unsigned{parts.month()}),
                       static_cast<std::uint8_t>(unsigned{parts.day()})};
    const auto ole = static_cast<double>((day - zero).count());
    // ASSERT stops at the first mismatch; EXPECT could print one for each of many thousand days.
    ASSERT_EQ(dao_DateToOle(date), ole);
    ASSERT_EQ(dao_OleToDate(ole), date);
  }
}

TEST(OleDateTest, TimesAndLimits) {
  EXPECT_EQ(dao_OleToDate(1.5), (Date{1899, 12, 31}));
  // Less than a tenth of a second before midnight, which rounds up to the next day, while noon
  // above does not.
  EXPECT_EQ(dao_OleToDate(1.999999), (Date{1900, 1, 1}));
  // In a negative number the fraction is still a time after midnight, so -1.25 is 06:00 on day -1.
  // Rounding down would give day -2.
  EXPECT_EQ(dao_OleToDate(-1.25), (Date{1899, 12, 29}));
  EXPECT_EQ(dao_OleToDate(2958465), (Date{9999, 12, 31}));
  // One day past each end of the range, which runs from the year 100 to 9999.
  EXPECT_FALSE(dao_OleToDate(2958466) || dao_OleToDate(-657435));
  // A year of two digits is taken as one of the 1900s here.
  EXPECT_EQ(dao_DateToOle({99, 2, 3}), dao_DateToOle({1999, 2, 3}));
  // 1900 was not a leap year, 10000 is past the range, and an empty date has no number.
  EXPECT_FALSE(dao_DateToOle({1900, 2, 29}) || dao_DateToOle({10000, 1, 1}) || dao_DateToOle({}));
}

}  // namespace
}  // namespace zeph
