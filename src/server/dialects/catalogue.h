// The map catalogue: the server's table that says which tables have geometry, and in what form. docs/remote-tables.md
// describes it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "csys/coord_sys.h"
#include "frame/styles/style_records.h"

namespace zeph {

struct SrvConnection;
struct TableName;

// The whole part of SPATIALTYPE. It may be any other number too.
enum class SpatialType : std::int32_t {
  KeyedXY = 1,
  Hhcode = 2,
  Reserved = 3,
  XY = 4,
  Extension = 5,
  PointType = 6,
  Sqs = 7,
  SdoRows = 8,
  XYWithCoordSys = 9,
  OtherXY = 10,
  IusExtension = 11,
};

// Its tenths digit: what the table holds.
enum class SpatialSubType : std::uint8_t { Points, Lines, Regions, All };

struct MapCatalogRow {
  SpatialType type{};
  SpatialSubType subType{};
  std::string tableName;
  std::string ownerName;
  std::string spatialColumn;
  std::string xColumn;
  std::string yColumn;
  RectD bounds{};
  CoordSys coordSys{};
  StyleBlock styles;
};

// Nothing, and no error, when the catalogue or the table's row is missing or cannot be read.
std::optional<MapCatalogRow> sql_ReadCatalogRow(SrvConnection& connection, const TableName& table);

// Tells the servers that care which coordinate system to use, unless they know. A refusal is ignored.
void sql_SetServerCoordSys(SrvConnection& connection, const MapCatalogRow& row);

}  // namespace zeph
