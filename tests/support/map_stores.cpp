/*
 * Keeps a map store in a temporary folder and turns its objects into text that tests can compare.
 * StoreOnDisk creates, reopens or replaces the files, always with the same setup. walkStore and
 * fetchRows then read the objects by two different routes, and both pass each one to describe, so
 * their results can be compared directly. Description collects the text, and describeShape adds
 * what is particular to a kind.
 */
#include "support/map_stores.h"

#include <sstream>

#include "frame/files/file.h"

namespace zeph::test {
namespace {

class Description {
 public:
  // The fold writes the values in argument order, so add("pen", 1, 2, 0) gives "pen(1 2 0 ) ". A
  // font or symbol among the values calls add again and nests its own brackets.
  template <class... Values>
  void add(const char* name, const Values&... values) {
    out_ << name << '(';
    (put(values), ...);
    out_ << ") ";
  }

  std::string text() const { return out_.str(); }

 private:
  template <class Number>
  void put(Number number) {
    // The plus promotes small integers to int; a std::uint8_t would otherwise come out as a
    // character. Scoped enums have no unary plus, so callers cast them.
    out_ << +number << ' ';
  }
  void put(const std::string& text) { out_ << '"' << text << "\" "; }
  void put(const StyleName& name) { put(std::string(name.view())); }
  void put(Point32 p) { out_ << p.x << ',' << p.y << ' '; }
  void put(const Rect32& r) { out_ << r.x1 << ',' << r.y1 << ".." << r.x2 << ',' << r.y2 << ' '; }
  void put(const FontStyle& f) {
    add("font", f.face, f.size, f.styleBits, f.box, f.halo, f.allCaps, f.expanded, f.foreColour, f.backColour);
  }
  void put(const SymbolStyle& s) {
    add("symbol", static_cast<int>(s.kind), s.code, s.size, s.colour, s.font, s.angle, s.bitmapName, s.bitmapOptions);
  }

  std::ostringstream out_;
};

void describeShape(const MapObject& o, Description& d) {
  switch (o.kind()) {
    case ObjType::Point: return d.add("point", o.point().position, o.point().symbol);
    case ObjType::Line: return d.add("line", o.line().start, o.line().end);
    case ObjType::Arc: return d.add("arc", o.arc().frame, o.arc().angles.start, o.arc().angles.end);
    case ObjType::Polyline:
    case ObjType::Region:
      d.add("poly", o.poly().labelPoint, o.poly().smooth);
      for (const ObjectSection& s : o.coords.sections) d.add("section", s.firstPoint, s.pointCount, s.holeCount, s.mbr);
      for (const Point32 point : o.coords.points) d.add("", point);
      return;
    case ObjType::Text: {
      const TextShape& t = o.text();
      // An unlabelled text gets a zero point here, so whatever its labelEnd holds cannot make two
      // descriptions differ.
      const Point32 labelEnd = obj_IsLabelledText(o) ? t.labelEnd : Point32{};
      return d.add("text", t.string, t.font, t.frame, t.frameHeight, t.angle, t.flags(), labelEnd);
    }
    case ObjType::RoundedRectangle: return d.add("corners", o.rounded().cornerWidth, o.rounded().cornerHeight);
    case ObjType::Frame: return d.add("frame", o.frame().value1, o.frame().value2, o.frame().flag);
    case ObjType::PieChart:
      for (const PieWedge& w : o.pie().wedges) d.add("", w.startCos, w.startSin, w.endCos, w.endSin, w.sweep, w.item);
      return d.add("pie", o.pie().half, o.pie().anchor);
    case ObjType::BarChart:
      for (const BarRecord& bar : o.bar().bars) d.add("", bar.length, bar.value, bar.negative);
      return d.add("bars", o.bar().half, o.bar().barWidth, o.bar().anchor);
    default: return;
  }
}

}  // namespace

// Depends on the order of the members: the folder must exist before the definition's path is made,
// and the definition before the setup takes it. Destruction runs the other way, so the store goes
// before its folder.
StoreOnDisk::StoreOnDisk()
    : definition(file_Register(folder / "table.TAB", FileType::Table)), setup{.definitionFile = definition} {}

bool StoreOnDisk::create(const CoordSys& coordSys) {
  return mapf_Create(store, MapStoreKind::MapFile, coordSys, setup);
}

bool StoreOnDisk::reopen() { return mapf_Open(store, MapStoreKind::MapFile, setup); }

bool StoreOnDisk::openBytes(std::string_view map, std::string_view id) {
  // Closed before its files are replaced, so that reopen starts from the given bytes.
  mapf_Close(store);
  folder.write(kMap, map);
  folder.write(kId, id);
  return reopen();
}

std::string describe(const MapObject& object) {
  Description d;
  d.add("kind", static_cast<int>(object.kind()), object.mbr);
  if (object.kind() != ObjType::Point) d.add("pen", object.pen.width, object.pen.pattern, object.pen.colour);
  if (const BrushStyle* b = obj_GetBrush(object))
    d.add("brush", b->pattern, b->foreColour, b->backColour, b->transparent);
  describeShape(object, d);
  return d.text();
}

std::optional<ObjectsByRow> walkStore(MapStore& store, const std::optional<Rect32>& area) {
  const MapStoreAccess access(store, FileMode::Read);
  ObjectIterator iterator;
  if (!access || !(area ? mapf_IterBeginRect(iterator, store, *area) : mapf_IterBegin(iterator, store))) return {};
  ObjectsByRow found;
  for (MapObject object; mapf_IterNext(iterator, store, WithCoords::Yes, object);) {
    // The objects are keyed by the row they carry. A second object with the same row fails the
    // walk instead of being dropped unnoticed.
    if (!found.emplace(object.user, describe(object)).second) return {};
  }
  // The loop ends in the same way after the last object and after an error; only the flag tells
  // them apart. An area without objects gives an empty map, not nullopt.
  return iterator.failed ? std::nullopt : std::optional(found);
}

ObjectsByRow fetchRows(MapStore& store, std::int32_t rows) {
  const MapStoreAccess access(store, FileMode::Read);
  ObjectsByRow found;
  MapObject object;
  for (std::int32_t row = 1; row <= rows; ++row) {
    // Keyed by the row asked for, where walkStore uses the row found in the object, so a row that
    // leads to the wrong object shows up when the two maps are compared. Rows that yield no object
    // are left out.
    if (mapf_FetchObject(store, row, WithCoords::Yes, object)) found[row] = describe(object);
  }
  return found;
}

}  // namespace zeph::test
