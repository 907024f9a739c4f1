/*
 * Runs random edits on a map object's sections and, after each one, compares the object with a
 * plain list of paths that went through the same edit. The list leaves out the point that closes a
 * ring, and the comparison adds it back, so the wrap at a ring's seam is worked out separately.
 * The other tests cover refused positions, size limits and the checks on the flat byte form.
 */
#include "geometry/sections.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "frame/errors.h"
#include "messages/geometry.h"
#include "platform/byte_io.h"
#include "support/objects.h"

namespace zeph::test {
namespace {

// Makes each random edit to an object and to a plain list of its sections' distinct points.
class EditModel {
 public:
  explicit EditModel(ObjType kind) : object_(kind), closed_(kind == ObjType::Region) {}

  void edit() {
    // With no section left, one must be added first, as below(0) would divide by zero. The new
    // section may itself be empty.
    if (model_.empty() || (model_.size() < 6 && below(8) == 0)) {
      model_.push_back(randomPoints(below(8)));
      ASSERT_TRUE(obj_AddSection(object_, model_.back()));
      return;
    }
    const std::size_t section = below(model_.size());
    // An empty section is only deleted or given points, because remove and replaceAndRead take
    // remainders by its number of points. For others, half of the twelve draws insert: 1 and 7 to
    // 11.
    switch (model_[section].empty() ? below(2) : below(12)) {
      case 0:
        model_.erase(model_.begin() + section);
        ASSERT_TRUE(obj_DeleteSection(object_, section));
        break;
      case 2: return reorder(section);
      case 3:
      case 4: return remove(section);
      case 5:
      case 6: return replaceAndRead(section);
      default: return insert(section);
    }
  }

  void compare() const {
    ASSERT_TRUE(obj_IsValidCoordBlock(object_.coords));
    std::vector<Path> expected = model_;
    for (Path& path : expected) {
      if (closed_ && !path.empty()) path.push_back(path.front());
    }
    ASSERT_EQ(pathsOf(object_), expected);
    for (std::size_t i = 0; i < expected.size(); ++i)
      ASSERT_EQ(object_.coords.sections[i].mbr, rect_Bounds32(expected[i]));
    ASSERT_EQ(obj_DecodeCoordBlock(obj_EncodeCoordBlock(object_.coords), expected.size()), object_.coords);
  }

 private:
  std::size_t below(std::size_t limit) { return random_() % limit; }

  Path randomPoints(std::size_t count) {
    Path points(count);
    for (Point32& point : points) point = {++serial_, static_cast<std::int32_t>(below(1000))};
    return points;
  }

  // As tidying does: the points stay where they are.
  void reorder(std::size_t section) {
    std::swap(model_[0], model_[section]);
    std::swap(object_.coords.sections[0], object_.coords.sections[section]);
  }

  void insert(std::size_t section) {
    Path& path = model_[section];
    const Path points = randomPoints(1 + below(4));
    // A ring of three distinct points is stored as four, so 0 to 4 can be drawn: 3 is before the
    // closing point, 4 behind it, and both append to the list.
    const std::size_t index = below(path.size() + (closed_ && !path.empty() ? 2 : 1));
    path.insert(path.begin() + std::min(index, path.size()), points.begin(), points.end());
    ASSERT_TRUE(obj_AppendPoints(object_, section, index, points));
  }

  std::pair<std::size_t, std::size_t> randomRange(const Path& path) {
    const std::size_t index = below(path.size() + (closed_ ? 1 : 0));
    return {index, 1 + below(std::min<std::size_t>(4, closed_ ? path.size() : path.size() - index))};
  }

  void remove(std::size_t section) {
    Path& path = model_[section];
    const auto [index, count] = randomRange(path);
    Path rest;
    for (std::size_t i = 0; i < path.size(); ++i) {
      // A ring's range may run over the seam. With five points, index 4 and count 3, points 4, 0
      // and 1 give 0, 1 and 2 and go, while 2 and 3 stay.
      if ((i + path.size() - index) % path.size() >= count) rest.push_back(path[i]);
    }
    path = rest;
    // A ring left with under three points, or a line with under two, goes with its section.
    if (rest.size() < (closed_ ? 3U : 2U)) model_.erase(model_.begin() + section);
    ASSERT_TRUE(obj_RemovePoints(object_, section, index, count));
  }

  void replaceAndRead(std::size_t section) {
    Path& path = model_[section];
    const auto [index, count] = randomRange(path);
    const Path points = randomPoints(count);
    for (std::size_t i = 0; i < count; ++i) path[(index + i) % path.size()] = points[i];
    ASSERT_TRUE(obj_ReplacePoints(object_, section, index, points));

    Path read(count);
    ASSERT_TRUE(obj_ReadPoints(object_, section, index, read));
    ASSERT_EQ(read, points);
  }

  MapObject object_;
  bool closed_;
  std::vector<Path> model_;
  std::mt19937 random_{5};
  // Gives x a new value for each point, so a misplaced point cannot pass for another.
  std::int32_t serial_ = 0;
};

TEST(Sections, RandomEditsMatchAListOfRings) {
  for (const ObjType kind : {ObjType::Polyline, ObjType::Region}) {
    EditModel model(kind);
    for (int step = 0; step < 4000; ++step) {
      // A failed ASSERT only leaves the function it is in, so the loop has to be stopped here.
      ASSERT_NO_FATAL_FAILURE(model.edit()) << step;
      ASSERT_NO_FATAL_FAILURE(model.compare()) << step;
    }
  }
}

TEST(Sections, BadPositionsFailSilentlyAndChangeNothing) {
  // One section of four points: inserting at 5 is one too far, and two points from index 3 would
  // end at 5.
  MapObject line = polyline({box(0, 0, 9, 9)});
  const CoordBlock before = line.coords;
  Path two(2);
  EXPECT_FALSE(obj_AppendPoints(line, 2, 0, two));
  EXPECT_FALSE(obj_AppendPoints(line, 1, 1, two));
  EXPECT_FALSE(obj_InsertPoints(line, 0, 5, two));
  EXPECT_FALSE(obj_RemovePoints(line, 0, 3, 2));
  EXPECT_FALSE(obj_ReplacePoints(line, 0, 3, two));
  EXPECT_FALSE(obj_ReadPoints(line, 0, 4, {}));
  EXPECT_FALSE(obj_DeleteSection(line, 1));
  EXPECT_EQ(line.coords, before);

  MapObject point = obj_NewPoint({});
  EXPECT_FALSE(obj_AppendPoints(point, 0, 0, two));
  EXPECT_EQ(err_GetCount(), 0);
}

TEST(Sections, GrowthStopsAtTheLimits) {
  MapObject parts = untidied(ObjType::Polyline, std::vector<Path>(kMaxSections));
  EXPECT_FALSE(obj_AddSection(parts));
  EXPECT_EQ(err_GetCount(), 0);

  // These points leave no room for one more. Unlike the limit on sections, this one is reported as
  // an error.
  MapObject ring = untidied(ObjType::Region, {Path((kMaxCoordBlockBytes - kSectionHeaderBytes) / kStoredPointBytes)});
  EXPECT_FALSE(obj_InsertPoints(ring, 0, 1, Path(1)));
  EXPECT_TRUE(err_Holds(msg::RegionTooLarge));
  EXPECT_TRUE(obj_IsValidCoordBlock(ring.coords));
}

TEST(CoordBlock, FlatFormHoldsOffsetsAndIsChecked) {
  const MapObject area = region({box(2, 2, 4, 4), box(0, 0, 9, 9)});
  const Bytes good = obj_EncodeCoordBlock(area.coords);
  ASSERT_EQ(good.size(), 136U);
  ByteReader in(good);
  EXPECT_EQ(in.u32(), 5U);
  EXPECT_EQ(in.u32(), 1U);
  EXPECT_EQ(in.rect32(), (Rect32{0, 0, 9, 9}));
  // Two headers of 28 bytes come first, then the small box's 40 bytes of points. Sorting moved
  // only the headers, so the large box still points behind them.
  EXPECT_EQ(in.u32(), 96U);

  // The faults are in the first header, whose 40 bytes of points belong at 96 to 136. An offset of
  // 92 is no multiple of 8 from 56, 88 runs into the other box, and 104 would end at 144.
  const struct {
    const char* fault;
    std::size_t at;
    std::uint32_t value;
  } cases[] = {{"more points than bytes", 0, 6}, {"huge count", 0, 0xFFFFFFFF}, {"points in the headers", 24, 48},
               {"misaligned", 24, 92},           {"overlap", 24, 88},           {"beyond the end", 24, 104}};
  for (const auto& c : cases) {
    Bytes bad = good;
    ByteWriter(MutableByteSpan(bad).subspan(c.at)).u32(c.value);
    EXPECT_FALSE(obj_DecodeCoordBlock(bad, 2)) << c.fault;
  }
  // Five headers alone would take 140 of the 136 bytes.
  EXPECT_FALSE(obj_DecodeCoordBlock(good, 5));

  Bytes roomy = good;
  roomy.resize(good.size() + 80);
  EXPECT_EQ(obj_DecodeCoordBlock(roomy, 2), area.coords);
}

}  // namespace
}  // namespace zeph::test
