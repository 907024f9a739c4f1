/*
 * Encodes the header and the layers of an export file as tagged big-endian records. A layer block
 * writes its layer record when constructed; each added object then appends an object record that
 * refers to its style and name by number. Styles and names are gathered on the way, so equal ones
 * share a number. Name records are written as new names turn up, while style records are encoded
 * on request from the list gathered so far, so they must be asked for after the last object is
 * added.
 */
#include "display/export_file/layer_block.h"

#include <algorithm>

#include "frame/text/collation.h"
#include "frame/text/strings.h"

namespace zeph {
namespace {

using Style = LayerBlock::Style;
using StyleKind = LayerBlock::StyleKind;

// The values of these three enumerations are written to the file as they stand, so changing one
// changes the format.
enum class Tag : std::uint8_t { Header = 1, Layer = 2, Style = 3, Object = 4, Name = 5 };
enum class ObjectCode : std::uint8_t { Point = 1, Line = 2, Polyline = 3, Region = 4 };
enum class Visibility : std::uint8_t { Hidden = 0, Shown = 1, InZoomRange = 2 };

// A style number is one byte and 0 stands for no style, which leaves 255.
constexpr std::size_t kMaxStyles = 255;
constexpr std::size_t kMaxName = 254;
constexpr std::size_t kMaxSectionPoints = 32767;

// Appends one record, big-endian.
class Record {
 public:
  // The writer appends to the given bytes, so records for the same buffer must be written one
  // after another, each finished before the next begins.
  Record(Bytes& bytes, Tag tag) : out_(ByteWriter::appendingTo(bytes)) { u8(toCode(tag)); }

  void u8(std::uint32_t value) { out_.u8(static_cast<std::uint8_t>(value)); }
  void u16(std::size_t value) { out_.writeBigEndian(static_cast<std::uint16_t>(value)); }
  void u32(std::uint32_t value) { out_.writeBigEndian(value); }
  void f64(double value) { out_.writeBigEndian(value); }
  // The top byte is always set to 255: 0x00102030 is written as 0xFF102030.
  void colour(Colour value) { u32(0xFF000000 | value); }

  void point(Point32 point) {
    out_.writeBigEndian(point.x);
    out_.writeBigEndian(point.y);
  }

  void rect(const Rect32& rect) {
    point({rect.x1, rect.y1});
    point({rect.x2, rect.y2});
  }

  void text(std::string_view text) {
    u16(text.size());
    out_.bytes(asBytes(text));
  }

 private:
  ByteWriter out_;
};

// ---- Styles

Style styleOf(const MapObject& object) {
  // Only what the kind uses is filled in, since styles are compared whole. Two lines with the same
  // pen thus share a style even if their brushes differ.
  if (object.kind() == ObjType::Point) return {.kind = StyleKind::Symbol, .symbol = object.point().symbol};
  if (object.kind() != ObjType::Region) return {.kind = StyleKind::Pen, .pen = object.pen};
  return {.kind = StyleKind::PenAndBrush, .pen = object.pen, .brush = object.brush};
}

std::uint32_t effectsOf(const FontStyle& font) {
  // Bold with a shadow gives 1 + 8 = 9.
  const auto bit = [](bool set, int place) { return set ? 1U << place : 0; };
  return bit(font.styleBits & kFontBold, 0) | bit(font.halo, 1) | bit(font.styleBits & kFontBorder, 2) |
         bit(font.styleBits & kFontShadow, 3);
}

void writeSymbol(Record& out, const SymbolStyle& symbol) {
  out.u8(toCode(symbol.kind));
  switch (symbol.kind) {
    case SymbolKind::Vector:
      out.u16(symbol.code);
      out.u16(symbol.size);
      out.colour(symbol.colour);
      break;
    case SymbolKind::Font:
      out.text(symbol.font.face.view());
      out.u16(symbol.code);
      out.u16(symbol.size);
      out.u8(effectsOf(symbol.font));
      out.colour(symbol.colour);
      out.colour(symbol.font.backColour);
      out.u16(symbol.angle);
      break;
    case SymbolKind::Bitmap:
      out.text(symbol.bitmapName.view());
      out.u16(symbol.size);
      out.colour(symbol.colour);
      out.u8(sym_GetStyleFlags(symbol));
      break;
  }
}

void writeStyle(Record out, const Style& style) {
  out.u8(toCode(style.kind));
  if (style.kind == StyleKind::Symbol) return writeSymbol(out, style.symbol);

  out.u8(style.pen.pattern);
  out.u16(style.pen.width);
  out.colour(style.pen.colour);
  // The pen part is common to both remaining kinds; only a region's style goes on with a brush.
  if (style.kind == StyleKind::Pen) return;

  out.u8(style.brush.pattern);
  out.colour(style.brush.foreColour);
  out.colour(style.brush.backColour);
  out.u8(style.brush.transparent);
}

// ---- Objects

ObjectCode codeOf(const MapObject& object) {
  switch (object.kind()) {
    case ObjType::Point: return ObjectCode::Point;
    case ObjType::Line: return ObjectCode::Line;
    case ObjType::Polyline: return ObjectCode::Polyline;
    // Whatever is no point, line or polyline is written as a region, which is why only exported
    // kinds may come here.
    default: return ObjectCode::Region;
  }
}

// A section of a polyline that is too long goes on in the next.
std::vector<std::span<const Point32>> sectionsOf(const MapObject& object) {
  // The spans point into the object's own coordinates, so the object must outlive them unchanged.
  std::vector<std::span<const Point32>> sections;
  for (const ObjectSection& section : object.coords.sections) {
    std::span<const Point32> points = object.coords.pointsOf(section);
    while (object.kind() == ObjType::Polyline && points.size() > kMaxSectionPoints) {
      sections.push_back(points.first(kMaxSectionPoints));
      // The next part starts with the last point of this one, so the line has no gap. A section of
      // 40000 points becomes parts of 32767 and 7234.
      points = points.subspan(kMaxSectionPoints - 1);
    }
    sections.push_back(points);
  }
  return sections;
}

// A ring that is too long is thinned evenly, and keeps both its ends.
void writeSection(Record& out, std::span<const Point32> points) {
  const std::size_t count = std::min(points.size(), kMaxSectionPoints);
  out.u16(count);
  for (std::size_t i = 0; i < count; ++i) {
    // A ring of 65533 points keeps every second one, from index 0 to 65532. Sections that fit are
    // copied point by point, which also keeps a single point from dividing by zero.
    out.point(points[count == points.size() ? i : i * (points.size() - 1) / (count - 1)]);
  }
}

void writeGeometry(Record& out, const MapObject& object) {
  if (object.kind() == ObjType::Point) return out.point(object.point().position);
  if (object.kind() == ObjType::Line) {
    out.point(object.line().start);
    return out.point(object.line().end);
  }
  const auto sections = sectionsOf(object);
  // This counts the sections after splitting, so it can exceed the number in the object.
  out.u16(sections.size());
  out.point(object.poly().labelPoint);
  for (const auto points : sections) writeSection(out, points);
}

Visibility visibilityOf(const Layer& layer) {
  // Hidden wins over a zoom range.
  if (layer.displayMode == DisplayMode::Hidden) return Visibility::Hidden;
  return has(layer.flags, LayerFlags::ZoomLayering) ? Visibility::InZoomRange : Visibility::Shown;
}

}  // namespace

Bytes qtf_EncodeHeader(const ExportHeader& header) {
  Bytes bytes;
  Record out(bytes, Tag::Header);
  out.u8(1);
  out.u8(0);
  out.u8(header.option2);
  out.u16(header.version);
  out.u32(header.option1);
  out.rect(header.view);
  out.f64(header.zoom);
  out.u8(toCode(header.zoomUnit));
  return bytes;
}

bool qtf_IsExportedKind(const MapObject& object) {
  return object.kind() == ObjType::Point || object.kind() == ObjType::Line || obj_IsPoly(object);
}

LayerBlock::LayerBlock(const Layer& layer, std::uint16_t number, const Rect32& bounds)
    : fixedStyles_(layer.displayMode == DisplayMode::LayerStyles) {
  Record out(layerRecord_, Tag::Layer);
  out.u16(number);
  out.text(layer_GetDisplayName(layer));
  out.u8(0);
  out.rect(bounds);
  out.u8(toCode(visibilityOf(layer)));
  out.f64(layer.zoomMinimum);
  out.f64(layer.zoomMaximum);

  if (fixedStyles_) {
    const StyleBlock& block = layer.styles;
    // The order must match the values of StyleKind, because styleNumber returns the kind itself as
    // the number: a pen is 2 and so has to be second.
    styles_ = {{.kind = StyleKind::Symbol, .symbol = block.symbol},
               {.kind = StyleKind::Pen, .pen = block.linePen},
               {.kind = StyleKind::PenAndBrush, .pen = block.borderPen, .brush = block.brush}};
  }
}

void LayerBlock::add(const MapObject& object, std::string_view name) {
  Record out(objectRecords_, Tag::Object);
  out.u8(toCode(codeOf(object)));
  out.u8(styleNumber(object));
  // A new name gets its record here, but in another buffer, so the object record being written is
  // not broken up.
  out.u32(nameNumber(name));
  out.u32(object.user);
  writeGeometry(out, object);
}

Bytes LayerBlock::styleRecords() const {
  Bytes bytes;
  for (const Style& style : styles_) writeStyle(Record(bytes, Tag::Style), style);
  return bytes;
}

std::uint8_t LayerBlock::styleNumber(const MapObject& object) {
  const Style style = styleOf(object);
  if (fixedStyles_) return toCode(style.kind);

  auto found = std::find(styles_.begin(), styles_.end(), style);
  if (found == styles_.end() && styles_.size() < kMaxStyles) found = styles_.insert(styles_.end(), style);
  if (found == styles_.end()) {
    // Once the list is full, a new style is replaced by the first one of the same kind. Without
    // one of that kind the number is 0.
    found = std::find_if(styles_.begin(), styles_.end(), [&](const Style& other) { return other.kind == style.kind; });
  }
  return found == styles_.end() ? 0 : static_cast<std::uint8_t>(found - styles_.begin() + 1);
}

// Names that an index would not tell apart are one, spelt as the first.
std::uint32_t LayerBlock::nameNumber(std::string_view name) {
  name = str_TrimRight(str_Truncate(name, kMaxName));
  // The size is read before the insertion, so numbers start at 1 and follow the order of the name
  // records. The key is made from the cut and trimmed name, so names that differ only in what was
  // removed share a number.
  const auto [entry, isNew] = nameNumbers_.try_emplace(cs_Normalise(name), nameNumbers_.size() + 1);
  if (isNew) Record(nameRecords_, Tag::Name).text(name);
  return entry->second;
}

}  // namespace zeph
