// The graphic object that tables store, maps draw and hosts edit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <variant>

#include "csys/rect.h"
#include "frame/styles/style_records.h"
#include "geometry/coord_block.h"
#include "geometry/shapes.h"

namespace zeph {

enum class ObjType : std::uint8_t {
  None = 0,
  Point = 1,
  Line = 2,
  Arc = 3,
  Polyline = 4,
  Region = 5,
  Text = 6,
  Rectangle = 7,
  RoundedRectangle = 8,
  Ellipse = 9,
  Frame = 10,
  PieChart = 11,
  BarChart = 12,
};

// A plain value that owns all it holds. To read many objects, refill one with reset(): it keeps its storage.
class MapObject {
 public:
  MapObject() : MapObject(ObjType::None) {}

  // An empty object with the default style of its kind.
  explicit MapObject(ObjType kind) { reset(kind); }

  // Makes this equal to MapObject(kind), keeping the capacity of `coords` and of a text's string.
  void reset(ObjType kind);

  // Empties the geometry for a new kind, but keeps the pen, the brush, `mbr` and `user`.
  void setKind(ObjType kind);

  [[nodiscard]] ObjType kind() const { return kind_; }

  // The part that belongs to the kind; asking for that of another kind throws. Rectangles and ellipses have none:
  // their geometry is `mbr`.
  PointShape& point() { return std::get<PointShape>(shape_); }
  Segment32& line() { return std::get<Segment32>(shape_); }
  ArcShape& arc() { return std::get<ArcShape>(shape_); }
  PolyShape& poly() { return std::get<PolyShape>(shape_); }  // polylines and regions
  TextShape& text() { return std::get<TextShape>(shape_); }
  RoundedShape& rounded() { return std::get<RoundedShape>(shape_); }
  FrameShape& frame() { return std::get<FrameShape>(shape_); }
  PieShape& pie() { return std::get<PieShape>(shape_); }
  BarShape& bar() { return std::get<BarShape>(shape_); }

  [[nodiscard]] const PointShape& point() const { return std::get<PointShape>(shape_); }
  [[nodiscard]] const Segment32& line() const { return std::get<Segment32>(shape_); }
  [[nodiscard]] const ArcShape& arc() const { return std::get<ArcShape>(shape_); }
  [[nodiscard]] const PolyShape& poly() const { return std::get<PolyShape>(shape_); }
  [[nodiscard]] const TextShape& text() const { return std::get<TextShape>(shape_); }
  [[nodiscard]] const RoundedShape& rounded() const { return std::get<RoundedShape>(shape_); }
  [[nodiscard]] const FrameShape& frame() const { return std::get<FrameShape>(shape_); }
  [[nodiscard]] const PieShape& pie() const { return std::get<PieShape>(shape_); }
  [[nodiscard]] const BarShape& bar() const { return std::get<BarShape>(shape_); }

  PenStyle pen{};      // the line pen, or the border pen of a kind with a brush
  BrushStyle brush{};  // see obj_HasBrush
  Rect32 mbr{};
  std::uint32_t user = 0;  // the owner's word: the row id of an object read from a table
  CoordBlock coords;       // empty unless this is a polyline or region

  // Set by a reader that was asked to leave out the points, the string or the chart items.
  bool coordsOmitted = false;

 private:
  ObjType kind_ = ObjType::None;
  std::variant<std::monostate, PointShape, Segment32, ArcShape, PolyShape, TextShape, RoundedShape, FrameShape,
               PieShape, BarShape>
      shape_;
};

// Objects with their bounds set and the default style. For polylines and regions see geometry/outline.h.
[[nodiscard]] MapObject obj_NewPoint(Point32 position);
[[nodiscard]] MapObject obj_NewLine(Point32 start, Point32 end);
[[nodiscard]] MapObject obj_NewArc(const Rect32& frame, ArcAngles angles);
[[nodiscard]] MapObject obj_NewFramed(ObjType kind, const Rect32& frame);  // rectangles, ellipses and the like

// Classes of kinds.

[[nodiscard]] inline bool obj_IsPoly(const MapObject& object) {
  return object.kind() == ObjType::Polyline || object.kind() == ObjType::Region;
}
[[nodiscard]] inline bool obj_IsLinearKind(const MapObject& object) {
  return object.kind() >= ObjType::Line && object.kind() <= ObjType::Polyline;
}
[[nodiscard]] inline bool obj_IsClosedType(const MapObject& object) {
  return object.kind() >= ObjType::Region && object.kind() <= ObjType::Frame;
}
// A point can lie inside it.
[[nodiscard]] inline bool obj_HasInterior(const MapObject& object) {
  return object.kind() >= ObjType::Region && object.kind() <= ObjType::Ellipse;
}
// Its area is taken to be its bounding rectangle.
[[nodiscard]] inline bool obj_IsFrameLike(const MapObject& object) {
  return object.kind() >= ObjType::Text && object.kind() <= ObjType::RoundedRectangle;
}
[[nodiscard]] inline bool obj_HasBrush(const MapObject& object) {
  return obj_IsClosedType(object) && object.kind() != ObjType::Text;
}
[[nodiscard]] inline bool obj_IsLabelledText(const MapObject& object) {
  return object.kind() == ObjType::Text && object.text().labelLine != LabelLineKind::None;
}
[[nodiscard]] inline bool obj_HasStoredCorners(const MapObject& object) {
  return object.kind() == ObjType::Text && object.text().cornersStored;
}
[[nodiscard]] inline bool obj_HasNoSections(const MapObject& object) {
  return obj_IsPoly(object) && object.coords.sections.empty();
}

// Coordinate data: the points of a polyline or region, the string of a text, the items of a chart.

// The flat size of the coordinate data; nothing for a kind that has none.
[[nodiscard]] std::optional<std::size_t> obj_CoordBlockSize(const MapObject& object);

// The size as stored, where the short form of a polyline or region saves four bytes a section.
[[nodiscard]] std::size_t obj_StoredBlockSize(const MapObject& object);
[[nodiscard]] bool obj_FitsShortRecord(const MapObject& object);

// Fails for another kind than text and for a string above kMaxTextLength.
[[nodiscard]] bool obj_SetText(MapObject& object, std::string_view text);

// Geometry of one object.

// Rebuilds the bounds of a polyline or region and of its sections; all zero without sections.
void obj_UpdateMBR(MapObject& object);

// Makes a text's bounds its frame and the end of its label line; without a line, that end goes to the frame's centre.
void obj_UpdateTextBounds(MapObject& object);

// Moves a point object, bounds included, and gives it a symbol; either may be null.
void obj_SetPointSymbol(MapObject& object, const Point32* position, const SymbolStyle* symbol);

// A point's position, the label point of a polyline or region, else the centre of the frame.
[[nodiscard]] Point32 obj_GetRefPoint(const MapObject& object);

// A line itself, or the middle segment of a polyline's first section that has one.
[[nodiscard]] std::optional<Segment32> obj_MiddleSegment(const MapObject& object);

// The midpoint of the middle segment, or the reference point where there is none.
[[nodiscard]] Point32 obj_LineLabelPoint(const MapObject& object);

// Styles by role: null for a kind without that role.

[[nodiscard]] const PenStyle* obj_GetLinePen(const MapObject& object);
[[nodiscard]] const PenStyle* obj_GetBorderPen(const MapObject& object);
[[nodiscard]] const BrushStyle* obj_GetBrush(const MapObject& object);
[[nodiscard]] const SymbolStyle* obj_GetSymbol(const MapObject& object);
[[nodiscard]] const FontStyle* obj_GetFont(const MapObject& object);

// Copies the source's style. Fails, changing nothing, when the destination's kind is drawn with other styles.
[[nodiscard]] bool obj_CopyStyle(MapObject& destination, const MapObject& source);
void obj_SetDefaultStyle(MapObject& object);

// The source's style where it can be copied, else the default; between polylines the smooth flag too.
void obj_InheritStyle(MapObject& destination, const MapObject& source);

}  // namespace zeph
