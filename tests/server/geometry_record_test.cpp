/*
 * Checks the encoding of map objects as binary server records and the decoding of such records.
 * The short form is compared with bytes built by hand, the long form by its head, size and paths,
 * and damaged records must fail. The pairs from shortRecords serve all three tests: as expected
 * bytes, as the counterpart of a long text record, and as material to cut short. Positions are
 * halved on the way into a record, and styles that the record lacks come from the caller.
 */
#include "server/dialects/geometry_record.h"

#include <gmock/gmock.h>

#include "frame/errors.h"
#include "frame/styles/packing.h"
#include "messages/server.h"
#include "support/objects.h"

namespace zeph {
namespace {

// A stored unit is half a projected one.
const CoordSys kHalves = csys_InitWithScale(ZEPH_PROJ_PLANE, csys_PlaneParams(DistanceUnit::Metre), {2, 2}, {0, 0});
// The two pens differ in width, so that a test can tell which of them an object was given.
const StyleBlock kStyles{
    .linePen = {.width = 3}, .borderPen = {.width = 4}, .brush = {.pattern = 5}, .symbol = {.code = 40}};

// Bytes built by hand.
struct Record : Bytes {
  // The element type decides how many bytes a value takes, which is why the named versions below
  // fix it. Each call returns the record itself, so that calls can be chained in the order of the
  // bytes.
  template <class T>
  Record& put(std::initializer_list<T> values) {
    for (const T value : values) ByteWriter::appendingTo(*this).write(value);
    return *this;
  }
  Record& u8(std::initializer_list<std::uint8_t> values) { return put(values); }
  Record& u16(std::initializer_list<std::uint16_t> values) { return put(values); }
  Record& u32(std::initializer_list<std::uint32_t> values) { return put(values); }
  Record& f64(std::initializer_list<double> values) { return put(values); }
  Record& zeros(std::size_t count) { return bytes(Bytes(count)); }
  Record& bytes(ByteSpan more) {
    insert(end(), more.begin(), more.end());
    return *this;
  }
};

MapObject decoded(ByteSpan record) {
  // Starts with a point far from the test data, so that anything left over from it would show.
  MapObject object = obj_NewPoint({77, 77});
  EXPECT_TRUE(obj_DecodeServerGeometry(record, kStyles, kHalves, object));
  return object;
}

// The frame ends at x = 22 but the bounds reach to 30, where the label line ends. In the record
// the frame height of 6 becomes 3, whereas the angle is not scaled.
MapObject text() {
  MapObject object(ObjType::Text);
  object.mbr = {2, 4, 30, 12};
  object.pen = {.width = 2, .pattern = 3, .colour = kWhite};
  TextShape& shape = object.text();
  shape.string = "Hi";
  shape.frame = {2, 4, 22, 12};
  shape.frameHeight = 6;
  shape.angle = 450;
  shape.labelEnd = {30, 8};
  shape.justification = TextJustification::Right;
  shape.font.styleBits = kFontBold;
  return object;
}

std::vector<std::pair<MapObject, Bytes>> shortRecords() {
  MapObject triangle = test::region({{{0, 0}, {8, 0}, {0, 8}}});
  // The label point is calculated when the region is built, so the expected bytes take it from
  // there.
  const Point32 label = triangle.poly().labelPoint;
  // The bounds come first, with the lower values in front: the line from (6,4) to (2,8) has bounds
  // 1, 2, 3, 4, but its ends follow in their own direction as 3, 2, 1, 4. The triangle is stored
  // with four points, because the first is repeated.
  return {
      {obj_NewPoint({2, 4}), Record().u8({1}).f64({1, 2, 1, 2}).zeros(4).f64({1, 2}).u8({0})},
      {obj_NewLine({6, 4}, {2, 8}), Record().u8({2}).f64({1, 2, 3, 4}).zeros(4).f64({3, 2, 1, 4}).u8({0})},
      {obj_NewArc({0, 0, 40, 20}, {0, 900}), Record().u8({3}).f64({0, 0, 20, 10}).u16({0, 900}).u8({0})},
      {obj_NewFramed(ObjType::Ellipse, {0, 2, 4, 6}), Record().u8({9}).f64({0, 1, 2, 3}).u8({0})},
      {triangle, Record()
                     .u8({5})
                     .f64({0, 0, 4, 4})
                     .zeros(4)
                     .f64({label.x / 2.0, label.y / 2.0})
                     .zeros(16)
                     .u16({1, 4, 0})
                     .f64({0, 0, 4, 0, 0, 4, 0, 0})
                     .u8({0})},
      {MapObject(ObjType::Polyline), Record().u8({4}).zeros(71)},
      {text(), Record()
                   .u8({6})
                   .f64({1, 2, 15, 6})
                   .u16({450})
                   .zeros(10)
                   .f64({3, 15, 4})
                   .u16({2})
                   .bytes(mapf_PackFont(text().text().font))
                   .bytes(mapf_PackPen(text().pen))
                   .f64({1, 2, 11, 6})
                   .u8({4, 'H', 'i', 0, 0})},
  };
}

TEST(GeometryRecord, MatchesHandBuiltBytesBothWays) {
  for (const auto& [object, bytes] : shortRecords()) {
    SCOPED_TRACE(static_cast<int>(object.kind()));
    EXPECT_EQ(obj_EncodeServerGeometry(object, kHalves), bytes);
    const MapObject back = decoded(bytes);
    EXPECT_EQ(back.mbr, object.mbr);
    // Encoding the decoded object again also covers the fields that are not compared one by one.
    EXPECT_EQ(obj_EncodeServerGeometry(back, kHalves), bytes);
    if (obj_IsLinearKind(back)) {
      EXPECT_EQ(back.pen, kStyles.linePen);
    } else if (obj_HasBrush(back)) {
      EXPECT_TRUE(back.pen == kStyles.borderPen && back.brush == kStyles.brush);
    }
  }
  EXPECT_EQ(decoded(shortRecords()[0].second).point().symbol, kStyles.symbol);
  // A rounded rectangle has no record of its own and becomes a single zero byte.
  EXPECT_EQ(obj_EncodeServerGeometry(obj_NewFramed(ObjType::RoundedRectangle, {0, 0, 4, 4}), kHalves), Bytes{0});
  EXPECT_EQ(decoded(Bytes(33)).kind(), ObjType::None);
  // The bounds in this record are zero and the last byte is absent. The object still gets the
  // right bounds, because they are taken from the end points.
  EXPECT_EQ(decoded(Record().u8({2}).zeros(36).f64({3, 2, 1, 4})).mbr, (Rect32{2, 4, 6, 8}));
}

TEST(GeometryRecord, HasALongFormForLargeObjects) {
  std::vector<test::Path> rings;
  // The last box reaches to 4 * 2730 + 2 = 10922, which is stored as the 5461 in the head below.
  for (int i = 0; i < 2731; ++i) rings.push_back(test::box(4 * i, 0, 4 * i + 2, 2));
  const MapObject large = test::region(rings);
  const Bytes bytes = obj_EncodeServerGeometry(large, kHalves);
  // A ring takes 6 bytes in front and 16 for each of its five points, the closing one included.
  constexpr std::uint32_t kSize = 95 + 2731 * (6 + 5 * 16) + 1;
  ASSERT_EQ(bytes.size(), kSize);
  // Byte 33 holds the mark 100. The first length counts what follows the 34 bytes up to there, and
  // the second is five less.
  const Bytes head = Record().zeros(33).u8({100}).u32({kSize - 34, kSize - 39}).u16({5}).u8({1}).f64({0, 0, 5461, 1});
  EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 77), head);
  EXPECT_EQ(Bytes(bytes.begin() + 93, bytes.begin() + 101), Record().u16({2731}).u32({5}).u16({0}));
  EXPECT_EQ(test::pathsOf(decoded(bytes)), test::pathsOf(large));

  // Others may write any kind in it, and leave out the first 33 bytes.
  const auto longPart = [](std::uint16_t kind) { return Record().u8({100}).zeros(8).u16({kind}).u8({1}); };
  EXPECT_EQ(decoded(longPart(1).f64({1, 2})).mbr, (Rect32{2, 4, 2, 4}));
  EXPECT_EQ(decoded(longPart(2).f64({3, 2, 1, 4})).mbr, (Rect32{2, 4, 6, 8}));
  const MapObject read = decoded(longPart(6)
                                     .f64({1, 2, 15, 6})
                                     .u16({450})
                                     .f64({3, 15, 4})
                                     .bytes(mapf_PackFont(text().text().font))
                                     .bytes(mapf_PackPen(text().pen))
                                     .f64({1, 2, 11, 6})
                                     .u8({4})
                                     .u16({2})
                                     .u8({'H', 'i', 0}));
  // Read from the long form, the text must equal the one from the short form, so it gives the same
  // short record.
  EXPECT_EQ(obj_EncodeServerGeometry(read, kHalves), shortRecords().back().second);
}

TEST(GeometryRecord, FailsCleanlyWhenCutShortOrDamaged) {
  // The last of these claims a path of 0xFFFFFFFF points with 40 bytes behind it, so the count has
  // to be checked against the bytes that are there.
  std::vector<Bytes> damaged{Record().u8({13}).zeros(80), Record().zeros(80),
                             Record().u8({100}).zeros(8).u16({4}).zeros(49).u16({1}).u32({0xFFFFFFFF}).zeros(40)};
  for (const auto& [object, bytes] : shortRecords()) {
    // The last byte is only padding.
    for (std::size_t size = 0; size + 1 < bytes.size(); ++size)
      damaged.emplace_back(bytes.begin(), bytes.begin() + size);
  }
  for (const Bytes& bytes : damaged) {
    err_Clear();
    // The object holds a point beforehand, which shows that a failure empties it.
    MapObject object = obj_NewPoint({1, 1});
    ASSERT_FALSE(obj_DecodeServerGeometry(bytes, kStyles, kHalves, object)) << testing::PrintToString(bytes);
    EXPECT_EQ(object.kind(), ObjType::None);
    EXPECT_TRUE(err_Holds(msg::ServerGeometryDamaged));
  }
}

}  // namespace
}  // namespace zeph
