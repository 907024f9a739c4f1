// Remote tables on the servers that cannot run here, and failures that real ones do not give on demand.
#include <gmock/gmock.h>

#include "messages/server.h"
#include "server/dialects/geometry_record.h"
#include "server/table/edits.h"
#include "server/table/remote_objects.h"
#include "support/objects.h"
#include "support/scripted_server.h"

namespace zeph {
namespace {

using test::Null;
using testing::ElementsAre;
using testing::EndsWith;

const test::ScriptedColumn kId{"ID", ZEPH_SRV_INTEGER};
const test::ScriptedColumn kName{"N", ZEPH_SRV_CHARACTER};

// Opens a table against a server whose answers are scripted, and keeps the statements it receives
// so that a test can check their exact text.
class ScriptedTable : public testing::Test {
 protected:
  // The catalogue and the answer must be in place before the table opens, since opening reads
  // both. The statements of the opening are then cleared, leaving the test with its own.
  void open(double spatialType, const std::string& query, const test::ScriptedResult& result) {
    server.catalogue(spatialType);
    server.answer("FROM OWN.T", result);
    state->query = query;
    columns = rtab_OpenTable(*state).value();
    objects = rtab_InitMapStore(state, columns, header);
    server.statements.clear();
  }

  // The ids of the rows, and "!" for a failure.
  std::string walk(const std::optional<Rect32>& area) {
    const auto walk = objects->beginWalk(area, WalkOrder::Stored);
    std::string seen;
    MapObject object;
    WalkStep step{};
    while ((step = walk->next(WithCoords::Yes, object)) == WalkStep::Object) seen += std::to_string(object.user);
    // End and failure both stop the loop, so the last step decides: "13!" means that rows 1 and 3
    // were seen before an error.
    return step == WalkStep::End ? seen : seen + "!";
  }

  test::ScriptedServer server;
  const std::shared_ptr<RemoteDataState> state = std::make_shared<RemoteDataState>();
  std::vector<ColumnDef> columns;
  MapStoreHeader header;
  // Shares the state with the fixture and, declared last, is destroyed first.
  std::unique_ptr<ObjectStorage> objects;
};

TEST_F(ScriptedTable, ReadsGeometryRecordsAndNeverAnEarlierRowsObject) {
  const CoordSys plain = csys_InitDefaultPlane();
  const auto record = [&](Point32 at) {
    return std::string(asText(obj_EncodeServerGeometry(obj_NewPoint(at), plain)));
  };
  // Row 2 has no geometry and row 4 a truncated one, each after a row with a good record, whose
  // bytes must not be taken for theirs.
  open(5.2, "SELECT ID, N, OBJECT FROM OWN.T A",
       {{kId, kName, {"SV_GEOMETRY", ZEPH_SRV_BINARY, 999}},
        {{1.0, "a", record({9, 9})}, {2.0, "b", Null{}}, {3.0, "c", record({1, 1})}, {4.0, "d", test::Truncated{}}}});
  EXPECT_EQ(header.counts, ObjectCounts{.regions = 1});
  EXPECT_EQ(header.bounds, (Rect32{0, 0, 4, 4}));
  EXPECT_EQ(walk({}), "13!");
  // Row 1 at 9, 9 lies outside the area and is dropped, but the damaged row 4 still makes the walk
  // fail.
  EXPECT_EQ(walk(Rect32{0, 0, 2, 2}), "3!");
  EXPECT_TRUE(err_Holds(msg::ServerGeometryDamaged));

  // Rows that come in order need no lookup.
  server.statements.clear();
  // Id 0 marks the end of the rows, so it stops the loop.
  while (const RowId row = rtab_FetchNextRecord(*state).value())
    ASSERT_TRUE(rtab_FetchByKey(*state, row, columns, nullptr));
  EXPECT_EQ(columns[1].value.text(), "d");
  MapObject object;
  // Neither fetch can give an object: row 2 has none and there is no row 7. These two account for
  // the lookups expected below; the loop above added none.
  EXPECT_FALSE(objects->fetch(2, WithCoords::Yes, object));
  EXPECT_FALSE(objects->fetch(7, WithCoords::Yes, object));
  const auto lookup = EndsWith(R"(FROM OWN.T A WHERE A."ID" = ?)");
  EXPECT_THAT(server.statements, ElementsAre(EndsWith("FROM OWN.T A"), lookup, lookup));
}

TEST_F(ScriptedTable, WritesEditsInTransactions) {
  // The label stands for column N, and R is not editable. The statements below must name the real
  // column and leave R out.
  open(7.3, "SELECT A.ID, A.\"N\" AS label, R, OBJECT FROM OWN.T A",
       {{kId, kName, {.name = "R", .editable = false}, {"G", ZEPH_SRV_BINARY}}});
  columns[0].value = Value::ofInteger(5);
  columns[1].value = Value::ofText("it's?");
  const MapObject region = test::region({test::box(0, 0, 1, 1)});
  const MapObject none;
  const auto sent = [&](const std::string& sql, const char* ending = "COMMIT") {
    return ElementsAre("BEGIN", sql, ending);
  };

  // A key given by the caller is written and returned as it is.
  EXPECT_EQ(rtab_AddRecord(*state, columns, &region), 5);
  // The quote is doubled and the question mark stays inside the literal, so the one real marker is
  // that of the geometry.
  EXPECT_THAT(server.takeStatements(), sent(R"(INSERT INTO "OWN"."T" (ID, "N", "G") VALUES (5, 'it''s?', ?))"));
  EXPECT_EQ(server.binaryParameter, asText(obj_EncodeServerGeometry(region, header.coordSys)));
  // A true flag leaves its column unchanged, so N is written while ID is not. An empty object
  // stores NULL.
  EXPECT_TRUE(rtab_ModifyRecord(*state, 5, columns, &none, {true, false, false}));
  EXPECT_THAT(server.takeStatements(), sent(R"(UPDATE "OWN"."T" SET "N"='it''s?', "G"=NULL WHERE "OWN"."T"."ID" = 5)"));
  // A null object leaves the geometry as it is. With no column to write either, the call succeeds
  // without opening a transaction.
  EXPECT_TRUE(rtab_ModifyRecord(*state, 5, columns, nullptr, {true, true, false}));
  EXPECT_THAT(server.takeStatements(), ElementsAre());

  const std::string deletion = R"(DELETE FROM "OWN"."T" WHERE "OWN"."T"."ID" = 5)";
  // A failed commit must be followed by a rollback, or the connection would stay inside the
  // transaction.
  server.failing = {"COMMIT"};
  EXPECT_FALSE(rtab_DeleteRecord(*state, 5));
  EXPECT_THAT(server.takeStatements(), ElementsAre("BEGIN", deletion, "COMMIT", "ROLLBACK"));
  // Binding fails before the insert is sent, so the server sees just the start and the rollback.
  server.failing = {"SrvBindParm"};
  EXPECT_FALSE(rtab_AddRecord(*state, columns, &region));
  EXPECT_THAT(server.takeStatements(), ElementsAre("BEGIN", "ROLLBACK"));

  // A key that cannot be told from another client's is not guessed.
  server.failing.clear();
  // Key 0 leaves the choice to the server. The highest key was 6, and afterwards both 7 and 8 are
  // there, so the new row cannot be identified and the insert is undone.
  server.answer("MAX(", {{kId}, {{6.0}}});
  server.answer("> 6", {{kId}, {{7.0}, {8.0}}});
  columns[0].value = Value::ofInteger(0);
  EXPECT_FALSE(rtab_AddRecord(*state, columns, &none));
  EXPECT_EQ(server.takeStatements().back(), "ROLLBACK");
  // A negative key is refused before anything is sent.
  columns[0].value = Value::ofInteger(-1);
  EXPECT_FALSE(rtab_AddRecord(*state, columns, &none));
  EXPECT_THAT(server.takeStatements(), ElementsAre());
}

TEST_F(ScriptedTable, FiltersSdoRowsItselfAndPreparesTheirSearchOnce) {
  str_CopyN(server.traits.dbmsName, "Oracle SDO Server");
  server.answer("T_SDOLAYER", {{{}}, {{4.0}}});
  // The last four values of a row are two points. Id 1 is spread over two rows that meet at 1, 1,
  // and together they make the path 0, 0 to 1, 1 to 2, 0.
  test::ScriptedResult result{{kId, {"G"}},
                              {{1.0, 1.0, 2.0, 0.0, 0.0, 0.0, 0.0, 1.0, 1.0},
                               {1.0, 1.0, 2.0, 0.0, 1.0, 1.0, 1.0, 2.0, 0.0},
                               {2.0, 2.0, 2.0, 0.0, 0.0, 3.0, 3.0, 4.0, 4.0}}};
  // The rows hold nine values, so the two named columns are filled up with default ones.
  result.columns.resize(9);
  open(8.1, "SELECT ID, OBJECT FROM OWN.T", result);
  EXPECT_EQ(walk(Rect32{0, 0, 1, 1}), "1");
  const int prepared = server.prepared;
  // Object 2 touches this area with its corner at 4, 4, which counts as a hit. Another area must
  // reuse the statement already prepared.
  EXPECT_EQ(walk(Rect32{4, 4, 9, 9}), "2");
  EXPECT_EQ(server.prepared, prepared);

  // The next record after 1 is 2, although id 1 fills two rows, and the fetch in between does not
  // disturb the order.
  EXPECT_EQ(rtab_FetchNextRecord(*state), 1);
  MapObject object;
  ASSERT_TRUE(objects->fetch(1, WithCoords::Yes, object));
  EXPECT_THAT(test::pathsOf(object), ElementsAre(test::Path{{0, 0}, {1, 1}, {2, 0}}));
  EXPECT_EQ(rtab_FetchNextRecord(*state), 2);
  EXPECT_EQ(rtab_FetchNextRecord(*state), 0);
  // Tables of this layout can be read, but a change to an object is refused.
  EXPECT_FALSE(rtab_ModifyRecord(*state, 1, columns, &object));
}

}  // namespace
}  // namespace zeph
