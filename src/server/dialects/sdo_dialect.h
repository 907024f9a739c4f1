// The relational layout of Oracle's spatial data option. The geometry of table T is in T_SDOGEOM, where each element
// (a point, a line or a ring) takes as many rows as its points need; T_SDOLAYER says how many ordinates a row has.
// A query joins those rows to the attributes, in order. The server filters nothing, and the geometry cannot be written.
#pragma once

#include "server/dialects/dialect.h"

namespace zeph {

class SdoDialect final : public Dialect {
 public:
  using Dialect::Dialect;

  // Fails for a query with a GROUP clause.
  bool extendClauses(SelectClauses& clauses) override;

  // The first item is the geometry's id, which counts as a column of the table.
  std::vector<std::string> selectItems(const std::string& table) const override;
  int geometryColumnCount() const override { return 2 * pairCount_ + 3; }

  bool filtersRows() const override { return false; }
  std::string windowCondition(const Window& /*window*/) const override { return "1=1"; }

  // Leaves the statement on the last row of the object.
  bool readObject(SrvStatement& statement, MapObject& object) const override;
  bool spansRows() const override { return true; }

 private:
  bool readPairCount();
  std::string companionTable(std::string_view suffix) const;
  bool readElements(SrvStatement& statement, int typeColumn, MapObject& object) const;

  int pairCount_ = 0;
};

}  // namespace zeph
