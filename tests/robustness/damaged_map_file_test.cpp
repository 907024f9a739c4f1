// A table made through the exports, its map file then damaged field by field and its .ID entries turned to point
// elsewhere. Each damaged table is opened, drawn, searched and read row by row as a host would: it is refused with a
// message, or the message is in the map's store afterwards, or nothing is lost. Damage is never silent.
#include <gmock/gmock.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <numeric>
#include <optional>
#include <stdexcept>

#include "support/host_map.h"
#include "support/source_folder.h"
#include "support/temp_folder.h"

namespace zeph::test {
namespace {

namespace fs = std::filesystem;

constexpr int kColumns = 20;
constexpr int kRows = 15;
constexpr int kRowCount = kColumns * kRows;
constexpr double kCell = 10;  // degrees
constexpr ZephRectD kGrid = {-100, -75, 100, 75};

constexpr std::uint32_t kBlockSize = 512;
constexpr std::uint32_t kFirstBlock = 1024;
constexpr std::uint32_t kHeaderAt = 256;
constexpr std::uint32_t kLeafHeaderSize = 20;
enum BlockType : std::uint16_t { kNode = 1, kObjects = 2, kCoords = 3, kStyles = 5 };

// The cell of a row, which counts from 1.
ZephRectD cellOf(int row) {
  const double x = kGrid.x1 + (row - 1) % kColumns * kCell;
  const double y = kGrid.y1 + (row - 1) / kColumns * kCell;
  return {x, y, x + kCell, y + kCell};
}

// Points, boxes, lines and texts in turn, each inside its own cell.
Feature featureOf(const HostMap& map, int row) {
  const ZephRectD c = cellOf(row);
  const ZephPointD middle = {(c.x1 + c.x2) / 2, (c.y1 + c.y2) / 2};
  switch (row % 4) {
    case 0: return map.point(middle, 0x0000FF);
    case 1: return map.box({c.x1 + 2, c.y1 + 2, c.x2 - 2, c.y2 - 2}, 0x00C000);
    case 2: return map.polyline({{{c.x1 + 1, c.y1 + 1}, {middle.x, c.y2 - 1}, {c.x2 - 1, c.y1 + 1}}}, 0xC00000);
    default: return map.text({c.x1 + 1, middle.y}, "T" + std::to_string(row));
  }
}

RowIds rowsTo(int last) {
  RowIds rows(last);
  std::iota(rows.begin(), rows.end(), 1);
  return rows;
}

RowIds everyRow() { return rowsTo(kRowCount); }

RowIds without(RowIds rows, int row) {
  std::erase(rows, row);
  return rows;
}

std::uint32_t u32At(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  std::memcpy(&value, bytes.data() + at, sizeof value);
  return value;
}

std::uint16_t u16At(const std::string& bytes, std::size_t at) {
  std::uint16_t value = 0;
  std::memcpy(&value, bytes.data() + at, sizeof value);
  return value;
}

void putU32(std::string& bytes, std::size_t at, std::uint32_t value) { std::memcpy(bytes.data() + at, &value, 4); }

// The two files as bytes, with what the cases need to know of their layout.
struct Files {
  std::string map;
  std::string id;

  std::uint32_t recordOf(int row) const { return u32At(id, (row - 1) * 4); }
  void point(int row, std::uint32_t position) { putU32(id, (row - 1) * 4, position); }

  std::uint32_t root() const { return u32At(map, kHeaderAt + 48); }

  // Where each entry of a node lies, and the block it leads to.
  struct Entry {
    std::size_t at;
    std::uint32_t child;
  };
  std::vector<Entry> entriesOf(std::uint32_t node) const {
    std::vector<Entry> entries;
    for (std::size_t i = 0; i < u16At(map, node + 2); ++i) {
      const std::size_t at = node + 4 + i * 20;
      entries.push_back({at, u32At(map, at + 16)});
    }
    return entries;
  }

  // The rows whose records lie in the object blocks below a block of the tree.
  RowIds rowsBelow(std::uint32_t block) const {
    RowIds rows;
    if (u16At(map, block) == kObjects) {
      for (const int row : everyRow()) {
        if (recordOf(row) / kBlockSize * kBlockSize == block) rows.push_back(row);
      }
      return rows;
    }
    for (const Entry entry : entriesOf(block)) {
      const RowIds below = rowsBelow(entry.child);
      rows.insert(rows.end(), below.begin(), below.end());
    }
    std::ranges::sort(rows);
    return rows;
  }

  std::uint32_t firstBlockOf(std::uint16_t type) const {
    for (std::uint32_t at = kFirstBlock; at + kBlockSize <= map.size(); at += kBlockSize) {
      if (u16At(map, at) == type) return at;
    }
    throw std::runtime_error("the table has no block of type " + std::to_string(type));
  }
};

// Rows at the corners and in the middle, whose objects a wrong extent or a wrong system would lose first.
const RowIds kProbes = {1, kColumns, kRowCount / 2, kRowCount - kColumns + 1, kRowCount};

// Where an object is in the window: x1, y1, x2, y2.
using Window = std::array<std::int32_t, 4>;

// What a host sees of a table.
struct Outcome {
  bool opened = false;
  RowIds all;                            // searched for all
  RowIds readable;                       // each row read on its own
  std::map<std::int32_t, Window> where;  // of each row read
  RowIds foundInPlace;                   // of the probes, those that a search where they are read finds
  Pixels plain;
  Pixels selected;  // drawn with every row selected
  std::string errors;
};

// What a host does with a table: it opens it, draws it, searches it and reads it row by row.
Outcome use(const std::string& path) {
  Outcome seen;
  const HostMap map;
  char alias[ZEPH_ALIAS_SIZE] = "";
  seen.opened = CVOpenTable(path.c_str(), alias, sizeof alias);
  ZephLayer layer = nullptr;
  if (seen.opened && CVAddLayer(map, alias, &layer, 0)) {
    map.show({kGrid.x1 - 5, kGrid.y1 - 5, kGrid.x2 + 5, kGrid.y2 + 5});
    seen.plain = map.draw();
    const auto search = [](ZephRowList list) { return list ? takeIds(list) : RowIds{-1}; };
    seen.all = search(CVLayerSearchAll(map, layer));
    for (const int row : everyRow()) {
      Feature feature;
      if (!CVLayerGetObject(map, layer, row, &feature)) continue;
      seen.readable.push_back(row);
      seen.where[row] = {feature.windowRect.x1, feature.windowRect.y1, feature.windowRect.x2, feature.windowRect.y2};
    }
    for (const int row : kProbes) {
      if (!seen.where.contains(row)) continue;
      const auto [x1, y1, x2, y2] = seen.where[row];
      const RowIds found =
          search(CVLayerSearchAtPoint(map, layer, (x1 + x2) / 2.0, (y1 + y2) / 2.0, x1, y1, x2, y2, 0));
      if (std::ranges::find(found, row) != found.end()) seen.foundInPlace.push_back(row);
    }
    ZephRowList rows = nullptr;
    bool listed = CVListNew(&rows);
    for (const int row : everyRow()) listed = listed && CVListAdd(&rows, row);
    if (listed && CVAddListToSelection(map, layer, rows, ZEPH_SELECT_NEW)) seen.selected = map.draw();
    CVMemFree(&rows);
    CVRemoveLayer(map, layer, nullptr, nullptr);
  }
  seen.errors = map.takeErrors() + takeErrors();
  if (*alias && !CVCloseTable(alias)) seen.errors += takeErrors();
  return seen;
}

// The pixels at which two pictures of the same size differ, as positions in the window.
std::vector<ZephPoint16> differences(const Pixels& a, const Pixels& b, int width) {
  std::vector<ZephPoint16> at;
  for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
    if (a[i] != b[i]) at.push_back({static_cast<std::int16_t>(i % width), static_cast<std::int16_t>(i / width)});
  }
  return at;
}

class DamagedMapFile : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    pristine = new TempFolder;
    const HostMap map;
    const std::string path = *pristine / "grid";
    ZephLayer layer = nullptr;
    if (!CVCreateTable(path.c_str(), 20, nullptr, nullptr) || !CVAddLayer(map, "grid", &layer, 0)) {
      throw std::runtime_error(map.takeErrors() + takeErrors());
    }
    for (int row = 1; row <= kRowCount; ++row) map.add(layer, featureOf(map, row), "R" + std::to_string(row));
    CVRemoveLayer(map, layer, nullptr, nullptr);
    if (!CVCloseTable("grid")) throw std::runtime_error(takeErrors());
    sound = new Outcome(use(path + ".TAB"));
  }

  static void TearDownTestSuite() {
    delete sound;
    delete pristine;
  }

  static Files pristineFiles() { return {pristine->read("grid.MAP"), pristine->read("grid.ID")}; }

  // A copy of the table with its files changed.
  static Outcome useDamaged(const std::function<void(Files&)>& damage) {
    const TempFolder folder;
    fs::copy(pristine->path(), folder.path(), fs::copy_options::recursive);
    Files files = pristineFiles();
    damage(files);
    folder.write("grid.MAP", files.map);
    folder.write("grid.ID", files.id);
    return use(folder / "grid.TAB");
  }

  // Whether a pixel lies on a row's object in the sound table, or near enough for the marks of its selection.
  static bool onObjectOf(int row, ZephPoint16 pixel) {
    constexpr int kMargin = 4;
    const auto [x1, y1, x2, y2] = sound->where.at(row);
    return pixel.x >= std::min(x1, x2) - kMargin && pixel.x <= std::max(x1, x2) + kMargin &&
           pixel.y >= std::min(y1, y2) - kMargin && pixel.y <= std::max(y1, y2) + kMargin;
  }

  static TempFolder* pristine;
  static Outcome* sound;
};

TempFolder* DamagedMapFile::pristine = nullptr;
Outcome* DamagedMapFile::sound = nullptr;

TEST_F(DamagedMapFile, TheSoundTableOpensDrawsAndReadsWithoutAMessage) {
  EXPECT_TRUE(sound->opened);
  EXPECT_EQ(sound->errors, "");
  EXPECT_EQ(sound->all, everyRow());
  EXPECT_EQ(sound->foundInPlace, kProbes);
  EXPECT_EQ(sound->readable, everyRow());
  EXPECT_NE(sound->plain, sound->selected);

  // The cases below need a tree of nodes over several object blocks, and blocks of every other kind in use.
  const Files files = pristineFiles();
  EXPECT_GE(files.map[kHeaderAt + 95], 2) << "the depth of the tree";
  for (const auto type : {kNode, kObjects, kCoords, kStyles}) EXPECT_NO_THROW(files.firstBlockOf(type));
}

// Each entry is made to lead somewhere other than to the row's own record. Reading that row fails with the message;
// the rest of the table draws, searches and reads as before.
TEST_F(DamagedMapFile, AnIdEntryThatLeadsElsewhereFailsToReadThatObjectAlone) {
  constexpr int kRow = 150;
  const Files files = pristineFiles();
  const std::uint32_t own = files.recordOf(kRow);
  const std::uint32_t leaf = own / kBlockSize * kBlockSize;
  const std::uint32_t leafEnd = leaf + kLeafHeaderSize + u16At(files.map, leaf + 2);
  const std::uint32_t neighbour = files.recordOf(kRow + 1);
  const std::uint32_t faraway = files.recordOf(3);
  const auto mapSize = static_cast<std::uint32_t>(files.map.size());

  const std::pair<const char*, std::uint32_t> cases[] = {
      {"past the end of the file", mapSize + kBlockSize},
      {"at the end of the file", mapSize},
      {"far past the end", 0xFFFFFFF0},
      {"into the header", kHeaderAt + 8},
      {"into its own record", own + 1},
      {"into the next record", neighbour + 2},
      {"at the header of its block", leaf},
      {"into the header of its block", leaf + 6},
      {"behind the records of its block", leafEnd},
      {"at a node", files.firstBlockOf(kNode) + kLeafHeaderSize},
      {"at a coordinate block", files.firstBlockOf(kCoords) + kLeafHeaderSize},
      {"at a style block", files.firstBlockOf(kStyles) + kLeafHeaderSize},
      {"at the next row's record", neighbour},
      {"at a far row's record", faraway},
  };
  for (const auto& [name, elsewhere] : cases) {
    SCOPED_TRACE(name);
    const std::uint32_t position = elsewhere;  // which the damage can capture
    const Outcome seen = useDamaged([&](Files& damaged) { damaged.point(kRow, position); });
    ASSERT_TRUE(seen.opened) << seen.errors;
    EXPECT_THAT(seen.errors, testing::HasSubstr("The map file"));
    EXPECT_THAT(seen.errors, testing::HasSubstr("grid.MAP is damaged"));
    EXPECT_EQ(seen.readable, without(everyRow(), kRow));
    EXPECT_EQ(seen.all, sound->all);
    EXPECT_EQ(seen.foundInPlace, without(kProbes, kRow));
    EXPECT_EQ(seen.plain, sound->plain);
    // Only the mark of the row that cannot be read is missing.
    for (const ZephPoint16 pixel : differences(seen.selected, sound->selected, 400)) {
      ASSERT_TRUE(onObjectOf(kRow, pixel)) << pixel.x << ", " << pixel.y;
    }
    EXPECT_NE(seen.selected, sound->selected);
  }
}

// A zeroed entry leaves behind a record that the map file counts and no row leads to: opening reports the .ID file. The
// object is still found by searches and drawn, but its row cannot be read. A row whose object was deleted opens quietly
// (see damaged_table_test.cpp).
TEST_F(DamagedMapFile, AZeroedIdEntryIsReportedAtOpen) {
  for (const int row : {1, 7, kRowCount}) {
    SCOPED_TRACE(row);
    const Outcome seen = useDamaged([&](Files& damaged) { damaged.point(row, 0); });
    ASSERT_TRUE(seen.opened) << seen.errors;
    EXPECT_THAT(seen.errors, testing::HasSubstr("grid.ID is damaged"));
    EXPECT_EQ(seen.readable, without(everyRow(), row));
    EXPECT_EQ(seen.all, sound->all);
    EXPECT_EQ(seen.plain, sound->plain);
  }
}

// An entry of a node is made to lead to another block of the tree, or its rectangle is turned inside out. The walks
// report the map file and lose nothing but the objects that no entry leads to any more; each row can still be read.
TEST_F(DamagedMapFile, ATreeEntryThatLeadsElsewhereOrIsInvertedLosesNothingElse) {
  const Files files = pristineFiles();
  ASSERT_EQ(files.map[kHeaderAt + 95], 3) << "the cases are those of a tree of three levels";
  const std::vector<Files::Entry> root = files.entriesOf(files.root());
  ASSERT_GE(root.size(), 2u);
  const std::vector<Files::Entry> first = files.entriesOf(root[0].child);
  const std::vector<Files::Entry> second = files.entriesOf(root[1].child);
  const auto holdingMiddle = [&](const std::vector<Files::Entry>& entries) {
    return *std::ranges::find_if(entries, [&](const Files::Entry& entry) {
      return std::ranges::count(files.rowsBelow(entry.child), kRowCount / 2) > 0;
    });
  };
  const Files::Entry middleNode = holdingMiddle(root);
  const Files::Entry middleLeaf = holdingMiddle(files.entriesOf(middleNode.child));

  const auto leadTo = [](const Files::Entry& entry, std::uint32_t block) {
    return [=](Files& damaged) { putU32(damaged.map, entry.at + 16, block); };
  };
  const auto invert = [](const Files::Entry& entry, std::size_t low) {  // 0 across x, 4 across y
    return [=](Files& damaged) {
      const std::uint32_t was = u32At(damaged.map, entry.at + low);
      putU32(damaged.map, entry.at + low, u32At(damaged.map, entry.at + low + 8));
      putU32(damaged.map, entry.at + low + 8, was);
    };
  };
  const RowIds belowRoot = files.rowsBelow(root[1].child);
  const RowIds belowNode = files.rowsBelow(second[0].child);
  const struct {
    const char* name;
    std::function<void(Files&)> damage;
    RowIds lost;
  } cases[] = {
      {"a root entry that leads to another node", leadTo(root[1], root[0].child), belowRoot},
      {"a root entry that leads to the root", leadTo(root[1], files.root()), belowRoot},
      {"a root entry that leads to an object block", leadTo(root[1], first[0].child), belowRoot},
      {"a node's entry that leads to a node", leadTo(second[0], root[0].child), belowNode},
      {"a node's entry that leads to another node's object block", leadTo(second[0], first[0].child), belowNode},
      {"a root entry inverted across x", invert(middleNode, 0), {}},
      {"a root entry inverted across y", invert(middleNode, 4), {}},
      {"a node's entry inverted across x", invert(middleLeaf, 0), {}},
      {"a node's entry inverted across y", invert(middleLeaf, 4), {}},
  };
  for (const auto& [name, damage, lost] : cases) {
    SCOPED_TRACE(name);
    ASSERT_LT(lost.size(), std::size_t{kRowCount});
    const Outcome seen = useDamaged(damage);
    ASSERT_TRUE(seen.opened) << seen.errors;
    EXPECT_THAT(seen.errors, testing::HasSubstr("grid.MAP is damaged"));
    RowIds found = everyRow();
    RowIds probes = kProbes;
    for (const int row : lost) {
      std::erase(found, row);
      std::erase(probes, row);
    }
    EXPECT_EQ(seen.all, found);
    EXPECT_EQ(seen.readable, everyRow());
    EXPECT_EQ(seen.foundInPlace, probes);
    for (const ZephPoint16 pixel : differences(seen.plain, sound->plain, 400)) {
      ASSERT_TRUE(std::ranges::any_of(lost, [&](int row) { return onObjectOf(row, pixel); }))
          << pixel.x << ", " << pixel.y;
    }
    if (lost.empty()) {
      EXPECT_EQ(seen.plain, sound->plain);
    }
  }
}

// A region whose record counts no sections, which no writer stores, fails to be read, and the rest can still be read.
TEST_F(DamagedMapFile, ARegionRecordWithoutSectionsFailsToBeRead) {
  constexpr int kRow = 149;  // a box
  constexpr std::size_t kSectionCountAt = 13;
  ASSERT_EQ(kRow % 4, 1);
  const Outcome seen = useDamaged([](Files& damaged) {
    const std::uint32_t record = damaged.recordOf(kRow);
    ASSERT_EQ(u16At(damaged.map, record + kSectionCountAt), 1);
    damaged.map[record + kSectionCountAt] = 0;
  });
  ASSERT_TRUE(seen.opened) << seen.errors;
  EXPECT_THAT(seen.errors, testing::HasSubstr("grid.MAP is damaged"));
  EXPECT_EQ(seen.readable, without(everyRow(), kRow));
}

// Each field of the header is cleared, filled with ones and moved by one. Whatever opens without a message has lost
// nothing. A field of the coordinate system may become that of another system, which no reader can tell from the right
// one: the objects are then all there, only elsewhere.
TEST_F(DamagedMapFile, AChangedHeaderFieldIsRefusedOrReportedOrLosesNothing) {
  struct Field {
    std::size_t at;
    std::size_t width;
    bool ofSystem = false;
  };
  std::vector<Field> fields = {{0, 4}, {4, 2}, {6, 2}, {8, 8, true}};
  for (std::size_t at = 16; at < 80; at += 4) fields.push_back({at, 4});
  fields.push_back({80, 14});
  for (std::size_t at = 94; at < 105; ++at) fields.push_back({at, 1, at == 94 || (at >= 96 && at <= 98)});
  fields.push_back({105, 4});
  for (std::size_t at = 109; at < 112; ++at) fields.push_back({at, 1, true});
  for (std::size_t at = 112; at < 256; at += 8) fields.push_back({at, 8, true});
  fields.insert(fields.end(), {{256, 1, true}, {257, 1, true}, {258, 6}});
  for (std::size_t at = 264; at < 312; at += 8) fields.push_back({at, 8, true});
  constexpr std::size_t kScales[] = {112, 120};

  const std::function<void(std::string&)> changes[] = {
      [](std::string& bytes) { std::ranges::fill(bytes, '\0'); },
      [](std::string& bytes) { std::ranges::fill(bytes, '\xFF'); },
      [](std::string& bytes) { ++bytes[bytes.size() == 8 ? 7 : 0]; },  // of a number, its exponent
  };
  int refused = 0;
  for (const Field field : fields) {
    for (const auto& change : changes) {
      const Files files = pristineFiles();
      std::string bytes = files.map.substr(kHeaderAt + field.at, field.width);
      change(bytes);
      if (bytes == files.map.substr(kHeaderAt + field.at, field.width)) continue;
      const bool clearedOrFilled = &change != &changes[2];
      SCOPED_TRACE("header bytes " + std::to_string(field.at) + " to " + std::to_string(field.at + field.width - 1) +
                   (clearedOrFilled ? " cleared or filled" : " moved by one"));

      const Outcome seen =
          useDamaged([&](Files& damaged) { damaged.map.replace(kHeaderAt + field.at, field.width, bytes); });
      // No stored coordinate can be placed with a scale of zero or one that is not a number.
      if (std::ranges::count(kScales, field.at) > 0 && clearedOrFilled) {
        EXPECT_FALSE(seen.opened);
      }
      if (!seen.opened) {
        EXPECT_THAT(seen.errors, testing::HasSubstr("grid.MAP is damaged"));
        ++refused;
      } else if (seen.errors.empty()) {
        EXPECT_EQ(seen.all, sound->all);
        EXPECT_EQ(seen.readable, sound->readable);
        if (!field.ofSystem) {
          EXPECT_EQ(seen.where, sound->where);
          EXPECT_EQ(seen.foundInPlace, kProbes);
        }
      }
    }
  }
  EXPECT_GT(refused, 20);
}

// The format's magic value and a version that this library knows, and nothing else, let a map file open.
TEST_F(DamagedMapFile, OnlyAKnownVersionOpens) {
  for (const int version : {0, 99, 100, 150, 199, 200, 250, 300, 400, 450, 500, 501, 600, 0xFFFF}) {
    const bool known =
        (version >= 100 && version < 200) || version == 200 || version == 300 || version == 400 || version == 500;
    const Outcome seen = useDamaged([&](Files& damaged) {
      damaged.map[kHeaderAt + 4] = static_cast<char>(version & 0xFF);
      damaged.map[kHeaderAt + 5] = static_cast<char>(version >> 8);
    });
    EXPECT_EQ(seen.opened, known) << version << ": " << seen.errors;
    if (!known) {
      EXPECT_THAT(seen.errors, testing::HasSubstr("grid.MAP is damaged")) << version;
    }
  }
}

// Bounds of all zeros with no object counted start again at the next object stored, so the records of deleted objects
// at the stored origin may lie outside them: in the root block itself, or below a node whose entry reaches the origin.
TEST(EditedTables, OpenWithDeletedObjectsOutsideTheirBounds) {
  for (const int atOrigin : {1, 300}) {
    SCOPED_TRACE(atOrigin);
    const TempFolder folder;
    const std::string path = folder / "edited";
    RowIds kept;
    {
      const HostMap map;
      ZephLayer layer = nullptr;
      ASSERT_TRUE(CVCreateTable(path.c_str(), 20, nullptr, nullptr) && CVAddLayer(map, "edited", &layer, 0));
      ASSERT_EQ(map.toStored({0, 0}).x, 0);
      for (int i = 0; i < atOrigin; ++i) map.add(layer, map.point({0, 0}));
      for (int row = 1; row <= atOrigin; ++row) {
        Feature deleted = map.blank();
        deleted.row = row;
        ASSERT_TRUE(CVLayerDeleteObject(map, layer, &deleted)) << map.takeErrors() << takeErrors();
      }
      kept = {map.add(layer, map.point({20, 30})), map.add(layer, map.box({40, 10, 50, 20})),
              map.add(layer, map.polyline({{{60, 40}, {70, 50}}}))};
      CVRemoveLayer(map, layer, nullptr, nullptr);
      ASSERT_TRUE(CVCloseTable("edited")) << takeErrors();
    }
    if (atOrigin > 1) {
      EXPECT_GE(folder.read("edited.MAP")[kHeaderAt + 95], 2) << "the depth of the tree";
    }

    const HostMap map;
    char alias[ZEPH_ALIAS_SIZE] = "";
    ASSERT_TRUE(CVOpenTable((path + ".TAB").c_str(), alias, sizeof alias)) << takeErrors();
    ZephLayer layer = nullptr;
    ASSERT_TRUE(CVAddLayer(map, alias, &layer, 0));
    map.show({-180, -90, 180, 90});
    map.draw();
    EXPECT_EQ(takeIds(CVLayerSearchAll(map, layer)), kept);
    for (const int row : kept) EXPECT_NE(map.get(layer, row).type, 0u) << row;
    EXPECT_EQ(map.takeErrors() + takeErrors(), "");
    CVRemoveLayer(map, layer, nullptr, nullptr);
    EXPECT_TRUE(CVCloseTable(alias));
  }
}

// A chain of coordinate blocks that comes back to a block it has passed fails to read the object whose points run
// through the loop; the other objects read as before. A loop behind the last block's data is never reached.
TEST(DamagedCoordinates, AChainThatComesBackToABlockFailsToReadItsObject) {
  const TempFolder pristine;
  const std::string path = pristine / "lines";
  constexpr int kPoints = 1500;  // some tens of blocks' worth
  {
    const HostMap map;
    ZephLayer layer = nullptr;
    ASSERT_TRUE(CVCreateTable(path.c_str(), 20, nullptr, nullptr) && CVAddLayer(map, "lines", &layer, 0));
    for (const double y : {10.0, 20.0}) {
      DataRing points;
      for (int i = 0; i < kPoints; ++i) points.push_back({-150.0 + i * 0.2, y + i % 2});
      map.add(layer, map.polyline({points}));
    }
    map.add(layer, map.point({0, 0}));
    CVRemoveLayer(map, layer, nullptr, nullptr);
    ASSERT_TRUE(CVCloseTable("lines")) << takeErrors();
  }
  const std::string sound = pristine.read("lines.MAP");
  const std::uint32_t leaf = Files{sound, ""}.firstBlockOf(kObjects);
  ASSERT_EQ(u32At(sound, kHeaderAt + 48), leaf) << "one object block holds them all";
  std::vector<std::uint32_t> chain = {u32At(sound, leaf + 12)};
  while (u32At(sound, chain.back() + 4) != 0) chain.push_back(u32At(sound, chain.back() + 4));
  ASSERT_EQ(chain.back(), u32At(sound, leaf + 16));
  ASSERT_GE(chain.size(), 40u);
  // The first line's points fill the first blocks, and those of the second begin in the middle of the chain.
  const auto linkFrom = [](std::uint32_t block) { return block + 4; };

  const struct {
    const char* name;
    std::uint32_t at;
    std::uint32_t to;
    RowIds readable;
  } cases[] = {
      {"back to the first block", linkFrom(chain[1]), chain[0], {2, 3}},
      {"back to itself", linkFrom(chain[1]), chain[1], {2, 3}},
      {"back to the first block from the twentieth", linkFrom(chain[19]), chain[0], {2, 3}},
      {"back to the first block from the last", linkFrom(chain.back()), chain[0], {1, 2, 3}},
  };
  for (const auto& [name, at, to, readable] : cases) {
    SCOPED_TRACE(name);
    const TempFolder folder;
    fs::copy(pristine.path(), folder.path(), fs::copy_options::recursive);
    std::string damaged = sound;
    putU32(damaged, at, to);
    folder.write("lines.MAP", damaged);

    const HostMap map;
    char alias[ZEPH_ALIAS_SIZE] = "";
    ASSERT_TRUE(CVOpenTable((folder / "lines.TAB").c_str(), alias, sizeof alias)) << takeErrors();
    ZephLayer layer = nullptr;
    ASSERT_TRUE(CVAddLayer(map, alias, &layer, 0));
    RowIds read;
    for (const int row : {1, 2, 3}) {
      Feature feature;
      if (CVLayerGetObject(map, layer, row, &feature)) read.push_back(row);
    }
    EXPECT_EQ(read, readable);
    const std::string errors = map.takeErrors() + takeErrors();
    if (readable.size() < 3) {
      EXPECT_THAT(errors, testing::HasSubstr("lines.MAP is damaged"));
    } else {
      EXPECT_EQ(errors, "");
    }
    CVRemoveLayer(map, layer, nullptr, nullptr);
    EXPECT_TRUE(CVCloseTable(alias));
  }
}

// A link of a chain of coordinate blocks is made to lead into blocks that hold the points of other objects: of another
// object block, or of its own further on or further back. The object whose points run through the link fails to read,
// when it is drawn and when its row is read; every other object reads as before.
TEST(DamagedCoordinates, AChainThatRunsIntoTheBlocksOfOtherObjectsFailsToReadItsObject) {
  const TempFolder pristine;
  constexpr int kLines = 40;
  constexpr int kPoints = 200;  // some blocks' worth each
  const auto lineAt = [](const HostMap& map, int place) {
    const double x = -160 + (place - 1) % 8 * 40.0;
    const double y = -60 + (place - 1) / 8 * 25.0;
    DataRing points;
    for (int i = 0; i < kPoints; ++i) points.push_back({x + i * 0.15, y + i % 2 * 5});
    return map.polyline({points});
  };
  {
    const HostMap map;
    ZephLayer layer = nullptr;
    ASSERT_TRUE(CVCreateTable((pristine / "lines").c_str(), 20, nullptr, nullptr) &&
                CVAddLayer(map, "lines", &layer, 0));
    for (int row = 1; row <= kLines; ++row) map.add(layer, lineAt(map, row));
    CVRemoveLayer(map, layer, nullptr, nullptr);
    ASSERT_TRUE(CVCloseTable("lines")) << takeErrors();
  }
  const Files sound{pristine.read("lines.MAP"), pristine.read("lines.ID")};
  const auto leafOf = [&](int row) { return sound.recordOf(row) / kBlockSize * kBlockSize; };
  const auto next = [&](std::uint32_t block) { return u32At(sound.map, block + 4); };
  const auto chainOf = [&](std::uint32_t leaf) {
    std::vector<std::uint32_t> chain;
    for (std::uint32_t block = u32At(sound.map, leaf + 12); block != 0; block = next(block)) chain.push_back(block);
    return chain;
  };
  // The blocks through which a line's points run: as many bytes as its size word says, from where its data begin.
  const auto dataBlocksOf = [&](int row) {
    const std::uint32_t record = sound.recordOf(row);
    const std::uint32_t begin = u32At(sound.map, record + 5);
    std::uint32_t left = u32At(sound.map, record + 9) & 0x7FFFFF;
    std::vector<std::uint32_t> blocks = {begin / kBlockSize * kBlockSize};
    std::uint32_t inBlock = u16At(sound.map, blocks.back() + 2) - (begin - blocks.back() - 8);
    while (left > inBlock) {
      left -= inBlock;
      blocks.push_back(next(blocks.back()));
      inBlock = u16At(sound.map, blocks.back() + 2);
    }
    return blocks;
  };
  // Of each object block, its lines in the order of their records.
  std::map<std::uint32_t, RowIds> leaves;
  for (int row = 1; row <= kLines; ++row) leaves[leafOf(row)].push_back(row);
  for (auto& [leaf, rows] : leaves) std::ranges::sort(rows, {}, [&](int row) { return sound.recordOf(row); });
  ASSERT_GE(leaves.size(), 2u);
  const auto& [ownLeaf, ownRows] = *leaves.begin();
  const auto& [otherLeaf, otherRows] = *leaves.rbegin();
  ASSERT_GE(ownRows.size(), 4u);
  const int last = ownRows.back();
  const int middle = ownRows[ownRows.size() / 2];
  const std::vector<std::uint32_t> otherChain = chainOf(otherLeaf);
  for (const int row : {last, middle}) ASSERT_GE(dataBlocksOf(row).size(), 3u) << row;
  const std::vector<std::uint32_t> ownChain = chainOf(ownLeaf);
  ASSERT_GT(std::ranges::find(ownChain, dataBlocksOf(last)[0]) - ownChain.begin(), 4)
      << "the last line begins well behind the first block";

  // What a host reads of the lines after drawing them, and the messages of each.
  using Sections = std::vector<std::vector<std::pair<std::int32_t, std::int32_t>>>;
  struct Lines {
    std::map<int, Sections> points;  // of each row that reads
    std::string drawErrors;
    std::string readErrors;
  };
  const auto readLines = [](const std::string& path) {
    Lines seen;
    const HostMap map;
    char alias[ZEPH_ALIAS_SIZE] = "";
    if (!CVOpenTable(path.c_str(), alias, sizeof alias)) throw std::runtime_error(takeErrors());
    ZephLayer layer = nullptr;
    if (CVHasErrors(nullptr) || !CVAddLayer(map, alias, &layer, 0)) throw std::runtime_error(takeErrors());
    map.show({-180, -90, 180, 90});
    map.draw();
    seen.drawErrors = map.takeErrors() + takeErrors();
    for (int row = 1; row <= kLines; ++row) {
      Feature feature;
      if (!CVLayerGetObject(map, layer, row, &feature)) continue;
      for (const std::vector<ZephPoint32>& section : feature.sections()) {
        auto& points = seen.points[row].emplace_back();
        for (const ZephPoint32 point : section) points.emplace_back(point.x, point.y);
      }
    }
    seen.readErrors = map.takeErrors() + takeErrors();
    CVRemoveLayer(map, layer, nullptr, nullptr);
    if (!CVCloseTable(alias)) throw std::runtime_error(takeErrors());
    return seen;
  };
  const Lines soundLines = readLines(pristine / "lines.TAB");
  ASSERT_EQ(soundLines.points.size(), std::size_t{kLines});
  ASSERT_EQ(soundLines.drawErrors + soundLines.readErrors, "");

  const struct {
    const char* name;
    int row;
    std::uint32_t to;
  } cases[] = {
      {"into another object block's chain, from its last line", last, otherChain.front()},
      {"into the middle of another object block's chain", middle, otherChain[otherChain.size() / 2]},
      {"past a block of its own, into the next line's points", middle, next(dataBlocksOf(middle)[1])},
      {"back to the first line of its object block", last, ownChain.front()},
  };
  // A copy of the table in which the link from the first block of a line's data leads elsewhere.
  const auto damageInto = [&](const TempFolder& folder, int row, std::uint32_t to) {
    fs::copy(pristine.path(), folder.path(), fs::copy_options::recursive);
    std::string damaged = sound.map;
    putU32(damaged, dataBlocksOf(row)[0] + 4, to);
    folder.write("lines.MAP", damaged);
  };
  for (const auto& [name, row, to] : cases) {
    SCOPED_TRACE(name);
    const TempFolder folder;
    damageInto(folder, row, to);
    const Lines seen = readLines(folder / "lines.TAB");
    EXPECT_THAT(seen.drawErrors, testing::HasSubstr("lines.MAP is damaged"));
    EXPECT_THAT(seen.readErrors, testing::HasSubstr("lines.MAP is damaged"));
    RowIds read;
    for (const auto& [other, points] : seen.points) {
      read.push_back(other);
      EXPECT_TRUE(points == soundLines.points.at(other)) << "the points of row " << other;
    }
    EXPECT_EQ(read, without(rowsTo(kLines), row));
  }

  // Lines added beside the damaged one fill its object block until it splits. The split does not take the wrong points
  // for the line's own: the add that needs it fails, and the line still cannot be read.
  const TempFolder folder;
  damageInto(folder, last, otherChain.front());
  const HostMap map;
  char alias[ZEPH_ALIAS_SIZE] = "";
  ASSERT_TRUE(CVOpenTable((folder / "lines.TAB").c_str(), alias, sizeof alias)) << takeErrors();
  ZephLayer layer = nullptr;
  ASSERT_TRUE(CVAddLayer(map, alias, &layer, 0));
  bool added = true;
  for (int i = 0; i < kLines && added; ++i) {
    Feature line = lineAt(map, last);
    added = CVLayerAddObject(map, layer, &line) != 0;
  }
  EXPECT_FALSE(added);
  EXPECT_THAT(map.takeErrors() + takeErrors(), testing::HasSubstr("lines.MAP is damaged"));
  Feature feature;
  EXPECT_FALSE(CVLayerGetObject(map, layer, last, &feature));
  CVRemoveLayer(map, layer, nullptr, nullptr);
  EXPECT_TRUE(CVCloseTable(alias));
}

// The library removes a table's map file and its .ID file together. A table whose .ID file is left without its map file
// opens without objects, and the open reports the map file; one that never had either opens quietly.
TEST_F(DamagedMapFile, AMissingMapFileIsReportedByName) {
  for (const bool idLeft : {true, false}) {
    SCOPED_TRACE(idLeft ? "the .ID file is left" : "neither file is there");
    const TempFolder folder;
    fs::copy(pristine->path(), folder.path(), fs::copy_options::recursive);
    fs::remove(folder / "grid.MAP");
    if (!idLeft) fs::remove(folder / "grid.ID");

    char alias[ZEPH_ALIAS_SIZE] = "";
    ASSERT_TRUE(CVOpenTable((folder / "grid.TAB").c_str(), alias, sizeof alias)) << takeErrors();
    EXPECT_EQ(CVHasErrors(nullptr) != 0, idLeft);
    const std::string errors = takeErrors();
    if (idLeft) {
      EXPECT_THAT(errors, testing::HasSubstr("The map file grid.MAP is damaged"));
    } else {
      EXPECT_EQ(errors, "");
    }
    EXPECT_TRUE(CVCloseTable(alias));
    EXPECT_EQ(folder.has("grid.MAP"), false);
    EXPECT_EQ(folder.has("grid.ID"), idLeft);
  }
}

// Tables of real shapes, made through the exports, open and read with no message.
TEST(RealTables, OpenDrawAndReadWithoutAMessage) {
  for (const char* name : {"countries-coarse", "us-states"}) {
    SCOPED_TRACE(name);
    const TempFolder folder;
    const MapData data = readMapData(sourcePath(std::string("examples/data/") + name + ".tsv"));
    {
      const HostMap map;
      ZephLayer layer = nullptr;
      ASSERT_TRUE(CVCreateTable((folder / "real").c_str(), 60, nullptr, nullptr) && CVAddLayer(map, "real", &layer, 0));
      map.addAll(layer, data);
      CVRemoveLayer(map, layer, nullptr, nullptr);
      ASSERT_TRUE(CVCloseTable("real")) << takeErrors();
    }
    const HostMap map;
    char alias[ZEPH_ALIAS_SIZE] = "";
    ASSERT_TRUE(CVOpenTable((folder / "real.TAB").c_str(), alias, sizeof alias)) << takeErrors();
    ZephLayer layer = nullptr;
    ASSERT_TRUE(CVAddLayer(map, alias, &layer, 0));
    map.show({-180, -90, 180, 90});
    map.draw();
    EXPECT_EQ(takeIds(CVLayerSearchAll(map, layer)).size(), data.size());
    for (std::int32_t row = 1; row <= static_cast<std::int32_t>(data.size()); ++row) {
      const Feature feature = map.get(layer, row);
      EXPECT_EQ(feature.type, ZEPH_FEATURE_REGION) << row;
    }
    EXPECT_EQ(map.takeErrors() + takeErrors(), "");
    CVRemoveLayer(map, layer, nullptr, nullptr);
    EXPECT_TRUE(CVCloseTable(alias));
  }
}

}  // namespace
}  // namespace zeph::test
