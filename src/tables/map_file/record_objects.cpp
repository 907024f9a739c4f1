/*
 * Converts between a MapObject and the Record that describes it in a block. On the way in,
 * mapf_RecordOf checks the limits, chooses the kind and fills the fields; mapf_EnterStyles then
 * enters the styles in the file's tables and notes their indexes in the record. On the way out,
 * mapf_ObjectOf rebuilds the object from a decoded record, with styles from the tables or from the
 * record itself. Points, strings and chart items are not converted here: the record has only their
 * sizes or counts, and the object is marked as lacking them.
 */
#include "tables/map_file/record_objects.h"

#include <algorithm>

namespace zeph {
namespace {

// Frames and charts use this bit of Record::flags alone; texts and bitmap symbols use the word as
// a set of options.
constexpr std::uint32_t kFlagBit = 1;

// ---- From objects

std::optional<RecordKind> pointKind(const SymbolStyle& symbol) {
  switch (symbol.kind) {
    case SymbolKind::Vector: return RecordKind::VectorPoint;
    case SymbolKind::Font: return RecordKind::FontPoint;
    case SymbolKind::Bitmap: return RecordKind::BitmapPoint;
  }
  return std::nullopt;
}

std::optional<RecordKind> recordKindOf(const MapObject& object) {
  switch (object.kind()) {
    case ObjType::Point: return pointKind(object.point().symbol);
    case ObjType::Line: return RecordKind::Line;
    case ObjType::Arc: return RecordKind::Arc;
    case ObjType::Polyline:
      // Tested before the section count, because there is no long form for a single section: a
      // polyline that is too big for the short record is a LongPolyline even with one section.
      if (!obj_FitsShortRecord(object)) return RecordKind::LongPolyline;
      return object.coords.sections.size() == 1 ? RecordKind::SimplePolyline : RecordKind::Polyline;
    case ObjType::Region: return obj_FitsShortRecord(object) ? RecordKind::Region : RecordKind::LongRegion;
    case ObjType::Text: return RecordKind::Text;
    case ObjType::Rectangle: return RecordKind::Rectangle;
    case ObjType::RoundedRectangle: return RecordKind::RoundedRectangle;
    case ObjType::Ellipse: return RecordKind::Ellipse;
    case ObjType::Frame: return RecordKind::Frame;
    case ObjType::PieChart: return RecordKind::PieChart;
    case ObjType::BarChart: return RecordKind::BarChart;
    case ObjType::None: break;
  }
  return std::nullopt;
}

// A font symbol's record keeps its character and its size in a byte each.
bool fitsFontPointRecord(const SymbolStyle& symbol) {
  // Other symbols pass with any code and size, since their records store neither. A font symbol
  // with code 256 is refused, as storePoint would cut it to 0.
  return symbol.kind != SymbolKind::Font || (symbol.code <= UINT8_MAX && symbol.size <= UINT8_MAX);
}

// The store functions narrow counts and sizes without a test of their own, so whatever would not
// survive that has to be refused here.
bool isWithinLimits(const MapObject& object) {
  switch (object.kind()) {
    case ObjType::Point: return fitsFontPointRecord(object.point().symbol);
    case ObjType::Polyline:
    case ObjType::Region: return obj_IsValidCoordBlock(object.coords);
    case ObjType::Text: return object.text().string.size() <= kMaxTextLength;
    case ObjType::PieChart: return object.pie().wedges.size() <= kMaxChartItems;
    case ObjType::BarChart: return object.bar().bars.size() <= kMaxChartItems;
    default: return true;
  }
}

void storePoint(const PointShape& point, Record& record) {
  const SymbolStyle& symbol = point.symbol;
  record.point = point.position;
  record.flags = sym_GetStyleFlags(symbol);
  record.character = static_cast<std::uint8_t>(symbol.code);
  record.pointSize = static_cast<std::uint8_t>(symbol.size);
  // An angle above 32767 turns negative here, and loadPoint undoes that: 40000 is held as -25536
  // and comes back as 40000.
  record.angle = static_cast<std::int16_t>(symbol.angle);
  // The font's colour is the only one that a font symbol stores.
  FontStyle font = symbol.font;
  font.foreColour = symbol.colour;
  record.font = mapf_PackFont(font);
}

// Needs record.kind and record.rect, which mapf_RecordOf sets first. The form is chosen here and
// not by mapf_FitRecordCode, since it also governs how the points are stored.
void storePoly(const MapObject& object, Record& record) {
  const CoordBlock& coords = object.coords;
  record.point = object.poly().labelPoint;
  record.count = static_cast<std::uint16_t>(coords.sections.size());

  // The bounds are trusted for filing the object, but not with the points themselves.
  const bool compact = mapf_PolyFitsCompact(record) && rect_Inside32(rect_Bounds32(coords.points), record.rect);
  // Points are packed from the centre of the bounds, so one that lies outside them could be too
  // far away for 16 bits. Such an object gets the wide form, even if the record itself would fit.
  record.form = compact ? RecordForm::Compact : RecordForm::Wide;

  // Only a simple polyline's size depends on the form: compact points take half the bytes. The
  // others give the size of the flat block, less 4 bytes a section in the short kinds: 12 less for
  // a region of three sections, nothing less for a LongRegion.
  const std::size_t size = record.kind == RecordKind::SimplePolyline
                               ? coords.points.size() * (compact ? kStoredPointBytes / 2 : kStoredPointBytes)
                               : coords.byteSize() - mapf_SectionDirSize(record.count, record.kind);
  record.sizeWord = static_cast<std::uint32_t>(size) | (object.poly().smooth ? kRecordSmooth : 0);
}

void storeText(const TextShape& text, Record& record) {
  // Replaces the object's bounds, which may take in the label line. mapf_RecordBounds adds the
  // label end again.
  record.rect = text.frame;
  record.count = static_cast<std::uint16_t>(text.string.size());
  record.flags = text.flags();
  record.angle = text.angle;
  record.font = mapf_PackFont(text.font);
  record.point = text.labelEnd;
  // One field serves two meanings, and keepFontSize tells which; loadText has to make the same
  // choice.
  record.height = text.keepFontSize ? text.font.size : text.frameHeight;
}

// The bytes behind a shorter style are zeros, so that equal styles give equal table entries.
template <class Packed>
StyleBytes padded(const Packed& packed) {
  StyleBytes bytes{};
  std::ranges::copy(packed, bytes.begin());
  return bytes;
}

// Only for texts and for font and bitmap symbols, whose records name a Name style.
const StyleName& nameOf(const MapObject& object) {
  if (object.kind() == ObjType::Text) return object.text().font.face;
  const SymbolStyle& symbol = object.point().symbol;
  return symbol.kind == SymbolKind::Font ? symbol.font.face : symbol.bitmapName;
}

StyleBytes packedStyle(const MapObject& object, StyleKind kind) {
  switch (kind) {
    case StyleKind::Pen: return padded(mapf_PackPen(object.pen));
    case StyleKind::Brush: return padded(mapf_PackBrush(object.brush));
    case StyleKind::Symbol: return padded(mapf_PackSymbol(object.point().symbol));
    case StyleKind::Name: break;
  }
  return padded(nameOf(object).bytes());
}

// These two styles are what RecordStyles returns when a lookup finds nothing, so they come back
// without an entry. Symbols and names are entered whatever they are.
bool needsNoEntry(const MapObject& object, StyleKind kind) {
  return (kind == StyleKind::Pen && sty_PenEqual(object.pen, kUnlistedPen)) ||
         (kind == StyleKind::Brush && sty_BrushEqual(object.brush, kUnlistedBrush));
}

// ---- To objects

// Looks a record's styles up, wherever they stand.
class RecordStyles {
 public:
  // Keeps references, so the tables and the record must outlive it.
  RecordStyles(const StyleTables& tables, const Record& record) : tables_(tables), record_(record) {}

  PenStyle pen() const {
    const StyleBytes* bytes = find(StyleKind::Pen);
    return bytes ? mapf_UnpackPen(std::span(*bytes).first<sizeof(PackedPen)>()) : kUnlistedPen;
  }

  BrushStyle brush() const {
    const StyleBytes* bytes = find(StyleKind::Brush);
    return bytes ? mapf_UnpackBrush(std::span(*bytes).first<sizeof(PackedBrush)>()) : kUnlistedBrush;
  }

  void fillSymbol(SymbolStyle& symbol) const {
    if (const StyleBytes* bytes = find(StyleKind::Symbol)) {
      mapf_UnpackSymbol(std::span(*bytes).first<sizeof(PackedSymbol)>(), symbol);
    } else {
      symbol = kUnlistedSymbol;
    }
  }

  // The view can lie in the tables or in the record, so copy it before either changes.
  std::string_view name(std::string_view otherwise) const {
    const StyleBytes* bytes = find(StyleKind::Name);
    return bytes ? ByteReader(*bytes).text(bytes->size()) : otherwise;
  }

  // The record holds the packed font in each of its forms; only the face is looked up as a style.
  FontStyle font() const {
    FontStyle font{.face = StyleName(name(kUnlistedFace))};
    mapf_UnpackFont(record_.font, font);
    return font;
  }

 private:
  // Null only for the forms with indexes, when the table has no such entry. An inline record
  // always has its bytes, so the tables are not asked.
  const StyleBytes* find(StyleKind kind) const {
    const RecordStyle& style = record_.style(kind);
    return record_.form == RecordForm::Inline ? &style.bytes : tables_.find(kind, style.index);
  }

  const StyleTables& tables_;
  const Record& record_;
};

void loadPoint(const Record& record, const RecordStyles& styles, PointShape& point) {
  point.position = record.point;
  SymbolStyle& symbol = point.symbol;
  // A font symbol's record names no Symbol style. Its code, size and angle are its own fields, and
  // its colour comes out of the packed font, where storePoint put it.
  if (record.kind == RecordKind::FontPoint) {
    symbol.kind = SymbolKind::Font;
    symbol.code = record.character;
    symbol.size = record.pointSize;
    symbol.angle = static_cast<std::uint16_t>(record.angle);
    symbol.font = styles.font();
    symbol.colour = symbol.font.foreColour;
    return;
  }
  // Comes before the custom name and flags, because without an entry it replaces the whole symbol.
  styles.fillSymbol(symbol);
  if (record.kind == RecordKind::BitmapPoint) {
    sym_SetCustomName(symbol, styles.name({}));
    sym_SetCustomFlags(symbol, record.flags);
  }
}

// The end comes out above the start.
ArcAngles loadAngles(const Record& record) {
  // A start this high is reduced to less than one turn, so that an end raised to a full turn above
  // it still fits in 16 bits.
  const int start = record.angle > INT16_MAX - kFullTurn ? record.angle % kFullTurn : record.angle;
  // Equal angles make a full turn: 0 and 0 come out as 0 and kFullTurn.
  int end = record.endAngle;
  while (end <= start) end += kFullTurn;
  return {static_cast<std::int16_t>(start), static_cast<std::int16_t>(end)};
}

// The order matters: the flags have to be set before keepFontSize is read, and the font before its
// size, which the assignment would overwrite.
void loadText(const Record& record, const RecordStyles& styles, TextShape& text) {
  text.setFlags(record.flags);
  text.frame = record.rect;
  text.angle = record.angle;
  text.labelEnd = record.point;
  text.font = styles.font();
  if (text.keepFontSize) {
    text.font.size = static_cast<std::int16_t>(record.height);
  } else {
    text.frameHeight = record.height;
  }
}

}  // namespace

// Returns nothing for an object without a record kind or beyond the limits. The row id, data
// position and style indexes are still 0, for the caller to fill in. The form is final only for
// polylines and regions; others need mapf_FitRecordCode once their block is known.
std::optional<Record> mapf_RecordOf(const MapObject& object) {
  const auto kind = recordKindOf(object);
  if (!kind || !isWithinLimits(object)) return std::nullopt;

  Record record{.kind = *kind, .rect = object.mbr};
  switch (object.kind()) {
    case ObjType::Point: storePoint(object.point(), record); break;
    case ObjType::Line:
      record.point = object.line().start;
      record.end = object.line().end;
      break;
    case ObjType::Arc:
      record.frame = object.arc().frame;
      record.angle = object.arc().angles.start;
      record.endAngle = object.arc().angles.end;
      break;
    case ObjType::Polyline:
    case ObjType::Region: storePoly(object, record); break;
    case ObjType::Text: storeText(object.text(), record); break;
    case ObjType::RoundedRectangle:
      record.width = object.rounded().cornerWidth;
      record.height = object.rounded().cornerHeight;
      break;
    case ObjType::Frame: record.flags = object.frame().flag; break;
    case ObjType::PieChart:
      record.flags = object.pie().half;
      record.anchor = object.pie().anchor;
      record.count = static_cast<std::uint16_t>(object.pie().wedges.size());
      break;
    case ObjType::BarChart:
      record.flags = object.bar().half;
      record.anchor = object.bar().anchor;
      record.width = object.bar().barWidth;
      record.count = static_cast<std::uint16_t>(object.bar().bars.size());
      break;
    default: break;
  }
  return record;
}

// The record must come from mapf_RecordOf for the same object, as its kind decides which styles
// are asked for. A style that needs no entry leaves its index at 0. On failure, styles entered
// earlier stay in the tables, so the call belongs inside a MapFileEdit.
bool mapf_EnterStyles(MapFile& file, const MapObject& object, Record& record) {
  for (const StyleKind kind : mapf_RecordStyles(record.kind)) {
    if (needsNoEntry(object, kind)) continue;
    const auto index = mapf_FindOrAddStyle(file, kind, packedStyle(object, kind));
    if (!index) return false;
    record.style(kind).index = *index;
  }
  return true;
}

// An inline record has no entries to give back. For the others, the index of each named style is
// passed on, even the 0 of one that needed no entry. The first failure ends the loop, with the
// later styles not released.
bool mapf_ReleaseStyles(MapFile& file, const Record& record) {
  const auto release = [&](StyleKind kind) { return mapf_ReleaseStyle(file, kind, record.style(kind).index); };
  return record.form == RecordForm::Inline || std::ranges::all_of(mapf_RecordStyles(record.kind), release);
}

// The reset comes first, as it sets the type on which the shape accessors and obj_HasBrush depend.
void mapf_ObjectOf(const StyleTables& tables, const Record& record, MapObject& object) {
  const RecordStyles styles(tables, record);
  object.reset(mapf_ObjTypeOf(record.kind));
  object.user = record.rowId;
  object.mbr = mapf_RecordBounds(record);
  // Tells the holder of the object that its points, string or chart items have yet to be read from
  // the coordinate data.
  object.coordsOmitted = mapf_HasCoordData(record.kind);
  // A point has its colours in its symbol, and its record names no pen.
  if (object.kind() != ObjType::Point) object.pen = styles.pen();
  if (obj_HasBrush(object)) object.brush = styles.brush();

  // Other bits are ignored: a frame's stored 3 counts as set, and mapf_RecordOf would write it
  // back as 1.
  const bool flag = (record.flags & kFlagBit) != 0;
  switch (object.kind()) {
    case ObjType::Point: loadPoint(record, styles, object.point()); break;
    case ObjType::Line: object.line() = {record.point, record.end}; break;
    case ObjType::Arc: object.arc() = {record.frame, loadAngles(record)}; break;
    case ObjType::Polyline:
    case ObjType::Region: object.poly() = {record.point, (record.sizeWord & kRecordSmooth) != 0}; break;
    case ObjType::Text: loadText(record, styles, object.text()); break;
    case ObjType::RoundedRectangle: object.rounded() = {record.width, record.height}; break;
    case ObjType::Frame: object.frame().flag = flag; break;
    case ObjType::PieChart:
      object.pie().half = flag;
      object.pie().anchor = record.anchor;
      break;
    case ObjType::BarChart:
      object.bar().half = flag;
      object.bar().barWidth = record.width;
      object.bar().anchor = record.anchor;
      break;
    default: break;
  }
}

}  // namespace zeph
