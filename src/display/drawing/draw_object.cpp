/*
 * Draws one object by its kind, after setting the pen and brush that kind uses. Coordinates are
 * converted to 32-bit device units, cut to the device limits and only then narrowed to 16 bits,
 * for lines, paths, regions and large curves alike. Arcs and ellipses go to the device as curves
 * when their frame fits within the limits, and otherwise as clipped outlines. The clipped points
 * live in buffers shared by the whole file, so a result must be used or copied before the next
 * shape is clipped.
 */
#include "display/drawing/draw_object.h"

#include <cstdlib>

#include "display/drawing/device_limits.h"
#include "display/drawing/text_objects.h"
#include "display/styles/lines/styled_shapes.h"
#include "display/styles/lines/working_pen.h"
#include "display/styles/plain_shapes.h"
#include "display/styles/symbols/point_symbols.h"
#include "geometry/arcs.h"
#include "geometry/clip.h"
#include "geometry/outline.h"
#include "platform/scope_exit.h"

namespace zeph {
namespace {

// Kept between objects, so that only one larger than any before it allocates.
struct Buffers {
  std::vector<Point16> clipped;
  // An outer ring and its holes as one polygon, with the lines that connect them.
  std::vector<Point16> joined;
  std::vector<std::pair<std::size_t, std::size_t>> ringsInJoined;  // first point and count
};

// One set for every call, so only one object can be in the making at a time.
Buffers buffers;

Point16 narrowed(Point32 point) { return rect_Point32To16(point, DeviceRange::Drawing); }
Rect16 narrowed(const Rect32& rect) { return rect_Rect32To16(rect, DeviceRange::Drawing); }

// What these give is valid until either is called again.
std::span<const Point16> withinLimits(std::span<const Point32> devicePoints) {
  clip_Polygon(devicePoints, kDeviceLimits, buffers.clipped);
  return buffers.clipped;
}

std::span<const Point16> onDevice(std::span<const Point32> points, const CSysConverter& converter) {
  clip_Polygon(points, converter, kDeviceLimits, buffers.clipped);
  return buffers.clipped;
}

// ---- Open shapes, in the current pen

void drawSegment(DrawState& state, Point16 start, Point16 end) {
  lsty_MoveTo(state, start);
  lsty_LineTo(state, end);
}

void drawLine(DrawState& state, const Segment32& line, const CSysConverter& converter) {
  Point32 start = xform_SysToDeviceInt(line.start, converter);
  Point32 end = xform_SysToDeviceInt(line.end, converter);
  // Cutting comes before narrowing because it keeps the line's direction; limiting each coordinate
  // by itself would tilt a long line. A line wholly outside draws nothing.
  if (clip_Segment(start, end, kDeviceLimits)) drawSegment(state, narrowed(start), narrowed(end));
}

void drawPath(DrawState& state, std::span<const Point16> points, bool smooth) {
  // Clipping can leave nothing of a path, or a single point.
  if (points.size() < 2) return;
  if (smooth) return lsty_SmoothPolyline(state, points);
  lsty_Polyline(state, points);
}

void drawPolyline(DrawState& state, const MapObject& object, const CSysConverter& converter) {
  // Each section is a path of its own; nothing joins the end of one to the start of the next.
  for (const ObjectSection& section : object.coords.sections) {
    drawPath(state, onDevice(object.coords.pointsOf(section), converter), object.poly().smooth);
  }
}

// Chooses by the frame of the whole ellipse: outside the limits nothing is drawn, partly outside
// the arc becomes a clipped path, and inside it goes to the device as an arc.
void drawArc(DrawState& state, const ArcShape& arc, const CSysConverter& converter) {
  const Rect32 frame = xform_ConvertFrameToDisplay(arc.frame, converter);
  if (!rect_Overlap32(frame, kDeviceLimits)) return;
  if (!rect_Inside32(frame, kDeviceLimits)) {
    // An object's angles count with y growing upwards.
    const ArcAngles angles = geom_MirrorArcAngles(geom_ArcAnglesMirrorDevice(arc, converter), false, true);
    return drawPath(state, withinLimits(obj_OutlinePoints(obj_NewArc(frame, angles))), false);
  }

  const auto [start, end] = geom_ArcEndPointsDevice(arc, converter);
  // Ends at most one pixel apart in both directions can belong to a tiny arc or to a nearly full
  // ellipse, and the pixels do not tell which. The sweep does: ends at (50,20) and (51,20) make a
  // short segment when it is under half a turn, and otherwise a whole ellipse. Ends at (50,20) and
  // (52,20) take the ordinary arc.
  if (std::abs(start.x - end.x) > 1 || std::abs(start.y - end.y) > 1) {
    lsty_Arc(state, narrowed(frame), start, end);
  } else if (geom_ArcSweep(arc.angles) < kHalfTurn) {
    drawSegment(state, start, end);
  } else {
    // The same point twice asks for the full turn.
    lsty_Arc(state, narrowed(frame), start, start);
  }
}

// ---- Closed shapes, in the current pen and brush

void drawEllipse(DrawState& state, const Rect32& bounds, const CSysConverter& converter) {
  const Rect32 frame = xform_ConvertFrameToDisplay(bounds, converter);
  // Tested before the overlap, so that the costlier outline is made only for a frame that crosses
  // the limits.
  if (rect_Inside32(frame, kDeviceLimits)) {
    lsty_Ellipse(state, narrowed(frame));
  } else if (rect_Overlap32(frame, kDeviceLimits)) {
    lsty_DrawRegion(state, withinLimits(obj_OutlinePoints(obj_NewFramed(ObjType::Ellipse, frame))));
  }
}

void drawRoundedRectangle(DrawState& state, const MapObject& object, const CSysConverter& converter) {
  // The corners are scaled by x and y apart, since the converter may stretch the two differently.
  lsty_RoundRect(state, xform_SysRectToDeviceRect16(object.mbr, converter),
                 xform_SysDistXToDevice(object.rounded().cornerWidth, converter),
                 xform_SysDistYToDevice(object.rounded().cornerHeight, converter));
}

// One polygon fills an outer ring and its holes: it goes out to each hole and comes back the same way, which the
// even-odd rule does not see.
void drawRingWithHoles(DrawState& state, const CoordBlock& coords, std::span<const ObjectSection> rings,
                       const CSysConverter& converter) {
  std::vector<Point16>& joined = buffers.joined;
  joined.clear();
  buffers.ringsInJoined.clear();
  for (const ObjectSection& section : rings) {
    const auto ring = onDevice(coords.pointsOf(section), converter);
    // The outer ring comes first, so anything already joined means that this ring is a hole.
    const bool isHole = !joined.empty();
    // A hole that is clipped away is left out. If the outer ring is, nothing remains to fill and
    // the holes go with it.
    if (ring.size() < 2) {
      if (isHole) continue;
      return;
    }
    // The position is noted before the points are added. Rings A B C A and P Q R P join to A B C A
    // P Q R P A and are noted as (0,4) and (4,4), which leaves out the closing return to A.
    buffers.ringsInJoined.emplace_back(joined.size(), ring.size());
    joined.insert(joined.end(), ring.begin(), ring.end());
    // Back to the outer ring's first point, from where the next hole is reached; the way from A to
    // P is so travelled once in each direction.
    if (isHole) joined.push_back(joined.front());
  }

  // Filled without a border, which would otherwise show along the lines that connect the rings.
  const PenStyle border = std::exchange(state.tools.pen, kNullPen);
  lsty_DrawRegion(state, joined);
  gdi_SetPen(state, border);
  if (border.pattern == kPenNone) return;

  // The borders follow ring by ring. With a brush still set, each hole would be filled as a shape
  // of its own.
  const ScopedValue noFill(state.tools.brush, kNullBrush);
  for (const auto& [first, count] : buffers.ringsInJoined) {
    lsty_DrawRegion(state, std::span(joined).subspan(first, count));
  }
}

// Goes through the sections in groups, an outer ring with the holes that follow it. Without a fill
// there is nothing to cut out, so every ring is drawn alone.
void drawRegion(DrawState& state, const CoordBlock& coords, const CSysConverter& converter) {
  const bool filled = state.tools.brush.pattern != kBrushNone;
  for (std::span rest = coords.sections; !rest.empty();) {
    // The outer ring and its holes must all be there: a count of 2 with 3 sections left is used,
    // but with only 2 left it is taken as 0, as first() below may not reach past the end.
    const std::size_t holes = filled && rest.front().holeCount < rest.size() ? rest.front().holeCount : 0;
    if (holes == 0) {
      lsty_DrawRegion(state, onDevice(coords.pointsOf(rest.front()), converter));
    } else {
      drawRingWithHoles(state, coords, rest.first(holes + 1), converter);
    }
    // Moves on by at least one section, so the loop ends whatever the hole counts are.
    rest = rest.subspan(holes + 1);
  }
}

}  // namespace

void draw_Object(DrawState& state, const MapObject& object, const CSysConverter& converter, const StyleBlock& style) {
  // Points and text fall through both conditions and take their symbol or text style in the calls
  // below.
  if (obj_IsLinearKind(object)) {
    gdi_SetPen(state, style.linePen);
  } else if (obj_HasBrush(object)) {
    gdi_SetPen(state, style.borderPen);
    gdi_SetBrush(state, style.brush);
  }

  switch (object.kind()) {
    case ObjType::Point: return draw_FontSymbol(state, object.point().position, converter, style.symbol);
    case ObjType::Line: return drawLine(state, object.line(), converter);
    case ObjType::Arc: return drawArc(state, object.arc(), converter);
    case ObjType::Polyline: return drawPolyline(state, object, converter);
    case ObjType::Region: return drawRegion(state, object.coords, converter);
    case ObjType::Text: return draw_TextObject(state, object, converter, style);
    case ObjType::Rectangle:
    case ObjType::Frame: return draw_Rect(state, object.mbr, converter);
    case ObjType::RoundedRectangle: return drawRoundedRectangle(state, object, converter);
    case ObjType::Ellipse: return drawEllipse(state, object.mbr, converter);
    // Listed instead of a default, so that a compiler can warn when a new kind is not handled
    // here.
    case ObjType::None:
    case ObjType::PieChart:
    case ObjType::BarChart: return;
  }
}

// A style that the object lacks stays as it was in the block, so the caller decides what stands in
// for it.
void draw_TakeOwnStyles(const MapObject& object, StyleBlock& style) {
  if (const PenStyle* pen = obj_GetLinePen(object)) style.linePen = *pen;
  if (const PenStyle* pen = obj_GetBorderPen(object)) style.borderPen = *pen;
  if (const BrushStyle* brush = obj_GetBrush(object)) style.brush = *brush;
  if (const FontStyle* font = obj_GetFont(object)) style.font = *font;
  if (const SymbolStyle* symbol = obj_GetSymbol(object)) style.symbol = *symbol;
}

void draw_PointMarker(DrawState& state, Point32 point, const CSysConverter& converter, bool small) {
  constexpr int kMarkerPixels = 4;
  constexpr int kSmallMarkerPixels = 2;
  const int pixels = small ? kSmallMarkerPixels : kMarkerPixels;
  const Point16 corner = xform_SysToDevicePoint16(point, converter);
  // Added up in 32 bits and narrowed afterwards, because a corner near the 16-bit limit would
  // overflow with the marker's size.
  const Rect32 box = {corner.x, corner.y, corner.x + gdi_LogicalWidth(state, pixels),
                      corner.y + gdi_LogicalHeight(state, pixels)};
  gdi_Ellipse(state, narrowed(box));
}

void draw_Rect(DrawState& state, const Rect32& rect, const CSysConverter& converter) {
  lsty_Rectangle(state, xform_SysRectToDeviceRect16(rect, converter));
}

void draw_FontSymbol(DrawState& state, Point32 point, const CSysConverter& converter, const SymbolStyle& symbol) {
  font_DrawSymbol(state, xform_SysToDevicePoint16(point, converter), symbol);
}

void draw_PieWedge(DrawState& state, const Rect32& frame, Point32 start, Point32 end, const CSysConverter& converter,
                   bool skipWhole) {
  const Rect16 box = xform_SysRectToDeviceRect16(frame, converter);
  const Point16 from = xform_SysToDevicePoint16(start, converter);
  const Point16 to = xform_SysToDevicePoint16(end, converter);
  const WorkingPen pen(state);
  // Compared as device pixels, so a very thin wedge ends up in the same case as a full ellipse.
  // Only the caller knows which it is, and says so with skipWhole.
  if (from != to) return gdi_Pie(state, box, from, to);
  if (skipWhole) return;

  gdi_Ellipse(state, box);
  // The single radius, from the centre to where both rays meet the same pixel.
  gdi_MoveTo(state, rect_Center16(box));
  gdi_LineTo(state, from);
}

}  // namespace zeph
