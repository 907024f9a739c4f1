/*
 * Tests views, which select, filter and join tables, and queries, which store the rows of a view
 * or table. Join and filter results are compared with those of SQLite, and spatial joins with a
 * search over all pairs of rows. Other tests follow row ids between a view and its tables, cancel
 * or break a query halfway, and close a table under what is built on it. The last ones check
 * column names, the text written for column expressions and the statements that must be refused.
 */
#include "tables/query/view.h"

#include <sqlite3.h>

#include <filesystem>
#include <random>

#include "../table_fixture.h"
#include "frame/cancel.h"
#include "frame/text/strings.h"
#include "language/evaluation/spatial_relation.h"
#include "language/expressions/binding.h"
#include "language/expressions/writer.h"
#include "messages/language.h"
#include "messages/values.h"
#include "platform/scope_exit.h"
#include "support/objects.h"
#include "tables/cursors/object_cursor.h"
#include "tables/cursors/row_cursor.h"
#include "tables/definition/statements.h"
#include "tables/query/scan.h"
#include "tables/search/column_index.h"
#include "tables/search/index_search.h"

namespace zeph::test {
namespace {

using testing::ElementsAre;
using testing::UnorderedElementsAreArray;
using Texts = std::vector<std::string>;

class Views : public TableFixture {
 protected:
  // Goes through the statement language, so parsing and planning are tested too; whole below calls
  // tab_CreateView directly, without columns or a condition.
  static TableRef view(const std::string& name, const std::string& select) {
    EXPECT_TRUE(cmd_RunStatementText("Create View " + name + " As " + select)) << select << ": " << err_GetText();
    return tab_FindByName(name);
  }

  static TableRef whole(const std::string& name, const TableRef& source) {
    return tab_CreateView({.name = name, .from = {source}});
  }

  // Through the row cursor.
  static Texts fetchAll(TableRecord& table) {
    // The lock is held for the whole walk, and each text is taken while the cursor stands on its
    // row.
    const TableLock lock(table);
    Texts texts;
    for (cur_Rewind(table); cur_NextRow(table);) texts.push_back(rowText(table));
    return texts;
  }

  // A fixed seed, and a new fixture for each test, make the data the same on each run.
  std::mt19937 random{7};
};

// Owns an in-memory SQLite database that gives the expected answers to the same select texts.
class Reference {
 public:
  Reference() { sqlite3_open(":memory:", &database_); }
  ~Reference() { sqlite3_close(database_); }

  Texts run(const std::string& sql) {
    // The lambda captures nothing, so that it can serve as a C callback, and gets the list of rows
    // through the void pointer. SQLite passes a null pointer for NULL, so the selects must not
    // yield one.
    const auto addRow = [](void* rows, int count, char** values, char**) {
      std::string& row = static_cast<Texts*>(rows)->emplace_back(values[0]);
      for (int i = 1; i < count; ++i) row.append("|").append(values[i]);
      return 0;
    };
    Texts rows;
    EXPECT_EQ(sqlite3_exec(database_, sql.c_str(), addRow, &rows, nullptr), SQLITE_OK) << sql;
    return rows;
  }

 private:
  sqlite3* database_ = nullptr;
};

TEST_F(Views, JoinsAndFiltersMatchSqlite) {
  Reference sqlite;
  int width = 1;
  for (const std::string name : {"a", "b", "c"}) {
    sqlite.run("create table " + name + "(n integer, k integer, f real, s text)");
    std::vector<Row> rows;
    for (int n = 1; n <= 60; ++n) {
      const int k = static_cast<int>(random() % 20) - 5;
      const double f = static_cast<double>(random() % 20) / 2;
      // The text has at most width + 1 characters, and ++width below gives the column just that
      // width: 2 for a, 3 for b, 4 for c. Texts are thus compared across columns of different
      // widths.
      const std::string s = std::string("xxxx").replace(random() % 4, 1, "y").substr(0, 1 + random() % (width + 1));
      rows.push_back({{n, k, f, s}});
      sqlite.run(str_Format("insert into %s values(%d, %d, %g, '%s')", name.c_str(), n, k, f, s.c_str()));
    }
    const TableRef table = tab_OpenTable(writeTable(folder / name,
                                                    {{"n", ValueKind::Integer},
                                                     {"k", ValueKind::SmallInt},
                                                     {"f", ValueKind::Decimal, 6, 1},
                                                     {"s", ValueKind::Text, ++width}},
                                                    rows));
    // Takes out the first row, the last and one between. As n counts from 1 like the row ids, the
    // delete by n in SQLite removes the same rows.
    deleteRows(*table, {1, 17, 60});
    // A join on b must then do without an index file beside the table, which is checked at the
    // end.
    if (name == "b") table->readOnly = ReadOnly::Marked;
    sqlite.run("delete from " + name + " where n in (1, 17, 60)");
  }

  const char* const selects[] = {
      "select n, s from a where k > 3 or not f between 2 and 8",
      "select a.n, b.n from a, b where a.k = b.k",
      "select a.n, b.n from a, b where b.k = a.f and a.RowID < b.RowID",
      "select c.n, a.n from c, a where c.s = a.s and (a.k in (1, 2, 3, 4, 5, 6) or c.k = 0)",
      "select a.n, b.n, c.n from a, b, c where c.f = b.f and a.n > 20 and a.k = b.k and a.s = b.s",
  };
  for (const char* select : selects) {
    const Texts expected = sqlite.run(select);
    // Keeps a select that finds next to nothing from passing unnoticed.
    ASSERT_GT(expected.size(), 5U) << select;
    const TableRef joined = view("v", select);
    EXPECT_THAT(rowTexts(*joined), UnorderedElementsAreArray(expected)) << select;
    const TableRef stored = whole("q", joined);
    // The query must go on answering without the view it was made from. Closing the view also
    // frees its name for the next round.
    tab_Close(*joined);
    EXPECT_THAT(fetchAll(*stored), UnorderedElementsAreArray(expected)) << select;
    tab_Close(*stored);
  }

  const TableRef inner = view("inner", "select a.n \"x\", b.n + 1 \"y\" from a, b where a.k = b.k and a.n > 9");
  const TableRef outer = view("outer", "select x from inner where y > x");
  const TableRef overStored = view("over", "select x from " + whole("stored", inner)->name + " where y > x");
  tab_Close(*inner);
  tab_CloseByName("stored");
  // The same condition put directly on a and b, with x read as a.n and y as b.n + 1. Both views
  // still give this result after the view and the query they were written over are closed.
  const Texts expected = sqlite.run("select a.n from a, b where a.k = b.k and a.n > 9 and b.n + 1 > a.n");
  EXPECT_THAT(rowTexts(*outer), UnorderedElementsAreArray(expected));
  EXPECT_THAT(rowTexts(*overStored), UnorderedElementsAreArray(expected));
  EXPECT_FALSE(folder.has("b.IND"));

  tab_CloseByName("b");
  // Closing b takes the two remaining views with it, which leaves a and c.
  EXPECT_EQ(tab_OpenTables().size(), 2U);
}

TEST_F(Views, SpatialJoinsMatchABruteForceSearch) {
  // Makes 50 rows with star-shaped regions at random centres; every tenth row has no object, and
  // such a row must not match.
  const auto scatter = [&](std::int32_t radius) {
    std::vector<Row> rows;
    for (int n = 1; n <= 50; ++n) {
      const Point32 centre{static_cast<std::int32_t>(random() % 100'000),
                           static_cast<std::int32_t>(random() % 100'000)};
      rows.push_back({{n}, n % 10 == 0 ? MapObject() : region({star(random, centre, radius, 7)})});
    }
    return rows;
  };
  // The regions of a reach five times as far as those of b, so that containment occurs often
  // enough to be tested.
  const std::vector<Row> large = scatter(20'000);
  const std::vector<Row> small = scatter(4'000);
  const TestTable a(folder / "a", {{"n", ValueKind::Integer}}, large);
  const TestTable b(folder / "b", {{"n", ValueKind::Integer}}, small);
  deleteRows(*a, {3});
  deleteRows(*b, {4});

  // Each relation is stated with a on the left, so b within a becomes a contains b. The last
  // condition comes down to its stricter half, because a region that contains another entirely
  // also intersects it.
  const std::pair<const char*, Opcode> conditions[] = {
      {"a.obj contains b.obj", Opcode::Contains},
      {"b.obj within a.obj", Opcode::Contains},
      {"a.obj intersects b.obj", Opcode::Intersects},
      {"b.obj entirely within a.obj", Opcode::ContainsEntire},
      {"a.obj intersects b.obj and a.obj contains entire b.obj", Opcode::ContainsEntire}};
  for (const auto& [condition, relation] : conditions) {
    Texts expected;
    for (int i = 1; i <= 50; ++i) {
      for (int j = 1; j <= 50; ++j) {
        // Repeats the view's conditions by hand: rows 3 of a and 4 of b are deleted, and i != j
        // stands for a.n <> b.n.
        const bool kept =
            i != 3 && j != 4 && i != j && eval_Relates(relation, large[i - 1].object, small[j - 1].object);
        if (kept) expected.push_back(std::to_string(i) + '|' + std::to_string(j));
      }
    }
    ASSERT_GT(expected.size(), 20U);
    const TableRef joined = view("v", std::string("select * from a, b where a.n <> b.n and ") + condition);
    EXPECT_THAT(rowTexts(*joined), UnorderedElementsAreArray(expected)) << condition;
    tab_Close(*joined);
  }
}

TEST_F(Views, ASpatialJoinCrossesCoordinateSystems) {
  const TestTable zones(folder / "zones", {{"z", ValueKind::Text, 4}},
                        {{{"west"}, region({box(-9'000'000, 0, -1'000'000, 9'000'000)})},
                         {{"east"}, region({box(1'000'000, 0, 9'000'000, 9'000'000)})}});
  const TestTable sites(folder / "sites", {{"s", ValueKind::Integer}}, {{{1}, obj_NewPoint({5'000'000, 5'000'000})}},
                        csys_InitDefaultLonLat(ZEPH_DATUM_DEFAULT));  // Its x grows to the west.
  // The site has a positive x, and compared as plain numbers it would fall into the east zone. It
  // matches west only if its coordinates are converted first.
  const TableRef joined = view("v", "select * from zones, sites where zones.obj contains sites.obj");
  EXPECT_THAT(rowTexts(*joined), ElementsAre("west|1"));
  EXPECT_THAT(fetchAll(*joined), ElementsAre("west|1"));
}

TEST_F(Views, RowsMapBetweenAViewAndItsTables) {
  const TestTable towns(writeTowns());
  const TestTable sizes(folder / "sizes", {{"n", ValueKind::Integer}, {"word", ValueKind::Text, 9}},
                        {{{1, "tiny"}}, {{7, "small"}}, {{46, "large"}}}, std::nullopt);
  const TableRef joined = view("v", "select town, word from towns, sizes where people = n");
  EXPECT_THAT(fetchAll(*joined), ElementsAre("Wick|small", "Ayr|large"));
  EXPECT_EQ(cur_MapRowId(*joined, 1), 3);
  ASSERT_TRUE(cur_GotoRow(*joined, 3));
  // This row did not come up in the walk above, yet it can be visited by its id.
  EXPECT_EQ(rowText(*joined), "Oban|small");
  EXPECT_EQ(idx_SearchStart(*joined, joined->columns[0])->mode, SearchMode::Expression);
  EXPECT_EQ(idx_SearchStart(*joined, joined->columns[1])->mode, SearchMode::Column);

  const TableLock lock(*joined);
  qry_SeekRow(*joined, 2);
  // With 2 both as the row sought and as the last argument, one row comes out and the next call
  // finds none.
  ASSERT_TRUE(qry_FetchNext(*joined, {}, 2));
  EXPECT_EQ(rowText(*joined), "Wick|small");
  EXPECT_FALSE(qry_FetchNext(*joined, {}, 2));
}

TEST_F(Views, AQueryHasOnlyItsOwnRowsAndObjects) {
  const TestTable towns(writeTowns());
  EXPECT_EQ(whole("all", towns)->tableType, TableType::FilteredBase);
  const TableRef query = whole("q", view("v", "select * from all where people < 10"));
  EXPECT_EQ(query->tableType, TableType::Query);
  EXPECT_EQ(tab_GetRowCount(*query), 2);
  // The second row of the query is row 3 of towns: positions in the query and row ids of the table
  // are different numbers. The next lines map between them both ways, and a town outside the query
  // maps to 0.
  EXPECT_EQ(cur_Fetch(*query, RowMove::To, 2).row, 3);
  EXPECT_EQ(cur_QueryRowId(*query, 1, towns.descriptor()), 2);
  EXPECT_EQ(cur_MapRowId(*query, 3), 2);
  EXPECT_EQ(cur_MapRowId(*query, 1), 0);

  SearchState search = idx_SearchStart(*query, query->columns[0]).value();
  EXPECT_EQ(search.mode, SearchMode::Component);
  EXPECT_EQ(idx_SearchNext(search, SearchStep::First), 2);
  KeyValue key = key_InitForSearch(search);
  // Ayr is in towns but has 46 people, so the query leaves it out and the search must not find it.
  key_SetFromColumn(key, Value::ofText("Ayr"));
  EXPECT_FALSE(idx_SearchNext(search, SearchStep::Find, &key));

  ObjectCursor cursor;
  MapObject object;
  ASSERT_TRUE(cur_BeginObjectScan(cursor, *query) && cur_NextObject(cursor, WithCoords::Yes, object));
  EXPECT_EQ(cursor.row, 3);
  // Row 3 is the one row of the query that gives an object to the scan.
  EXPECT_FALSE(cur_NextObject(cursor, WithCoords::Yes, object));
  ASSERT_TRUE(cur_BeginObjectRect(cursor, *query, {0, 0, 20, 20}));
  EXPECT_FALSE(cur_NextObject(cursor, WithCoords::Yes, object));
}

TEST_F(Views, ACancelledQueryKeepsItsRowsAndAnUnreadableOneFails) {
  const TestTable towns(writeTowns());
  const TableRef all = view("v", "select * from towns where people > 0");
  {
    // Static, because the callback is a lambda without captures and could not reach an ordinary
    // local. The third poll asks to cancel, and the two rows found by then are kept.
    static int polls = 0;
    const auto previous = map_SetActiveCancelCallback([](std::int16_t) -> ZephBool { return ++polls > 2; });
    // Puts the former callback back when the block is left, also after a failed check.
    const ScopeExit restore([&] { map_SetActiveCancelCallback(previous); });
    EXPECT_THAT(fetchAll(*whole("part", all)), ElementsAre("Ayr|46", "Wick|7"));
  }

  // Reads row 1 and fails with an error on the others, so the query breaks off after it has begun.
  struct Unreadable : RowStorage {
    bool read(DataFile&, ColumnSpan, RowId row) override { return row == 1 || fail(msg::TableNotLocked); }
  };
  const ScopedValue<std::unique_ptr<RowStorage>> broken(towns.descriptor().dataFile.storage,
                                                        std::make_unique<Unreadable>());
  EXPECT_FALSE(whole("none", all));
  // Unlike a cancelled query, a failed one must leave no table under its name.
  EXPECT_FALSE(tab_FindByName("none"));
}

TEST_F(Views, AJoinMayHaveMoreThanTenTables) {
  std::string from = "t0";
  std::string where = "t0.k > 0";
  for (int i = 0; i < 12; ++i) {
    const std::string name = "t" + std::to_string(i);
    // The tables hold 3, 1 and 2, but t11 has 9 in place of 2. The 2 therefore matches through
    // eleven tables and fails at the last, which leaves 3 and 1.
    tab_OpenTable(writeTable(folder / name, {{"k", ValueKind::Integer}}, {{{3}}, {{1}}, {{i == 11 ? 9 : 2}}}));
    if (i == 0) continue;
    from += ", " + name;
    where += " and t" + std::to_string(i - 1) + ".k = " + name + ".k";
  }
  const TableRef joined = view("v", "select t0.k, t11.k from " + from + " where " + where);
  ASSERT_TRUE(joined);
  EXPECT_THAT(rowTexts(*joined), UnorderedElementsAreArray(Texts{"3|3", "1|1"}));
  EXPECT_THAT(fetchAll(*whole("q", joined)), UnorderedElementsAreArray(Texts{"3|3", "1|1"}));
}

TEST_F(Views, ClosingATableClosesWhatIsBuiltOnItWithItsFiles) {
  const ScopedValue<std::string> temporary(fileLayer().temporaryDirectory, folder / "tmp");
  std::filesystem::create_directory(folder / "tmp");
  const TestTable sizes(folder / "sizes", {{"n", ValueKind::Integer}}, {{{7}}, {{46}}}, std::nullopt);
  ASSERT_TRUE(idx_GetOrBuildColumnIndex(sizes.descriptor(), 0));  // It stays with its table.
  // Counted after sizes and its index are open and before towns is, so closing towns has to bring
  // the count back to this number.
  const std::ptrdiff_t handles = handleCount();
  const TableRef towns = tab_OpenTable(writeTowns());

  const TableRef joined = view("v", "select town, n from towns, sizes where people = n");
  const TableRef stored = whole("q", joined);
  const TableRef filtered = view("f", "select town from q where town > \"B\"");
  auto search = idx_SearchStart(*joined, joined->columns[0]);
  ASSERT_TRUE(stored && filtered && search) << err_GetText();
  EXPECT_EQ(search->mode, SearchMode::Expression);
  EXPECT_THAT(rowTexts(*filtered), UnorderedElementsAreArray(Texts{"Wick", "Oban"}));
  // Shows that temporary files were in fact made; otherwise finding the folder empty at the end
  // would prove nothing.
  ASSERT_FALSE(std::filesystem::is_empty(folder / "tmp"));

  EXPECT_TRUE(tab_CloseByName("towns"));
  // The references turn false when their tables close, also for the query and for the view over
  // it, which depend on towns indirectly.
  EXPECT_FALSE(towns || joined || stored || filtered);
  EXPECT_EQ(tab_OpenTables().size(), 1U);
  EXPECT_EQ(handleCount(), handles);
  EXPECT_TRUE(std::filesystem::is_empty(folder / "tmp"));
  // The search outlived the view it ran on and must answer false.
  EXPECT_FALSE(idx_SearchNext(*search, SearchStep::First));
}

TEST_F(Views, ColumnsAreNamedAfterWhatTheyShow) {
  const TestTable towns(writeTowns());
  const TableRef named = view("v",
                              "select town, RowID, count(*), sum(people + 1), wtavg(people, people), people * 2 twice "
                              "from towns where people > 0");
  Texts names;
  for (const TableColumn& column : named->columns) names.push_back(column.name);
  // Six items are selected but five columns result, as RowID makes none. An expression is named by
  // its text written anew, unless an alias such as twice follows it.
  EXPECT_THAT(names, ElementsAre("town", "Count", "Sum(people+1)", "WtAvg(people, people)", "twice"));
}

// Each token, with the column that a datum reads, whatever the data's layout.
Texts tokensOf(const CompiledExpr& expr) {
  Texts tokens;
  expr_ForEachToken(expr, [&](const Instruction& token) {
    std::string text = std::to_string(static_cast<int>(token.op));
    if (token.op == Opcode::Datum) {
      const ColumnRef column = expr.reference(token);
      text += str_Format(" %d %u.%u", static_cast<int>(token.kind), column.table, column.number);
    }
    tokens.push_back(text);
  });
  return tokens;
}

// Written over the tables it reads, or over the join, a column's text compiles back to its own expression: a name is
// qualified where another column there has it too, or where the join shows the column under no name of its own.
TEST_F(Views, AColumnNameThatJoinedTablesShareIsWrittenWithItsTable) {
  const TestTable d(folder / "d", {{"NAME", ValueKind::Text, 4}, {"A", ValueKind::Integer}}, {{{"x", 1}}, {{"y", 2}}},
                    std::nullopt);
  const TestTable m(folder / "m", {{"NAME", ValueKind::Text, 4}},
                    {{{"x"}, obj_NewPoint({1, 1})}, {{"y"}, obj_NewPoint({2, 2})}});
  const TestTable e(folder / "e", {{"KEY", ValueKind::Text, 4}, {"A", ValueKind::Integer}}, {{{"y", 20}}, {{"x", 10}}},
                    std::nullopt);
  const TableRef joined = view("v",
                               "Select d.NAME, e.A - d.A, e.A, d.A, e.KEY & d.A, Sum(e.A * 2) From d, m, e "
                               "Where d.NAME = m.NAME And m.NAME = e.KEY");
  ASSERT_TRUE(joined);
  // For x, e.A is 10 and d.A is 1, which gives 9 for the difference, x1 for the joined text and 20
  // for the sum.
  EXPECT_THAT(rowTexts(*joined), UnorderedElementsAreArray(Texts{"x|9|10|1|x1|20", "y|18|20|2|y2|40"}));
  Texts names;
  for (const TableColumn& column : joined->columns) names.push_back(column.name);
  EXPECT_THAT(names, ElementsAre("NAME", "e.A-d.A", "A", "A", "KEY & d.A", "Sum(e.A*2)"));

  // In the order of the From clause, since a column reference holds the number of its table.
  const TableId sources[] = {d->id, m->id, e->id};
  // KEY stands alone over the base tables because e alone has it, but needs e. over the join,
  // which shows no column called KEY. NAME is the reverse: d and m both have it, the join has it
  // once. The sum's expression is written without Sum.
  const std::pair<std::span<const TableId>, Texts> readers[] = {
      {sources, {"d.NAME", "e.A-d.A", "e.A", "d.A", "KEY & d.A", "e.A*2"}},
      {{&joined->id, 1}, {"NAME", "e.A-d.A", "e.A", "d.A", "e.KEY & d.A", "e.A*2"}},
      {{}, {"NAME", "A-A", "A", "A", "KEY & A", "A*2"}},
  };
  for (const auto& [over, expected] : readers) {
    Texts texts;
    for (const TableColumn& column : joined->columns) {
      const auto written = expr_ToText(column.expr, std::string::npos, over);
      ASSERT_TRUE(written) << err_GetText();
      texts.push_back(written->text);
      // Without tables to read from, names go unqualified, and a text such as A-A could not be
      // bound back.
      if (over.empty()) continue;
      auto again = expr_CompileText(written->text);
      ASSERT_TRUE(again && expr_BindColumns(over, *again)) << written->text << ": " << err_GetText();
      EXPECT_EQ(tokensOf(*again), tokensOf(column.expr)) << written->text;
    }
    EXPECT_EQ(texts, expected);
  }
}

TEST_F(Views, OnesThatCannotBePlannedAreRefused) {
  const TestTable a(writeTowns("a")), b(writeTowns("b")), c(writeTowns("c"));
  view("v", "select * from a where people > 0");
  // In the sixth case a is joined to c, but neighbours in the From list, here a and b, need a
  // condition between them. In the last, the comparison of towns is one side of an Or, so it does
  // not count as a join condition.
  const std::pair<const char*, Message> cases[] = {
      {"* from a", msg::UnexpectedToken},
      {"RowID from a where people > 0", msg::TableHasNoColumns},
      {"nothing from a where people > 0", msg::UnknownColumnName},
      {"* from a where town > people", msg::CannotCompareValues},
      {"* from v, b where v.town = b.town", msg::JoinOverView},
      {"* from a, b, c where a.town = c.town and b.town = c.town", msg::JoinNotBetweenNeighbours},
      {"* from a, b, c where a.town = b.town", msg::JoinConditionMissing},
      {"* from a, b where a.town = b.town or a.people = 1", msg::JoinConditionMissing},
  };
  for (const auto& [select, message] : cases) {
    EXPECT_FALSE(cmd_RunStatementText(std::string("create view w as select ") + select)) << select;
    EXPECT_TRUE(failedWith(message)) << select;
  }
  EXPECT_FALSE(tab_CreateView({.name = "w", .from = {a, b}}));
  EXPECT_TRUE(failedWith(msg::JoinNeedsCondition));
  // The tables a, b and c and the view v; no refused statement left a w behind.
  EXPECT_EQ(tab_OpenTables().size(), 4U);
}

}  // namespace
}  // namespace zeph::test
