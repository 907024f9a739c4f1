/*
 * Translates map objects into host records and back. On the way out, an object is reduced to a
 * point, a text, a polyline or a region, measured in the window, converted to the target system
 * and written to a copy of the record. On the way in, the record's numbers are checked before an
 * object is built from them, and the object is then converted and tidied. Both ways go through the
 * map: its table of coordinate systems, its display system and its drawing state for fonts.
 */
#include "display/features/feature_record.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "display/drawing/object_marks.h"
#include "display/map/map_instance.h"
#include "display/styles/exported_styles.h"
#include "display/styles/text/state_measurer.h"
#include "frame/errors.h"
#include "frame/memory.h"
#include "frame/text/strings.h"
#include "geometry/convert.h"
#include "geometry/outline.h"
#include "geometry/sections.h"
#include "geometry/text/text_frame.h"
#include "geometry/tidy.h"
#include "messages/features.h"
#include "platform/byte_io.h"
#include "platform/turns.h"

namespace zeph {
namespace {

// A coordinate block goes to the host as encoded, section headers included, so the public struct
// must have the size that the codec uses.
static_assert(sizeof(ZephSection) == kSectionHeaderBytes);

constexpr Rect32 kCoordinateRange{-kCoordinateLimit, -kCoordinateLimit, kCoordinateLimit, kCoordinateLimit};

CSysConverter displayConverter(const MapInstance& map, const CoordSys& system) {
  return xform_BuildConverter(map.view.display, system);
}

// ---- From an object

// Records know no lines, arcs, rectangles or ellipses.
bool makeExchangeable(MapObject& object, int curvePointCount) {
  // Text is excepted by name, because it travels as a string and not as an outline. Points, texts,
  // and objects that are polylines or regions already pass unchanged.
  const bool outlined = obj_IsLinearKind(object) || (obj_HasInterior(object) && object.kind() != ObjType::Text);
  if (!outlined || obj_IsPoly(object)) return true;

  // Open shapes become polylines and closed ones regions. The object is replaced after the
  // conversion has succeeded.
  auto poly = obj_ToPolygon(object, obj_IsLinearKind(object) ? ObjType::Polyline : ObjType::Region, curvePointCount);
  if (poly) object = std::move(*poly);
  return poly.has_value();
}

bool writePoly(const MapObject& object, FeatureRecord& record) {
  const Bytes bytes = obj_EncodeCoordBlock(object.coords);
  // The copy is the host's to free once the record is handed over. A null block is reported by the
  // return value, and the caller then gives up the whole record.
  record.block = mem_NewCopy(bytes);
  record.blockSize = static_cast<std::uint32_t>(bytes.size());
  record.position = object.poly().labelPoint;
  record.shape.poly = {.sectionCount = static_cast<std::uint16_t>(object.coords.sections.size()),
                       .flags = object.poly().smooth ? std::uint32_t{ZEPH_POLYLINE_SMOOTH} : 0};
  api_PenToRecord(record.pen, object.pen);
  if (object.kind() == ObjType::Region) api_BrushToRecord(record.brush, object.brush);
  return record.block != nullptr;
}

void writeText(MapInstance& map, const MapObject& object, const CSysConverter& converter, FeatureRecord& record) {
  const TextShape& text = object.text();
  // The position is a corner of the frame before rotation, since readText takes it as the origin
  // of the layout and turns the text afterwards.
  const RectD frame = txt_UnrotatedDisplayRect(object, converter);
  record.position = xform_DeviceDToSysInt({frame.x1, frame.y1}, converter);

  ZephTextShape shape{};
  StateMeasurer fonts(map.draw);
  api_FontToRecord(shape.font, txt_GetDisplayFont(fonts, object, converter).value_or(text.font));
  // The text may fill the array to its last byte, with no terminator after it; `length` alone says
  // where it ends.
  const std::string_view fitting = str_Truncate(text.string, sizeof shape.bytes);
  shape.length = static_cast<std::uint16_t>(fitting.copy(shape.bytes, fitting.size()));
  // Whole degrees are kept and tenths dropped: 455 tenths become 45 degrees, which readText turns
  // into 450.
  shape.angle = static_cast<std::int16_t>(text.angle / kTenthsPerDegree);
  record.shape.text = shape;
}

// ---- To an object

std::optional<MapObject> readPoint(const FeatureRecord& record) {
  if (!rect_PointIn32(record.position, kCoordinateRange)) return fail(msg::InvalidFeature, "position");
  MapObject object = obj_NewPoint(record.position);
  object.point().symbol = api_SymbolFromRecord(record.shape.symbol, object.point().symbol);
  return object;
}

std::optional<CoordBlock> readBlock(const FeatureRecord& record) {
  const ByteSpan bytes = mem_Bytes(record.block);
  // The size that the host claims must lie within the block that was really allocated, because
  // first() has no defined result beyond the end of its span.
  if (record.blockSize > bytes.size()) return std::nullopt;
  auto block = obj_DecodeCoordBlock(bytes.first(record.blockSize), record.shape.poly.sectionCount);
  // Testing the bounds of the points covers each of them at once.
  if (block && !rect_Inside32(rect_Bounds32(block->points), kCoordinateRange)) return std::nullopt;
  return block;
}

// A host that builds records from its own data can pass a feature larger than an object holds; it must then cut the
// feature up, and the messages say by how much it is over.
bool withinObjectLimits(const FeatureRecord& record) {
  const std::size_t sections = record.shape.poly.sectionCount;
  // Both limits are tested before the result is given, so a record that breaks both gets both
  // messages.
  if (sections > kMaxSections) {
    err_Push(Severity::Error, msg::FeatureHasTooManySections, std::to_string(sections), std::to_string(kMaxSections));
  }
  if (record.blockSize > kMaxCoordBlockBytes) {
    err_Push(Severity::Error, msg::FeatureBlockTooLarge, std::to_string(record.blockSize),
             std::to_string(kMaxCoordBlockBytes));
  }
  return sections <= kMaxSections && record.blockSize <= kMaxCoordBlockBytes;
}

std::optional<MapObject> readPoly(const FeatureRecord& record, ObjType kind) {
  // Comes before the block is decoded, so that an oversized feature is reported by its numbers and
  // not as a bad coordinate block.
  if (!withinObjectLimits(record)) return std::nullopt;
  const auto block = readBlock(record);
  if (!block) return fail(msg::InvalidFeature, "coordinate block");

  // Adding the sections anew closes the rings, and trusts nothing else that the host wrote into their headers.
  MapObject object(kind);
  for (const ObjectSection& section : block->sections) {
    // Sections without points are passed over, so the object may have fewer sections than the
    // record declares.
    if (section.pointCount > 0 && !obj_AddSection(object, block->pointsOf(section))) return std::nullopt;
  }
  obj_UpdateMBR(object);
  object.pen = api_PenFromRecord(record.pen);
  if (kind == ObjType::Region) {
    object.brush = api_BrushFromRecord(record.brush);
  } else {
    object.poly().smooth = (record.shape.poly.flags & ZEPH_POLYLINE_SMOOTH) != 0;
  }
  return object;
}

// A text is laid out on the display, and so is made in the target system at once.
std::optional<MapObject> readText(MapInstance& map, const FeatureRecord& record, const CoordSys& source,
                                  const CSysConverter& toTarget) {
  const ZephTextShape& shape = record.shape.text;
  if (shape.length > sizeof shape.bytes) return fail(msg::InvalidFeature, "text length");
  if (!rect_PointIn32(record.position, kCoordinateRange)) return fail(msg::InvalidFeature, "position");

  const FontStyle font = api_FontFromRecord(shape.font);
  // The place in the window is found through the source system, and the text is then built around
  // it through the target's converter. That is why the caller must not convert a text again.
  const PointD origin = xform_SysIntToDeviceD(record.position, displayConverter(map, source));
  StateMeasurer fonts(map.draw);
  MapObject object = txt_CreateText(fonts, toTarget, font, str_FieldText({shape.bytes, shape.length}), origin);
  // The text was created without rotation, so an angle calls for a second layout about the same
  // origin.
  if (shape.angle != 0) {
    // Degrees become tenths, less full turns: 370 gives 3700 and then 100. The product is reduced
    // as an int, before the cast, because 16 bits could not hold it for large angles.
    const auto angle = static_cast<std::int16_t>(shape.angle * kTenthsPerDegree % kFullTurn);
    txt_SetTextLayout(fonts, object, toTarget, {.font = font, .origin = origin, .angle = angle});
  }
  return object;
}

}  // namespace

const CoordSys* api_GetFeatureSystem(const MapInstance& map, const FeatureRecord& record) {
  const CoordSys* system = map.coordSystems.find(record.system);
  if (!system) return fail(msg::InvalidFeature, "coordinate system");
  return system;
}

bool api_FeatureFromObject(MapInstance& map, MapObject object, FeatureRecord& record, const CoordSys& source,
                           const CoordSys& target) {
  // Enters the target in the map's table; the value it gives is what api_GetFeatureSystem later
  // looks up.
  const auto system = map.coordSystems.enter(target);
  if (!system || !makeExchangeable(object, map.curvePointCount)) return false;

  // Starts from the caller's record, so fields that do not apply to the kind keep their values. It
  // is copied back at the very end, which is how a failure leaves the original alone.
  FeatureRecord filled = record;
  filled.type = toCode(object.kind());
  filled.row = static_cast<std::int32_t>(object.user);
  filled.system = *system;
  // The old pointers are dropped from the copy and not freed; they remain the host's concern.
  filled.keyValue = filled.block = nullptr;
  filled.keyColumn = 0;
  // Measured while the coordinates are still those of the source. After the conversion below, this
  // converter would no longer fit them.
  filled.windowRect = draw_ObjectWindowRect(map.draw, object, displayConverter(map, source));

  xform_ConvertObject(object, xform_BuildConverter(source, target));
  // Taken after the conversion, so the bounds are in the target system, as the position and the
  // block are.
  filled.bounds = object.mbr;
  if (object.kind() == ObjType::Point) {
    filled.position = object.point().position;
    api_SymbolToRecord(filled.shape.symbol, object.point().symbol);
  } else if (object.kind() == ObjType::Text) {
    writeText(map, object, displayConverter(map, target), filled);
  } else if (obj_IsPoly(object) && !writePoly(object, filled)) {
    return false;
  }
  record = filled;
  return true;
}

std::optional<MapObject> api_FeatureToObject(MapInstance& map, FeatureRecord& record, const CoordSys& target) {
  const CoordSys* source = api_GetFeatureSystem(map, record);
  return source ? api_FeatureToObject(map, record, *source, target) : std::nullopt;
}

std::optional<MapObject> api_FeatureToObject(MapInstance& map, FeatureRecord& record, const CoordSys& source,
                                             const CoordSys& target) {
  const CSysConverter display = displayConverter(map, target);
  const ObjType kind = api_GetFeatureType(record);
  std::optional<MapObject> object;
  switch (kind) {
    case ObjType::Point: object = readPoint(record); break;
    case ObjType::Polyline:
    case ObjType::Region: object = readPoly(record, kind); break;
    case ObjType::Text: object = readText(map, record, source, display); break;
    default: return fail(msg::InvalidFeature, "type");
  }
  if (!object) return std::nullopt;

  // A text was made in the target system by readText; a second conversion would move it.
  if (kind != ObjType::Text) xform_ConvertObject(*object, xform_BuildConverter(source, target));
  obj_NormalizeRings(*object);
  object->user = static_cast<std::uint32_t>(record.row);
  // The coordinates are now the target's, and so is the converter. Failures have returned before
  // this, so they leave the rectangle as it was.
  record.windowRect = draw_ObjectWindowRect(map.draw, *object, display);
  return object;
}

}  // namespace zeph
