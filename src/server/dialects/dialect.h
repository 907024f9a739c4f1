// The SQL of each way in which a server can keep geometry. Coordinates in it are in the table's coordinate system.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "geometry/map_object.h"
#include "platform/byte_io.h"
#include "server/dialects/catalogue.h"
#include "server/driver/connection.h"
#include "server/sql/names.h"

namespace zeph {

// The clauses of a SELECT, without their keywords except in the tail: what follows the condition.
struct SelectClauses {
  std::vector<std::string> items;
  std::string tables;
  std::string condition;
  std::string tail;
};

// The corners of a search window, each the text of a number.
struct Window {
  std::string x1, y1, x2, y2;
};

// How a row is given its object.
struct GeometryValues {
  struct Assignment {
    std::string column;
    std::string value;
  };

  std::vector<Assignment> assignments;
  Bytes parameter;  // For the value "?", if there is one.
};

// Serves one table as one query names it. By default the geometry is a point, whose X and Y columns come first.
class Dialect {
 public:
  Dialect(SrvConnection& connection, const MapCatalogRow& row, TableName name)
      : connection_(connection), row_(row), name_(std::move(name)) {}
  virtual ~Dialect() = default;

  // ---- Selecting

  // Adds what the geometry needs to the clauses after the select list. Fails without a message.
  [[nodiscard]] virtual bool extendClauses(SelectClauses& /*clauses*/) { return true; }

  // What takes the place of the object in a select list, at its end. `table` is how the object's item names the table.
  virtual std::vector<std::string> selectItems(const std::string& table) const = 0;

  // The columns at the end of the result that are no columns of the remote table.
  virtual int geometryColumnCount() const { return 2; }

  // Whether an item gives geometry as it stands.
  virtual bool isGeometryItem(std::string_view /*item*/) const { return false; }

  // ---- Searching. The caller puts a condition in parentheses.

  // False when the server cannot narrow a search down, and the condition is the same for every window.
  virtual bool filtersRows() const { return true; }

  virtual std::string windowCondition(const Window& window) const = 0;

  // For the rows that meet an object, or at least its bounds.
  [[nodiscard]] virtual std::optional<std::string> searchCondition(const MapObject& area) const;

  // ---- Reading and writing

  // Refills `object` from the current row; its kind is None when the row has no geometry.
  [[nodiscard]] virtual bool readObject(SrvStatement& statement, MapObject& object) const;

  // Whether an object takes several rows of the result, over which reading it moves.
  virtual bool spansRows() const { return false; }

  // Nothing when the table cannot hold the object, or cannot be given objects at all. An object of kind None is NULL.
  [[nodiscard]] virtual std::optional<GeometryValues> insertValues(const MapObject& object) const {
    return updateValues(object);
  }
  [[nodiscard]] virtual std::optional<GeometryValues> updateValues(const MapObject& /*object*/) const { return {}; }

 protected:
  // The spatial column of a table, quoted only if it must be.
  std::string columnOf(const std::string& table) const {
    return table + "." + sql_BareIfPlain(connection_, row_.spatialColumn);
  }
  std::string quoted(std::string_view name) const { return sql_Quote(connection_, name); }

  // The bounds of an object.
  RectD projectedBounds(const MapObject& object) const;
  Window windowAround(const MapObject& object) const;

  // From the column and the one after it.
  void readPoint(const SrvStatement& statement, int xColumn, MapObject& object) const;

  SrvConnection& connection_;
  const MapCatalogRow& row_;
  const TableName name_;
};

// Null for a spatial type that has none. The row must outlive it.
std::unique_ptr<Dialect> sql_MakeDialect(SrvConnection& connection, const MapCatalogRow& row, const TableName& name);

// With eight decimals.
std::string sql_Coordinate(double number);

}  // namespace zeph
