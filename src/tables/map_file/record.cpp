/*
 * Turns a Record into the bytes of an object record and back, and finds out which form it can
 * take. The order of the fields is described once, in layOut, which runs with a FieldReader to
 * decode, with a FieldWriter to encode, and with a FieldFitter to try the compact form without
 * touching bytes. The form must be settled before encoding, since mapf_EncodeRecord takes it as it
 * stands. Most kinds measure their compact coordinates from the block's base point; polylines and
 * regions bring their own.
 */
#include "tables/map_file/record.h"

#include <algorithm>
#include <cstdlib>

#include "geometry/packing.h"

namespace zeph {
namespace {

// Of TextShape::flags.
constexpr std::uint32_t kLabelLineOptions = 0xE0;

// The low eight options of a text go into the last byte of its length word, the ninth into the bit below.
constexpr std::uint16_t storedTextOptions(std::uint32_t flags) {
  // Flags 0x1E0 become 0xE080: 0xE0 moves to the high byte and 0x100 to 0x80. The seven bits below
  // stay 0.
  return static_cast<std::uint16_t>((flags & 0xFF) << 8 | (flags & 0x100) >> 1);
}

// Undoes storedTextOptions: 0xE080 gives 0x1E0 again. The low seven bits of the stored word are
// dropped.
constexpr std::uint32_t textOptions(std::uint16_t stored) { return stored >> 8 | (stored & 0x80u) << 1; }

// The layouts are written once, in `layOut`. It hands each field in turn to one of these three.

class FieldReader {
 public:
  FieldReader(ByteSpan bytes, RecordForm form, Point32 base) : in_(bytes), form_(form), base_(base) {}

  // Stored is the width in the file, T the one in the Record: a chart's one-byte count widens to
  // 16 bits here.
  template <class Stored, class T>
  void number(T& value) {
    value = in_.read<Stored>();
  }

  void skip(std::size_t count) { in_.skip(count); }
  void bytes(MutableByteSpan field) { std::ranges::copy(in_.bytes(field.size()), field.begin()); }
  void options(std::uint32_t& flags) { flags = textOptions(in_.u16()); }
  void length(std::int32_t& value) { value = form_ == RecordForm::Compact ? in_.u16() : in_.i32(); }

  void point(Point32& point) {
    point = form_ == RecordForm::Compact ? obj_UnpackPoint16(packedPoint(), base_) : in_.point32();
  }

  void rect(Rect32& rect) {
    Point32 first{};
    Point32 second{};
    point(first);
    point(second);
    rect = {first.x, first.y, second.x, second.y};
  }

  // The packed point stands in front of the base it is measured from, so its four bytes are held
  // until the base is read. The base then stays in base_, because the closing rectangle is
  // measured from it too.
  void pointAndOwnBase(Point32& point, const Rect32&) {
    const auto packed = packedPoint();
    base_ = in_.point32();
    point = obj_UnpackPoint16(packed, base_);
  }

 private:
  std::array<std::uint8_t, 4> packedPoint() { return std::bit_cast<std::array<std::uint8_t, 4>>(in_.u32()); }

  ByteReader in_;
  RecordForm form_;
  Point32 base_;
};

class FieldWriter {
 public:
  FieldWriter(MutableByteSpan bytes, RecordForm form, Point32 base) : out_(bytes), form_(form), base_(base) {}

  template <class Stored, class T>
  void number(T value) {
    out_.write(static_cast<Stored>(value));
  }

  void skip(std::size_t count) { out_.fill(count); }
  void bytes(ByteSpan field) { out_.bytes(field); }
  void options(std::uint32_t flags) { out_.u16(storedTextOptions(flags)); }
  // The cast keeps the value only if the form was fitted before: 65535 passes, while 65536 would
  // be stored as 0.
  void length(std::int32_t value) { form_ == RecordForm::Compact ? number<std::uint16_t>(value) : out_.i32(value); }
  void point(Point32 p) { form_ == RecordForm::Compact ? out_.bytes(obj_PackPoint16(p, base_)) : out_.point32(p); }
  void rect(const Rect32& r) { form_ == RecordForm::Compact ? out_.bytes(obj_PackRect16(r, base_)) : out_.rect32(r); }

  // The base is not kept in the Record but computed from the bounds at each encoding. It must be
  // set before point packs, and it stays for the closing rectangle. The block's base plays no
  // part, so these coordinates hold in any block.
  void pointAndOwnBase(Point32 p, const Rect32& bounds) {
    base_ = rect_Center32(bounds);
    point(p);
    out_.point32(base_);
  }

 private:
  ByteWriter out_;
  RecordForm form_;
  Point32 base_;
};

// Finds out whether the compact form would keep every value.
class FieldFitter {
 public:
  explicit FieldFitter(Point32 base) : base_(base) {}

  // What goes through number, skip, bytes and options is equally wide in the compact and the wide
  // form, so it cannot rule the compact one out.
  template <class Stored, class T>
  void number(T) {}

  void skip(std::size_t) {}
  void bytes(ByteSpan) {}
  void options(std::uint32_t) {}
  void length(std::int32_t value) { fits_ &= value >= 0 && value <= UINT16_MAX; }
  void point(Point32 p) { fits_ &= near(p.x, base_.x) && near(p.y, base_.y); }

  void rect(const Rect32& r) {
    point({r.x1, r.y1});
    point({r.x2, r.y2});
  }

  // Switches the base as the writer does; otherwise the rectangle would be tested against a point
  // from which it is not packed.
  void pointAndOwnBase(Point32 p, const Rect32& bounds) {
    base_ = rect_Center32(bounds);
    point(p);
  }

  bool fits() const { return fits_; }

 private:
  // Takes 64 bits because the distance between two 32-bit coordinates can overflow 32. The range
  // is symmetric: an offset of -32767 fits, -32768 does not.
  static bool near(std::int64_t value, std::int64_t base) { return std::abs(value - base) <= INT16_MAX; }

  Point32 base_;
  bool fits_ = true;
};

template <class Fields, class AnyRecord>
void layOutStyle(Fields& fields, AnyRecord& record, StyleKind kind) {
  auto& style = record.style(kind);
  if (record.form == RecordForm::Inline) {
    fields.bytes(std::span(style.bytes).first(mapf_StyleSize(kind)));
  } else {
    fields.template number<std::uint8_t>(style.index);
  }
}

template <class Fields, class AnyRecord>
void layOutPoly(Fields& fields, AnyRecord& record) {
  fields.template number<std::uint32_t>(record.dataPosition);
  fields.template number<std::uint32_t>(record.sizeWord);
  // On reading a simple polyline, record.count keeps the value it had.
  if (record.kind != RecordKind::SimplePolyline) fields.template number<std::uint16_t>(record.count);
  if (record.form == RecordForm::Compact) {
    fields.pointAndOwnBase(record.point, record.rect);
  } else {
    fields.point(record.point);
  }
}

template <class Fields, class AnyRecord>
void layOutText(Fields& fields, AnyRecord& record) {
  fields.template number<std::uint32_t>(record.dataPosition);
  fields.template number<std::uint16_t>(record.count);
  fields.options(record.flags);
  fields.template number<std::int16_t>(record.angle);
  fields.bytes(record.font);
  fields.point(record.point);
  fields.length(record.height);
  layOutStyle(fields, record, StyleKind::Name);
}

template <class Fields, class AnyRecord>
void layOutChart(Fields& fields, AnyRecord& record) {
  fields.template number<std::uint32_t>(record.dataPosition);
  if (record.kind == RecordKind::BarChart) fields.template number<std::int32_t>(record.width);
  fields.template number<std::uint8_t>(record.flags);
  fields.template number<std::uint8_t>(record.count);
  // The anchor goes through number and not through point, so it has 32 bits in each form and never
  // forces the wide one.
  fields.template number<std::int32_t>(record.anchor.x);
  fields.template number<std::int32_t>(record.anchor.y);
}

// The fields between the row id and the closing rectangle.
template <class Fields, class AnyRecord>
void layOutOwnFields(Fields& fields, AnyRecord& record) {
  switch (record.kind) {
    case RecordKind::VectorPoint: return fields.point(record.point);
    case RecordKind::FontPoint:
      fields.template number<std::uint8_t>(record.character);
      fields.template number<std::uint8_t>(record.pointSize);
      fields.bytes(record.font);
      fields.template number<std::int16_t>(record.angle);
      return fields.point(record.point);
    case RecordKind::BitmapPoint:
      // This byte has no field in Record: reading passes over it, and encoding fills it anew.
      fields.skip(1);
      fields.template number<std::uint8_t>(record.flags);
      return fields.point(record.point);
    case RecordKind::Line: fields.point(record.point); return fields.point(record.end);
    case RecordKind::Arc:
      fields.template number<std::int16_t>(record.angle);
      fields.template number<std::int16_t>(record.endAngle);
      return fields.rect(record.frame);
    case RecordKind::SimplePolyline:
    case RecordKind::Polyline:
    case RecordKind::LongPolyline:
    case RecordKind::Region:
    case RecordKind::LongRegion: return layOutPoly(fields, record);
    case RecordKind::Text: return layOutText(fields, record);
    case RecordKind::RoundedRectangle: fields.length(record.width); return fields.length(record.height);
    case RecordKind::Frame: fields.template number<std::uint32_t>(record.flags); return fields.bytes(record.frameText);
    case RecordKind::PieChart:
    case RecordKind::BarChart: return layOutChart(fields, record);
    case RecordKind::Rectangle:
    case RecordKind::Ellipse: return;
  }
}

// The rectangle and the styles count from the end of a record, which a later version may have made `extra` longer.
template <class Fields, class AnyRecord>
void layOut(Fields& fields, AnyRecord& record, std::size_t extra) {
  // The whole word is carried, with the kRecordDeleted bit if it is set: row 5, marked as deleted,
  // reads as 1073741829.
  fields.template number<std::uint32_t>(record.rowId);
  layOutOwnFields(fields, record);
  // A compact rectangle has 15 bytes. If the file's table says 17, extra is 2: bytes 5 and 6 are
  // skipped, the rectangle starts at 7, and the pen and brush indexes are 15 and 16.
  fields.skip(extra);
  const ObjType type = mapf_ObjTypeOf(record.kind);
  if (type != ObjType::Point && type != ObjType::Line) fields.rect(record.rect);
  // A text's face stands among its own fields.
  for (const StyleKind kind : mapf_RecordStyles(record.kind).subspan(type == ObjType::Text ? 1 : 0)) {
    layOutStyle(fields, record, kind);
  }
}

bool hasLabelLine(const Record& text) { return (text.flags & kLabelLineOptions) != 0; }

// Works on a copy, so that the trial values do not reach the caller. The form must be set before
// the run, as layOutPoly asks it whether to switch to the record's own base.
bool fitsCompact(Record record, Point32 base) {
  record.form = RecordForm::Compact;
  // Without a label line the point means nothing, so a leftover far from the base must not force
  // the wide form.
  if (record.kind == RecordKind::Text && !hasLabelLine(record)) record.point = base;
  FieldFitter fitter(base);
  layOut(fitter, record, 0);
  return fitter.fits();
}

}  // namespace

// The spans lie in static arrays and stay valid. Their order is the stored one, which layOut
// follows, so changing it changes the file format.
std::span<const StyleKind> mapf_RecordStyles(RecordKind kind) {
  static constexpr StyleKind kPoint[] = {StyleKind::Symbol, StyleKind::Name};
  static constexpr StyleKind kText[] = {StyleKind::Name, StyleKind::Pen};
  static constexpr StyleKind kArea[] = {StyleKind::Pen, StyleKind::Brush};
  switch (kind) {
    case RecordKind::VectorPoint: return std::span(kPoint).first(1);
    case RecordKind::FontPoint: return std::span(kPoint).last(1);
    case RecordKind::BitmapPoint: return kPoint;
    case RecordKind::Text: return kText;
    case RecordKind::Region:
    case RecordKind::LongRegion:
    case RecordKind::Rectangle:
    case RecordKind::RoundedRectangle:
    case RecordKind::Ellipse:
    case RecordKind::Frame: return kArea;
    // Lines, arcs, polylines and charts name a pen only.
    default: return std::span(kArea).first(1);
  }
}

Rect32 mapf_RecordBounds(const Record& record) {
  const Rect32 point = {record.point.x, record.point.y, record.point.x, record.point.y};
  switch (mapf_ObjTypeOf(record.kind)) {
    case ObjType::Point: return point;
    case ObjType::Line: return rect_FromPoints32(record.point, record.end);
    // A label line can leave the frame: a frame from 0,0 to 10,10 with its label end at 30,5 is
    // filed under 0,0 to 30,10.
    case ObjType::Text: return hasLabelLine(record) ? rect_Union32(record.rect, point) : record.rect;
    default: return record.rect;
  }
}

// Has to run again whenever the record goes to a block with another base. With a base of
// 1000,1000, a point at x = 33767 is still compact, and one at 33768 is wide.
void mapf_FitRecordCode(Record& record, Point32 blockBase) {
  if (record.form == RecordForm::Inline || mapf_IsPoly(record.kind)) return;
  record.form = fitsCompact(record, blockBase) ? RecordForm::Compact : RecordForm::Wide;
}

// The empty base is never used, since layOutPoly puts the centre of record.rect in its place
// first. The kind, rect and point must therefore be set. Bounds from 0 to 60000 have offsets of
// 30000 and fit; bounds from 0 to 70000 need 35000 and do not.
bool mapf_PolyFitsCompact(const Record& record) { return fitsCompact(record, {}); }

// Fields that the kind or form does not store keep what they held before. The kind and form come
// first, because the reader and the layout depend on them. The span must not be shorter than the
// built-in length for its code, as the difference is unsigned.
void mapf_DecodeRecord(ByteSpan bytes, Point32 blockBase, Record& record) {
  record.kind = mapf_RecordKind(bytes[0]);
  record.form = mapf_RecordForm(bytes[0]);
  FieldReader reader(bytes.subspan(kRecordRowAt), record.form, blockBase);
  layOut(reader, record, bytes.size() - kRecordLengths.of(bytes[0]));
}

void mapf_EncodeRecord(const Record& record, Point32 blockBase, MutableByteSpan bytes) {
  bytes[0] = record.code();
  FieldWriter writer(bytes.subspan(kRecordRowAt), record.form, blockBase);
  layOut(writer, record, bytes.size() - kRecordLengths.of(bytes[0]));
}

}  // namespace zeph
