// Real databases for tests and benchmarks, and a client that knows nothing of the engine. Failures throw.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "support/temp_folder.h"
#include "zeph/types.h"

namespace zeph::test {

// Bare ODBC.
class OdbcClient {
 public:
  explicit OdbcClient(const std::string& connectString);

  // The rows that the statement gives, each as its values joined by "|".
  std::vector<std::string> run(const std::string& sql) const;

  // Fetches every row into bound doubles, and adds up each column.
  std::vector<double> sumColumns(const std::string& sql) const;

 private:
  std::shared_ptr<void> execute(const std::string& sql) const;

  std::shared_ptr<void> environment_;
  std::shared_ptr<void> connection_;
};

enum class Dbms : std::uint8_t { Sqlite, Postgres };
void PrintTo(Dbms dbms, std::ostream* out);

// The password of the PostgreSQL user, which must never turn up anywhere.
inline constexpr char kCanaryPassword[] = "canary-7Qx";

// A row of the map catalogue, in longitude and latitude.
struct CatalogueRow {
  double type = 4;
  std::string table;
  std::string spatialColumn = "";
  std::string xColumn = "x";
  std::string yColumn = "y";
  std::string symbol = "";
  ZephRectD bounds{-180, -90, 180, 90};
};

// A database that is empty but for its map catalogue. A process starts its own PostgreSQL server when it first needs
// one, and has one such database at a time. The engine's connections are closed with the object.
class TestDatabase {
 public:
  explicit TestDatabase(Dbms dbms);
  ~TestDatabase();

  // Always with the canary password.
  const std::string& connectString() const { return connectString_; }
  const OdbcClient& client() const { return *client_; }
  std::vector<std::string> run(const std::string& sql) const { return client_->run(sql); }

  void addToCatalogue(const CatalogueRow& row) const;

  // Writes the definition of a remote table into `folder`, and returns its path.
  std::string define(const std::string& name, const std::string& query, const std::string& options = {}) const;

  // Stops the PostgreSQL server without warning.
  static void stopServer();

  const Dbms dbms;
  const TempFolder folder;

 private:
  std::string connectString_;
  std::unique_ptr<OdbcClient> client_;
};

// The text of a definition file. `options` continues the type clause.
std::string remoteDefinition(const std::string& query, const std::string& connectString,
                             const std::string& options = {});

}  // namespace zeph::test
