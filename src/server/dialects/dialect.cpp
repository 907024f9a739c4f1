/*
 * Chooses the dialect for a catalogue row and supplies the defaults that dialects share, which
 * treat geometry as a point in two numeric columns. The default search reduces an object to its
 * projected bounds and passes them, as text, to the derived class's windowCondition.
 */
#include "server/dialects/dialect.h"

#include "csys/spaces.h"
#include "server/dialects/binary_dialects.h"
#include "server/dialects/point_dialects.h"
#include "server/dialects/sdo_dialect.h"
#include "server/driver/results.h"

namespace zeph {

std::optional<std::string> Dialect::searchCondition(const MapObject& area) const {
  return windowCondition(windowAround(area));
}

bool Dialect::readObject(SrvStatement& statement, MapObject& object) const {
  // The geometry columns end the result and count from 1: with seven columns, two of them
  // geometry, X is column 6 and Y column 7.
  readPoint(statement, statement.columnCount - geometryColumnCount() + 1, object);
  return true;
}

RectD Dialect::projectedBounds(const MapObject& object) const {
  return xform_SysIntRectToProjected(object.mbr, row_.coordSys);
}

Window Dialect::windowAround(const MapObject& object) const {
  const RectD bounds = projectedBounds(object);
  return {sql_Coordinate(bounds.x1), sql_Coordinate(bounds.y1), sql_Coordinate(bounds.x2), sql_Coordinate(bounds.y2)};
}

void Dialect::readPoint(const SrvStatement& statement, int xColumn, MapObject& object) const {
  const auto x = srv_GetNumber(statement, xColumn);
  const auto y = srv_GetNumber(statement, xColumn + 1);
  // Either coordinate missing means no geometry. The reset comes first, so nothing of the previous
  // row's object remains.
  object.reset(x && y ? ObjType::Point : ObjType::None);
  if (!x || !y) return;
  const Point32 position = xform_ProjectedToSysInt({*x, *y}, row_.coordSys);
  obj_SetPointSymbol(object, &position, &row_.styles.symbol);
}

// The dialect keeps references to the connection and the row, but its own copy of the name.
std::unique_ptr<Dialect> sql_MakeDialect(SrvConnection& connection, const MapCatalogRow& row, const TableName& name) {
  switch (row.type) {
    case SpatialType::KeyedXY: return std::make_unique<KeyedXYDialect>(connection, row, name);
    case SpatialType::Hhcode: return std::make_unique<HhcodeDialect>(connection, row, name);
    case SpatialType::XY:
    case SpatialType::XYWithCoordSys:
    case SpatialType::OtherXY: return std::make_unique<XYDialect>(connection, row, name);
    case SpatialType::Extension: return std::make_unique<SvDialect>(connection, row, name);
    case SpatialType::PointType: return std::make_unique<PointTypeDialect>(connection, row, name);
    case SpatialType::Sqs: return std::make_unique<SqsDialect>(connection, row, name);
    case SpatialType::SdoRows: return std::make_unique<SdoDialect>(connection, row, name);
    case SpatialType::IusExtension: return std::make_unique<IusDialect>(connection, row, name);
    // Reached by Reserved and by any number outside the enumeration, so callers must expect null.
    default: return nullptr;
  }
}

// Fixed notation, never an exponent: 12.5 becomes 12.50000000.
std::string sql_Coordinate(double number) { return str_Format("%.8f", number); }

}  // namespace zeph
