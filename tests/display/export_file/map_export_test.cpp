/*
 * Arms the map export, draws the map, and reads the resulting bytes back with a reader of its own.
 * An armed drawing goes to the file and leaves the picture blank, so blank or inked pixels tell
 * whether the export was still armed. The first tests compare the decoded layers, styles, names
 * and objects with the map. The later ones stop the export by a cancel, a bad path or a failing
 * write, and compare snapshots of the folder to see that an earlier file is unchanged.
 */
#include <cstring>

#include "csys/spaces.h"
#include "display/map_fixture.h"
#include "messages/labels.h"
#include "support/coord_systems.h"
#include "support/file_faults.h"
#include "support/host_map.h"

namespace zeph::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

// A reader written from docs/formats/map-export.md, which shares nothing with the writer.
class ExportFile {
 public:
  // Code 1 is a point, 2 a line of two points, 3 a polyline and 4 a region. Style, name and row
  // are numbers that count from 1, so style 1 is the first entry of the block's styles.
  struct Object {
    std::uint64_t code, style, name, row;
    std::vector<Path> parts;
  };

  // What the file holds for one layer. Styles and names belong to their block and are numbered
  // afresh in each.
  struct Block {
    std::string table;
    Path bounds;
    std::uint64_t visibility = 0;
    std::vector<std::string> styles;  // the bytes after the tag
    std::vector<Object> objects;
    std::vector<std::string> names;
  };

  // Reads the whole file in one pass: 10 opening bytes, the two corners of the view, the zoom and
  // one more byte, then tagged records until a tag of 0. Records with tags 3 to 5 belong to the
  // layer record read last, so a layer has to come first.
  explicit ExportFile(std::string bytes) : bytes_(std::move(bytes)) {
    start = take(10);
    view = points(2);
    zoom = std::bit_cast<double>(number(8));
    take(1);
    while (const auto tag = number(1)) {
      if (tag == 2) readLayer();
      if (tag == 3) readStyle();
      if (tag == 4) readObject();
      if (tag == 5) blocks.back().names.push_back(text());
    }
    // The closing tag has to be the last byte of the file.
    EXPECT_EQ(position_, bytes_.size());
  }

  std::string start;
  Path view;
  double zoom = 0;
  std::vector<Block> blocks;

 private:
  std::string take(std::size_t count) {
    // Comparing with what is left, instead of adding to the position, cannot overflow however
    // large a count the file gives. The position never passes the end, so the subtraction cannot
    // wrap either.
    if (count > bytes_.size() - position_) throw std::runtime_error("the file is cut short");
    position_ += count;
    return bytes_.substr(position_ - count, count);
  }

  std::uint64_t number(std::size_t size) {
    std::uint64_t value = 0;
    // The highest byte comes first: 01 2C gives 300. The cast keeps a byte such as FF from being
    // extended with its sign, which would set all the higher bits.
    for (const char byte : take(size)) value = value << 8 | static_cast<std::uint8_t>(byte);
    return value;
  }

  std::string text() { return take(number(2)); }

  Path points(std::size_t count) {
    Path path(count);
    // Braces evaluate from left to right, so x is read before y. The object header below relies on
    // the same rule.
    for (Point32& point : path) point = {static_cast<std::int32_t>(number(4)), static_cast<std::int32_t>(number(4))};
    return path;
  }

  void readLayer() {
    Block& block = blocks.emplace_back();
    // The block was added just before, so the first layer must carry the number 1, the second 2
    // and so on.
    EXPECT_EQ(number(2), blocks.size());
    block.table = text();
    take(1);
    block.bounds = points(2);
    block.visibility = number(1);
    take(16);
  }

  // The length of a style depends on its kind: 7 bytes follow the kind for a pen and 17 for a pen
  // with a brush, while a symbol depends on its own sort and may carry a font or file name first.
  // The bytes are kept raw, kind included, for comparison as a whole.
  void readStyle() {
    const std::size_t first = position_;
    if (const auto kind = number(1); kind != 1) {
      take(kind == 2 ? 7 : 17);
    } else {
      const auto symbol = number(1);
      if (symbol != 0) text();
      // A sort of symbol above 2 makes at() throw, so the test fails there and does not read on
      // out of step.
      take(std::array{8, 15, 7}.at(symbol));
    }
    blocks.back().styles.push_back(bytes_.substr(first, position_ - first));
  }

  void readObject() {
    Object object = {number(1), number(1), number(4), number(4), {}};
    // A point and a line have no count of their own, as the code itself says how many points
    // follow. Other objects give the number of sections, one point that is passed over, and a
    // count before each section.
    if (object.code <= 2) {
      object.parts.push_back(points(object.code));
    } else {
      object.parts.resize(number(2));
      points(1);
      for (Path& part : object.parts) part = points(number(2));
    }
    blocks.back().objects.push_back(object);
  }

  std::string bytes_;
  std::size_t position_ = 0;
};

using namespace std::string_literals;

class MapExport : public MapFixture {
 protected:
  // The numbers have a different value in each byte, so a swapped or dropped byte would show in
  // the opening bytes of the file.
  bool arm(const std::string& name = "out.qtf", std::uint16_t version = 1) {
    return CVInitExportMapToQTF(map, (folder / name).c_str(), version, 0x0A0B0C0D, 0x0E0F);
  }

  // Arming lasts for one finished drawing, so each call arms anew and replaces out.qtf.
  ExportFile exported() {
    EXPECT_TRUE(arm());
    EXPECT_TRUE(inkBounds(map.draw()).empty());
    return ExportFile(folder.read("out.qtf"));
  }
};

// Compares a pair of points, as Pointwise hands them over. Two units on each axis allow for the
// rounding on the way through a projection and back.
MATCHER(IsNear, "") {
  const auto [a, b] = arg;
  return std::abs(a.x - b.x) <= 2 && std::abs(a.y - b.y) <= 2;
}

TEST_F(MapExport, AProjectedLayerComesBackInDegreesWithItsNames) {
  const CoordSys mercator = earthSystem(ZEPH_PROJ_MERCATOR, {0});
  const auto at = [&](double x, double y) {
    return xform_ProjectedToSysInt(xform_LonLatToProjected({x, y}, mercator), mercator);
  };
  // The ellipse in row 2 is not exported, which leaves a gap in the row numbers. Row 3 repeats the
  // name of row 1 in capitals and must share its entry.
  const std::vector<Row> rows = {{{"Ayr"}, obj_NewPoint(at(-4.5, 55.5))},
                                 {{"Oval"}, obj_NewFramed(ObjType::Ellipse, rect_FromPoints32(at(0, 50), at(1, 51)))},
                                 {{"AYR"}, obj_NewLine(at(-4, 50), at(2, 52))},
                                 {{"Road"}, polyline({{at(0, 50), at(1, 53), at(3, 54)}})},
                                 {{"Fife"}, filled({{at(0, 50), at(3, 50), at(3, 54)}}, 0x123456)}};
  map.add(*tables.emplace_back(folder / "north", std::vector<ColumnDef>{{"name", ValueKind::Text, 9}}, rows, mercator));
  CVViewEntireMap(map);

  const ExportFile file = exported();
  // The long argument shows as 0A 0B 0C 0D, and of 0x0E0F the byte 0F is present. The suffix s
  // keeps the zero bytes in the middle of the string.
  EXPECT_EQ(file.start, "\1\1\0\x0F\0\1\x0A\x0B\x0C\x0D"s);
  EXPECT_NEAR(file.zoom, map.view().zoom, 1);
  // The objects reach from 4.5 degrees west to 3 degrees east, so the middle of the view is at
  // -0.75 degrees, or -750,000 units.
  EXPECT_NEAR((file.view[0].x + file.view[1].x) / 2.0, -750'000, 20'000);
  ASSERT_THAT(file.blocks, SizeIs(1));
  const auto& block = file.blocks[0];
  EXPECT_EQ(block.table, "north");
  EXPECT_THAT(block.bounds, testing::Pointwise(IsNear(), {degrees(-4.5, 50), degrees(3, 55.5)}));
  EXPECT_THAT(block.names, ElementsAre("Ayr", "Road", "Fife"));
  ASSERT_THAT(block.styles, SizeIs(3));
  EXPECT_EQ(block.styles[1], "\2\2\0\1\xFF\0\0\0"s);
  // The first 8 bytes are the kind and the pen. The brush follows with its colour 12 34 56.
  EXPECT_EQ(block.styles[2].substr(8), "\2\xFF\x12\x34\x56\xFF\xFF\xFF\xFF\0"s);

  std::vector<std::array<std::uint64_t, 4>> numbers;
  for (const auto& object : block.objects) numbers.push_back({object.code, object.style, object.name, object.row});
  // Each entry is code, style, name and row. The line and the polyline share pen 2, and the line
  // uses name 1 because AYR matches Ayr.
  ASSERT_EQ(numbers, (decltype(numbers){{1, 1, 1, 1}, {2, 2, 1, 3}, {3, 2, 2, 4}, {4, 3, 3, 5}}));
  EXPECT_THAT(block.objects[0].parts[0], testing::Pointwise(IsNear(), {degrees(-4.5, 55.5)}));
  EXPECT_THAT(block.objects[2].parts[0],
              testing::Pointwise(IsNear(), {degrees(0, 50), degrees(1, 53), degrees(3, 54)}));
  // The triangle was given by three corners, and the file repeats the first to close it.
  EXPECT_THAT(block.objects[3].parts[0], SizeIs(4));

  EXPECT_FALSE(inkBounds(map.draw()).empty());  // One arming gives one file.
}

TEST_F(MapExport, StylesAreSharedLimitedOrFixedAndHiddenLayersAreEmpty) {
  // A map file holds no more than 255 pens, so the other styles are symbols.
  std::vector<MapObject> objects;
  for (int i = 0; i < 300; ++i) {
    // Even numbers become lines and odd ones points, each in a colour of its own: 150 pens and 150
    // symbols, more than the 255 styles a block can hold.
    MapObject& object = objects.emplace_back(i % 2 ? obj_NewPoint({i, i}) : obj_NewLine({i, i}, {i + 1, i}));
    (i % 2 ? object.point().symbol.colour : object.pen.colour) = i;
  }
  TableRecord& mixed = table("mixed", objects);
  map.add(mixed).displayMode = DisplayMode::Hidden;
  Layer& fixed = map.add(mixed);
  fixed.displayMode = DisplayMode::LayerStyles;
  fixed.styles.symbol = {.code = 65, .size = 9, .kind = SymbolKind::Font, .angle = 300};
  fixed.styles.symbol.font = {.styleBits = kFontShadow, .halo = true, .face = StyleName("F"), .backColour = kBlue};
  addTheme(map.add(mixed), ThemeType::DotDensity);

  const ExportFile file = exported();
  ASSERT_THAT(file.blocks, SizeIs(3));
  // The layer added last comes first in the file. Its theme gets no block of its own, so there are
  // three blocks.
  const auto& own = file.blocks[0];
  ASSERT_THAT(own.styles, SizeIs(255));
  ASSERT_THAT(own.objects, SizeIs(300));
  // Styles past the limit are replaced by one that is already there, but of the same kind: the
  // first byte of a style is 1 for symbols and 2 for pens, just like the object's code.
  for (const auto& object : own.objects) EXPECT_EQ(own.styles.at(object.style - 1)[0], object.code);

  ASSERT_THAT(file.blocks[1].styles, SizeIs(3));
  // The layer's own symbol, byte for byte: the font name F with its length, then 00 41 for code
  // 65, 00 09 for size 9, and at the end 01 2C for the angle of 300.
  EXPECT_EQ(file.blocks[1].styles[0], "\1\1\0\1F\0\x41\0\x09\x0A\xFF\0\0\0\xFF\0\0\xFF\x01\x2C"s);
  // With layer styles there is one style for each kind in a fixed order, so the style number
  // equals the object's code.
  for (const auto& object : file.blocks[1].objects) EXPECT_EQ(object.style, object.code);
  EXPECT_EQ(file.blocks[2].visibility, 0U);
  EXPECT_THAT(file.blocks[2].objects, IsEmpty());
}

TEST_F(MapExport, LongSectionsAreSplitOrThinned) {
  std::mt19937 random(3);
  const Path path = star(random, {0, 0}, 9'000'000, 40'000);
  map.add(table("long", {polyline({path}), region({path})}));

  const auto objects = exported().blocks.at(0).objects;
  ASSERT_THAT(objects, SizeIs(2));
  // A section holds at most 32,767 points. The second part starts by repeating the last point of
  // the first, so 32,767 + 7,234 is one more than the 40,000 points given.
  ASSERT_THAT(objects[0].parts, ElementsAre(SizeIs(32767), SizeIs(40'000 - 32766)));
  EXPECT_EQ(objects[0].parts[0].back(), objects[0].parts[1].front());
  // A region cannot be cut in two without changing its shape, so points are left out until it
  // fits, and the ring must still be closed.
  ASSERT_THAT(objects[1].parts, ElementsAre(SizeIs(32767)));
  EXPECT_EQ(objects[1].parts[0].front(), objects[1].parts[0].back());
}

TEST_F(MapExport, AnEmptyExportIsFinishedAndDisarmed) {
  exported();
  // 10 opening bytes, 16 for the view, 8 for the zoom, 1 more and the closing tag make 36.
  EXPECT_THAT(folder.read("out.qtf"), SizeIs(36));
  map.add(table("dot", {obj_NewPoint({0, 0})}));
  EXPECT_FALSE(inkBounds(map.draw()).empty());
}

// The poll of the cancel callback that asks to stop, counting from 1; none for 0.
int cancelAt = 0;
int polls = 0;
// The count goes up before it is compared, so it is at least 1 and a cancelAt of 0 never matches,
// even when polls was not reset.
ZephBool cancelAtPoll(int16_t /*binding*/) { return ++polls == cancelAt; }

// A cancel before anything is written begins nothing, and the next drawing writes the file. Any later cancel keeps
// the file that was there, says so, and disarms the export.
TEST_F(MapExport, ACancelLeavesTheEarlierFileWhole) {
  map.add(table("dots", {obj_NewPoint({0, 0}), obj_NewPoint({1, 1}), obj_NewPoint({2, 2})}));
  ASSERT_THAT(exported().blocks.at(0).objects, SizeIs(3));
  const std::string earlier = folder.read("out.qtf");
  // The map now has one layer more than the earlier file, so a file written by mistake could not
  // pass for the old one.
  map.add(table("line", {obj_NewLine({0, 0}, {5, 5})}));
  const auto before = folder.snapshot();
  const std::string path = folder / "out.qtf";
  CVSetCancelCallback(map, cancelAtPoll);

  cancelAt = 1;
  polls = 0;
  ASSERT_TRUE(arm());
  EXPECT_TRUE(inkBounds(map.draw()).empty());
  EXPECT_EQ(polls, 1);
  EXPECT_FALSE(CVHasErrors(map));
  EXPECT_EQ(folder.snapshot(), before);
  cancelAt = 0;
  // The drawing that was cancelled at its first poll began nothing, so the arming is still there
  // for this one.
  EXPECT_TRUE(inkBounds(map.draw()).empty()) << "still armed";
  EXPECT_THAT(ExportFile(folder.read("out.qtf")).blocks, SizeIs(2));
  // Puts the earlier bytes back, since the loop below compares the folder with the snapshot taken
  // before.
  folder.write("out.qtf", earlier);

  // Moves the cancel one poll later each time, until a drawing finishes with fewer polls than
  // that. This covers each point at which the export can be stopped.
  for (cancelAt = 2;; ++cancelAt) {
    SCOPED_TRACE(cancelAt);
    polls = 0;
    ASSERT_TRUE(arm());
    EXPECT_TRUE(inkBounds(map.draw()).empty());
    if (polls < cancelAt) break;
    EXPECT_EQ(polls, cancelAt);
    EXPECT_EQ(folder.snapshot(), before);
    EXPECT_EQ(takeErrors(map), "The map export to " + path + " was cancelled, and no file was written. ");
    EXPECT_FALSE(inkBounds(map.draw()).empty()) << "disarmed";
  }
  // One poll at the start, one for each of 2 layers and one for each of 4 objects make 7, and the
  // loop ends one past the last poll.
  EXPECT_GE(cancelAt, 8) << "before each layer and each object";
  EXPECT_FALSE(CVHasErrors(map));
  EXPECT_THAT(ExportFile(folder.read("out.qtf")).blocks, SizeIs(2));
  CVSetCancelCallback(map, nullptr);
}

TEST_F(MapExport, APathWhereNoFileCanBeMadeFailsAtArmingAndTheMapThenDraws) {
  map.add(table("dot", {obj_NewPoint({0, 0})}));
  folder.write("kept.qtf", "precious");
  const auto before = folder.snapshot();
  const std::string tooLong = std::string(300, 'n') + ".qtf";

  // A name that is too long, a folder that does not exist, a file used as a folder, and the folder
  // itself.
  for (const std::string& name : {tooLong, "missing/out.qtf"s, "kept.qtf/out.qtf"s, ""s}) {
    SCOPED_TRACE(name);
    for (const std::uint16_t version : {1, 2}) {  // The path is tried before the version.
      const std::string path = folder / name;
      EXPECT_FALSE(CVInitExportMapToQTF(map, path.c_str(), version, 0, 0));
      EXPECT_EQ(err_GetCount(), 1);
      EXPECT_TRUE(err_Holds(msg::ExportPathNotWritable));
      // The comparison stops after 200 characters of the path, so the message may shorten a very
      // long one.
      EXPECT_THAT(takeErrors(map), testing::StartsWith("The map cannot be exported to " + path.substr(0, 200)));
      EXPECT_FALSE(inkBounds(map.draw()).empty());
      EXPECT_EQ(folder.snapshot(), before);
    }
  }

  // Trying a new file leaves none behind.
  EXPECT_FALSE(arm("new.qtf", 2));
  EXPECT_TRUE(err_Holds(msg::ExportVersionUnknown));
  EXPECT_EQ(folder.snapshot(), before);
  EXPECT_TRUE(arm("new.qtf"));
  // Successful arming makes no file either. It appears when the map is drawn.
  EXPECT_EQ(folder.snapshot(), before);
}

TEST_F(MapExport, FailuresLeaveAnEarlierFileAlone) {
  map.add(table("dot", {obj_NewPoint({0, 0})}));
  folder.write("out.qtf", "precious");
  const auto before = folder.snapshot();

  EXPECT_TRUE(arm());
  // The refused second arming also takes back the first, so the next drawing goes to the picture.
  EXPECT_FALSE(arm("out.qtf", 2));
  EXPECT_TRUE(err_Holds(msg::ExportVersionUnknown));
  EXPECT_FALSE(inkBounds(map.draw()).empty());

  ASSERT_TRUE(arm());
  CVClearErrors(map);
  {
    // Writes fail from the first one on while this object lives. It ends before the folder is
    // compared.
    const FailingWrite fault(1);
    map.draw();
  }
  EXPECT_TRUE(CVHasErrors(map));
  EXPECT_EQ(folder.snapshot(), before);
}

// The file is written beside the host's, under a name that the host never sees.
TEST_F(MapExport, AWriteThatFailsIsToldWithTheHostsPath) {
  map.add(table("dots", {obj_NewPoint({0, 0}), obj_NewLine({0, 0}, {1, 1})}));
  folder.write("out.qtf", "precious");
  const auto before = folder.snapshot();
  const std::string path = folder / "out.qtf";
  // Lets one later write fail in each round, until a drawing no longer meets the fault. That last
  // drawing has written a complete file, which is checked after the loop.
  for (int n = 1;; ++n) {
    SCOPED_TRACE(n);
    ASSERT_TRUE(arm());
    // Clears what earlier rounds left, so that the text taken below comes from this drawing alone.
    CVClearErrors(map);
    {
      const FailingWrite fault(n, FailingWrite::Extent::Once);
      EXPECT_TRUE(inkBounds(map.draw()).empty());
      if (!fault.happened()) break;
    }
    const std::string told = takeErrors(map);
    EXPECT_THAT(told, testing::HasSubstr(" " + path + " ")) << told;
    EXPECT_THAT(told, testing::Not(testing::HasSubstr(".TMP"))) << told;
    EXPECT_EQ(folder.snapshot(), before);
  }
  EXPECT_FALSE(CVHasErrors(map));
  EXPECT_THAT(ExportFile(folder.read("out.qtf")).blocks, SizeIs(1));
}

}  // namespace
}  // namespace zeph::test
