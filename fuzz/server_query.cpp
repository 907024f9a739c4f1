// The first byte chooses a spatial type, and the rest is a query. Rewriting it succeeds or says why not.
#include "server/query/rewrite.h"
#include "server/sql/tokens.h"
#include "support/fuzz.h"
#include "support/scripted_server.h"

namespace zeph {

void fuzz(ByteSpan input) {
  if (input.empty()) return;
  test::ScriptedServer server("Oracle SDO Server");
  server.catalogue(input[0] % 12);
  server.answer("_SDOLAYER", {{{}}, {{4.0}}});
  server.tableColumns = {{"ID"}, {"G"}};

  RemoteTable table(server.connect());
  const Statement statement = rtab_OpenForEdit(table, sql_AddCondition(asText(input.subspan(1)), "OBJECT WITHIN ?"));
  if (!statement) return fuzzRequire(err_GetCount() > 0, "a silent failure");
  for (const std::size_t marker : table.markers) fuzzRequire(table.sql.at(marker) == '?', "a marker has moved");
  fuzzRequire(rtab_ExecuteWithGeometry(table, *statement, obj_NewFramed(ObjType::Rectangle, {1, 1, 3, 2})),
              "no search");
}

}  // namespace zeph
