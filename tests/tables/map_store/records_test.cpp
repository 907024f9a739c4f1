/*
 * Checks how objects become records in a map file, down to the bytes. Sample builds a record and
 * its coordinate data by hand in one of three forms, and kFamilies pairs each group of three codes
 * with the object it should decode to. EveryRecordCode takes all 51 codes through reading,
 * re-encoding, block splits and the writer. The later tests cover the writer's choice of code,
 * refusals, character sets and the shared style tables, whose entries are reused, freed and
 * matched by score.
 */
#include <gtest/gtest.h>

#include <functional>

#include "frame/errors.h"
#include "frame/files/text_file.h"
#include "hand_built.h"
#include "messages/map_store.h"
#include "support/map_stores.h"
#include "support/objects.h"
#include "tables/map_file/record.h"

namespace zeph::test {
namespace {

constexpr Rect32 kBounds = {1100, 2100, 1300, 2500};
constexpr Point32 kCentre = {1200, 2300};
// Lies left of the sample base (1000, 2000), so the compact form has to store a negative offset,
// -10.
constexpr Point32 kSpot = {990, 2030};
// Decodes to sampleFont(): the style bits, a byte that holds halo and expanded, then two colours
// of three bytes. The face name is not here but follows in a style field of its own.
const Raw kRawFont = Raw().u8({0x23, 0x0A, 1, 2, 3, 4, 5, 6});

// A record and its coordinate data, in the form that its code asks for.
struct Sample {
  // The three codes of a family differ in form. Of 13, 14 and 15, the first is compact, with
  // 16-bit offsets; the second has 32-bit coordinates; the third has those too, but holds its
  // styles inline instead of as indexes.
  explicit Sample(int code) : compact(code % 3 == 1), inlined(code % 3 == 0) { record.u8({code}).u32({1}); }

  Sample& point(Point32 p, Raw* to = nullptr) {
    Raw& out = to ? *to : record;
    compact ? out.u16({p.x - base.x, p.y - base.y}) : out.u32({p.x, p.y});
    return *this;
  }
  Sample& rect(const Rect32& r = kBounds, Raw* to = nullptr) { return point({r.x1, r.y1}, to).point({r.x2, r.y2}, to); }
  Sample& length(int value) { return add(compact ? Raw().u16({value}) : Raw().u32({value})); }
  // Indexes count from 1; an index of 0 gives the default style instead of an entry.
  Sample& style(const Raw& packed) { return add(inlined ? packed : Raw().u8({1})); }
  Sample& area() { return rect().style(kRawPen).style(kRawBrush); }
  Sample& add(const Raw& raw) {
    record.add(raw);
    return *this;
  }

  bool compact;
  bool inlined;
  // Compact points are relative to this. poly() moves it to the centre that its record states.
  Point32 base = {1000, 2000};
  Raw record;
  Raw data;
};

// These values must agree with kRawPen and kRawBrush, whose bytes the samples store.
MapObject styled(MapObject object) {
  object.pen = {.width = 3, .pattern = 5, .colour = 0x112233};
  object.brush = {.pattern = 7, .foreColour = 0x445566, .backColour = 0x778899, .transparent = true};
  return object;
}

MapObject framed(ObjType kind) {
  MapObject object = styled(MapObject(kind));
  object.mbr = kBounds;
  return object;
}

FontStyle sampleFont() {
  return {.styleBits = 0x23,
          .halo = true,
          .expanded = true,
          .face = StyleName("Name"),
          .foreColour = 0x010203,
          .backColour = 0x040506};
}

MapObject pointWith(const SymbolStyle& symbol) {
  MapObject object = obj_NewPoint(kSpot);
  object.point().symbol = symbol;
  return object;
}

enum class Directory { None, Short, Long };

// With a directory, the two sections' points are stored in the opposite order.
MapObject poly(Sample& s, ObjType kind, Directory directory) {
  const Path outer = {{1100, 2100}, {1300, 2100}, {1300, 2500}, {1100, 2100}};
  const Path inner = {{1250, 2150}, {1280, 2150}, {1280, 2200}, {1250, 2150}};
  MapObject object = framed(kind);
  object.poly() = {{1290, 2140}, kind == ObjType::Polyline};
  const std::int64_t smooth = kind == ObjType::Polyline ? 0x80000000 : 0;
  s.base = kCentre;
  if (directory == Directory::None) {
    object.coords = {{{0, 4, 0, kBounds}}, outer};
    // A single section has no directory, and the size is that of the stored points: four at 4
    // bytes when compact, at 8 otherwise. The top bit carries the smooth flag.
    s.record.u32({1544, smooth + (s.compact ? 16 : 32)});
  } else {
    const bool isLong = directory == Directory::Long;
    object.coords = {{{4, 4, 1, kBounds}, {0, 4, 0, {1250, 2150, 1280, 2200}}}, inner};
    object.coords.points.insert(object.coords.points.end(), outer.begin(), outer.end());
    // With a directory, sizes and offsets are counted as for wide coordinates even in a compact
    // record: two entries of 24 bytes and eight points of 8 make 112. The long form counts 28 for
    // an entry, giving 120.
    s.record.u32({1544, smooth + (isLong ? 120 : 112)}).u16({2});
    for (const ObjectSection& section : object.coords.sections) {
      (isLong ? s.data.u32({4}) : s.data.u16({4})).u16({section.holeCount});
      // The first section starts at point 4, so its offset in the short form is 48 + 32 = 80,
      // while the second section has 48.
      s.rect(section.mbr, &s.data).data.u32({(isLong ? 56 : 48) + 8 * section.firstPoint});
    }
  }
  for (const Point32 point : object.coords.points) s.point(point, &s.data);
  s.point({1290, 2140});
  if (s.compact) s.record.u32({kCentre.x, kCentre.y});
  kind == ObjType::Region ? s.area() : s.rect().style(kRawPen);
  return object;
}

MapObject text(Sample& s) {
  // The options are: centred, a simple label line, and in the wide form a fixed font size.
  const bool fixedSize = !s.compact && !s.inlined;
  s.record.u32({1544}).u16({5}).u8({fixedSize ? 0x80 : 0, 0x22}).u16({450}).add(kRawFont);
  // The length 77 is the frame height, or the font size when the option for a fixed size is set.
  s.point(kSpot).length(77).style(kRawName).rect().style(kRawPen).data.text("Hello");
  MapObject object = framed(ObjType::Text);
  // The bounds take in the end of the label line, which lies outside the frame.
  object.mbr = {990, 2030, 1300, 2500};
  object.text() = {.string = "Hello",
                   .font = sampleFont(),
                   .frame = kBounds,
                   .frameHeight = fixedSize ? 0 : 77,
                   .angle = 450,
                   .justification = TextJustification::Center,
                   .labelLine = LabelLineKind::Simple,
                   .labelEnd = kSpot,
                   .keepFontSize = fixedSize};
  object.text().font.size = fixedSize ? 77 : 0;
  return object;
}

// By the first of its three codes: writes the sample and gives the object it stands for.
const std::map<int, std::function<MapObject(Sample&)>> kFamilies = {
    {1,
     [](Sample& s) {
       s.point(kSpot).style(kRawSymbol);
       return pointWith({.code = 300, .colour = 0xAABBCC, .size = 18});
     }},
    {4,
     [](Sample& s) {
       // The line starts at its right end, so a codec that sorted the two ends would not give the
       // same bytes back.
       s.point({1300, 2100}).point({1100, 2500}).style(kRawPen);
       return styled(obj_NewLine({1300, 2100}, {1100, 2500}));
     }},
    {7, [](Sample& s) { return poly(s, ObjType::Polyline, Directory::None); }},
    {10,
     [](Sample& s) {
       // The end angle 100 is less than the start 3000, so decoding adds a full turn of 3600 and
       // encoding takes it off again.
       s.add(Raw().u16({3000, 100})).rect({900, 1900, 1300, 2500}).rect().style(kRawPen);
       MapObject object = framed(ObjType::Arc);
       object.arc() = {{900, 1900, 1300, 2500}, {3000, 3700}};
       return object;
     }},
    {13, [](Sample& s) { return poly(s, ObjType::Region, Directory::Short); }},
    {16, text},
    {19, [](Sample& s) { return s.area(), framed(ObjType::Rectangle); }},
    {22,
     [](Sample& s) {
       // 40000 is above the signed 16-bit range but must survive the compact form, which therefore
       // treats lengths as unsigned.
       s.length(40000).length(30).area();
       MapObject object = framed(ObjType::RoundedRectangle);
       object.rounded() = {40000, 30};
       return object;
     }},
    {25, [](Sample& s) { return s.area(), framed(ObjType::Ellipse); }},
    {28,
     [](Sample& s) {
       // The padded text is no part of the object, yet re-encoding has to return it unchanged.
       s.add(Raw().u32({1}).text("kept, not read", 60)).area();
       MapObject object = framed(ObjType::Frame);
       object.frame().flag = true;
       return object;
     }},
    {31,
     [](Sample& s) {
       s.add(Raw().u32({1544}).u8({1, 2}).u32({-7, 8})).rect().style(kRawPen);
       s.data.u16({1, -2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
       MapObject object = framed(ObjType::PieChart);
       object.pie() = {true, {-7, 8}, {{1, -2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}}};
       return object;
     }},
    {34,
     [](Sample& s) {
       s.add(Raw().u32({1544, 55}).u8({1, 2}).u32({-7, 8})).rect().style(kRawPen);
       // Each bar takes 14 bytes in all three forms, as these values are not coordinates.
       s.data.u32({10}).f64({2.5}).u16({0}).u32({20}).f64({-4.25}).u16({1});
       MapObject object = framed(ObjType::BarChart);
       object.bar() = {true, 55, {-7, 8}, {{10, 2.5, false}, {20, -4.25, true}}};
       return object;
     }},
    {37, [](Sample& s) { return poly(s, ObjType::Polyline, Directory::Short); }},
    {40,
     [](Sample& s) {
       // The record has no separate symbol colour; it is taken from the font's foreground.
       s.add(Raw().u8({200, 24}).add(kRawFont).u16({1800})).point(kSpot).style(kRawName);
       return pointWith({200, 0x010203, 24, SymbolKind::Font, sampleFont(), 1800});
     }},
    {43,
     [](Sample& s) {
       // Only the colour and size come from the symbol style; its code 300 is not used.
       s.add(Raw().u8({0, 2})).point(kSpot).style(kRawSymbol).style(kRawName);
       return pointWith({.colour = 0xAABBCC,
                         .size = 18,
                         .kind = SymbolKind::Bitmap,
                         .bitmapName = StyleName("Name"),
                         .bitmapOptions = 2});
     }},
    {46, [](Sample& s) { return poly(s, ObjType::Region, Directory::Long); }},
    {49, [](Sample& s) { return poly(s, ObjType::Polyline, Directory::Long); }},
};

class EveryRecordCode : public testing::TestWithParam<int> {
 protected:
  Sample sample{GetParam()};
  // Rounds the code down to the first of its family, 15 to 13 for instance. Calling the family
  // fills the sample, so this member must be declared after it and before expected.
  const MapObject object = kFamilies.at(GetParam() - (GetParam() - 1) % 3)(sample);
  const ObjectsByRow expected = {{1, describe(object)}};
  StoreOnDisk table;
};

TEST_P(EveryRecordCode, DecodesAndSurvivesBeingMovedBySplits) {
  ASSERT_TRUE(table.openBytes(handBuiltFile(sample.record, sample.data).bytes, Raw().u32({1044}).bytes));
  EXPECT_EQ(walkStore(table.store), expected);
  EXPECT_EQ(fetchRows(table.store, 2), expected);

  Record record;
  Bytes encoded(sample.record.size());
  mapf_DecodeRecord(asBytes(sample.record.bytes), {1000, 2000}, record);
  mapf_EncodeRecord(record, {1000, 2000}, encoded);
  EXPECT_EQ(asText(encoded), sample.record.bytes);

  // Far objects make the record wide, near ones compact again.
  MapStoreAccess access(table.store, FileMode::ReadWrite);
  for (int row = 2; row < 300; ++row) {
    ASSERT_TRUE(mapf_AddObject(table.store, obj_NewPoint({row < 60 ? row * 9000 : 1000 + row, 2000}), row));
    // Checked after each insertion, because a split may move the record to another block and
    // encode it against a new base.
    ASSERT_EQ(fetchRows(table.store, 1), expected) << row;
  }
}

TEST_P(EveryRecordCode, RoundTripsThroughTheWriter) {
  ASSERT_TRUE(table.create());
  MapStoreAccess access(table.store, FileMode::ReadWrite);
  // Only the object is compared, since the writer chooses the code itself and need not pick the
  // one under test.
  ASSERT_TRUE(mapf_AddObject(table.store, object, 1) && access.end() && table.reopen());
  EXPECT_EQ(walkStore(table.store), expected);
}

INSTANTIATE_TEST_SUITE_P(MapFile, EveryRecordCode, testing::Range(1, 52), testing::PrintToStringParamName());

TEST(MapFileRecords, TheWriterLaysOutAWholeFile) {
  Sample sample(13);
  const MapObject object = poly(sample, ObjType::Region, Directory::Short);
  StoreOnDisk table;
  ASSERT_TRUE(table.create());
  MapStoreAccess access(table.store, FileMode::ReadWrite);
  ASSERT_TRUE(mapf_AddObject(table.store, object, 1) && access.end());

  // The sample is relative to kCentre, which the writer also makes the block's base, so the
  // hand-built record can stay as it is. The patches supply what else the writer sets, such as the
  // bounds of the file.
  Raw file = handBuiltFile(sample.record, sample.data);
  file.patch(256 + 8, Raw().f64({unit_Convert(DistanceUnit::Mile, 1, DistanceUnit::Degree)}));
  file.patch(256 + 16, Raw().u32({1100, 2100, 1300, 2500})).patch(256 + 68, Raw().u32({1, 0, 112}));
  file.patch(256 + 100, Raw().u8({1, 1, 0, 0})).patch(1024 + 4, Raw().u32({kCentre.x, kCentre.y}));
  // Cuts the contents of the last block to the 24 bytes that remain when only this region's styles
  // are stored, and blanks what followed.
  file.patch(2048 + 2, Raw().u16({24})).patch(2048 + 8 + 24, Raw().padTo(50));
  EXPECT_EQ(table.folder.read(table.kMap), file.bytes);
  EXPECT_EQ(table.folder.read(table.kId), Raw().u32({1044}).bytes);
}

TEST(MapFileRecords, EachObjectGetsTheSmallestCodeThatKeepsIt) {
  // Puts many points in a narrow range, so that their number and not their extent decides the
  // code.
  const auto zigzag = [](int count) {
    Path path;
    for (int i = 0; i < count; ++i) path.push_back({i % 1000, i / 1000 + i % 2});
    return path;
  };
  MapObject wideCorners = obj_NewFramed(ObjType::RoundedRectangle, {0, 0, 9, 9});
  wideCorners.rounded() = {70000, 1};
  MapObject farLabel = polyline({{{0, 0}, {9, 9}}});
  farLabel.poly().labelPoint = {50000, 0};
  MapObject idleLabelLine(ObjType::Text);
  // Without a label line its end is ignored, so the far point does not force the wide form.
  idleLabelLine.text() = {.string = std::string(2000, 'x'), .labelEnd = {900000, 0}};

  // Compact offsets reach 32767 either way. The span from 500000 to 565534 just fits around its
  // centre, one unit more does not, and a point at -32768 is already wide. A section of 40000
  // points takes the long directory, and so do 2731 sections of two points, whose entries at 24
  // bytes come to 65544, just above 65535.
  const std::pair<MapObject, int> cases[] = {
      {obj_NewPoint({32767, -32767}), 1},
      {obj_NewPoint({0, -32768}), 2},
      {polyline({{{500000, 0}, {565534, 9}}}), 7},
      {polyline({{{500000, 0}, {565535, 9}}}), 8},
      {farLabel, 8},
      {region({box(0, 0, 70000, 9)}), 14},
      {idleLabelLine, 16},
      {wideCorners, 23},
      {untidied(ObjType::Region, {zigzag(40000), box(1, 1, 2, 2)}), 46},
      {untidied(ObjType::Region, {zigzag(70000), box(1, 1, 70000, 2)}), 47},
      {untidied(ObjType::Polyline, std::vector<Path>(2731, {{0, 0}, {1, 1}})), 49},
  };
  for (const auto& [object, code] : cases) {
    StoreOnDisk table;
    ASSERT_TRUE(table.create());
    MapStoreAccess access(table.store, FileMode::ReadWrite);
    // Row 2 goes first because its record takes 10 bytes from 1044, which puts the code of the
    // object under test at 1054.
    ASSERT_TRUE(mapf_AddObject(table.store, obj_NewPoint({0, 0}), 2) && mapf_AddObject(table.store, object, 1));
    ASSERT_TRUE(access.end() && table.reopen());
    EXPECT_EQ(table.folder.read(table.kMap)[1054], code);
    EXPECT_TRUE(fetchRows(table.store, 1)[1] == describe(object)) << code;
  }
}

TEST(MapFileRecords, AFontSymbolWhoseCharacterOrSizeOutgrowsItsByteIsRefused) {
  struct Case {
    std::uint16_t code;
    std::uint16_t size;
    bool stored;
  };
  const Case cases[] = {{255, 255, true}, {256, 12, false}, {65, 256, false}};
  StoreOnDisk table;
  ASSERT_TRUE(table.create());
  MapStoreAccess access(table.store, FileMode::ReadWrite);
  ObjectsByRow expected;
  for (int row = 1; const auto& [code, size, stored] : cases) {
    const MapObject point = pointWith({.code = code, .size = size, .kind = SymbolKind::Font});
    // Without this, the error of an earlier refusal could still be held when the next case is
    // checked.
    err_Clear();
    EXPECT_EQ(mapf_AddObject(table.store, point, row), stored) << code << " " << size;
    EXPECT_EQ(err_Holds(msg::ObjectNotStorable), !stored);
    if (stored) expected[row] = describe(point);
    ++row;
  }
  ASSERT_TRUE(access.end() && table.reopen());
  EXPECT_EQ(fetchRows(table.store, 3), expected);
}

TEST(MapFileRecords, TextsAreStoredInTheTablesCharacterSet) {
  StoreOnDisk table;
  file_SetCharset(table.definition, Charset::CodePage437);
  ASSERT_TRUE(table.create());
  MapObject object(ObjType::Text);
  object.text().string = "caf\xE9";
  MapStoreAccess access(table.store, FileMode::ReadWrite);
  ASSERT_TRUE(mapf_AddObject(table.store, object, 1) && access.end());
  // The accented letter is E9 in the string given to the store and 82 in code page 437; reading
  // turns it back.
  EXPECT_EQ(table.folder.read(table.kMap).substr(1544, 4), "caf\x82");

  const MapStoreAccess reading(table.store, FileMode::Read);
  ASSERT_TRUE(mapf_FetchObject(table.store, 1, WithCoords::Yes, object));
  EXPECT_EQ(object.text().string, "caf\xE9");
  ASSERT_TRUE(mapf_FetchObject(table.store, 1, WithCoords::No, object));
  EXPECT_TRUE(object.coordsOmitted);
}

TEST(MapFileRecords, IndexesOutsideTheTablesGiveTheDefaults) {
  Raw records;
  records.u8({1}).u32({1}).u16({0, 0}).u8({9});
  // Tries both ends: pen index 0 lies below the first entry, brush index 9 above the last.
  records.u8({19}).u32({2}).u16({0, 0, 1, 1}).u8({0, 9});
  records.u8({40}).u32({3}).padTo(25 + 22);
  StoreOnDisk table;
  // The records take 10, 15 and 22 bytes, so after the first at 1044 the others start at 1054 and
  // 1069.
  ASSERT_TRUE(table.openBytes(handBuiltFile(records).bytes, Raw().u32({1044, 1054, 1069}).bytes));
  const MapStoreAccess access(table.store, FileMode::Read);
  MapObject object;
  ASSERT_TRUE(mapf_FetchObject(table.store, 1, WithCoords::Yes, object));
  EXPECT_EQ(object.point().symbol, (SymbolStyle{.code = 32, .size = 12}));
  ASSERT_TRUE(mapf_FetchObject(table.store, 2, WithCoords::Yes, object));
  EXPECT_EQ(object.pen, (PenStyle{.width = 1, .pattern = 2}));
  EXPECT_EQ(object.brush, (BrushStyle{.pattern = 1, .backColour = 0xFFFFFF}));
  ASSERT_TRUE(mapf_FetchObject(table.store, 3, WithCoords::Yes, object));
  EXPECT_EQ(object.point().symbol.font.face.view(), "Helvetica");
}

TEST(MapFileStyles, AFullTableGivesAFreeEntryOrTheMostAlike) {
  StoreOnDisk table;
  ASSERT_TRUE(table.create());
  // Reads the pen back after storing it, so the result shows which table entry the row was given.
  const auto stored = [&](int row, const PenStyle& pen) {
    MapObject line = obj_NewLine({row, 0}, {row, 9});
    line.pen = pen;
    const MapStoreAccess access(table.store, FileMode::ReadWrite);
    EXPECT_TRUE(mapf_ModifyObject(table.store, line, row) && mapf_FetchObject(table.store, row, WithCoords::No, line));
    return line.pen;
  };
  const auto dashed = [](Colour red) { return PenStyle{.width = 4, .pattern = 9, .colour = red << 16}; };
  // Fills every index that a byte can hold apart from 0, with row n using red n.
  for (int row = 1; row <= 255; ++row) ASSERT_EQ(stored(row, dashed(row)), dashed(row));
  ASSERT_TRUE(table.reopen());

  // Black is nearest to red 1, the darkest dashed pen. The default pen competes as well and wins
  // the next case.
  EXPECT_EQ(stored(256, {.width = 5, .pattern = 9, .colour = 0}), dashed(1));
  EXPECT_EQ(stored(257, {.width = 1, .pattern = 2, .colour = 0x000030}), kDefaultPen);

  // The first entry now has two uses, and becomes free only when both are gone.
  const PenStyle novel = {.width = 7, .pattern = 2, .colour = 0x00FF00};
  EXPECT_NE(stored(1, novel), novel);
  // The row gives up its old pen before the new one is looked up, so its own entry is already free
  // for the change.
  EXPECT_EQ(stored(256, novel), novel);
  ASSERT_TRUE(table.reopen());
  EXPECT_EQ(stored(258, novel), novel);
}

TEST(MapFileStyles, AnEmptyNameDoesNotReviveAFreedOne) {
  StoreOnDisk table;
  ASSERT_TRUE(table.create());
  MapObject point = obj_NewPoint({1, 1});
  point.point().symbol.kind = SymbolKind::Font;
  for (const char* face : {"Wingbats", ""}) {
    point.point().symbol.font.face = StyleName(face);
    MapStoreAccess access(table.store, FileMode::ReadWrite);
    ASSERT_TRUE(mapf_ModifyObject(table.store, point, 1) && access.end());
  }
  // The empty name has replaced the only use of the first one. Reading before and after the
  // reopening must agree, or the file would still be giving the freed name.
  const ObjectsByRow written = fetchRows(table.store, 1);
  ASSERT_TRUE(table.reopen());
  EXPECT_EQ(fetchRows(table.store, 1), written);
}

// A full match scores 3000. Pattern 1 reaches it although widths and colours differ, and brush
// pattern 2 although the background does, while pattern 3 loses 1000 for an opposite background.
// Two zero widths count as equal.
TEST(MapFileStyles, Scores) {
  EXPECT_EQ(mapf_PenScore({1, 1, 0, 0}, {50, 1, 0, 0xFFFFFF}), 3000);
  EXPECT_EQ(mapf_PenScore({2, 2, 0, 0}, {8, 2, 0, 0xFFFFFF}), 1250);
  EXPECT_EQ(mapf_PenScore({2, 2, 0, 0}, {20, 3, 0, 0}), 1000);
  EXPECT_EQ(mapf_PenScore({0, 2, 0, 0}, {0, 2, 0, 0}), 3000);
  EXPECT_EQ(mapf_BrushScore({1, 0, 0}, {1, 0xFFFFFF, 0xFFFFFF}), 3000);
  EXPECT_EQ(mapf_BrushScore({2, 0, 0}, {2, 0, 0xFFFFFF}), 3000);
  EXPECT_EQ(mapf_BrushScore({3, 0, 0}, {3, 0, 0xFFFFFF}), 2000);
  EXPECT_EQ(mapf_BrushScore({3, 0, 0}, {4, 0, 0xFFFFFF}), 1000);
  EXPECT_EQ(mapf_SymbolScore({33, 0, 12}, {34, 0, 24}), 1500);
}

}  // namespace
}  // namespace zeph::test
