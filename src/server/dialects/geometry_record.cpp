/*
 * Converts map objects to and from the binary record kept in a server's geometry column. Encoder
 * writes a short form, or a long one with wider point counts for objects that do not fit it, and
 * Decoder tells them apart by the first bytes. Coordinates are projected doubles in the record and
 * integers in the object, so both directions need the table's coordinate system. The two classes
 * mirror each other field by field, and a change to one layout must be made in both. Pens, brushes
 * and symbols come from the table's styles, except a text's pen, which is in the record.
 */
#include "server/dialects/geometry_record.h"

#include "csys/spaces.h"
#include "frame/errors.h"
#include "frame/styles/packing.h"
#include "geometry/sections.h"
#include "geometry/tidy.h"
#include "messages/server.h"

namespace zeph {
namespace {

constexpr std::size_t kHeaderBytes = 33;  // The kind and the bounds of the short form; zeros in the long one.
constexpr std::uint8_t kLongFormMark = 100;
// The long form gives its size twice, each less a fixed count: the bytes up to its mark, and five more.
constexpr std::uint32_t kLongSizeLessFirst = kHeaderBytes + 1;
// With 34 and 39 taken off, a long record of 200 bytes in all stores 166 and 161.
constexpr std::uint32_t kLongSizeLessSecond = kLongSizeLessFirst + 5;
constexpr std::size_t kPointBytes = 16;
constexpr std::size_t kShortFormGap = 4;  // Before the points of a point, line, polyline or region.
constexpr std::size_t kShortTextGap = 10;

// Relies on the order of ObjType: every kind after Ellipse is taken to have no record.
bool hasRecord(ObjType kind) {
  return kind != ObjType::None && kind != ObjType::RoundedRectangle && kind <= ObjType::Ellipse;
}

class Encoder {
 public:
  // Writes straight into the caller's buffer, which must outlive the encoder.
  Encoder(Bytes& record, const CoordSys& coordSys) : out_(ByteWriter::appendingTo(record)), coordSys_(coordSys) {}

  void shortForm(const MapObject& object) {
    out_.u8(static_cast<std::uint8_t>(object.kind()));
    // An arc stores its frame instead of its bounds, because the decoder rebuilds the arc from
    // that rectangle and the two angles.
    rect(object.kind() == ObjType::Arc ? object.arc().frame : object.mbr);
    switch (object.kind()) {
      case ObjType::Point:
        out_.fill(kShortFormGap);
        point(object.point().position);
        break;
      case ObjType::Line:
        out_.fill(kShortFormGap);
        point(object.line().start);
        point(object.line().end);
        break;
      case ObjType::Arc:
        out_.i16(object.arc().angles.start);
        out_.i16(object.arc().angles.end);
        break;
      case ObjType::Polyline:
      case ObjType::Region:
        out_.fill(kShortFormGap);
        point(object.poly().labelPoint);
        // Room for one more point after the label point. The decoder skips it together with the
        // gap, so the size must stay the same.
        out_.fill(kPointBytes);
        sections<std::uint16_t>(object.coords);
        break;
      case ObjType::Text: text(object); break;
      // The remaining kinds, such as a rectangle, are complete with their bounds: 33 bytes and the
      // closing zero.
      default: break;
    }
    out_.u8(0);
  }

  // Only polylines and regions can be large enough to need it.
  void longForm(const MapObject& object) {
    out_.fill(kHeaderBytes);
    out_.u8(kLongFormMark);
    // The sizes are known only at the end, so their place is kept here and filled in after the
    // closing zero has been counted.
    const std::size_t sizes = out_.position();
    out_.fill(2 * sizeof(std::uint32_t));
    out_.u16(static_cast<std::uint16_t>(object.kind()));
    out_.u8(1);
    rect(object.mbr);
    point(object.poly().labelPoint);
    sections<std::uint32_t>(object.coords);
    out_.u8(0);

    const auto size = static_cast<std::uint32_t>(out_.position());
    out_.seek(sizes);
    out_.u32(size - kLongSizeLessFirst);
    out_.u32(size - kLongSizeLessSecond);
  }

 private:
  void point(Point32 stored) {
    const PointD projected = xform_SysIntToProjected(stored, coordSys_);
    out_.f64(projected.x);
    out_.f64(projected.y);
  }

  void rect(const Rect32& stored) {
    const RectD projected = xform_SysIntRectToProjected(stored, coordSys_);
    for (const double edge : {projected.x1, projected.y1, projected.x2, projected.y2}) out_.f64(edge);
  }

  // Count is the width of each section's point count, 16 bits in the short form and 32 in the
  // long. The number of sections and the hole counts take 16 bits in both.
  template <class Count>
  void sections(const CoordBlock& coords) {
    out_.u16(static_cast<std::uint16_t>(coords.sections.size()));
    for (const ObjectSection& section : coords.sections) {
      out_.write(static_cast<Count>(section.pointCount));
      out_.u16(section.holeCount);
      for (const Point32 stored : coords.pointsOf(section)) point(stored);
    }
  }

  void text(const MapObject& object) {
    const TextShape& text = object.text();
    out_.i16(text.angle);
    out_.fill(kShortTextGap);
    // The height is converted as the y of a point, not as a length, and the decoder reverses it in
    // the same way.
    out_.f64(xform_SysIntToProjected(Point32{0, text.frameHeight}, coordSys_).y);
    point(text.labelEnd);
    out_.u16(static_cast<std::uint16_t>(text.string.size()));
    out_.bytes(mapf_PackFont(text.font));
    out_.bytes(mapf_PackPen(object.pen));
    rect(text.frame);
    out_.u8(static_cast<std::uint8_t>(text.flags()));
    // One byte more than the string is written; the decoder reads it and cuts it off again.
    out_.text(text.string, text.string.size() + 1);
  }

  ByteWriter out_;
  const CoordSys& coordSys_;
};

class Decoder {
 public:
  Decoder(ByteSpan record, const CoordSys& coordSys, MapObject& object)
      : in_(record), coordSys_(coordSys), object_(object) {}

  // Reads are not checked one by one; ranOut() is asked at the end, so a record that stops early
  // fails as a whole.
  bool read(const StyleBlock& styles) {
    unsigned kind = in_.u8();
    // A zero with fewer than 33 bytes after it is an object without geometry, such as the single
    // zero byte that the encoder writes. With more bytes, the zero opens the padding of a long
    // form.
    if (kind == 0 && in_.remaining() < kHeaderBytes) {
      object_.reset(ObjType::None);
      return !in_.ranOut();
    }
    if (kind == 0) {
      in_.seek(kHeaderBytes);
      if ((kind = in_.u8()) < kLongFormMark) return false;
    }
    // The mark may also be the very first byte, in which case the sizes follow it at once, without
    // padding.
    long_ = kind >= kLongFormMark;
    if (long_) {
      in_.skip(2 * sizeof(std::uint32_t));
      kind = in_.u16();
      in_.skip(1);
    }
    if (kind > static_cast<unsigned>(ObjType::BarChart)) return false;
    // Styles go in before the shape is read, so that text() can replace the pen with the one from
    // the record.
    obj_ResetStyled(object_, static_cast<ObjType>(kind), styles);
    return shape() && !in_.ranOut();
  }

 private:
  bool shape() {
    const ObjType kind = object_.kind();
    // The short form has bounds for every kind. In the long form, points, lines and kinds without
    // a record have none, and reading some would shift all later fields.
    const bool hasBounds = !long_ || (hasRecord(kind) && kind != ObjType::Point && kind != ObjType::Line);
    const RectD bounds = hasBounds ? projectedRect() : RectD{};
    if (hasBounds) object_.mbr = stored(bounds);
    switch (kind) {
      case ObjType::Point: {
        skipInShortForm(kShortFormGap);
        const Point32 position = point();
        obj_SetPointSymbol(object_, &position, nullptr);
        return true;
      }
      case ObjType::Line:
        skipInShortForm(kShortFormGap);
        object_.line() = {point(), point()};
        // Bounds with both x edges at 0 count as not filled in, and the ends of the line give them
        // instead. The long form always comes this way, as its bounds start out as zeros.
        if (bounds.x1 == 0 && bounds.x2 == 0) object_.mbr = rect_FromPoints32(object_.line().start, object_.line().end);
        return true;
      case ObjType::Arc: return arc();
      case ObjType::Polyline:
      case ObjType::Region: return sections();
      case ObjType::Text: return text();
      default: return true;
    }
  }

  bool arc() {
    const ArcAngles angles{in_.i16(), in_.i16()};
    // Angles are tenths of a degree, and up to two full turns are accepted: 0 to 7200.
    if (std::min(angles.start, angles.end) < 0 || std::max(angles.start, angles.end) > 2 * kFullTurn) return false;
    // obj_NewArc gives a whole new object, which would lose the pen set from the styles.
    const PenStyle pen = object_.pen;
    object_ = obj_NewArc(object_.mbr, angles);
    object_.pen = pen;
    return true;
  }

  bool sections() {
    skipInShortForm(kShortFormGap + kPointBytes);
    in_.skip(kPointBytes);  // The label point is worked out anew, and so are the holes.
    std::vector<Point32> points;
    for (unsigned left = in_.u16(); left > 0; --left) {
      const std::size_t count = long_ ? in_.u32() : in_.u16();
      in_.skip(sizeof(std::uint16_t));
      // Checked before the resize, so that a damaged count cannot ask for a huge buffer. With 160
      // bytes left, at most ten points are accepted. Dividing avoids the overflow that multiplying
      // the count could cause.
      if (in_.ranOut() || count > in_.remaining() / kPointBytes) return false;
      points.resize(count);
      for (Point32& each : points) each = point();
      // An empty section is passed over without failing the record.
      if (count > 0 && !obj_AddSection(object_, points)) return false;
    }
    // Has to wait for the last section, since the stored hole counts were skipped and a ring's
    // role depends on the others.
    obj_NormalizeRings(object_);
    return true;
  }

  bool text() {
    TextShape& text = object_.text();
    text.angle = in_.i16();
    skipInShortForm(kShortTextGap);
    text.frameHeight = xform_ProjectedToSysInt({0, in_.f64()}, coordSys_).y;
    text.labelEnd = point();
    // The length stands before the font in the short form, but after the flags in the long one.
    std::size_t length = long_ ? 0 : in_.u16();
    const ByteSpan font = in_.bytes(sizeof(PackedFont));
    const ByteSpan pen = in_.bytes(sizeof(PackedPen));
    text.frame = stored(projectedRect());
    text.setFlags(in_.u8());
    text.cornersStored = false;  // The record has the bit, but not the corners.
    if (long_) length = in_.u16();
    const std::string_view string = in_.text(length + 1).substr(0, length);
    // Must come before the unpacking: the font and pen spans may be too short when the record has
    // run out, and first() needs its full size.
    if (in_.ranOut()) return false;

    mapf_UnpackFont(font.first<sizeof(PackedFont)>(), text.font);
    object_.pen = mapf_UnpackPen(pen.first<sizeof(PackedPen)>());
    return obj_SetText(object_, string);
  }

  void skipInShortForm(std::size_t count) { in_.skip(long_ ? 0 : count); }
  // The braces matter: they guarantee that x is read before y, which plain function arguments
  // would not.
  Point32 point() { return xform_ProjectedToSysInt({in_.f64(), in_.f64()}, coordSys_); }
  RectD projectedRect() { return {in_.f64(), in_.f64(), in_.f64(), in_.f64()}; }
  // Normalized on both sides of the conversion, as the record may hold its edges in either order
  // and the conversion may reverse an axis.
  Rect32 stored(const RectD& rect) const {
    return rect_Normalize32(xform_ProjectedRectToSysInt(rect_NormalizeD(rect), coordSys_));
  }

  ByteReader in_;
  const CoordSys& coordSys_;
  MapObject& object_;
  bool long_ = false;
};

}  // namespace

// A kind without a record becomes a single zero byte, which reads back as None.
Bytes obj_EncodeServerGeometry(const MapObject& object, const CoordSys& coordSys) {
  if (!hasRecord(object.kind())) return {0};
  Bytes record;
  Encoder encoder(record, coordSys);
  obj_FitsShortRecord(object) ? encoder.shortForm(object) : encoder.longForm(object);
  return record;
}

bool obj_DecodeServerGeometry(ByteSpan record, const StyleBlock& styles, const CoordSys& coordSys, MapObject& object) {
  if (Decoder(record, coordSys, object).read(styles)) return true;
  // Clears whatever was filled in before the failure, so a caller does not get half an object.
  object.reset(ObjType::None);
  return fail(msg::ServerGeometryDamaged);
}

void obj_ResetStyled(MapObject& object, ObjType kind, const StyleBlock& styles) {
  object.reset(kind);
  if (kind == ObjType::Point) object.point().symbol = styles.symbol;
  if (obj_IsLinearKind(object)) object.pen = styles.linePen;
  // Comes after the linear test, so a kind that passes both ends up with the border pen.
  if (obj_HasBrush(object)) {
    object.pen = styles.borderPen;
    object.brush = styles.brush;
  }
}

}  // namespace zeph
