/*
 * Adds an object's record to the tree of blocks, and marks a row's record as deleted. An insertion
 * goes down from the root to an object block, noting the nodes it passes in the cursor's path, and
 * appends the record there or splits the block. It then climbs the same path to correct the
 * entries that stand for changed blocks, and may end by setting a new root. The cursor's
 * read.block holds a full leaf while its records are shared out and is reused to write nodes
 * afterwards, so the leaf must be finished first.
 */
#include "tables/map_file/rtree_edit.h"

#include <algorithm>

#include "messages/map_store.h"
#include "tables/map_file/record_objects.h"

namespace zeph {
namespace {

// The fewest of a full node's old entries that either half receives in splitNode.
constexpr std::size_t kMinNodeEntries = 2;

// The values also index the pairs of halves, low first.
enum Side : std::size_t { kLow, kHigh };

Side opposite(Side side) { return side == kLow ? kHigh : kLow; }

// Rectangles centred on a dividing line go to either side in turn, so that equal objects still spread.
Side nextTie = kLow;

// Halves a rectangle across its longer side.
class SplitRule {
 public:
  // A square counts as tall and is divided in y. The sides are taken in 64 bits because the
  // difference of two 32-bit coordinates can overflow.
  explicit SplitRule(const Rect32& area)
      : area_(area),
        middle_(rect_Center32(area)),
        acrossY_(std::int64_t{area.x2} - area.x1 <= std::int64_t{area.y2} - area.y1) {}

  // A tie flips nextTie, so asking twice about the same rectangle can give two answers. Ask once
  // and keep the result, as splitLeaf does.
  Side sideOf(const Rect32& bounds) const {
    const Point32 centre = rect_Center32(bounds);
    const auto order = acrossY_ ? centre.y <=> middle_.y : centre.x <=> middle_.x;
    if (order == 0) return std::exchange(nextTie, opposite(nextTie));
    return order < 0 ? kLow : kHigh;
  }

  // The middle of one half. For an area from (0, 0) to (100, 60) the dividing line is x = 50, and
  // the halves have their centres at (25, 30) and (75, 30).
  Point32 centreOf(Side side) const {
    const Point32 corner = side == kLow ? Point32{area_.x1, area_.y1} : Point32{area_.x2, area_.y2};
    return rect_Midpoint32(middle_, acrossY_ ? Point32{middle_.x, corner.y} : Point32{corner.x, middle_.y});
  }

 private:
  Rect32 area_;
  Point32 middle_;
  bool acrossY_;
};

// In floating point, as the product of two 32-bit extents can exceed 64-bit signed integers.
double areaOf(const Rect32& r) { return (static_cast<double>(r.x2) - r.x1) * (static_cast<double>(r.y2) - r.y1); }

// The entry that grows least by taking the bounds in; of two such the larger.
std::size_t chooseEntry(const RTreeNode& node, const Rect32& bounds) {
  std::size_t best = 0;
  double bestGrowth = 0;
  double bestArea = 0;
  for (std::size_t i = 0; i < node.size(); ++i) {
    const double area = areaOf(node[i].bounds);
    const double growth = areaOf(rect_Union32(node[i].bounds, bounds)) - area;
    // The first entry is taken outright, because the starting growth of 0 could not be beaten. If
    // areas of 100 and 400 both contain the bounds, both grow by 0 and the one of 400 wins.
    if (i == 0 || growth < bestGrowth || (growth == bestGrowth && area > bestArea)) {
      best = i;
      bestGrowth = growth;
      bestArea = area;
    }
  }
  return best;
}

// Keeps a node in descending order of its entries' centre x, with a new entry ahead of its equals:
// 20 put into 30, 20, 10 lands before the old 20. If no centre is as small, it goes to the end.
void insertEntry(RTreeNode& node, const RTreeEntry& entry) {
  const std::int32_t x = rect_Center32(entry.bounds).x;
  node.insert(std::ranges::find_if(node, [&](const RTreeEntry& other) { return rect_Center32(other.bounds).x <= x; }),
              entry);
}

Rect32 boundsOf(const RTreeNode& node) {
  Rect32 bounds = kEmptyRect32;
  for (const RTreeEntry& entry : node) bounds = rect_Union32(bounds, entry.bounds);
  return bounds;
}

// An object block that records are being added to.
struct Leaf {
  // The bounds start as the parent's entry has them, or afresh for an empty leaf, and grow with
  // each record appended.
  RTreeEntry entry;
  LeafHeader header;
  // Borrowed from the cursor. The leaves alive during a split each need a buffer of their own,
  // since the full one is still read while the halves fill.
  BlockBuffer& buffer;
};

// What stands for a block in its parent after an insertion below.
struct Replacement {
  RTreeEntry entry;
  std::optional<RTreeEntry> sibling = {};  // when the block was split
};

// Serves for one run: levels_ is counted up on the way down and back to the root on the way up.
class Insertion {
 public:
  Insertion(MapFile& file, RTreeEditCursor& cursor, const MapObject& object, const Record& record)
      : file_(file), cursor_(cursor), object_(object), record_(record), bounds_(mapf_RecordBounds(record)) {}

  bool run() {
    auto leaf = file_.roots.treeDepth == 0 ? plantRoot() : chooseLeaf();
    if (!leaf) return false;
    RTreeEntry before = leaf->entry;
    auto after = fits(*leaf, record_) ? storeInLeaf(*leaf) : splitLeaf(*leaf);

    for (; after && levels_ > 0; --levels_) {
      // The parent already holds this very entry, so nothing further up can change either.
      if (!after->sibling && after->entry == before) return true;
      RTreeEditCursor::Step& step = cursor_.path[levels_ - 1];
      before = step.self;
      after = replaceChild(step, *after);
    }
    // Reached when the change has passed the top node, or when the leaf is itself the root.
    return after && replaceRoot(*after);
  }

 private:
  std::optional<Leaf> plantRoot() {
    const auto block = blk_Alloc(file_);
    if (!block) return std::nullopt;
    // The root's block and bounds are still unset here; replaceRoot fills them in once the record
    // is stored.
    file_.roots.treeDepth = 1;
    return emptyLeaf(cursor_.read.block, *block, rect_Center32(bounds_));
  }

  Leaf emptyLeaf(BlockBuffer& buffer, std::uint32_t block, Point32 base) {
    blk_InitBuffer(file_, buffer, BlockType::Objects);
    return {{.block = block}, {.base = base}, buffer};
  }

  std::optional<Leaf> chooseLeaf() {
    BlockBuffer& buffer = cursor_.read.block;
    RTreeEntry entry{file_.roots.rootRect, file_.roots.treeRoot};
    // Grows but never shrinks, so that the nodes' storage is kept for later insertions.
    if (cursor_.path.size() < file_.roots.treeDepth) cursor_.path.resize(file_.roots.treeDepth);
    // The depth bounds the descent, so entries that lead round in a circle end as damage. With a
    // depth of 3, a leaf below two nodes is found with levels_ at 2.
    for (; levels_ < file_.roots.treeDepth; ++levels_) {
      if (!blk_Read(file_, buffer, entry.block)) return std::nullopt;
      if (buffer.type() == BlockType::Objects) {
        const auto header = rtree_DecodeLeaf(file_, buffer);
        if (!header) return std::nullopt;
        return Leaf{entry, *header, buffer};
      }
      // The node is decoded out of the buffer, which the next level then overwrites.
      RTreeEditCursor::Step& step = cursor_.path[levels_];
      if (!rtree_DecodeNode(file_, buffer, step.node)) return std::nullopt;
      step.self = entry;
      step.taken = chooseEntry(step.node, bounds_);
      entry = step.node[step.taken];
    }
    return mapf_FailDamaged(file_);
  }

  // Gives the record the form it would have in the leaf.
  bool fits(const Leaf& leaf, Record& record) const {
    // The code decides the record's length and depends on the leaf's base. The last call before
    // append must therefore be for the leaf that takes the record.
    mapf_FitRecordCode(record, leaf.header.base);
    // A record may end exactly at the block's end: 480 used and a length of 32 fit a block of 512.
    return leaf.header.end() + file_.recordLengths.of(record.code()) <= file_.blockSize;
  }

  // Of a record that fits; returns its position.
  std::uint32_t append(Leaf& leaf, const Record& record) {
    const std::uint32_t offset = leaf.header.end();
    const std::uint32_t length = file_.recordLengths.of(record.code());
    mapf_EncodeRecord(record, leaf.header.base, MutableByteSpan(leaf.buffer.bytes).subspan(offset, length));
    leaf.header.used += length;
    leaf.entry.bounds = rect_Union32(leaf.entry.bounds, mapf_RecordBounds(record));
    // A position in the file: offset 300 in the block at 2048 gives 2348. It is valid as a name at
    // once, though the block is written later.
    return leaf.entry.block + offset;
  }

  bool appendNewObject(Leaf& leaf) {
    // The record is encoded last, since mapf_RecordOf leaves its styles and the position of its
    // coordinate data to be filled in.
    return mapf_WriteCoordData(file_, cursor_.coords, leaf.header.coords, object_, record_) &&
           mapf_EnterStyles(file_, object_, record_) &&
           mapf_IdPut(file_, static_cast<std::int32_t>(record_.rowId), append(leaf, record_));
  }

  bool write(Leaf& leaf) { return rtree_WriteLeaf(file_, leaf.buffer, leaf.header, leaf.entry.block); }

  std::optional<Replacement> storeInLeaf(Leaf& leaf) {
    if (!appendNewObject(leaf) || !write(leaf)) return std::nullopt;
    return Replacement{leaf.entry};
  }

  // Moves the record in the read cursor, with its coordinate data, from `position` to a leaf in which it fits.
  bool moveRecord(std::uint32_t position, const CoordDataEnd& dataEnd, Leaf& leaf) {
    // The styles are carried over as they are, without another mapf_EnterStyles, so a move adds no
    // use to them.
    Record& record = cursor_.read.record;
    if (mapf_HasCoordData(record.kind)) {
      cursor_.moved.reset(mapf_ObjTypeOf(record.kind));
      // The data are copied into the new leaf's own chain, because splitLeaf frees the old leaf's
      // chain afterwards.
      if (!mapf_ReadCoordData(file_, cursor_.read.coords, record, cursor_.moved, dataEnd) ||
          !mapf_WriteCoordData(file_, cursor_.coords, leaf.header.coords, cursor_.moved, record)) {
        return false;
      }
    }
    const auto rowId = static_cast<std::int32_t>(record.rowId);
    const std::uint32_t newPosition = append(leaf, record);
    // A row that was given a second object keeps naming that one.
    const auto named = mapf_IdGet(file_, rowId);
    return named && (*named != position || mapf_IdPut(file_, rowId, newPosition));
  }

  bool shareOutRecords(const Leaf& full, const SplitRule& rule, const std::array<Leaf*, 2>& halves) {
    Record& record = cursor_.read.record;
    ByteSpan bytes;
    // The step is the size of the record just read, which is why bytes outlives the loop body and
    // a skipped record still advances the offset.
    for (std::uint32_t offset = LeafHeader::kSize; offset < full.header.end(); offset += bytes.size()) {
      bytes = rtree_RecordAt(file_, full.buffer, full.header, offset);
      if (bytes.empty()) return mapf_FailDamaged(file_);
      // Deleted records are dropped here, which is how their space is regained.
      if (rtree_IsDeleted(bytes)) continue;
      if (!mapf_IsKnownRecordCode(bytes[0])) return mapf_Fail(file_, msg::MapFileTooNew);

      mapf_DecodeRecord(bytes, full.header.base, record);
      Side side = rule.sideOf(mapf_RecordBounds(record));
      // The half on the record's own side may be full; the other is then tried, and the record
      // refitted to that one's base.
      if (!fits(*halves[side], record)) side = opposite(side);
      if (!fits(*halves[side], record)) return mapf_Fail(file_, msg::ObjectNotStorable);
      const CoordDataEnd dataEnd =
          rtree_DataEndOf(file_, full.buffer, full.header, offset + static_cast<std::uint32_t>(bytes.size()));
      if (!moveRecord(full.entry.block + offset, dataEnd, *halves[side])) return false;
    }
    return true;
  }

  // The new object's half gets a new block, the other half that of the full leaf.
  std::optional<Replacement> splitLeaf(const Leaf& full) {
    const SplitRule rule(rect_Union32(full.entry.bounds, bounds_));
    const Side side = rule.sideOf(bounds_);
    const auto block = blk_Alloc(file_);
    if (!block) return std::nullopt;
    Leaf added = emptyLeaf(cursor_.halves[0], *block, rule.centreOf(side));
    Leaf kept = emptyLeaf(cursor_.halves[1], full.entry.block, rule.centreOf(opposite(side)));

    // run has fitted the record to the full leaf's base, which does not hold for the new leaf.
    mapf_FitRecordCode(record_, added.header.base);
    if (!appendNewObject(added)) return std::nullopt;
    if (!shareOutRecords(full, rule, side == kLow ? std::array{&added, &kept} : std::array{&kept, &added})) {
      return std::nullopt;
    }
    // Happens when the remaining records were deleted or all went to the new object's half. The
    // new block then takes the old one's place in the parent.
    const bool emptied = kept.header.used == 0;
    // The old block is overwritten or freed only now that its records have been copied out of the
    // read buffer.
    if (!write(added) || !(emptied ? blk_Free(file_, kept.entry.block) : write(kept)) ||
        !mapf_FreeCoordChain(file_, cursor_.coords, full.header.coords)) {
      return std::nullopt;
    }
    return emptied ? Replacement{added.entry} : Replacement{kept.entry, added.entry};
  }

  // Takes the block as an optional so that a failed blk_Alloc passes straight through as a
  // failure.
  std::optional<RTreeEntry> writeNode(const RTreeNode& node, std::optional<std::uint32_t> block) {
    if (!block || !rtree_WriteNode(file_, cursor_.read.block, node, *block)) return std::nullopt;
    return RTreeEntry{boundsOf(node), *block};
  }

  std::optional<Replacement> splitNode(const RTreeEditCursor::Step& full, const RTreeEntry& extra) {
    const SplitRule rule(rect_Union32(full.self.bounds, extra.bounds));
    std::array<RTreeNode, 2> halves;
    std::size_t left = full.node.size();
    for (const RTreeEntry& entry : full.node) {
      // True once a half needs all the entries left to reach the minimum. If five entries all lean
      // high, three go there and the last two are forced low. Entries are taken in order, so both
      // halves stay sorted.
      const auto needsTheRest = [&](Side side) { return halves[side].size() + left == kMinNodeEntries; };
      halves[needsTheRest(kLow) ? kLow : needsTheRest(kHigh) ? kHigh : rule.sideOf(entry.bounds)].push_back(entry);
      --left;
    }
    insertEntry(halves[rule.sideOf(extra.bounds)], extra);

    const auto low = writeNode(halves[kLow], full.self.block);
    const auto high = low ? writeNode(halves[kHigh], blk_Alloc(file_)) : std::nullopt;
    if (!high) return std::nullopt;
    return Replacement{*low, high};
  }

  std::optional<Replacement> replaceChild(RTreeEditCursor::Step& step, const Replacement& child) {
    step.node.erase(step.node.begin() + static_cast<std::ptrdiff_t>(step.taken));
    insertEntry(step.node, child.entry);
    if (child.sibling) {
      // The changed child has just gone back in, so the count is what it was before. Only the
      // sibling can overfill the node, and it is shared out with the rest instead.
      if (step.node.size() == rtree_NodeCapacity(file_)) return splitNode(step, *child.sibling);
      insertEntry(step.node, *child.sibling);
    }
    const auto written = writeNode(step.node, step.self.block);
    if (!written) return std::nullopt;
    // The old bounds are kept in the union, so a node that is not split never shrinks, even if its
    // child did.
    return Replacement{{rect_Union32(step.self.bounds, written->bounds), step.self.block}};
  }

  bool replaceRoot(const Replacement& top) {
    std::optional<RTreeEntry> root = top.entry;
    if (top.sibling) {
      // One more level would wrap the depth to 0, which stands for an empty tree.
      if (file_.roots.treeDepth == UINT8_MAX) return mapf_FailDamaged(file_);
      ++file_.roots.treeDepth;
      RTreeNode node{top.entry};
      insertEntry(node, *top.sibling);
      root = writeNode(node, blk_Alloc(file_));
      if (!root) return false;
    }
    file_.roots.treeRoot = root->block;
    file_.roots.rootRect = root->bounds;
    return true;
  }

  MapFile& file_;
  RTreeEditCursor& cursor_;
  const MapObject& object_;
  Record record_;
  Rect32 bounds_;
  std::size_t levels_ = 0;  // the steps of the cursor's path that lie above the block being worked on
};

std::optional<Rect32> insertInFileCharset(MapFile& file, RTreeEditCursor& cursor, const MapObject& object,
                                          std::int32_t rowId) {
  auto record = mapf_RecordOf(object);
  if (!record) return mapf_Fail(file, msg::ObjectNotStorable);
  record->rowId = static_cast<std::uint32_t>(rowId);
  if (!Insertion(file, cursor, object, *record).run()) return std::nullopt;
  return mapf_RecordBounds(*record);
}

}  // namespace

std::optional<Rect32> rtree_InsertObject(MapFile& file, RTreeEditCursor& cursor, const MapObject& object,
                                         std::int32_t rowId) {
  if (object.kind() != ObjType::Text) return insertInFileCharset(file, cursor, object, rowId);
  // The caller's object is const and stays in the system character set, so a copy is converted.
  // Other kinds are spared the copy.
  MapObject converted = object;
  cs_Convert(converted.text().string, cs_SystemCharset(), file.charset);
  return insertInFileCharset(file, cursor, converted, rowId);
}

std::optional<ObjType> rtree_DeleteObject(MapFile& file, RTreeEditCursor& cursor, std::int32_t rowId) {
  // A stray entry is cleared, and whatever it points at is left alone.
  const auto found = rtree_LocateRecord(file, cursor.read, rowId);
  if (!found) return std::nullopt;
  // Done before the kind is looked at, so that an entry leading to no usable record is cleared
  // too. The position needed below is kept in found.
  if (mapf_IdGet(file, rowId) != 0u && !mapf_IdPut(file, rowId, 0)) return std::nullopt;
  if (found->kind != RowRecord::Found) return ObjType::None;

  const Record& record = cursor.read.record;
  std::array<std::uint8_t, 4> rowWord{};
  // Just the row word is rewritten, with the mark added to the row id. The record keeps its
  // length, so walks over the block can still step past it, and the bounds above it stay as they
  // were.
  ByteWriter(rowWord).u32(record.rowId | kRecordDeleted);
  if (!mapf_ReleaseStyles(file, record) || !mapf_WriteBytes(file, found->position + kRecordRowAt, rowWord)) {
    return std::nullopt;
  }
  return mapf_ObjTypeOf(record.kind);
}

}  // namespace zeph
