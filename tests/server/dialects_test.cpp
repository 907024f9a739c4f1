// The exact SQL of every dialect.
#include <gmock/gmock.h>

#include <random>

#include "frame/styles/default_styles.h"
#include "messages/server.h"
#include "messages/tables.h"
#include "server/dialects/spatial_key.h"
#include "server/driver/results.h"
#include "server/query/rewrite.h"
#include "support/objects.h"
#include "support/scripted_server.h"

namespace zeph {
namespace {

using test::Null;
using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;

// "%.8f" and "%.6f" of whole numbers are written with a "~" here.
std::string shortened(std::string sql) {
  // Eight zeros have to go before six, because ".000000" is also the beginning of ".00000000": in
  // the other order 1.00000000 would turn into "1~600" instead of "1~".
  for (const std::string_view zeros : {".00000000", ".000000"}) {
    for (std::size_t at = 0; (at = sql.find(zeros, at)) != sql.npos;) {
      // Nine characters are the point and eight zeros, so "~" stands for eight decimals and "~6"
      // for six. The next search starts at the mark just written, so the loop moves on towards
      // npos.
      sql.replace(at, zeros.size(), zeros.size() == 9 ? "~" : "~6");
    }
  }
  return sql;
}

// Holds one scripted server and the table opened last. The helpers rewrite, search and values go
// through tableOf, which sets the catalogue, connects and rewrites a query. They then turn the
// outcome into text, with a plain word for failure, so that a test can compare one string.
class Dialects : public testing::Test {
 protected:
  // The fraction of the type carries the subtype, as in 5.2. The new RemoteTable replaces the
  // earlier one, so a reference returned by one call is dead after the next.
  RemoteTable& tableOf(double spatialType, std::string_view query, const std::string& column = "G") {
    server.catalogue(spatialType, {}, column);
    table = std::make_unique<RemoteTable>(server.connect());
    // The outcome is kept and not asserted, because several tests expect the rewriting to fail.
    rewritten = rtab_RewriteQuery(*table, query);
    return *table;
  }

  std::string rewrite(double spatialType, std::string_view query, const std::string& column = "G") {
    tableOf(spatialType, query, column);
    return rewritten ? shortened(table->sql) : "failed";
  }

  // The condition that is sent for an area.
  std::string search(double spatialType, const MapObject& area) {
    // The quoted '?' stands before the real placeholder. If the area were put in at the first
    // question mark, the select list would be spoilt, and the check on the start of the sent SQL
    // below would notice.
    tableOf(spatialType, "SELECT '?', OBJECT FROM T WHERE OBJECT WITHIN ?");
    const Statement statement = srv_NewStatement(table->connection);
    if (!rtab_ExecuteWithGeometry(*table, *statement, area)) return "failed";
    const std::string sql = shortened(server.statements.back());
    EXPECT_TRUE(sql.starts_with("SELECT '?', "));
    // Cuts behind the six characters of "WHERE " and keeps the brackets that the rewriting puts
    // around the condition.
    return sql.substr(sql.find("WHERE ") + 6);
  }

  // A refusal gives just "refused", as value_or then supplies an empty list. Otherwise the text is
  // a row of column=value; pairs, in which a value sent as a parameter shows as "?".
  std::string values(double spatialType, const MapObject& object, const std::string& column = "G") {
    const auto result = tableOf(spatialType, "SELECT ID, OBJECT FROM T", column).dialect->insertValues(object);
    std::string text = result ? "" : "refused";
    for (const auto& each : result.value_or(GeometryValues{}).assignments) text += each.column + "=" + each.value + ";";
    return shortened(text);
  }

  // Members are destroyed in reverse order, so the table goes before the server that it is
  // connected to.
  test::ScriptedServer server;
  std::unique_ptr<RemoteTable> table;
  bool rewritten = false;
};

// Sends one rectangle, x from 1 to 2 and y from 3 to 4, through eight types: as numbers in the
// query, and as an object filled in for the placeholder. A point is written as well. Type 1 stands
// apart because its condition changes with the area, and type 3 because it selects no geometry.
TEST_F(Dialects, SelectSearchAndWriteEachInItsOwnWords) {
  const std::string xy = R"("X" > 1 AND "X" < 2 AND "Y" > 3 AND "Y" < 4)";
  // Numbers that stand in the query are copied as written, whereas those of a filled-in object are
  // printed with eight decimals. Hence the two spellings.
  const std::string filledXY = R"("X" > 1~ AND "X" < 2~ AND "Y" > 3~ AND "Y" < 4~)";
  const std::string box = "ST_SpatialObject(ST_POLYGON(ST_POLYLINE(LIST{";
  // The items take the place of OBJECT, and geometryColumns says how many result columns they
  // make. The window is written with the alias A, the search with the table name T. Type 7 wants y
  // before x, so 1,3,2,4 becomes rectangle(3,1,4,2).
  const struct {
    double type;
    std::string items;
    int geometryColumns;
    std::string window, search, values;
  } cases[] = {
      {4, R"("X", "Y")", 2, xy, filledXY, R"("X"=3~;"Y"=1~;)"},
      {9, R"("X", "Y")", 2, xy, filledXY, R"("X"=3~;"Y"=1~;)"},
      {10, R"("X", "Y")", 2, xy, filledXY, R"("X"=3~;"Y"=1~;)"},
      {2, "HHDECODE( A.G ,1, 0~, 4~) HH_X, HHDECODE( A.G ,2, 0~, 4~) HH_Y", 2,
       "HHWINDOW(A.G, 0~, 4~, 0~, 4~, 1, 2, 3, 4) = 1", "HHWINDOW(T.G, 0~, 4~, 0~, 4~, 1~, 2~, 3~, 4~) = 1",
       R"("G"=HHENCODE( 3~, 0~, 4~, 7, 1~, 0~, 4~, 7);)"},
      {5, R"(A."SV_GEOMETRY")", 1,
       "MER(A.SV_GEOMETRY) OVERLAPS " + box +
           "ST_POINT(1,3),ST_POINT(2,3),ST_POINT(2,4),ST_POINT(1,4),ST_POINT(1,3)})))",
       "T.SV_GEOMETRY OVERLAPS " + box +
           "ST_POINT(1~,3~),ST_POINT(2~,3~),ST_POINT(2~,4~),ST_POINT(1~,4~),ST_POINT(1~,3~)})))",
       R"("G"=?;)"},
      {6, "POINT_X(A.G), POINT_Y(A.G)", 2, "INSIDE(A.G, BOX('((1,3),(2,4))'))=1",
       "INSIDE(T.G, BOX('((1~,3~),(2~,4~))'))=1", "refused"},
      {7, "A.G", 1, "A.G intersect rectangle(3,1,4,2)", "T.G intersect rectangle(3~,1~,4~,2~)", R"("G"=?;)"},
      {11, R"(A."G")", 1, "ST_OVERLAPS(A.G, HG_BOX(ST_POINT(1,3),ST_POINT(2,4)))",
       "ST_OVERLAPS(T.G, HG_BOX(ST_POINT(1~,3~),ST_POINT(2~,4~)))", R"("G"=?;)"},
  };
  const MapObject area = obj_NewFramed(ObjType::Rectangle, {1, 3, 2, 4});
  for (const auto& each : cases) {
    SCOPED_TRACE(each.type);
    // The object is asked for first but comes out behind ID: geometry moves to the end of the
    // select list, wherever it stood in the query.
    EXPECT_EQ(rewrite(each.type, "select obj, ID from T A where OBJECT within Rectangle(1,3,2,4)"),
              "SELECT ID, " + each.items + " FROM T A WHERE (" + each.window + ")");
    EXPECT_EQ(table->geometryColumns, each.geometryColumns);
    EXPECT_EQ(search(each.type, area), "(" + each.search + ")");
    // The point has different x and y, so swapped coordinates would show in the text.
    EXPECT_EQ(values(each.type, obj_NewPoint({3, 1})), each.values);
  }

  // T.G names the spatial column and is therefore taken as geometry, just like OBJECT. The
  // rectangle covers the whole bounds of 0 to 4, so the range runs from the lowest key to the
  // highest. The exact comparisons stay beside it, because the range also takes in points on the
  // border.
  EXPECT_EQ(rewrite(1.1, "SELECT ID, T.G FROM T WHERE OBJECT WITHIN Rectangle(0,0,4,4)"),
            R"(SELECT ID, "X", "Y", "G" FROM T WHERE (("G" between 'A' and 'APPPPPPPPPPPPPPPP')) and )"
            R"(("X" > 0 AND "X" < 4 AND "Y" > 0 AND "Y" < 4))");
  // The rectangle is the lower right quarter of the bounds, whose keys begin with AI to AL. One
  // range is therefore enough.
  EXPECT_THAT(search(1, obj_NewFramed(ObjType::Rectangle, {2, 0, 4, 2})),
              testing::StartsWith(R"((("G" between 'AI' and 'ALPPPPPPPPPPPPPPP')) and ("X" > 2~ AND)"));
  // The top edge 5 lies beyond the upper bound 4. Points out there have an empty key, which no key
  // range would find, so the key condition is left out.
  EXPECT_EQ(search(1, obj_NewFramed(ObjType::Rectangle, {1, 3, 2, 5})),
            R"(("X" > 1~ AND "X" < 2~ AND "Y" > 3~ AND "Y" < 5~))");
  // The point is the centre of the quarter from (2,0) to (4,2). It counts to the lower left cell
  // there, AI, and is the upper right corner of that cell, hence the P in the remaining places.
  EXPECT_EQ(values(1, obj_NewPoint({3, 1})), R"("X"=3~;"Y"=1~;"G"='AIPPPPPPPPPPPPPPP';)");
  EXPECT_EQ(values(1, obj_NewPoint({5, 1})), R"("X"=5~;"Y"=1~;"G"='';)");
  // An empty object is not refused but clears the key together with both coordinates.
  EXPECT_EQ(values(1, {}), R"("X"=NULL;"Y"=NULL;"G"=NULL;)");
  EXPECT_EQ(rewrite(3, "SELECT OBJECT, ID FROM T"), "SELECT ID FROM T");
}

// The subtype decides what a table takes: a region passes with 5.2 but not with 5.0. An empty
// object passes even where the subtype is restricted.
TEST_F(Dialects, RefuseObjectsThatTheTableCannotHold) {
  const MapObject region = test::region({test::box(0, 0, 1, 1)});
  EXPECT_EQ(values(5.2, region), R"("G"=?;)");
  EXPECT_EQ(values(7.1, {}), R"("G"=NULL;)");
  EXPECT_EQ(values(4, region), "refused");
  EXPECT_EQ(values(2, region), "refused");
  // Types 4 and 2 refuse without a message. This has to be checked before the type 1 call, which
  // adds one.
  EXPECT_EQ(err_GetCount(), 0);
  EXPECT_EQ(values(1, region), "refused");
  EXPECT_TRUE(err_Holds(msg::ServerTableHoldsPoints));
  EXPECT_EQ(values(5.0, region), "refused");
  EXPECT_EQ(values(11.3, obj_NewFramed(ObjType::Ellipse, {0, 0, 1, 1})), "refused");
  EXPECT_TRUE(err_Holds(msg::ObjectKindNotAllowed));
}

// Inside a quoted SQL name a quote is written twice, so the column G"x has to appear as "G""x"
// both when read and when written.
TEST_F(Dialects, DoubleTheQuotesOfNamesThatNeedThem) {
  const std::string column = R"(G"x)";
  const std::string select = "SELECT ID, OBJECT FROM T WHERE OBJECT WITHIN Rectangle(1,3,2,4)";
  const std::string box = "ST_SpatialObject(ST_POLYGON(ST_POLYLINE(LIST{";
  // The expected text is the rewritten select, a bar, and the written values. Type 5 reads
  // SV_GEOMETRY but writes to the column of the catalogue, so the odd name shows just in its
  // second half.
  const std::pair<double, std::string> cases[] = {
      {2,
       R"(SELECT ID, HHDECODE( T."G""x" ,1, 0~, 4~) HH_X, HHDECODE( T."G""x" ,2, 0~, 4~) HH_Y FROM T )"
       R"(WHERE (HHWINDOW(T."G""x", 0~, 4~, 0~, 4~, 1, 2, 3, 4) = 1) | "G""x"=HHENCODE( 3~, 0~, 4~, 7, 1~, 0~, 4~, 7);)"},
      {5, R"(SELECT ID, T."SV_GEOMETRY" FROM T WHERE (MER(T.SV_GEOMETRY) OVERLAPS )" + box +
              R"(ST_POINT(1,3),ST_POINT(2,3),ST_POINT(2,4),ST_POINT(1,4),ST_POINT(1,3)})))) | "G""x"=?;)"},
      {6, R"(SELECT ID, POINT_X(T."G""x"), POINT_Y(T."G""x") FROM T WHERE (INSIDE(T."G""x", BOX('((1,3),(2,4))'))=1))"
          " | refused"},
      {7, R"(SELECT ID, T."G""x" FROM T WHERE (T."G""x" intersect rectangle(3,1,4,2)) | "G""x"=?;)"},
      {11, R"(SELECT ID, T."G""x" FROM T WHERE (ST_OVERLAPS(T."G""x", HG_BOX(ST_POINT(1,3),ST_POINT(2,4)))) | )"
           R"("G""x"=?;)"},
  };
  for (const auto& [type, expected] : cases) {
    SCOPED_TRACE(type);
    EXPECT_EQ(rewrite(type, select, column) + " | " + values(type, obj_NewPoint({3, 1}), column), expected);
  }
}

TEST_F(Dialects, WriteRegionsAsSearchAreas) {
  MapObject area =
      test::untidied(ObjType::Region, {{{0, 0}, {9, 0}, {0, 8}}, {{1, 1}, {2, 1}, {1, 2}}, {{7, 7}, {8, 7}, {7, 8}}});
  // The count makes the second ring a hole of the first. The third ring then starts a polygon of
  // its own.
  area.coords.sections[0].holeCount = 1;
  // Rings are sent closed: three corners become four points, the last equal to the first. Holes
  // follow in a list of their own inside their polygon.
  const std::string text =
      "ST_POLYGON(ST_POLYLINE(LIST{ST_POINT(0~,0~),ST_POINT(9~,0~),ST_POINT(0~,8~),ST_POINT(0~,0~)}),"
      "LIST{ST_POLYLINE(LIST{ST_POINT(1~,1~),ST_POINT(2~,1~),ST_POINT(1~,2~),ST_POINT(1~,1~)})}),"
      "ST_POLYGON(ST_POLYLINE(LIST{ST_POINT(7~,7~),ST_POINT(8~,7~),ST_POINT(7~,8~),ST_POINT(7~,7~)}))";
  EXPECT_EQ(search(5, area), "(T.SV_GEOMETRY OVERLAPS ST_SpatialObject(LIST{" + text + "}))");
  EXPECT_EQ(search(11, area), "(ST_OVERLAPS(T.G, 'LIST{" + text + "}'))");
  // Type 7 sends the first ring alone, without the hole and the second polygon. Here y comes
  // first, so (9,0) is written as (0, 9), and the first point is not repeated.
  EXPECT_EQ(search(7, area), "(T.G intersect polygon((0~6, 0~6),(0~6, 9~6),(8~6, 0~6)))");

  std::mt19937 random;
  // The region adds the closing point itself, so a star of 490 stored points is built from 489
  // corners.
  const auto ringOf = [&](int stored) { return test::region({test::star(random, {0, 0}, 100000, stored - 1)}); };
  // Both sides of each limit are tried: 490 stored points pass and 491 fail for type 5, 650 pass
  // and 651 fail for type 7.
  EXPECT_NE(search(5, ringOf(490)), "failed");
  EXPECT_EQ(search(5, ringOf(491)), "failed");
  EXPECT_NE(search(7, ringOf(650)), "failed");
  EXPECT_EQ(search(7, ringOf(651)), "failed");
  EXPECT_TRUE(err_Holds(msg::SearchRingTooLarge));
}

// Runs of white space shrink to one space outside quotes but stay inside them. The area may stand
// on either side, with CONTAINS turned round, and the numbers keep their spelling, as 3e1 shows. A
// word such as objectid is no OBJECT.
TEST_F(Dialects, TranslateConditionsWhereverTheyStand) {
  const std::string box = "(INSIDE(T.G, BOX('((1,-2),(3e1,4.5))'))=1)";
  const std::pair<std::string, std::string> cases[] = {
      {"a  =\n'OBJECT  WITHIN ?' and (b or c)", "a = 'OBJECT  WITHIN ?' and (b or c)"},
      {"objectid ='within' and x", "objectid ='within' and x"},
      {"((\"OBJECT\" WITHIN rectangle (1, -2, 3e1, 4.5)) or a)", "((" + box + ") or a)"},
      {"a and (Rectangle(1, -2,3e1,4.5) CONTAINS obj) and b", "a and (" + box + ") and b"},
      {"not obj INTERSECTS Rectangle(1,-2,3e1,4.5)", "not (" + box + ")"},
      {"a in (select b from c where d order by e)", "a in (select b from c where d order by e)"}};
  for (const auto& [condition, expected] : cases) {
    // The ORDER BY added here must be found as the end of the condition, even when a subquery has
    // an ORDER BY of its own.
    EXPECT_EQ(rewrite(6, "SELECT ID FROM T WHERE " + condition + " ORDER BY 1"),
              "SELECT ID FROM T WHERE " + expected + " ORDER BY 1");
  }
  // A spatial word without a usable object or area must fail and not reach the server half
  // translated. Whatever is not a number inside Rectangle is refused instead of copied into the
  // SQL, down to a lone point without digits.
  for (const std::string condition :
       {"my_object WITHIN ?", "OBJECT WITHIN Circle(1,2,3)", "OBJECT WITHIN", "OBJECT WITHIN Rectangle(1,2,3)",
        "OBJECT WITHIN Rectangle(1,2,3,4'||evil||')", "OBJECT WITHIN Rectangle(1,2,3,.)"}) {
    // Without this, the message of an earlier round would satisfy the check below.
    err_Clear();
    EXPECT_EQ(rewrite(6, "SELECT ID FROM T WHERE " + condition), "failed") << condition;
    EXPECT_TRUE(err_Holds(msg::SpatialConditionInvalid));
  }
}

TEST_F(Dialects, RewriteSelectLists) {
  // The star leaves out x, which is the X column in another case, and also G and H. P, with user
  // type 9, unfolds into five columns, and the quote in a"b is doubled.
  server.tableColumns = {{"ID"}, {"x"}, {"G"}, {"a\"b"}, {.name = "H", .userType = 11}, {.name = "P", .userType = 9}};
  EXPECT_EQ(rewrite(4, "SELECT A.* FROM T A, U"),
            R"(SELECT "A"."ID", "A"."a""b", "A"."P.georesult", "A"."P.match.address", "A"."P.match.city", )"
            R"("A"."P.match.st", "A"."P.match.zip", "X", "Y" FROM T A, U)");
  // A call that contains the spatial column counts as geometry and moves to the end. MERCHANT does
  // not, though it begins like the function MER that type 5 uses.
  EXPECT_EQ(rewrite(11, "SELECT ST_Buffer(G, 2), MERCHANT FROM T"), "SELECT MERCHANT, ST_Buffer(G, 2) FROM T");
  EXPECT_EQ(table->geometryColumns, 1);
  EXPECT_EQ(rewrite(5, "SELECT MERCHANT, ID FROM T"), "SELECT MERCHANT, ID FROM T");
  EXPECT_FALSE(table->hasGeometry());
  // The bracket and dashes belong to the column name, so they have to stay inside the quotes.
  EXPECT_EQ(rewrite(6, "SELECT ID, OBJECT FROM T", "G) --"),
            R"-(SELECT ID, POINT_X(T."G) --"), POINT_Y(T."G) --") FROM T)-");
  // What has no select list followed by a table passes through as it is, double spaces included.
  for (const char* unchanged : {"CALL  f()", "SELECT  1", "SELECT a FROM "})
    EXPECT_EQ(rewrite(4, unchanged), unchanged);
  EXPECT_EQ(err_GetCount(), 0);

  std::string many = "SELECT a";
  // Together with the first a this makes 251 items.
  for (int i = 0; i < 250; ++i) many += ",a";
  // Once this column is in the table, the star below can no longer be resolved.
  server.tableColumns.push_back({.name = "U", .userType = 3});
  const std::pair<std::string, Message> failures[] = {
      {"SELECT OBJECT FROM T", msg::OnlyObjectSelected},
      {"SELECT * FROM T", msg::TableHasNoColumns},
      {"SELECT FROM T", msg::TableHasNoColumns},
      {many + " FROM T", msg::TooManySelectItems},
      {"SELECT a FROM " + std::string(200, 'T'), msg::ServerQueryUnusable}};
  for (const auto& [query, message] : failures) {
    err_Clear();
    EXPECT_EQ(rewrite(4, query), "failed");
    EXPECT_TRUE(err_Holds(message)) << query;
  }
}

TEST_F(Dialects, AskTheCatalogueOnceAndTheCoordinateSystemOnce) {
  const std::string select =
      R"(SELECT "SPATIALTYPE", "TABLENAME", "OWNERNAME", "SPATIALCOLUMN", "DB_X_LL", "DB_Y_LL", "DB_X_UR", "DB_Y_UR", )"
      R"("COORDINATESYSTEM", "SYMBOL", "XCOLUMNNAME", "YCOLUMNNAME" FROM "ZEPH"."MAP_CATALOGUE" WHERE "TABLENAME" = )";
  // Two tables cost two questions, and renaming the second asks nothing more and keeps its row.
  // The quotes in the owner and table names are doubled, as they stand in text literals here.
  tableOf(4, "SELECT a FROM o.T");
  tableOf(5.2, R"(SELECT a FROM "o'o"."T'")");
  ASSERT_TRUE(rtab_SetTableName(*table, "T"));
  EXPECT_THAT(server.takeStatements(), ElementsAre(select + "'T'", select + R"('T''' AND "OWNERNAME" = 'o''o')"));
  EXPECT_EQ(table->catalogRow()->subType, SpatialSubType::Regions);

  server.answer("SELECT a", {{{"a"}}});
  // Failing to set the coordinate system must not stop the query. It also does not count as done:
  // the next load tries again, and the one after that sends nothing.
  server.failing = {"SET_COORDSYS"};
  EXPECT_TRUE(rtab_ExecuteQuery(*table));
  server.failing.clear();
  rtab_LoadServerCoordSys(*table);
  rtab_LoadServerCoordSys(*table);
  const auto told = testing::MatchesRegex("SELECT SET_COORDSYS\\('NonEarth Units \"m\" Bounds \\(.*\\)'\\) FROM DUAL");
  EXPECT_THAT(server.takeStatements(), ElementsAre(told, HasSubstr("SELECT a"), told));
  EXPECT_THAT(server.accessModes, ElementsAre(ZEPH_SRV_READ_ONLY, ZEPH_SRV_READ_WRITE));
  // Type 9 calls the same function by EXECUTE FUNCTION instead of selecting it from DUAL.
  rtab_LoadServerCoordSys(tableOf(9, "SELECT a FROM T"));
  EXPECT_THAT(server.statements.back(), testing::StartsWith("EXECUTE FUNCTION SET_COORDSYS('NonEarth"));

  EXPECT_EQ(tableOf(2.0, "SELECT a FROM T").catalogRow()->xColumn, "HH_X");
  EXPECT_EQ(tableOf(2.1, "SELECT a FROM T").catalogRow()->xColumn, "X");
  // A subtype of 4 yields no row for type 5.
  EXPECT_FALSE(tableOf(5.4, "SELECT a FROM T").catalogRow());
  // When the catalogue cannot be read, OBJECT is taken for an ordinary column: the query stays
  // unchanged and no error is left.
  server.failing = {"MAP_CATALOGUE"};
  EXPECT_EQ(rewrite(4, "SELECT a, OBJECT FROM T"), "SELECT a, OBJECT FROM T");
  EXPECT_EQ(err_GetCount(), 0);
}

TEST_F(Dialects, TakeStylesFromTheCatalogue) {
  const auto styles = [&](const std::string& text) {
    server.catalogue(4, text);
    return sql_ReadCatalogRow(server.connect(), {.table = "T"}).value().styles;
  };
  // The first Pen is for borders and the second for lines. Words between the styles are skipped.
  const StyleBlock three = styles("Pen(1,2,255) Brush(5,7,9) junk Pen(3,4,8) Symbol(35,6,12)");
  EXPECT_EQ(three.borderPen.width, 1);
  EXPECT_EQ(three.brush.pattern, 5);
  EXPECT_EQ(three.linePen.width, 3);
  EXPECT_EQ(three.symbol.size, 12);

  // A single Pen serves borders and lines alike, and a Brush that cannot be read falls back to the
  // default.
  const StyleBlock one = styles("Pen(2,0,255) Brush(oops");
  EXPECT_EQ(one.borderPen.pattern, kPenSolid);
  EXPECT_EQ(one.brush, sty_Defaults().oldLayer.brush);
  EXPECT_EQ(styles("Pen(2,0,255)").linePen, one.borderPen);
  EXPECT_EQ(err_GetCount(), 0);
}

class SdoRows : public Dialects {
 protected:
  SdoRows() {
    str_CopyN(server.traits.dbmsName, "Oracle SDO Server");
    // The layer table answers 7 to the question for SDO_ORDCNT. Seven numbers hold three whole
    // pairs, which is why the selects below stop at SDO_Y3.
    server.answer("T_SDOLAYER", {{{}}, {{7.0}}});
  }
};

TEST_F(SdoRows, AreJoinedAndOrdered) {
  // The area is not searched for in SQL, so its condition becomes (1=1) and no marker remains. The
  // brackets around the OR keep the join condition valid for both sides. The order of the rows is
  // added behind the wanted one, and FOR UPDATE stays last.
  EXPECT_EQ(
      rewrite(8, "SELECT N, OBJECT FROM OWN.T A WHERE b OR OBJECT WITHIN ? ORDER BY N FOR UPDATE"),
      R"(SELECT N, A."ID", A."G", "SDO_ETYPE", "SDO_ESEQ", "SDO_SEQ", "SDO_X1", "SDO_Y1", "SDO_X2", "SDO_Y2", )"
      R"("SDO_X3", "SDO_Y3" FROM OWN.T A,"OWN"."T_SDOGEOM" WHERE (b OR (1=1)) AND A."G" = "OWN"."T_SDOGEOM"."SDO_GID" )"
      R"(ORDER BY N ,A.G,"OWN"."T_SDOGEOM".SDO_ESEQ,"OWN"."T_SDOGEOM".SDO_SEQ FOR UPDATE)");
  EXPECT_EQ(server.statements.back(), R"(Select SDO_ORDCNT from "OWN"."T_SDOLAYER")");
  // Type, element and sequence numbers make three columns, and the three points make six.
  EXPECT_EQ(table->geometryColumns, 9);
  EXPECT_TRUE(table->markers.empty());

  // Without an alias the full table name, with its owner, has to qualify the columns.
  EXPECT_EQ(rewrite(8, R"(SELECT OBJECT FROM "O""w".T)", R"(G"x)"),
            R"(SELECT "O""w".T."ID", "O""w".T."G""x", "SDO_ETYPE", "SDO_ESEQ", "SDO_SEQ", "SDO_X1", "SDO_Y1", )"
            R"("SDO_X2", "SDO_Y2", "SDO_X3", "SDO_Y3" FROM "O""w".T,"O""w"."T_SDOGEOM" )"
            R"(WHERE "O""w".T."G""x" = "O""w"."T_SDOGEOM"."SDO_GID" )"
            R"(ORDER BY "O""w".T."G""x","O""w"."T_SDOGEOM".SDO_ESEQ,"O""w"."T_SDOGEOM".SDO_SEQ)");
  EXPECT_EQ(server.statements.back(), R"(Select SDO_ORDCNT from "O""w"."T_SDOLAYER")");
  EXPECT_THAT(rewrite(8, "SELECT COUNT (*) FROM T"),
              testing::AllOf(HasSubstr("(*) FROM"),
                             EndsWith(R"("SDO_GID" ORDER BY T.G,"T_SDOGEOM".SDO_ESEQ,"T_SDOGEOM".SDO_SEQ)")));
  // Grouped rows cannot be joined to their geometry rows, so the query is refused.
  EXPECT_EQ(rewrite(8, "SELECT N FROM T GROUP BY N"), "failed");
  EXPECT_TRUE(err_Holds(msg::ServerQueryUnusable));
}

TEST_F(SdoRows, MakeOneObjectOfSeveralRows) {
  const Null n;
  // The first value tells which object a row belongs to, followed by the nine geometry columns.
  // Object 1 has a ring over two rows, which share the point (9,9), and a second ring in the third
  // row.
  test::ScriptedResult result{std::vector<test::ScriptedColumn>(10),
                              {{1.0, 3.0, 0.0, 0.0, 0.0, 0.0, 9.0, 0.0, 9.0, 9.0},
                               {1.0, 3.0, 0.0, 1.0, 9.0, 9.0, 0.0, 9.0, 0.0, 0.0},
                               {1.0, 3.0, 1.0, 0.0, 1.0, 1.0, 2.0, 1.0, 1.0, 2.0},
                               {2.0, 1.0, 0.0, 0.0, 5.0, 6.0, n, n, n, n},
                               {3.0, 2.0, 0.0, 0.0, 0.0, 0.0, 1.0, 1.0, n, n}}};
  server.keyColumns = {"G"};
  const Dialect& dialect = *tableOf(8, "SELECT N, OBJECT FROM T").dialect;
  const auto objects = [&] {
    server.answer("SDO_ETYPE", result);
    const Statement statement = rtab_ExecuteQuery(*table);
    std::vector<MapObject> read;
    for (MapObject object; srv_Fetch(*statement) && !srv_AtEnd(*statement) && dialect.readObject(*statement, object);) {
      read.push_back(object);
      // An object ends where the next row differs, so the reader has to look one row ahead.
      // Reaching the end that way must not show until the next fetch, or the last object would be
      // lost.
      EXPECT_FALSE(srv_AtEnd(*statement));  // Also after the last object.
    }
    return read;
  };
  const std::vector<MapObject> read = objects();
  ASSERT_EQ(read.size(), 3);
  EXPECT_EQ(read[0].coords, test::region({{{0, 0}, {9, 0}, {9, 9}, {0, 9}}, {{1, 1}, {2, 1}, {1, 2}}}).coords);
  EXPECT_EQ(read[1].point().position, (Point32{5, 6}));
  EXPECT_THAT(test::pathsOf(read[2]), ElementsAre(test::Path{{0, 0}, {1, 1}}));

  // A type that is not known, here in the second object, ends the reading after the first.
  result.rows[3][1] = 4.0;
  EXPECT_EQ(objects().size(), 1);
  // Now the failure comes while the first object is still being gathered, so not even that one is
  // returned.
  result.failingRow = 3;
  EXPECT_TRUE(objects().empty());
}

TEST(SpatialKeys, NameTheDeepestCell) {
  const RectD bounds{0, 0, 4, 4};
  EXPECT_EQ(sql_KeyText(bounds, {0, 0, 0, 0}), std::string(17, 'A'));
  EXPECT_EQ(sql_KeyText(bounds, {4, 4, 4, 4}), "A" + std::string(16, 'P'));
  // The box crosses x = 3, so it fits no smaller cell than the lower right quarter. That cell is
  // named by its lowest key, AI.
  EXPECT_EQ(sql_KeyText(bounds, {2.5, 0.5, 3.5, 1}), "AI");
  EXPECT_EQ(sql_KeyText({0, 0, 0.0009, 0.0009}, {0, 0, 0, 0}), "A");
}

TEST(SpatialKeys, RangesNeverLoseAnInteriorPoint) {
  std::mt19937 random;
  for (const RectD bounds : {RectD{0, 0, 64, 64}, RectD{-180, -90, 180, 90}, RectD{3, -1e6, 4, 1e6}}) {
    for (int round = 0; round < 2000; ++round) {
      // On a grid, so that edges and points often lie on dividing lines.
      const auto threeOf = [&](double low, double high) {
        // The start is at most 60, which leaves room for a span of at least 2 without passing 64.
        // Even rounds keep the span to 5 or less, odd rounds let it grow. The middle value lies
        // strictly between the ends.
        const int first = static_cast<int>(random() % 61);
        const int span = 2 + static_cast<int>(random() % std::min(63 - first, round % 2 ? 64 : 4));
        const auto at = [&](int step) { return low + (high - low) * step / 64; };
        return std::array{at(first), at(first + 1 + static_cast<int>(random() % (span - 1))), at(first + span)};
      };
      const auto x = threeOf(bounds.x1, bounds.x2);
      const auto y = threeOf(bounds.y1, bounds.y2);
      const std::string key = sql_KeyText(bounds, {x[1], y[1], x[1], y[1]});
      const auto ranges = sql_KeyRanges(bounds, {x[0], y[0], x[2], y[2]});
      // The ranges become part of a condition, so their number has to stay small however the area
      // lies.
      ASSERT_LE(ranges.size(), 16);
      ASSERT_TRUE(std::any_of(ranges.begin(), ranges.end(), [&](auto& r) { return r.low <= key && key <= r.high; }))
          << x[1] << ' ' << y[1];
    }
  }
}

}  // namespace
}  // namespace zeph
