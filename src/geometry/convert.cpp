/*
 * Rewrites one object's coordinates in place. The switch on the kind hands shapes with geometry of
 * their own to a helper that converts those parts and then sets the bounds. Other kinds fall
 * through to a plain conversion of `mbr`. An identity converter leaves the object untouched.
 */
#include "geometry/convert.h"

#include "frame/numeric.h"
#include "geometry/arcs.h"

namespace zeph {
namespace {

class ObjectConverter {
 public:
  ObjectConverter(const CSysConverter& converter, Direction direction) : converter_(converter), direction_(direction) {}

  void convert(MapObject& object) const {
    switch (object.kind()) {
      // Cases that return have set `mbr` themselves; those that break have it converted below the
      // switch.
      case ObjType::Line: return convertLine(object);
      case ObjType::Arc: return convertArc(object);
      case ObjType::Polyline:
      case ObjType::Region: return convertPoly(object);
      case ObjType::Text: return convertText(object);
      case ObjType::Point: object.point().position = point(object.point().position); break;
      // The corners are measured against `mbr` while it still holds source coordinates, so this
      // must come before it is converted.
      case ObjType::RoundedRectangle: convertCorners(object.rounded(), object.mbr); break;
      default: break;
    }
    object.mbr = bounds(object.mbr);
  }

 private:
  [[nodiscard]] Point32 point(Point32 p) const { return xform_ConvertPoint(p, converter_, direction_); }
  [[nodiscard]] Rect32 bounds(const Rect32& rect) const { return xform_ConvertRect(rect, converter_, direction_); }
  [[nodiscard]] Rect32 frame(const Rect32& rect) const { return xform_ConvertFrameInt(rect, converter_, direction_); }

  void convertLine(MapObject& object) const {
    Segment32& line = object.line();
    line = {point(line.start), point(line.end)};
    object.mbr = rect_FromPoints32(line.start, line.end);
  }

  void convertArc(MapObject& object) const {
    ArcShape& arc = object.arc();
    const Point32 first = point({arc.frame.x1, arc.frame.y1});
    const Point32 second = point({arc.frame.x2, arc.frame.y2});
    // A swapped order of the converted corners shows a mirrored axis. This must be found before
    // the frame is overwritten.
    const bool flipX = second.x < first.x;
    const bool flipY = second.y < first.y;
    if (flipX || flipY) arc.angles = geom_MirrorArcAngles(arc.angles, flipX, flipY);
    arc.frame = bounds(arc.frame);
    object.mbr = xform_IsPureRescale(converter_) ? bounds(object.mbr) : geom_ArcBounds(arc);
  }

  void convertPoly(MapObject& object) const {
    object.poly().labelPoint = point(object.poly().labelPoint);
    xform_ConvertPoints(object.coords.points, object.coords.points, converter_, direction_);
    // Points that were left out cannot give new bounds, so the stored boxes are converted instead,
    // as they are for a pure rescale.
    if (!xform_IsPureRescale(converter_) && !object.coordsOmitted) return obj_UpdateMBR(object);
    for (ObjectSection& section : object.coords.sections) {
      if (section.pointCount != 0) section.mbr = bounds(section.mbr);
    }
    object.mbr = bounds(object.mbr);
  }

  void convertText(MapObject& object) const {
    TextShape& text = object.text();
    // The height is taken while `text.frame` still holds source coordinates.
    text.frameHeight = rect_Size32(frame(text.heightRect())).y;
    text.frame = frame(text.frame);
    if (text.labelLine != LabelLineKind::None) text.labelEnd = point(text.labelEnd);
    obj_UpdateTextBounds(object);
  }

  void convertCorners(RoundedShape& corners, const Rect32& rect) const {
    // Sizes are converted as a rectangle at the object's own corner: with x1 = 100 and a width of
    // 20, doubling maps 100..120 to 200..240 and gives 40.
    const Point32 size = rect_Size32(bounds(
        {rect.x1, rect.y1, util_AddSat32(rect.x1, corners.cornerWidth), util_AddSat32(rect.y1, corners.cornerHeight)}));
    corners = {size.x, size.y};
  }

  const CSysConverter& converter_;
  const Direction direction_;
};

}  // namespace

void xform_ConvertObject(MapObject& object, const CSysConverter& converter, Direction direction) {
  if (!xform_IsIdentity(converter)) ObjectConverter(converter, direction).convert(object);
}

}  // namespace zeph
