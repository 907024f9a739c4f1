/*
 * Writes the search conditions and reads and writes the values for tables whose geometry sits in
 * one binary column. The base class moves objects to and from that column through the geometry
 * record codec, and each derived class adds the wording its server understands. Search text is
 * built from the object's stored integer points, projected into the table's coordinate system
 * first. Polygon text is refused, with a message, when a ring has too many points. An area without
 * rings is searched by its bounding window instead.
 */
#include "server/dialects/binary_dialects.h"

#include "csys/spaces.h"
#include "messages/server.h"
#include "server/dialects/geometry_record.h"
#include "server/driver/results.h"
#include "server/sql/tokens.h"

namespace zeph {
namespace {

constexpr std::uint32_t kMaxSqsRingPoints = 650;
constexpr std::uint32_t kMaxExtensionRingPoints = 490;

// The functions of the spatial extension that give geometry.
constexpr std::string_view kSpatialFunctions[] = {"ADJACENT",        "BUFFER",           "CONTAIN",
                                                  "CENTROID",        "GEOMETRY_UNION",   "MER",
                                                  "OVERLAP",         "HG_AS_CURVES",     "HG_AS_POINTS",
                                                  "HG_AS_PATHS",     "HG_CENTER_IN",     "HG_CENTER_IN_3D",
                                                  "HG_CENTROID",     "HG_CONNECT",       "HG_END_OF",
                                                  "HG_ENVELOPE",     "HG_FILTER",        "HG_FILTER_CURVES",
                                                  "HG_FILTER_PATHS", "HG_FILTER_POINTS", "HG_FILTER_POLYGONS",
                                                  "HG_INTERSECT_IN", "HG_START_OF",      "HG_UNION",
                                                  "ST_ADJACENT",     "ST_BUFFER",        "ST_CONTAIN",
                                                  "ST_OVERLAP",      "ST_TRANSFORM",     "SKELETON"};

// The name is put in upper case before the lookup, so the table above must stay in upper case. An
// item that calls no listed function gives false, and the callers then compare its column name.
bool callsSpatialFunction(std::string_view item) {
  const std::string name = str_Upper(sql_CalledFunction(item));
  return std::find(std::begin(kSpatialFunctions), std::end(kSpatialFunctions), name) != std::end(kSpatialFunctions);
}

// None fits everywhere because it is written as NULL, and text fits whatever the subtype.
// Otherwise the kind must match the subtype or the table must hold All: a rectangle fits Regions
// and All, but not Lines. A kind without a case here is refused even for All.
bool sql_ObjectFitsSubtype(SpatialSubType subType, ObjType kind) {
  const auto holds = [&](SpatialSubType wanted) { return subType == wanted || subType == SpatialSubType::All; };
  switch (kind) {
    case ObjType::None:
    case ObjType::Text: return true;
    case ObjType::Point: return holds(SpatialSubType::Points);
    case ObjType::Line:
    case ObjType::Polyline: return holds(SpatialSubType::Lines);
    case ObjType::Region:
    case ObjType::Rectangle: return holds(SpatialSubType::Regions);
    default: return false;
  }
}

// The limit is inclusive, so a ring of exactly 490 points passes a limit of 490. On failure the
// message is already reported, and callers just return nothing.
bool checkRing(const ObjectSection& ring, std::uint32_t limit) {
  return ring.pointCount <= limit || fail(msg::SearchRingTooLarge, std::to_string(limit));
}

// Takes coordinates already turned into text, so a Window's corners go in unchanged.
std::string stPoint(const std::string& x, const std::string& y) { return "ST_POINT(" + x + "," + y + ")"; }

// Every stored point is written in order, the last one included; nothing is added here to close a
// ring.
std::string stPolyline(std::span<const Point32> points, const CoordSys& coordSys) {
  std::string list;
  for (const Point32 stored : points) {
    const PointD point = xform_SysIntToProjected(stored, coordSys);
    sql_AppendEntry(list, ",", stPoint(sql_Coordinate(point.x), sql_Coordinate(point.y)));
  }
  return "ST_POLYLINE(LIST{" + list + "})";
}

// Walks the four corners and repeats the first to close the ring. A window from 0,0 to 2,1 gives
// 0,0 then 2,0 then 2,1 then 0,1 then 0,0.
std::string svBox(const Window& w) {
  return "ST_SpatialObject(ST_POLYGON(ST_POLYLINE(LIST{" + stPoint(w.x1, w.y1) + "," + stPoint(w.x2, w.y1) + "," +
         stPoint(w.x2, w.y2) + "," + stPoint(w.x1, w.y2) + "," + stPoint(w.x1, w.y1) + "})))";
}

}  // namespace

// The geometry is the last column of the result, and columns count from 1, so the column count is
// also its number. NULL is a success that leaves an object of kind None.
bool BinaryDialect::readObject(SrvStatement& statement, MapObject& object) const {
  const int column = statement.columnCount;
  const std::int32_t length = srv_GetColumnLength(statement, column);
  if (length == ZEPH_SRV_NULL) {
    object.reset(ObjType::None);
    return true;
  }
  // Truncation is noted on the statement but does not end the read: the bytes still go to the
  // decoder, which fails if the record ends before its fields do.
  if (length == ZEPH_SRV_TRUNCATED) statement.geometryTruncated = 1;
  const auto record = srv_GetBytes(statement, column);
  if (!record) return fail(msg::ServerGeometryDamaged);
  return obj_DecodeServerGeometry(*record, row_.styles, row_.coordSys, object);
}

// The kind is checked before anything is encoded. None becomes the literal NULL and needs no
// parameter; any other object becomes a question mark with the record's bytes as the parameter.
std::optional<GeometryValues> BinaryDialect::updateValues(const MapObject& object) const {
  if (!sql_ObjectFitsSubtype(row_.subType, object.kind())) return fail(msg::ObjectKindNotAllowed);
  if (object.kind() == ObjType::None) return GeometryValues{{{quoted(row_.spatialColumn), "NULL"}}};
  return GeometryValues{{{quoted(row_.spatialColumn), "?"}}, obj_EncodeServerGeometry(object, row_.coordSys)};
}

std::string BinaryDialect::upperColumn(std::string_view item) const {
  return str_Upper(sql_Unquote(connection_, sql_ParseItem(item).column));
}

// All rings, holes too, are checked before any text is built, so a refusal costs no formatting. A
// polygon with one hole comes out as ST_POLYGON(outer,LIST{hole}), and one without as
// ST_POLYGON(outer).
std::optional<std::string> BinaryDialect::regionText(const MapObject& region) const {
  const CoordBlock& coords = region.coords;
  for (const ObjectSection& ring : coords.sections) {
    if (!checkRing(ring, kMaxExtensionRingPoints)) return std::nullopt;
  }
  std::string polygons;
  // An outer ring is followed directly by its holes, so the step jumps over them. With sections
  // outer, hole, hole, outer, i takes the values 0 and 3.
  for (std::size_t i = 0; i < coords.sections.size(); i += 1 + coords.holesOf(i).size()) {
    std::string holes;
    for (const ObjectSection& hole : coords.holesOf(i)) {
      sql_AppendEntry(holes, ",", stPolyline(coords.pointsOf(hole), row_.coordSys));
    }
    sql_AppendEntry(polygons, ",",
                    "ST_POLYGON(" + stPolyline(coords.pointsOf(coords.sections[i]), row_.coordSys) +
                        (holes.empty() ? ")" : ",LIST{" + holes + "})"));
  }
  return polygons;
}

// ---- SQS

std::vector<std::string> SqsDialect::selectItems(const std::string& table) const { return {columnOf(table)}; }

bool SqsDialect::isGeometryItem(std::string_view item) const { return upperColumn(item) == row_.spatialColumn; }

// Each corner is given as y, then x. A window with x from 10 to 11 and y from 50 to 51 becomes
// rectangle(50,10,51,11), with the decimals of the window's text.
std::string SqsDialect::windowCondition(const Window& window) const {
  return columnOf(name_.reference()) + " intersect rectangle(" + window.y1 + "," + window.x1 + "," + window.y2 + "," +
         window.x2 + ")";
}

std::optional<std::string> SqsDialect::searchCondition(const MapObject& area) const {
  if (area.coords.sections.empty()) return Dialect::searchCondition(area);
  const ObjectSection& ring = area.coords.sections.front();
  if (!checkRing(ring, kMaxSqsRingPoints)) return std::nullopt;
  std::string list;
  // The last stored point is left out, so five stored points give four pairs. Comparing i + 1 with
  // the count means that an empty ring gives no turns at all.
  for (std::size_t i = 0; i + 1 < ring.pointCount; ++i) {
    const PointD point = xform_SysIntToProjected(area.coords.pointsOf(ring)[i], row_.coordSys);
    sql_AppendEntry(list, ",", str_Format("(%.6f, %.6f)", point.y, point.x));
  }
  return columnOf(name_.reference()) + " intersect polygon(" + list + ")";
}

// ---- The spatial extension

std::vector<std::string> SvDialect::selectItems(const std::string& table) const {
  return {table + "." + quoted("SV_GEOMETRY")};
}

// A function call counts whatever its arguments are; a plain item must name the fixed column, in
// any case.
bool SvDialect::isGeometryItem(std::string_view item) const {
  return callsSpatialFunction(item) || upperColumn(item) == "SV_GEOMETRY";
}

// Tests MER of the column against the box, while searchCondition tests the column itself.
std::string SvDialect::windowCondition(const Window& window) const {
  return "MER(" + name_.reference() + ".SV_GEOMETRY) OVERLAPS " + svBox(window);
}

// Without sections the box is built here rather than by the base class, whose default would go
// through windowCondition and so compare MER instead of the geometry.
std::optional<std::string> SvDialect::searchCondition(const MapObject& area) const {
  const std::string opening = name_.reference() + ".SV_GEOMETRY OVERLAPS ";
  if (area.coords.sections.empty()) return opening + svBox(windowAround(area));
  const auto region = regionText(area);
  if (!region) return std::nullopt;
  return opening + "ST_SpatialObject(LIST{" + *region + "})";
}

std::vector<std::string> IusDialect::selectItems(const std::string& table) const {
  return {table + "." + quoted(row_.spatialColumn)};
}

// upperColumn has already changed the case of the item, while the catalogue's name is kept as it
// was read, so the two are compared without regard to case.
bool IusDialect::isGeometryItem(std::string_view item) const {
  return callsSpatialFunction(item) || str_EqualNoCase(upperColumn(item), row_.spatialColumn);
}

std::string IusDialect::windowCondition(const Window& window) const {
  return "ST_OVERLAPS(" + columnOf(name_.reference()) + ", HG_BOX(" + stPoint(window.x1, window.y1) + "," +
         stPoint(window.x2, window.y2) + "))";
}

// Unlike in SvDialect, the list of polygons is passed inside a quoted literal. It holds only
// numbers and fixed words, so nothing in it needs escaping.
std::optional<std::string> IusDialect::searchCondition(const MapObject& area) const {
  if (area.coords.sections.empty()) return Dialect::searchCondition(area);
  const auto region = regionText(area);
  if (!region) return std::nullopt;
  return "ST_OVERLAPS(" + columnOf(name_.reference()) + ", 'LIST{" + *region + "}')";
}

}  // namespace zeph
