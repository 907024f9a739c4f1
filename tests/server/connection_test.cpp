#include <gmock/gmock.h>

#include "frame/cancel.h"
#include "frame/values/convert.h"
#include "messages/server.h"
#include "server/driver/drivers.h"
#include "server/driver/results.h"
#include "support/scripted_server.h"
#include "support/tables.h"
#include "support/temp_folder.h"
#include "tables/registry/registry.h"

namespace zeph {
namespace {

using test::Null;
using test::ScriptedServer;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;
using Texts = std::vector<std::string>;

TEST(Drivers, RefusesWhatIsNoDriver) {
  const test::TempFolder folder;
  EXPECT_FALSE(srv_LoadDriverLibrary(folder.write("text.so", "no library")));
  EXPECT_TRUE(err_Holds(msg::ServerDriverNotLoaded));
  EXPECT_FALSE(srv_LoadDriverLibrary(loader_PathBesideLibrary("libcvzbru30.so")));
  EXPECT_TRUE(err_Holds(msg::ServerDriverIncomplete));

  // All entries but SrvInit stay null. Its refusal alone has to make srv_AddDriver fail, with the
  // two parts of the driver's text joined by a space.
  SrvEntryTable entries{};
  entries.SrvInit = [](ZephSrvDriver* driver) -> ZephBool {
    driver->error = {ZEPH_SRV_FAILED, "No", "licence."};
    return 0;
  };
  EXPECT_FALSE(srv_AddDriver(entries));
  EXPECT_THAT(err_GetText(), HasSubstr("No licence."));

  EXPECT_FALSE(srv_Connect("other", ""));
  EXPECT_TRUE(err_Holds(msg::ServerDriverUnknown));
  EXPECT_TRUE(srv_FindDriverEntries("QeLib"));
  srv_UnloadDrivers();
}

// The driver's own text is shown unless the number has a text that replaces it, as the one for
// cancelling does. Zero, negative and unknown numbers must not lose the text.
TEST(Drivers, ReportTheirNumbersWithTheirTexts) {
  const struct {
    std::int16_t number;
    const char* shown;
  } cases[] = {
      {ZEPH_SRV_CANCELLED, "Reading from the server was cancelled."},
      {ZEPH_SRV_FAILED, "Disk full."},
      {0, "Disk full."},
      {-7, "Disk full."},
      {31999, "Disk full."},  // a number that is no message of ours
  };
  for (const auto& c : cases) {
    err_Clear();
    srv_PushError({c.number, "Disk", "full."});
    EXPECT_EQ(err_GetText(), std::string(c.shown) + " ") << c.number;
  }
  err_Clear();
}

// Key case, key order and the case of the DSN value do not matter in the match, nor does SCROLL: a
// request with YES gets the connection opened with NO. A string without PWD also matches, but
// PWD=C does not match PWD=c.
TEST(Connections, AreSharedOnlyWithTheRightPassword) {
  ScriptedServer server;
  SrvConnection* const first = rtab_Connect("DSN=a;UID=b;PWD=c");
  EXPECT_STREQ(first->connectString, "DSN=a;UID=b;PWD=c;SCROLL=NO");
  EXPECT_EQ(rtab_Connect("dsn=A; PWD=c;UID=b;SCROLL=YES"), first);
  EXPECT_EQ(rtab_Connect("DSN=a;UID=b;"), first);
  EXPECT_NE(rtab_Connect("DSN=a;UID=b;PWD=C"), first);

  server.traits.shareable = 0;
  SrvConnection* const own = rtab_Connect("DSN=z");
  EXPECT_NE(rtab_Connect("DSN=z"), own);

  // With "DSN=" this makes 1024 characters, even before ";SCROLL=NO" is added.
  EXPECT_FALSE(rtab_Connect("DSN=" + std::string(1020, 'x')));
  EXPECT_TRUE(err_Holds(msg::ConnectStringTooLong));
}

TEST(Connections, TakeTheSmallestFreeNumberAndLeaveNothingBehind) {
  ScriptedServer server;
  SrvConnection& one = server.connect();
  SrvConnection& two = server.connect();
  // Statement numbers run across connections: this one on the second connection takes 1, so the
  // next, on the first, gets 2. That one is held by no variable and is gone again by the registry
  // check below.
  Statement kept = srv_Execute(two, "a");
  EXPECT_EQ(srv_Execute(one, "b")->number, 2);

  server.failing = {"SrvDisconnect", "SrvConnect", "bad"};
  EXPECT_FALSE(srv_Execute(one, "bad"));
  EXPECT_FALSE(rtab_Connect("DSN=new"));
  // A refused disconnect keeps the connection registered, so it can be tried again once the driver
  // answers.
  EXPECT_FALSE(srv_Disconnect(&one));
  EXPECT_THAT(srv_GetRegistry().connections.all(), ElementsAre(&one, &two));
  EXPECT_THAT(srv_GetRegistry().statements.all(), ElementsAre(kept.get()));

  server.failing.clear();
  EXPECT_TRUE(srv_Disconnect(&one));
  EXPECT_EQ(server.connect().number, 1);
  EXPECT_TRUE(srv_Disconnect(&two));
  // Disconnecting its connection already took this statement out of the registry, so dropping the
  // handle afterwards is reported as unknown.
  EXPECT_FALSE(srv_DropStatement(std::move(kept)));
  EXPECT_TRUE(err_Holds(msg::ServerStatementUnknown));
  EXPECT_FALSE(srv_Disconnect(&two));
  EXPECT_TRUE(err_Holds(msg::ServerConnectionUnknown));
}

// The name the driver reports selects the probe, and the probe's outcome the final kind. Version
// 02.80.0001 turns Informix into IUS, while 2.7 keeps the name and warns; if the probe itself
// fails, the name stays without a warning. The lower-case "oracle" is not probed at all.
TEST(Connections, ProbeTheKindOfServer) {
  const std::string sqs = "SELECT @@SQSVERSION WHERE 1 = 0";
  const Texts allSqs{sqs, "SELECT @@SQSVERSION", "set coordinate format ddeg"};
  const Texts oracle{"select 1 from all_users where username = 'MDSYS'"};
  const Texts informix{"SELECT 1 FROM sysinherits"};
  const struct {
    std::string name, version, failing, kind;
    Texts statements;
    bool sqs3 = false;
    bool warned = false;
  } cases[] = {
      {"SQL Server 11", "SQS/3.1", "none", "Autometric SQS Server", allSqs, true},
      {"SQL Server", "SQS/2.9", "none", "Autometric SQS Server", allSqs},
      {"SQL Server", "4", "none", "Autometric SQS Server", allSqs},
      {"SQL Server", "", sqs, "SQL Server", {sqs, "set coordinate format ddeg"}},
      {"Oracle8", "", "none", "Oracle SDO Server", oracle},
      {"Oracle8", "", "SrvFetch", "Oracle8", oracle},
      {"Informix", "02.80.0001", "none", "IUS", informix},
      {"Informix", "2.7", "none", "Informix", informix, false, true},
      {"Informix", "2.7", "sysinherits", "Informix", informix},
      {"oracle", "", "none", "oracle", {}},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.name + " " + each.version);
    err_Clear();
    ScriptedServer server(each.name);
    str_CopyN(server.traits.dbmsVersion, each.version);
    server.failing = {each.failing};
    server.answer("", {{{"", ZEPH_SRV_CHARACTER}}, {{each.version}}});
    const SrvConnection& connection = server.connect();
    EXPECT_EQ(connection.kind(), each.kind);
    EXPECT_EQ(connection.sqsVersion3, each.sqs3);
    EXPECT_EQ(server.statements, each.statements);
    EXPECT_EQ(err_Holds(msg::ServerVersionTooOld), each.warned);
    // Counting the errors also shows that a failed probe, which is an expected answer, leaves none
    // behind.
    EXPECT_EQ(err_GetCount(), each.warned);
    EXPECT_TRUE(srv_GetRegistry().statements.all().empty());
  }
}

// The names cover a repeated, a missing and an irregular one, and the decimals lie on both sides
// of 18 digits. The second row is null throughout.
const test::ScriptedResult kEveryType{
    {{"name", ZEPH_SRV_CHARACTER, 300},
     {"name", ZEPH_SRV_DECIMAL, 8, 18, 2},
     {"", ZEPH_SRV_DECIMAL, 8, 19},
     {"2 x", ZEPH_SRV_INTEGER, 4},
     {"day", ZEPH_SRV_DATE, 4},
     {"flag", ZEPH_SRV_LOGICAL, 1},
     {"blob", ZEPH_SRV_BINARY, 100}},
    {{"abc   ", 1.25, 1e19, 7.0, "19990304", 1.0, "\x01\xAB"}, test::ScriptedRow(7, Null{})}};

TEST(Results, GiveTypedValuesAndEmptyOnesForNull) {
  ScriptedServer server;
  server.answer("", kEveryType);
  const Statement statement = srv_Execute(server.connect(), "q");
  auto columns = srv_DescribeResult(*statement, 7, 0).value();
  const auto describe = [&](auto text) {
    Texts texts;
    for (const ColumnDef& column : columns) texts.push_back(text(column));
    return texts;
  };
  // Text of 300 is cut to 254, and 100 binary bytes need 200 characters, two hex digits each. A
  // decimal of 18 digits stays kind 2 with width 20, but one of 19 becomes kind 8.
  EXPECT_THAT(
      describe([](auto& c) { return str_Format("%s %d %d", c.name.c_str(), static_cast<int>(c.type), c.width); }),
      ElementsAre("name 1 254", "name_2 2 20", "_COL2 8 8", testing::EndsWith("x 3 4"), "day 5 4", "flag 6 1",
                  "blob 1 200"));
  EXPECT_FALSE(srv_ColumnEditable(*statement, 1));
  EXPECT_TRUE(srv_ColumnEditable(*statement, 1, "NAME"));

  const auto values = [&] {
    EXPECT_TRUE(srv_ReadColumns(*statement, columns));
    return describe([](auto& c) { return c.value.kind() == c.type ? val_ToText(c.value) : "wrong kind"; });
  };
  ASSERT_TRUE(srv_Fetch(*statement));
  EXPECT_THAT(values(), ElementsAre("abc", "1.25", "1e+19", "7", "19990304", "T", "01AB"));
  EXPECT_EQ(values().back(), "01AB");

  Value delivered[] = {Value(ValueKind::Text), Value(ValueKind::Integer)};
  statement->columns[3].values = statement->columns[3].indicators = delivered;
  // Value and indicator share one array: the fetched value goes to element 0, the null mark to
  // element 1. For a null the text element receives "0", so only the indicator tells it from a
  // real zero.
  statement->columns[3].indicatorIndex = 1;
  ASSERT_TRUE(srv_Fetch(*statement));
  EXPECT_THAT(values(), ElementsAre("", "0", "0", "0", "", "F", ""));
  EXPECT_EQ(delivered[0].text(), "0");
  EXPECT_EQ(delivered[1].integer(), ZEPH_SRV_NULL);

  // Fetching past the last row succeeds and reports no error; srv_AtEnd is what tells the end.
  EXPECT_TRUE(srv_Fetch(*statement) && srv_AtEnd(*statement));
  EXPECT_EQ(err_GetCount(), 0);
  EXPECT_FALSE(srv_GetBoundValue(*statement, 8, delivered[0]));
  EXPECT_TRUE(err_Holds(msg::ServerResultUnreadable));
  statement->columns[0].type = 99;
  EXPECT_FALSE(srv_GetBoundValue(*statement, 1, delivered[0]));
  EXPECT_TRUE(err_Holds(msg::ServerTypeUnsupported));
}

TEST(Results, ExplainAFetchThatFails) {
  ScriptedServer server("Stratavoy/Oracle");
  const Statement statement = srv_Execute(server.connect(), "q");
  server.failing = {"SrvFetch"};
  EXPECT_FALSE(srv_Fetch(*statement));
  EXPECT_THAT(err_GetText(), Not(HasSubstr(":Fetch")));
  err_Clear();
  // Only a fetch in another direction than the default names the operation and adds the remark
  // about the server.
  EXPECT_FALSE(srv_Fetch(*statement, ZEPH_SRV_PREVIOUS));
  EXPECT_THAT(err_GetText(), HasSubstr("Refused:Fetch Previous. This server"));

  map_SetActiveCancelCallback([](std::int16_t) -> ZephBool { return 1; });
  EXPECT_FALSE(srv_Fetch(*statement));
  // The callback outlives the test unless reset, and would cancel later fetches.
  map_SetActiveCancelCallback(nullptr);
  EXPECT_TRUE(err_Holds(msg::ServerFetchCancelled));
}

TEST(Results, DownloadIntoANativeTableAsFarAsTheyCome) {
  const test::TempFolder folder;
  ScriptedServer server;
  // Zero lets every row through. With 2 the second row fails: the fetch returns false, yet the
  // table exists and keeps the first row.
  for (const int failingRow : {0, 2}) {
    test::ScriptedResult result = kEveryType;
    result.failingRow = failingRow;
    server.answer("", result);
    const Statement statement = srv_Execute(server.connect(), "q");
    const std::string file = folder / "rows";
    statement->downloadTable = "copy";
    statement->downloadFile = file.c_str();
    EXPECT_EQ(srv_Fetch(*statement), failingRow == 0);

    const TableRef table = tab_FindByName("copy");
    ASSERT_TRUE(table) << err_GetText();
    EXPECT_EQ(table->columns[2].name, "_COL3");
    const Texts rows = test::rowTexts(*table);
    ASSERT_EQ(rows.size(), failingRow == 0 ? 2 : 1);
    EXPECT_THAT(rows[0], testing::MatchesRegex("abc\\|1.25\\|.*\\|7\\|.*\\|T\\|01AB"));
    // The next round downloads to the same table name and file.
    tab_Close(*table);
  }
}

}  // namespace
}  // namespace zeph
