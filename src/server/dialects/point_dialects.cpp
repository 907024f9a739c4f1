/*
 * Builds the SQL fragments by which point tables are read, searched and written, one class for
 * each way of storing a point. Writing starts from a map object: its position is projected into
 * the table's coordinate system and then turned into column assignments. An object of no kind is
 * written as NULL columns, while any other kind but a point is refused with an empty result. The
 * keyed dialect extends the two-column one, calling its methods and adding the key column to what
 * they return. Conditions paste the window's numbers in as texts, just as they come.
 */
#include "server/dialects/point_dialects.h"

#include "csys/spaces.h"
#include "frame/text/number_parse.h"
#include "messages/server.h"
#include "server/dialects/spatial_key.h"
#include "server/sql/tokens.h"

namespace zeph {
namespace {

constexpr int kHhcodeScale = 7;

bool isPointOrNone(const MapObject& object) {
  return object.kind() == ObjType::Point || object.kind() == ObjType::None;
}

// Nothing for an object of no kind, which the writers below turn into NULL. They check the kind
// first, so a line or a region never reaches the database as NULL.
std::optional<PointD> positionOf(const MapObject& object, const CoordSys& coordSys) {
  if (object.kind() != ObjType::Point) return std::nullopt;
  return xform_SysIntToProjected(object.point().position, coordSys);
}

std::string textOf(Message fragment) { return std::string(res_GetString(fragment)); }

}  // namespace

// ---- X and Y

std::vector<std::string> XYDialect::selectItems(const std::string& /*table*/) const {
  return {quoted(row_.xColumn), quoted(row_.yColumn)};
}

// All four comparisons are strict, so a point exactly on the window's edge is not found.
// KeyedXYDialect reuses this as the exact test behind its key ranges.
std::string XYDialect::windowCondition(const Window& window) const {
  const std::string x = quoted(row_.xColumn);
  const std::string y = quoted(row_.yColumn);
  return x + " > " + window.x1 + " AND " + x + " < " + window.x2 + " AND " +  //
         y + " > " + window.y1 + " AND " + y + " < " + window.y2;
}

// An empty optional means that the object cannot be stored here. That differs from a result whose
// assignments are NULL, which clears the position.
std::optional<GeometryValues> XYDialect::updateValues(const MapObject& object) const {
  if (!isPointOrNone(object)) return std::nullopt;
  const auto at = positionOf(object, row_.coordSys);
  return GeometryValues{{{quoted(row_.xColumn), at ? sql_Coordinate(at->x) : "NULL"},
                         {quoted(row_.yColumn), at ? sql_Coordinate(at->y) : "NULL"}}};
}

// ---- X, Y and a spatial key

std::vector<std::string> KeyedXYDialect::selectItems(const std::string& table) const {
  // The key goes last, after X and Y, which makes the three columns that geometryColumnCount
  // declares.
  std::vector<std::string> items = XYDialect::selectItems(table);
  items.push_back(quoted(row_.spatialColumn));
  return items;
}

std::string KeyedXYDialect::windowCondition(const Window& window) const {
  // Only the key ranges need numbers; the coordinate comparison keeps the original texts. A text
  // that is no number counts as 0 here.
  const auto number = [](const std::string& text) { return str_ToDouble(text).value_or(0); };
  const RectD area{number(window.x1), number(window.y1), number(window.x2), number(window.y2)};
  // Two ranges give "R1 OR R2) and (x > ...", which is balanced only inside the caller's
  // parentheses. With no ranges, as for a window that reaches outside the bounds, the coordinate
  // comparison stands alone and still finds the right rows.
  std::string ranges;
  for (const KeyRange& range : sql_KeyRanges(row_.bounds, area)) {
    sql_AppendEntry(ranges, " OR ",
                    "(" + quoted(row_.spatialColumn) + " between '" + range.low + "' and '" + range.high + "')");
  }
  // The caller's parentheses open the first half and close the second.
  return (ranges.empty() ? "" : ranges + ") and (") + XYDialect::windowCondition(window);
}

std::optional<GeometryValues> KeyedXYDialect::insertValues(const MapObject& object) const {
  // Unlike updateValues, an insert reports an error for an object that is not a point.
  if (!isPointOrNone(object)) return fail(msg::ServerTableHoldsPoints);
  return updateValues(object);
}

std::optional<GeometryValues> KeyedXYDialect::updateValues(const MapObject& object) const {
  auto values = XYDialect::updateValues(object);
  if (!values) return std::nullopt;
  const auto at = positionOf(object, row_.coordSys);
  // A point is keyed as a rectangle of no size, so it gets the deepest cell. Outside the bounds
  // the key is an empty text, not NULL; NULL is for an object without a position.
  const std::string key = at ? sql_TextLiteral(sql_KeyText(row_.bounds, rect_FromPointsD(*at, *at))) : "NULL";
  values->assignments.push_back({quoted(row_.spatialColumn), key});
  return values;
}

// ---- Hhcodes

std::string HhcodeDialect::xRange() const {
  return sql_Coordinate(row_.bounds.x1) + ", " + sql_Coordinate(row_.bounds.x2);
}

std::string HhcodeDialect::yRange() const {
  return sql_Coordinate(row_.bounds.y1) + ", " + sql_Coordinate(row_.bounds.y2);
}

std::vector<std::string> HhcodeDialect::selectItems(const std::string& table) const {
  // Both items open the same decode call and differ in the axis number, 1 for X and 2 for Y, and
  // in the bounds that scale the result back.
  const std::string decode = textOf(msg::HhcodeDecodeOpening) + " " + columnOf(table);
  return {decode + " ,1, " + xRange() + ") " + textOf(msg::HhcodeXAlias),
          decode + " ,2, " + yRange() + ") " + textOf(msg::HhcodeYAlias)};
}

std::string HhcodeDialect::windowCondition(const Window& window) const {
  // The window is passed as x1, x2, y1, y2, pairing the ends of each axis, whereas
  // PointTypeDialect passes it corner by corner.
  return textOf(msg::HhcodeWindowOpening) + columnOf(name_.reference()) + ", " + xRange() + ", " + yRange() + ", " +
         window.x1 + ", " + window.x2 + ", " + window.y1 + ", " + window.y2 + textOf(msg::HhcodeWindowClosing);
}

std::optional<GeometryValues> HhcodeDialect::updateValues(const MapObject& object) const {
  if (!isPointOrNone(object)) return std::nullopt;
  std::string value = "NULL";
  // Each coordinate is followed by its bounds and the scale. The bounds must be the ones that
  // selectItems and windowCondition pass, or stored points would decode to other places.
  if (const auto at = positionOf(object, row_.coordSys)) {
    value = textOf(msg::HhcodeEncodeOpening) + str_Format(" %.8f, %s, %d, %.8f, %s, %d)", at->x, xRange().c_str(),
                                                          kHhcodeScale, at->y, yRange().c_str(), kHhcodeScale);
  }
  return GeometryValues{{{quoted(row_.spatialColumn), value}}};
}

// ---- The point type

std::vector<std::string> PointTypeDialect::selectItems(const std::string& table) const {
  return {"POINT_X(" + columnOf(table) + ")", "POINT_Y(" + columnOf(table) + ")"};
}

std::string PointTypeDialect::windowCondition(const Window& window) const {
  return "INSIDE(" + columnOf(name_.reference()) + ", BOX('((" + window.x1 + "," + window.y1 + "),(" + window.x2 + "," +
         window.y2 + "))'))=1";
}

}  // namespace zeph
