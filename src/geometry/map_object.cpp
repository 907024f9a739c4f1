/*
 * Builds graphic objects and answers questions about their size, bounds, label position and style.
 * The kind selects which shape the variant holds, so a change of kind goes through setKind(),
 * which swaps the shape and empties the coordinates together. Bounds are stored, not computed on
 * demand: the makers set them, and code that edits geometry afterwards has to update them. The
 * style functions sort kinds into points, brushed shapes, texts and linear kinds, and copy only
 * between kinds that fit.
 */
#include "geometry/map_object.h"

#include "frame/styles/default_styles.h"
#include "geometry/arcs.h"

namespace zeph {
namespace {

constexpr std::size_t kPieWedgeBytes = 12;
constexpr std::size_t kBarRecordBytes = 24;

// The short stored form has 16-bit counts and shorter section headers.
constexpr std::size_t kShortHeaderSaving = 4;
constexpr std::size_t kMaxShortBytes = 0x3FFF8;
constexpr std::size_t kMaxShortSections = 2730;

// 24 bytes a section and 8 a point: 2 sections with 10 points take 136 bytes in the flat form and
// 128 here.
std::size_t shortFormSize(const CoordBlock& coords) {
  return coords.byteSize() - kShortHeaderSaving * coords.sections.size();
}

}  // namespace

// The kind is set first because obj_SetDefaultStyle reads it. That function skips styles the kind
// does not use, so pen and brush are reset here as well, or a refilled object would keep old
// values.
void MapObject::reset(ObjType kind) {
  setKind(kind);
  pen = kDefaultPen;
  brush = kDefaultBrush;
  mbr = {};
  user = 0;
  obj_SetDefaultStyle(*this);
}

void MapObject::setKind(ObjType kind) {
  kind_ = kind;
  coords.clear();
  coordsOmitted = false;
  switch (kind) {
    case ObjType::Point: shape_.emplace<PointShape>(); break;
    case ObjType::Line: shape_.emplace<Segment32>(); break;
    case ObjType::Arc: shape_.emplace<ArcShape>(); break;
    case ObjType::Polyline:
    case ObjType::Region: shape_.emplace<PolyShape>(); break;
    case ObjType::Text: {
      // The string is moved out before emplace destroys the old shape, then moved back empty. Its
      // buffer survives only from text to text; a different kind in between drops it.
      auto* old = std::get_if<TextShape>(&shape_);
      std::string storage = old ? std::move(old->string) : std::string();
      storage.clear();
      shape_.emplace<TextShape>().string = std::move(storage);
      break;
    }
    case ObjType::RoundedRectangle: shape_.emplace<RoundedShape>(); break;
    case ObjType::Frame: shape_.emplace<FrameShape>(); break;
    case ObjType::PieChart: shape_.emplace<PieShape>(); break;
    case ObjType::BarChart: shape_.emplace<BarShape>(); break;
    // Rectangles and ellipses end up here too, as they need nothing beyond `mbr`.
    default: shape_.emplace<std::monostate>(); break;
  }
}

MapObject obj_NewPoint(Point32 position) {
  MapObject object(ObjType::Point);
  obj_SetPointSymbol(object, &position, nullptr);
  return object;
}

MapObject obj_NewLine(Point32 start, Point32 end) {
  MapObject object(ObjType::Line);
  object.line() = {start, end};
  object.mbr = rect_FromPoints32(start, end);
  return object;
}

MapObject obj_NewArc(const Rect32& frame, ArcAngles angles) {
  MapObject object(ObjType::Arc);
  object.arc() = {frame, angles};
  object.mbr = geom_ArcBounds(object.arc());
  return object;
}

MapObject obj_NewFramed(ObjType kind, const Rect32& frame) {
  MapObject object(kind);
  object.mbr = frame;
  // A text keeps its frame apart from `mbr`, so both are set.
  if (kind == ObjType::Text) object.text().frame = frame;
  return object;
}

// Measures what the object holds now. A text counts one byte beyond its characters, so an empty
// one gives 1, while a chart without items gives 0 rather than nothing.
std::optional<std::size_t> obj_CoordBlockSize(const MapObject& object) {
  switch (object.kind()) {
    case ObjType::Polyline:
    case ObjType::Region: return object.coords.byteSize();
    case ObjType::Text: return object.text().string.size() + 1;
    case ObjType::PieChart: return object.pie().wedges.size() * kPieWedgeBytes;
    case ObjType::BarChart: return object.bar().bars.size() * kBarRecordBytes;
    default: return std::nullopt;
  }
}

// A polyline or region too large for the short form is counted at its full flat size; a kind
// without coordinate data counts as 0.
std::size_t obj_StoredBlockSize(const MapObject& object) {
  if (obj_IsPoly(object) && shortFormSize(object.coords) <= kMaxShortBytes) return shortFormSize(object.coords);
  return obj_CoordBlockSize(object).value_or(0);
}

// The two limits bind separately: 3000 sections of one point take 96000 bytes, which is within the
// size limit, but are too many sections. The kind is not checked, and an object with empty
// `coords` passes.
bool obj_FitsShortRecord(const MapObject& object) {
  return shortFormSize(object.coords) <= kMaxShortBytes && object.coords.sections.size() <= kMaxShortSections;
}

// Also refuses an object whose string was left out when it was read. On success the bounds stay as
// they were.
bool obj_SetText(MapObject& object, std::string_view text) {
  if (object.kind() != ObjType::Text || object.coordsOmitted || text.size() > kMaxTextLength) return false;
  object.text().string = text;
  return true;
}

void obj_UpdateMBR(MapObject& object) {
  if (!obj_IsPoly(object)) return;
  // The union has to start from the empty rectangle; an all-zero one would stretch the bounds to
  // the origin.
  object.mbr = object.coords.sections.empty() ? Rect32{} : kEmptyRect32;
  for (ObjectSection& section : object.coords.sections) {
    section.mbr = rect_Bounds32(object.coords.pointsOf(section));
    object.mbr = rect_Union32(object.mbr, section.mbr);
  }
}

void obj_UpdateTextBounds(MapObject& object) {
  TextShape& text = object.text();
  // Must precede the lines below, which take `labelEnd` into the bounds; a stale end would enlarge
  // them.
  if (text.labelLine == LabelLineKind::None) text.labelEnd = rect_Center32(text.frame);
  object.mbr = text.frame;
  rect_AddPoint32(object.mbr, text.labelEnd);
}

void obj_SetPointSymbol(MapObject& object, const Point32* position, const SymbolStyle* symbol) {
  if (position) {
    object.point().position = *position;
    object.mbr = rect_FromPoints32(*position, *position);
  }
  if (symbol) object.point().symbol = *symbol;
}

Point32 obj_GetRefPoint(const MapObject& object) {
  if (object.kind() == ObjType::Point) return object.point().position;
  if (obj_IsPoly(object)) return object.poly().labelPoint;
  // The bounds of a text include the end of its label line, which would pull the centre away from
  // the frame.
  return rect_Center32(object.kind() == ObjType::Text ? object.text().frame : object.mbr);
}

// The middle is counted in points, not length: 5 points give the segment from index 1 to 2, and 2
// points give 0 to 1. Sections with fewer than two points are passed over.
std::optional<Segment32> obj_MiddleSegment(const MapObject& object) {
  if (object.kind() == ObjType::Line) return object.line();
  if (object.kind() != ObjType::Polyline) return std::nullopt;
  for (const ObjectSection& section : object.coords.sections) {
    const auto points = object.coords.pointsOf(section);
    if (points.size() >= 2) return Segment32{points[points.size() / 2 - 1], points[points.size() / 2]};
  }
  return std::nullopt;
}

Point32 obj_LineLabelPoint(const MapObject& object) {
  const auto middle = obj_MiddleSegment(object);
  return middle ? rect_Midpoint32(middle->start, middle->end) : obj_GetRefPoint(object);
}

// No kind has both a line pen and a border pen, though both roles read the same `pen` field. The
// pointer refers into the object and lives no longer than it.
const PenStyle* obj_GetLinePen(const MapObject& object) {
  return obj_IsLinearKind(object) || object.kind() == ObjType::Text ? &object.pen : nullptr;
}

const PenStyle* obj_GetBorderPen(const MapObject& object) { return obj_HasBrush(object) ? &object.pen : nullptr; }

const BrushStyle* obj_GetBrush(const MapObject& object) { return obj_HasBrush(object) ? &object.brush : nullptr; }

const SymbolStyle* obj_GetSymbol(const MapObject& object) {
  return object.kind() == ObjType::Point ? &object.point().symbol : nullptr;
}

const FontStyle* obj_GetFont(const MapObject& object) {
  return object.kind() == ObjType::Text ? &object.text().font : nullptr;
}

// Each branch tests the destination before it assigns, which keeps a failed copy free of changes.
// Brushed shapes and texts go on to the shared pen copy at the end.
bool obj_CopyStyle(MapObject& destination, const MapObject& source) {
  if (source.kind() == ObjType::Point) {
    if (destination.kind() != ObjType::Point) return false;
    destination.point().symbol = source.point().symbol;
    return true;
  }
  if (obj_HasBrush(source)) {
    if (!obj_HasBrush(destination)) return false;
    destination.brush = source.brush;
  } else if (source.kind() == ObjType::Text) {
    if (destination.kind() != ObjType::Text) return false;
    destination.text().font = source.text().font;
  } else if (!obj_IsLinearKind(source) || obj_HasBrush(destination) || destination.kind() == ObjType::Point) {
    return false;
  }
  destination.pen = source.pen;
  return true;
}

void obj_SetDefaultStyle(MapObject& object) {
  if (object.kind() == ObjType::Point) object.point().symbol = kDefaultSymbol;
  if (object.kind() == ObjType::Text) object.text().font = sty_Defaults().object.font;
  if (obj_HasBrush(object)) object.brush = kDefaultBrush;
  if (obj_IsLinearKind(object) || obj_IsClosedType(object)) object.pen = kDefaultPen;
}

void obj_InheritStyle(MapObject& destination, const MapObject& source) {
  if (!obj_CopyStyle(destination, source)) obj_SetDefaultStyle(destination);
  // The smooth flag belongs to the shape, not the pen, so obj_CopyStyle does not carry it.
  if (destination.kind() == ObjType::Polyline && source.kind() == ObjType::Polyline) {
    destination.poly().smooth = source.poly().smooth;
  }
}

}  // namespace zeph
