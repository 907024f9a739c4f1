// The dialects whose tables hold points, and whose results have an X and a Y column.
#pragma once

#include "server/dialects/dialect.h"

namespace zeph {

// Two numeric columns.
class XYDialect : public Dialect {
 public:
  using Dialect::Dialect;

  std::vector<std::string> selectItems(const std::string& table) const override;
  std::string windowCondition(const Window& window) const override;
  std::optional<GeometryValues> updateValues(const MapObject& object) const override;
};

// The same, and a column of spatial keys (spatial_key.h) by whose index a window is found.
class KeyedXYDialect final : public XYDialect {
 public:
  using XYDialect::XYDialect;

  std::vector<std::string> selectItems(const std::string& table) const override;
  int geometryColumnCount() const override { return 3; }
  std::string windowCondition(const Window& window) const override;
  std::optional<GeometryValues> insertValues(const MapObject& object) const override;
  std::optional<GeometryValues> updateValues(const MapObject& object) const override;
};

// One column that interleaves the coordinates, each scaled between the table's bounds.
class HhcodeDialect final : public Dialect {
 public:
  using Dialect::Dialect;

  std::vector<std::string> selectItems(const std::string& table) const override;
  std::string windowCondition(const Window& window) const override;
  std::optional<GeometryValues> updateValues(const MapObject& object) const override;

 private:
  std::string xRange() const;
  std::string yRange() const;
};

// One column of the server's own point type. It cannot be written.
class PointTypeDialect final : public Dialect {
 public:
  using Dialect::Dialect;

  std::vector<std::string> selectItems(const std::string& table) const override;
  std::string windowCondition(const Window& window) const override;
};

}  // namespace zeph
