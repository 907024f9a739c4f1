// The dialects whose tables keep any object in one column, as a geometry record (geometry_record.h).
#pragma once

#include "server/dialects/dialect.h"

namespace zeph {

class BinaryDialect : public Dialect {
 public:
  using Dialect::Dialect;

  int geometryColumnCount() const override { return 1; }
  bool readObject(SrvStatement& statement, MapObject& object) const override;
  std::optional<GeometryValues> updateValues(const MapObject& object) const override;

 protected:
  // The column of an item, unquoted and in upper case.
  std::string upperColumn(std::string_view item) const;

  // In the spatial extension's words: its polygons, separated by commas.
  std::optional<std::string> regionText(const MapObject& region) const;
};

// An SQS server, which takes latitudes first.
class SqsDialect final : public BinaryDialect {
 public:
  using BinaryDialect::BinaryDialect;

  std::vector<std::string> selectItems(const std::string& table) const override;
  bool isGeometryItem(std::string_view item) const override;
  std::string windowCondition(const Window& window) const override;
  std::optional<std::string> searchCondition(const MapObject& area) const override;
};

// The spatial extension in its own layout, where the column is always SV_GEOMETRY.
class SvDialect final : public BinaryDialect {
 public:
  using BinaryDialect::BinaryDialect;

  std::vector<std::string> selectItems(const std::string& table) const override;
  bool isGeometryItem(std::string_view item) const override;
  std::string windowCondition(const Window& window) const override;
  std::optional<std::string> searchCondition(const MapObject& area) const override;
};

// The spatial extension on an IUS server.
class IusDialect final : public BinaryDialect {
 public:
  using BinaryDialect::BinaryDialect;

  std::vector<std::string> selectItems(const std::string& table) const override;
  bool isGeometryItem(std::string_view item) const override;
  std::string windowCondition(const Window& window) const override;
  std::optional<std::string> searchCondition(const MapObject& area) const override;
};

}  // namespace zeph
