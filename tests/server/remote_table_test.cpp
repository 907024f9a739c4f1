// Remote tables on real servers, as a host uses them.
#include <gmock/gmock.h>

#include <random>

#include "server/dialects/spatial_key.h"
#include "server/driver/connection.h"
#include "support/databases.h"
#include "support/host_map.h"
#include "support/tables.h"
#include "tables/map_store/object_iterator.h"
#include "tables/registry/registry.h"

namespace zeph {
namespace {

using test::Dbms;
using test::RowIds;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

// Stand-ins for the functions of the servers that keep points in one column, and of the spatial extension, whose
// geometry records begin with their bounds.
constexpr char kSpatialFunctions[] = R"(
  CREATE FUNCTION hhdecode(p point, axis int, low float8, high float8) RETURNS float8 RETURN p[axis - 1];
  CREATE FUNCTION hhencode(x float8, a float8, b float8, c int, y float8, d float8, e float8, f int) RETURNS point
    RETURN point(x, y);
  CREATE FUNCTION hhwindow(p point, a float8, b float8, c float8, d float8, x1 float8, x2 float8, y1 float8, y2 float8)
    RETURNS int RETURN (p <@ box(point(x1, y1), point(x2, y2)))::int;
  CREATE FUNCTION point_x(p point) RETURNS float8 RETURN p[0];
  CREATE FUNCTION point_y(p point) RETURNS float8 RETURN p[1];
  CREATE FUNCTION inside(p point, b box) RETURNS int RETURN (p <@ b)::int;
  CREATE FUNCTION st_point(x float8, y float8) RETURNS point RETURN point(x, y);
  CREATE FUNCTION hg_box(a point, b point) RETURNS box RETURN box(a, b);
  CREATE FUNCTION double_at(g bytea, first int) RETURNS float8 RETURN (
    SELECT CASE WHEN bits << 1 = 0 THEN 0 ELSE
           sign(bits) * (1 + (bits & (1::int8 << 52) - 1) / 2 ^ 52) * 2 ^ ((bits >> 52 & 2047) - 1023) END
    FROM (SELECT bit_or(get_byte(g, first + i)::int8 << 8 * i) AS bits FROM generate_series(0, 7) i) b);
  CREATE FUNCTION st_overlaps(g bytea, b box) RETURNS bool
    RETURN box(point(double_at(g, 1), double_at(g, 9)), point(double_at(g, 17), double_at(g, 25))) && b)";

// The whole part of type picks the columns of the test table, while the full value, such as 11.3,
// goes into the catalogue.
struct Layout {
  Dbms dbms;
  double type;
};

// GoogleTest finds this by argument-dependent lookup and prints the parameter of a failing case
// with it.
void PrintTo(const Layout& layout, std::ostream* out) { *out << testing::PrintToString(layout.dbms) << layout.type; }

// Creates the table places in a test database, registers it in the catalogue and gives the tests
// short forms of the host calls. The order of the fields matters: type is needed while the
// constructor body builds the table, and map, declared last, is destroyed before the database that
// its layers read.
class RemoteLayer : public testing::Test {
 protected:
  explicit RemoteLayer(Layout layout) : type(static_cast<int>(layout.type)), db(layout.dbms) {
    // These layouts keep the whole geometry in g. The others hold a key text in g and the
    // coordinates in x and y.
    const bool inOneColumn = type == 2 || type == 6 || type == 11;
    if (inOneColumn) db.run(kSpatialFunctions);
    // An insert that omits the id must still get one: serial does that on Postgres, and in SQLite
    // an integer primary key is filled in by itself. The CHECK lets a test make the server refuse
    // a row by naming it 'bad'.
    db.run(std::string("CREATE TABLE places (id ") + (layout.dbms == Dbms::Postgres ? "serial" : "integer") +
           " PRIMARY KEY, name varchar(20) CHECK (name <> 'bad'), " +
           (type == 11    ? "g bytea)"
            : inOneColumn ? "g point)"
                          : "g varchar(17), x float8, y float8)"));
    db.addToCatalogue({.type = layout.type, .table = "places", .spatialColumn = "g", .symbol = "Symbol(35, 255, 7)"});
  }

  // In millionths of a degree, for the layouts that SQL can fill.
  std::string geometryOf(Point32 stored) const {
    // Stored units become degrees, so 1500000 is written as 1.500000. The key text is made from a
    // rectangle whose two corners are the same point.
    const PointD at{stored.x / 1e6, stored.y / 1e6};
    if (type == 2 || type == 6) return str_Format("point(%.6f, %.6f)", at.x, at.y);
    return str_Format("'%s', %.6f, %.6f", sql_KeyText({-180, -90, 180, 90}, rect_FromPointsD(at, at)).c_str(), at.x,
                      at.y);
  }

  // Named by their ids, which count from 1.
  void insert(const std::vector<Point32>& points) const {
    // All rows go into one INSERT, with a comma before every row but the first. The list must not
    // be empty, since VALUES with nothing after it is not valid SQL.
    std::string rows;
    for (std::size_t i = 1; i <= points.size(); ++i) {
      rows += str_Format("%s(%zu, 'p%zu', %s)", i > 1 ? "," : "", i, i, geometryOf(points[i - 1]).c_str());
    }
    db.run("INSERT INTO places VALUES " + rows);
    // Ids given explicitly do not advance the sequence of a serial column. Without the restart the
    // next default id would be 1 and collide with the first row.
    if (db.dbms == Dbms::Postgres) db.run("ALTER SEQUENCE places_id_seq RESTART WITH 1000");
  }

  // The definition is named "remote", the name by which remote() finds the table again.
  ZephLayer open(const std::string& query = "SELECT * FROM places P", const std::string& options = {}) {
    return map.openLayer(db.define("remote", query, options));
  }

  RowIds search(ZephLayer layer, const RectD& r) const {
    return test::takeIds(CVLayerSearchWithinRect(map, layer, r.x1, r.y1, r.x2, r.y2, ZEPH_SEARCH_INTERSECTS));
  }

  // Column 1 is the name as long as the query selects id first and name second.
  static std::string nameOf(ZephLayer layer, RowId row) {
    return test::takeText(CVLayerGetObjectKeyValue(layer, row, 1));
  }
  // Valid while a table named "remote" is open, since the lookup result is dereferenced without a
  // check.
  static TableDescriptor& remote() { return *tab_FindByName("remote")->bases.front(); }

  // Works on its own copy of the feature. Row 0 suits an addition; a change or deletion must give
  // the id of its row.
  test::Feature named(test::Feature feature, std::string_view text, std::int16_t column = 1, RowId row = 0) const {
    feature.setKey(text, column);
    feature.row = row;
    return feature;
  }
  RowId add(ZephLayer layer, test::Feature feature) const { return CVLayerAddObject(map, layer, &feature); }
  bool modify(ZephLayer layer, test::Feature feature) const { return CVLayerModifyObject(map, layer, &feature); }
  // The deletion needs just the row id, so the feature is blank apart from an empty key.
  bool erase(ZephLayer layer, RowId row) const {
    const test::Feature feature = named(map.blank(), "", 0, row);
    return CVLayerDeleteObject(map, layer, &feature);
  }

  const int type;
  test::TestDatabase db;
  test::HostMap map;
};

class RemoteLayouts : public RemoteLayer, public testing::WithParamInterface<Layout> {
 protected:
  RemoteLayouts() : RemoteLayer(GetParam()) {}
};

// Layouts 2 and 6 run on Postgres alone, because the functions they need are written in its SQL.
INSTANTIATE_TEST_SUITE_P(Real, RemoteLayouts,
                         testing::Values(Layout{Dbms::Sqlite, 1}, Layout{Dbms::Sqlite, 4}, Layout{Dbms::Sqlite, 9},
                                         Layout{Dbms::Sqlite, 10}, Layout{Dbms::Postgres, 1}, Layout{Dbms::Postgres, 2},
                                         Layout{Dbms::Postgres, 4}, Layout{Dbms::Postgres, 6},
                                         Layout{Dbms::Postgres, 9}, Layout{Dbms::Postgres, 10}));

// Compares searches with a plain loop over the points, then compares the drawing pixel by pixel
// with that of a native layer holding the same objects.
TEST_P(RemoteLayouts, SearchAndDrawLikeANativeCopy) {
  // On whole degrees, so that some lie on the edges of the windows.
  std::mt19937 random;
  // The remainder runs from 0 to 40, which gives -20 to 20. The generator has its default seed, so
  // every run sees the same points and windows.
  const auto degrees = [&] { return static_cast<int>(random() % 41) - 20; };
  std::vector<Point32> points(300);
  for (Point32& point : points) point = {degrees() * 1000000, degrees() * 1000000};
  insert(points);
  // A row without geometry: it can be read by its key, but no window may find it and it has no
  // object.
  db.run("INSERT INTO places (id, name) VALUES (900, 'nowhere')");
  // The query is awkward on purpose. A search condition joined to the bare "or" would bind to its
  // right side alone and let wrong rows through, and the '?' inside the literal must not count as
  // a parameter marker.
  const ZephLayer layer = open("SELECT * FROM places P\twhere P.id % 10 <> 3 or name = '?' ORDER BY id");
  EXPECT_TRUE(CVIsServerLayer(layer));

  for (int round = 0; round < 20; ++round) {
    // One corner lies on whole degrees, where points can sit exactly on the edge, and the other
    // half a degree off.
    const RectD window = rect_FromPointsD({degrees() + 0.0, degrees() + 0.0}, {degrees() + 0.5, degrees() + 0.5});
    RowIds expected;
    // Repeats the filter of the query by hand. Ids are added in rising order, so the comparison
    // also checks the ORDER BY.
    for (RowId row = 1; row <= std::ssize(points); ++row) {
      const PointD at{points[row - 1].x / 1e6, points[row - 1].y / 1e6};
      if (row % 10 != 3 && rect_PointInD(at, window)) expected.push_back(row);
    }
    ASSERT_EQ(search(layer, window), expected);
  }
  // 900 % 10 is 0, so that row passes the filter, while 3 % 10 is 3 and row 3 stays hidden even
  // when asked for by its key.
  EXPECT_EQ(nameOf(layer, 900), "nowhere");
  EXPECT_EQ(nameOf(layer, 3), "(null)");
  test::Feature none;
  EXPECT_FALSE(CVLayerGetObject(map, layer, 900, &none));

  test::HostMap native;
  const ZephLayer copy = native.newLayer("copy");
  for (const RowId row : test::takeIds(CVLayerSearchAll(map, layer))) {
    // There is no point to copy for this row, and index 899 would lie beyond the 300 points.
    if (row == 900) continue;
    test::Feature feature = native.point({points[row - 1].x / 1e6, points[row - 1].y / 1e6});
    // Taking the symbol from the remote object keeps a difference in default styles out of the
    // pixel comparison.
    feature.shape.symbol = map.get(layer, row).shape.symbol;
    native.add(copy, std::move(feature));
  }
  for (const test::HostMap* each : {&map, &native}) each->show({-16, -12, 16, 12});
  const test::Pixels expected = native.draw();
  // Guards against two blank pictures passing as equal. The 255 in the catalogue's symbol is this
  // colour.
  EXPECT_THAT(expected, testing::Contains(0x0000FF));
  EXPECT_TRUE(map.draw() == expected);
  map.savePicture("remote-points");
  EXPECT_EQ(map.takeErrors(), "");

  // The cache serves the next drawing, until the layer is refreshed.
  db.run("DELETE FROM places");
  EXPECT_TRUE(map.draw() == expected);
  CVRefreshLayer(map, layer);
  EXPECT_THAT(map.draw(), testing::Each(0xFFFFFF));
}

// Adds, changes and deletes through the layer, then checks the table by SQL and the searches first
// from the cache and then from the server.
TEST_P(RemoteLayouts, EditsReachTheServerAndTheCache) {
  insert({{0, 0}, {1000000, 1000000}});
  const ZephLayer layer = open();
  map.show({-20, -15, 20, 15});
  // Drawing fills the cache, so the edits below have cached rows to keep up to date.
  map.draw();
  const auto names = [&] { return db.run("SELECT id, name FROM places ORDER BY id"); };
  // This layout takes deletions but no new objects, so the rest of the test does not apply.
  if (type == 6) {
    EXPECT_FALSE(add(layer, map.point({5, 5})));
    EXPECT_TRUE(erase(layer, 1));
    EXPECT_THAT(names(), ElementsAre("2|p2"));
    return;
  }

  db.run("INSERT INTO places (id, name) VALUES (3, 'not cached')");
  const RowId added = add(layer, named(map.point({5, 5}), "o'new"));
  // Postgres continues from the restarted sequence, and SQLite takes one more than the highest id,
  // 3. The quote in the name has to be escaped to get this far.
  ASSERT_EQ(added, db.dbms == Dbms::Postgres ? 1000 : 4) << map.takeErrors();
  EXPECT_TRUE(modify(layer, named(map.point({-5, 6}), "moved", 1, added)));
  // No key is set here, so the change may move the point but must leave the name p2 alone.
  test::Feature unnamed = map.point({7, 7});
  unnamed.row = 2;
  EXPECT_TRUE(modify(layer, std::move(unnamed)));
  EXPECT_TRUE(erase(layer, 1));
  EXPECT_EQ(map.takeErrors(), "");
  const std::vector<std::string> edited{"2|p2", "3|not cached", std::to_string(added) + "|moved"};
  EXPECT_EQ(names(), edited);

  // Refusals of several kinds follow: a name that breaks the CHECK, a box in a layout for points,
  // and row 1, which is already deleted. None may alter the table.
  EXPECT_FALSE(add(layer, named(map.point({1, 1}), "bad")));
  EXPECT_FALSE(modify(layer, named(map.point({1, 1}), "bad", 1, 2)));
  // Postgres writes "check constraint" and SQLite "CHECK constraint".
  EXPECT_THAT(map.takeErrors(), testing::ContainsRegex("check|CHECK"));
  EXPECT_FALSE(add(layer, map.box({0, 0, 1, 1})));
  EXPECT_FALSE(modify(layer, named(map.point({1, 1}), "gone", 1, 1)));
  EXPECT_FALSE(erase(layer, 1));
  EXPECT_EQ(names(), edited);

  // Were the cache gone after the edits, the first pass below would read the server and prove
  // nothing about it.
  ASSERT_TRUE(mapf_GetCachedRows(remote().mapStore));
  // The refresh at the end of the first pass drops the cached rows, so the second asks the server.
  // Row 2 now lies at 7, 7 and the added row at -5, 6; row 3 has no geometry and may not appear.
  for (const char* source : {"cache", "server"}) {
    EXPECT_THAT(search(layer, {-6, 5, -4, 7}), ElementsAre(added)) << source;
    EXPECT_THAT(search(layer, {-1, -1, 8, 8}), ElementsAre(2)) << source;
    EXPECT_EQ(nameOf(layer, added), "moved") << source;
    CVRefreshLayer(map, layer);
  }
}

// Layout 4 with three points at 0, 1 and 2 degrees east on the equator, numbered 1 to 3.
class RemoteTables : public RemoteLayer, public testing::WithParamInterface<Dbms> {
 protected:
  RemoteTables() : RemoteLayer({GetParam(), 4}) { insert({{0, 0}, {1000000, 0}, {2000000, 0}}); }

  // Gives "opened" when the table opens after all, so a check for an error text fails with a
  // readable result.
  std::string openingError(const std::string& query) const {
    char alias[ZEPH_ALIAS_SIZE];
    return CVOpenTable(db.define("refused", query).c_str(), alias, sizeof alias) ? "opened" : test::takeErrors();
  }
};

INSTANTIATE_TEST_SUITE_P(Real, RemoteTables, testing::Values(Dbms::Sqlite, Dbms::Postgres));

TEST_P(RemoteTables, NeedAnIntegerKeyThatCanBeARowId) {
  db.run("CREATE TABLE lettered (k varchar(3) PRIMARY KEY)");
  db.run("CREATE TABLE wide (k bigint PRIMARY KEY, v integer)");
  // Row ids are 32-bit signed numbers: 2147483647 is the largest that fits, and the next key must
  // be reported and left out while the other row stays usable.
  db.run("INSERT INTO wide VALUES (2147483647, 1), (2147483648, 2)");
  EXPECT_THAT(openingError("SELECT name, OBJECT FROM places"), HasSubstr("primary key"));
  EXPECT_THAT(openingError("SELECT * FROM lettered"), HasSubstr("primary key"));
  EXPECT_THAT(openingError("SELECT id FROM missing"), HasSubstr("missing"));
  // A refused table must give back the statements it used while it was being opened.
  EXPECT_TRUE(srv_GetRegistry().statements.all().empty());

  // The key need not come first in the query. The computed column shows 1 + 1 = 2 and cannot be
  // written back.
  const test::TestTable wide(db.define("wide", "SELECT v + 1 AS more, k FROM wide ORDER BY k"));
  EXPECT_THAT(test::rowTexts(*wide), ElementsAre("2|2147483647"));
  EXPECT_THAT(test::takeErrors(), HasSubstr("2147483648"));
  EXPECT_TRUE(wide.descriptor().columnDefs[0].readOnly);
}

TEST_P(RemoteTables, MayHaveASpatialConditionOfTheirOwn) {
  // The query's rectangle starts at 0.5 and keeps points 2 and 3. The search window ends at 1.5
  // and leaves point 2, so both conditions must hold together.
  const ZephLayer layer = open("SELECT id, name, OBJECT FROM places WHERE OBJECT WITHIN Rectangle(0.5, -1, 9, 1)");
  EXPECT_EQ(nameOf(layer, 2), "p2");
  EXPECT_EQ(nameOf(layer, 1), "(null)");
  EXPECT_THAT(search(layer, {-1, -1, 1.5, 1}), ElementsAre(2));
}

TEST_P(RemoteTables, AreSavedWithoutTheirPassword) {
  // The long run of blanks would show any trimming, folding or cutting of the query, which has to
  // come back unchanged from the saved file.
  const std::string query = "SELECT id, \"name\", OBJECT FROM places WHERE name <> '" + std::string(190, ' ') + "'";
  db.folder.write("remote.TAB", test::remoteDefinition(query, db.connectString(), "Cache Off") +
                                    "begin_metadata\n\"\\Note\" = \"kept\"\nend_metadata\n");
  char alias[ZEPH_ALIAS_SIZE];
  ASSERT_TRUE(CVOpenTable((db.folder / "remote.TAB").c_str(), alias, sizeof alias)) << test::takeErrors();
  ASSERT_TRUE(CVSaveTableAs(alias, (db.folder / "saved.TAB").c_str())) << test::takeErrors();
  // Saving leaves the new table open under its own name. It is closed so that the layer below is
  // read from the file.
  ASSERT_TRUE(CVCloseTable("saved"));
  const std::string text = db.folder.read("saved.TAB");
  EXPECT_THAT(text, Not(HasSubstr(test::kCanaryPassword)));
  // The metadata of the original and that of the server share one block, so the first and last
  // occurrence are the same.
  EXPECT_EQ(text.find("begin_metadata"), text.rfind("begin_metadata"));

  // It rides on the login that is still open.
  const ZephLayer layer = map.openLayer(db.folder / "saved.TAB");
  const TableDescriptor& saved = *tab_FindByName("saved")->bases.front();
  EXPECT_EQ(meta_GetValue(saved.metadata, "\\Server\\Query"), query);
  EXPECT_EQ(meta_GetValue(saved.metadata, "\\Note"), "kept");
  // The original was defined with its cache off, and the copy keeps that setting.
  EXPECT_FALSE(saved.mapStore.cache);
  EXPECT_TRUE(erase(layer, 1)) << map.takeErrors();
  EXPECT_EQ(srv_GetRegistry().connections.all().size(), 1);
}

TEST_P(RemoteTables, InterleaveWalksAndLeakNoStatements) {
  // Declared outside the block so that it outlives the table it walks over.
  ObjectIterator survivor;
  {
    const test::TestTable table(db.define("remote", "SELECT * FROM places ORDER BY id"));
    MapStore& store = table.descriptor().mapStore;  // Its x grows to the west.
    // Later rounds must take their searches from the pool, or the count of statements below would
    // grow with every round.
    for (int round = 0; round < 3; ++round) {
      ObjectIterator walks[3];
      ASSERT_TRUE(mapf_IterBeginRect(walks[0], store, {-2000000, 0, 0, 0}) && mapf_IterBegin(walks[1], store) &&
                  mapf_IterBeginRect(walks[2], store, {-2000000, 0, -1000000, 0}));
      std::string seen;
      MapObject object;
      // The walks take turns, three steps each. The first two see 1, 2, 3; the third covers just
      // points 2 and 3 and then ends, which interleaves to 112, 223 and "33.".
      for (int step = 0; step < 9; ++step) {
        seen += mapf_IterNext(walks[step % 3], store, WithCoords::No, object) ? std::to_string(object.user) : ".";
        // A lookup by key between the steps must not move any of the walks. It alternates between
        // row 1 at 0 and row 2 at -1000000.
        ASSERT_TRUE(mapf_FetchObject(store, 1 + step % 2, WithCoords::Yes, object));
        EXPECT_EQ(object.point().position.x, step % 2 * -1000000);
      }
      EXPECT_EQ(seen, "11222333.");
    }
    EXPECT_EQ(srv_GetRegistry().statements.all().size(), 3);  // The key lookup, and two searches in the pool.
    ASSERT_TRUE(mapf_IterBeginRect(survivor, store, {0, 0, 1, 1}));
  }
  // The table is closed by now, and ending the walk must still release whatever statement it held.
  mapf_IterEnd(survivor);
  EXPECT_TRUE(srv_GetRegistry().statements.all().empty());
}

class RemoteRegions : public RemoteLayer {
 protected:
  RemoteRegions() : RemoteLayer({Dbms::Postgres, 11.3}) {}
};

TEST_F(RemoteRegions, AreStoredAsGeometryRecords) {
  const ZephLayer layer = open();
  // A square with a triangular hole, so that the test covers a region of more than one ring.
  const auto lake = [&] { return map.region({{{1, 1}, {9, 1}, {9, 9}, {1, 9}}, {{4, 4}, {6, 4}, {5, 6}}}); };
  // Nothing was inserted by SQL here, so the sequence still starts at 1.
  ASSERT_EQ(add(layer, named(lake(), "lake")), 1) << map.takeErrors();
  ASSERT_EQ(add(layer, map.point({-5, -5})), 2);
  ASSERT_TRUE(modify(layer, named(map.polyline({{{-9, -9}, {-7, -3}}}), "road", 1, 2)));
  // The first byte of a record tells the kind of object: 5 for the region and 4 for the polyline
  // that replaced the point.
  EXPECT_THAT(db.run("SELECT name, get_byte(g, 0) FROM places ORDER BY id"), ElementsAre("lake|5", "road|4"));

  const ZephLayer native = map.newLayer("native");
  EXPECT_EQ(map.get(layer, 1).sections(), map.get(native, map.add(native, lake())).sections());
  EXPECT_THAT(search(layer, {0, 0, 2, 2}), ElementsAre(1));
  EXPECT_THAT(search(layer, {-10, -10, 0, 0}), ElementsAre(2));
  // This window lies wholly inside the hole. The bounds of the lake overlap it, so the server's
  // test on bounds is not enough and the shape itself must be checked.
  EXPECT_THAT(search(layer, {4.9, 4.5, 5.1, 5}), ElementsAre());

  // The bounds end at byte 32, so the shortened record still matches the window on the server, and
  // the damage shows when the object is decoded.
  db.run("UPDATE places SET g = substr(g, 1, 80) WHERE id = 1");
  EXPECT_FALSE(CVLayerSearchWithinRect(map, layer, 0, 0, 2, 2, ZEPH_SEARCH_INTERSECTS));
  EXPECT_THAT(map.takeErrors(), HasSubstr("damaged"));
}

class StoppedServer : public RemoteLayer {
 protected:
  StoppedServer() : RemoteLayer({Dbms::Postgres, 4}) {}
};

TEST_F(StoppedServer, GivesAnErrorAndNoShortResult) {
  insert(std::vector<Point32>(500));
  // The driver fetches ten rows at a time through a cursor, so most of the 500 are still on the
  // server when it stops.
  const std::string inBatches = db.connectString() + ";UseDeclareFetch=1;Fetch=10";
  const ZephLayer layer =
      map.openLayer(db.folder.write("remote.TAB", test::remoteDefinition("SELECT * FROM places", inBatches)));
  MapStore& store = remote().mapStore;
  ObjectIterator walk;
  MapObject object;
  // One row is taken first, so the failure strikes in the middle of a walk that began well.
  ASSERT_TRUE(mapf_IterBeginRectCached(walk, store, {-1, -1, 1, 1}) &&
              mapf_IterNext(walk, store, WithCoords::Yes, object));

  db.stopServer();
  // Rows already fetched may still arrive, so the loop runs until the walk gives up.
  while (mapf_IterNext(walk, store, WithCoords::Yes, object)) {
  }
  // The return value alone cannot tell a failure from the end of the rows; this flag does.
  EXPECT_TRUE(walk.failed);
  // Rows gathered before the failure must not become the cache, or later searches would take them
  // for the whole table.
  EXPECT_FALSE(mapf_GetCachedRows(store));

  map.takeErrors();
  EXPECT_FALSE(CVLayerSearchWithinRect(map, layer, -1, -1, 1, 1, ZEPH_SEARCH_INTERSECTS));
  EXPECT_NE(map.takeErrors(), "");
  EXPECT_FALSE(CVLayerSearchAll(map, layer));
  EXPECT_FALSE(add(layer, map.point({0, 0})));
  map.draw();
  // A later table must not ride on the dead login.
  EXPECT_FALSE(srv_GetRegistry().connections.all().at(0)->shareable);
}

}  // namespace
}  // namespace zeph
