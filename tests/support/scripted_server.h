// A server driver that answers from a script and records what it is told. It stands in for the servers that tests
// cannot run.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "server/driver/connection.h"

namespace zeph::test {

struct ScriptedColumn {
  std::string name;
  std::uint8_t type = ZEPH_SRV_FLOAT;
  std::int32_t width = 8;
  std::int32_t precision = 0;
  std::int32_t scale = 0;
  bool editable = true;
  std::int16_t userType = 0;
};

struct Null {};
struct Truncated {};
using ScriptedRow = std::vector<std::variant<Null, Truncated, double, std::string>>;

// With an integer parameter bound, only the rows that begin with that number come.
struct ScriptedResult {
  std::vector<ScriptedColumn> columns;
  std::vector<ScriptedRow> rows;
  int failingRow = 0;  // From 1.
};

// Takes the place of the real driver for the life of the object.
class ScriptedServer {
 public:
  // By default it has owners but no qualifiers, the quote '"', and ignores case.
  explicit ScriptedServer(std::string_view dbmsName = "Scripted");
  ScriptedServer(const ScriptedServer&) = delete;
  ScriptedServer& operator=(const ScriptedServer&) = delete;
  ~ScriptedServer();

  SrvConnection& connect() const;

  // For the statements that contain the text. The latest holds. Any other statement succeeds, and has no result.
  void answer(const std::string& text, ScriptedResult result);

  // A row of the map catalogue for any table, whose columns are G, X and Y. Its plane's coordinates are stored as they
  // are, and its bounds are (0, 0) to (4, 4).
  void catalogue(double spatialType, const std::string& symbol = {}, const std::string& spatialColumn = "G");

  // The statements run since the last call.
  std::vector<std::string> takeStatements() { return std::exchange(statements, {}); }

  ZephSrvConnection traits{};                // Given to each new connection.
  std::vector<ScriptedColumn> tableColumns;  // Of any table.
  std::vector<std::string> keyColumns{"ID"};
  std::set<std::string> failing;  // Names of entry points, and texts that a failing statement contains.

  std::vector<std::pair<std::string, ScriptedResult>> answers;
  std::vector<std::string> statements;  // With BEGIN, COMMIT and ROLLBACK among them.
  std::vector<int> accessModes;
  std::string binaryParameter;  // The last one.
  int prepared = 0;
};

}  // namespace zeph::test
