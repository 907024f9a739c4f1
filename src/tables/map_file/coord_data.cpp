/*
 * Reads, writes and frees the coordinate data of map objects, which lie in chains of linked
 * blocks. ChainReader and ChainWriter hide the block borders, and the functions between them and
 * the mapf_ entry points lay out sections, points, text, wedges and bars. The record's kind, form,
 * count and rectangle determine that layout, so they must be final before writing. Errors are
 * sticky: after the first one both classes do no more work, and the result is tested at the end.
 */
#include "tables/map_file/coord_data.h"

#include <algorithm>

#include "geometry/packing.h"

namespace zeph {
namespace {

constexpr std::size_t kPackedPointBytes = 4;

// The order of the fields in the file. Reading and writing both follow it, so changing it changes
// the format. A wedge takes six 16-bit numbers, 12 bytes.
constexpr std::int16_t PieWedge::*kWedgeFields[] = {&PieWedge::startCos, &PieWedge::startSin, &PieWedge::endCos,
                                                    &PieWedge::endSin,   &PieWedge::sweep,    &PieWedge::item};

// How the points of one record are stored.
struct PointForm {
  // Packed points are stored relative to the centre of the record's rectangle, so a different
  // rectangle on reading would move every point.
  explicit PointForm(const Record& record)
      : packed(record.form == RecordForm::Compact), base(packed ? rect_Center32(record.rect) : Point32{}) {}

  std::size_t size() const { return packed ? kPackedPointBytes : kStoredPointBytes; }

  // `bytes` holds exactly these points.
  void decode(ByteSpan bytes, std::span<Point32> points) const {
    if (packed) {
      for (std::size_t i = 0; i < points.size(); ++i) {
        points[i] = obj_UnpackPoint16(bytes.subspan(i * kPackedPointBytes).first<kPackedPointBytes>(), base);
      }
    } else {
      ByteReader(bytes).points32(points);
    }
  }

  // Must stay declared before `base`, whose initializer reads it.
  bool packed;
  Point32 base;
};

// A kind for which the directory size is given as zero stores 32-bit point counts, and its offsets
// have nothing subtracted. The other kinds store 16-bit counts.
bool hasLongDirectory(const Record& record) { return mapf_SectionDirSize(1, record.kind) == 0; }

// Reads on through a chain. After a failure, which it has reported, it reads nothing more.
class ChainReader {
 public:
  // `position` is counted from the start of the file. With blocks of 512 bytes, 1300 gives offset
  // 276 in the block at 1024. An offset inside the header is damage, but one exactly behind the
  // data is valid: the writer notes the position before it finds that the first item needs a new
  // block.
  ChainReader(const MapFile& file, BlockBuffer& buffer, std::uint32_t position, const CoordDataEnd& end)
      : file_(file), buffer_(buffer), end_(end), blocksLeft_(blk_Count(file)) {
    const std::uint32_t offset = position % file.blockSize;
    if (!enter(position - offset)) return;
    if (offset < ChainHeader::kSize || offset - ChainHeader::kSize > rest_.size()) {
      reject();
    } else {
      rest_ = rest_.subspan(offset - ChainHeader::kSize);
    }
  }

  bool ok() const { return ok_; }

  // Reports only the first failure. Emptying `rest_` makes the next read go to enter, which then
  // refuses.
  void reject() {
    if (ok_) ok_ = mapf_FailDamaged(file_);
    rest_ = {};
  }

  // Joins data that cross a border: with 3 bytes left, a 4-byte number takes these and one from
  // the next block. A block without data is simply passed. On failure the remaining bytes keep
  // what the caller had in them.
  void bytes(MutableByteSpan bytes) {
    while (!bytes.empty() && (!rest_.empty() || enter(next_))) {
      const std::size_t count = std::min(bytes.size(), rest_.size());
      std::ranges::copy(take(count), bytes.begin());
      bytes = bytes.subspan(count);
    }
  }

  // Gives zero when the reader had failed before the call, so callers may read several numbers and
  // test ok() afterwards.
  template <class T>
  T number() {
    std::array<std::uint8_t, sizeof(T)> field{};
    bytes(field);
    return ByteReader(field).read<T>();
  }

  void points(std::span<Point32> points, const PointForm& form) {
    while (!points.empty() && ok_) {
      // Whole points in the block are decoded in one go. With 10 bytes left and 4-byte points, two
      // are decoded here and the third is joined from the last 2 bytes and the next block.
      std::size_t count = std::min(points.size(), rest_.size() / form.size());
      if (count > 0) {
        form.decode(take(count * form.size()), points.first(count));
      } else {  // The point lies in the next block, or partly so.
        count = 1;
        std::array<std::uint8_t, kStoredPointBytes> field{};
        bytes(std::span(field).first(form.size()));
        form.decode(field, points.first(count));
      }
      points = points.subspan(count);
    }
  }

  // Appends `count` points, without first filling the room they take.
  void appendPoints(std::vector<Point32>& out, std::size_t count, const PointForm& form) {
    // 600 points pass through as 256, 256 and 88. If reading fails midway, the current batch is
    // still appended, so the caller must discard the points.
    std::array<Point32, 256> batch;
    out.reserve(out.size() + count);
    while (count > 0 && ok_) {
      const auto part = std::span(batch).first(std::min(count, batch.size()));
      points(part, form);
      out.insert(out.end(), part.begin(), part.end());
      count -= part.size();
    }
  }

  // The data of one record pass through a block once, so a chain that came back to one has been damaged. Each block
  // leads on to one block only, so once the blocks come back they go round, and the last block entered is one entered
  // before. Nor may they end anywhere but where the next data begin.
  void finish() {
    if (ok_ && (trail_.cameBack() || !endsAsExpected())) reject();
  }

 private:
  // Returns the front of the old span while `rest_` moves behind it. `count` must not exceed what
  // is left.
  ByteSpan take(std::size_t count) { return std::exchange(rest_, rest_.subspan(count)).first(count); }

  bool endsAsExpected() const {
    switch (end_.kind) {
      case CoordDataEnd::Unknown: return true;
      case CoordDataEnd::NextRecord:
        // The position reached is the end of the data less what is unread: 1500 with 40 bytes left
        // gives 1460. The next record may also start at the first data byte of the following
        // block, since the writer opens a new block when too little room is left.
        return blockEnd_ - rest_.size() == end_.position || (next_ != 0 && next_ + ChainHeader::kSize == end_.position);
      // Here the expected position is that of the last block itself, not of a byte in it.
      case CoordDataEnd::ChainEnd: return block_ == end_.position && rest_.empty();
    }
    return true;
  }

  // The blocks that the reader has entered, in order.
  class Trail {
   public:
    void add(std::uint32_t block) {
      if (count_ < few_.size()) {
        few_[count_] = block;
      } else {
        more_.push_back(block);
      }
      ++count_;
    }

    // Looks for the last block among those before it, leaving out its own entry. For 512, 1024,
    // 1536, 1024 the last one is found at the second place. With 33 entries the last is in
    // `more_`, and all 32 in `few_` are searched.
    bool cameBack() const {
      if (count_ < 2) return false;
      const bool spilt = count_ > few_.size();
      const std::uint32_t last = spilt ? more_.back() : few_[count_ - 1];
      const auto fewBefore = std::span(few_).first(spilt ? few_.size() : count_ - 1);
      const auto moreBefore = spilt ? std::span(more_).first(more_.size() - 1) : std::span<const std::uint32_t>();
      return std::ranges::count(fewBefore, last) > 0 || std::ranges::count(moreBefore, last) > 0;
    }

   private:
    static constexpr std::size_t kFew = 32;  // as many as most records need, kept without allocating

    std::array<std::uint32_t, kFew> few_{};
    std::vector<std::uint32_t> more_;
    std::size_t count_ = 0;
  };

  // Nothing else reads a file while the reader walks a block, which may therefore stay in the cache.
  bool enter(std::uint32_t block) {
    if (blocksLeft_-- == 0) reject();  // a chain that goes round through blocks that hold nothing
    trail_.add(block);
    const auto chained = ok_ ? blk_ViewChained(file_, buffer_, block, BlockType::Coords) : std::nullopt;
    ok_ = chained.has_value();
    if (ok_) {
      // Was empty before, both at the start and when called from bytes(), so a failed entry leaves
      // nothing to read.
      rest_ = chained->bytes.subspan(ChainHeader::kSize, chained->header.used);
      block_ = block;
      blockEnd_ = block + ChainHeader::kSize + chained->header.used;
      next_ = chained->header.next;
    }
    return ok_;
  }

  const MapFile& file_;
  BlockBuffer& buffer_;
  CoordDataEnd end_;
  ByteSpan rest_;               // of the block in the buffer
  std::uint32_t block_ = 0;     // in the buffer
  std::uint32_t blockEnd_ = 0;  // the position behind its data
  std::uint32_t next_ = 0;
  // How many more blocks may be entered. It starts at the number of blocks in the file.
  std::uint32_t blocksLeft_;
  Trail trail_;
  bool ok_ = true;
};

// Appends to a chain. No number or point is split between two blocks.
class ChainWriter {
 public:
  // Continues in the last block of the chain, which is loaded so that its earlier data are written
  // back with the new. A chain whose last block is 0 has no blocks yet and gets its first. A tail
  // too small even for a packed point is left unused.
  ChainWriter(MapFile& file, BlockBuffer& buffer, CoordChain& chain) : file_(file), buffer_(buffer), chain_(chain) {
    if (chain.last == 0) {
      extend();
      return;
    }
    const auto header = blk_ReadChained(file, buffer, chain.last, BlockType::Coords);
    ok_ = header.has_value();
    if (ok_) used_ = header->used;
    if (room() < kPackedPointBytes) extend();
  }

  std::uint32_t position() const { return chain_.last + ChainHeader::kSize + used_; }

  // The type of the argument sets the stored width, which is why callers cast.
  template <class T>
  void number(T value) {
    ByteWriter(claim(sizeof value)).write(value);
  }

  void point(Point32 point, const PointForm& form) {
    ByteWriter out(claim(form.size()));
    form.packed ? out.bytes(obj_PackPoint16(point, form.base)) : out.point32(point);
  }

  // Writes the last block, which is otherwise only in the buffer. Without this call the data since
  // the last extend would be lost.
  bool finish() { return ok_ && blk_WriteChained(file_, buffer_, chain_.last, {.used = used_}); }

 private:
  std::size_t room() const { return file_.blockSize - ChainHeader::kSize - used_; }

  // Hands out bytes from one block only. With 3 bytes of room and a 4-byte number, the block is
  // closed with those 3 unused; its `used` count excludes them, so the reader skips them.
  MutableByteSpan claim(std::size_t count) {
    if (count > room()) extend();
    if (!ok_) return {};
    used_ += count;
    return MutableByteSpan(buffer_.bytes).subspan(ChainHeader::kSize + used_ - count, count);
  }

  void extend() {
    const auto block = ok_ ? blk_Alloc(file_) : std::nullopt;
    // The old block is written with its link before the buffer is set up anew for the next one.
    // When allocation fails, the chain still ends at the old block.
    ok_ = block && (chain_.last == 0 || blk_WriteChained(file_, buffer_, chain_.last, {used_, *block}));
    if (!ok_) return;
    if (chain_.last == 0) chain_.first = *block;
    chain_.last = *block;
    used_ = 0;
    blk_InitBuffer(file_, buffer_, BlockType::Coords);
  }

  MapFile& file_;
  BlockBuffer& buffer_;
  CoordChain& chain_;
  std::uint32_t used_ = 0;
  bool ok_ = true;
};

// Returns the number of points.
std::size_t readDirectory(ChainReader& in, const Record& record, const PointForm& form, CoordBlock& coords) {
  std::size_t total = 0;
  // The count comes from the file, so the loop stops at the first failure instead of adding
  // sections for data that are not there.
  for (std::size_t i = 0; i < record.count && in.ok(); ++i) {
    ObjectSection& section = coords.sections.emplace_back();
    section.pointCount = hasLongDirectory(record) ? in.number<std::uint32_t>() : in.number<std::uint16_t>();
    section.holeCount = in.number<std::uint16_t>();
    std::array<Point32, 2> corners{};
    in.points(corners, form);
    // The corners of an empty section are read, to stay in step, but not kept.
    if (section.pointCount > 0) section.mbr = {corners[0].x, corners[0].y, corners[1].x, corners[1].y};

    // Stored offsets leave out the directory, while obj_PointIndexAt expects them with it. With a
    // directory of 48 bytes, a stored 40 becomes 88. An offset that gives no point index is
    // damage.
    const std::size_t offset = std::size_t{in.number<std::uint32_t>()} + mapf_SectionDirSize(record.count, record.kind);
    const auto first = obj_PointIndexAt(offset, record.count);
    if (!first) in.reject();
    section.firstPoint = first.value_or(0);
    total += section.pointCount;
  }
  return total;
}

// Appends to the sections, so `coords` must come without them. After a failure it is left empty,
// not half filled.
void readPoly(ChainReader& in, const Record& record, CoordBlock& coords) {
  const PointForm form(record);
  std::size_t total = 0;
  if (record.kind == RecordKind::SimplePolyline) {
    // This kind has no directory; its point count follows from the data size. 40 bytes of packed
    // points make 10.
    total = (record.sizeWord & kRecordSizeMask) / form.size();
    coords.sections.push_back({.pointCount = static_cast<std::uint32_t>(total), .mbr = record.rect});
  } else if (record.count == 0) {
    in.reject();  // No writer stores a polyline or region without sections.
  } else {
    total = readDirectory(in, record, form, coords);
  }
  // Tested before appendPoints reserves memory, so a damaged point count cannot ask for a huge
  // amount.
  if (coords.byteSize() + total * kStoredPointBytes > kMaxCoordBlockBytes) in.reject();
  if (in.ok()) {
    coords.points.clear();
    in.appendPoints(coords.points, total, form);
    if (!obj_IsValidCoordBlock(coords)) in.reject();
  }
  // Called here as well as in mapf_ReadCoordData, so that a chain with a wrong end also clears the
  // coordinates. The second call then changes nothing.
  in.finish();
  if (!in.ok()) coords.clear();
}

// Writes the whole directory first, then the points of all sections. `record.count` must equal the
// number of sections, since the directory size is worked out from it.
void writePoly(ChainWriter& out, const Record& record, const CoordBlock& coords) {
  const PointForm form(record);
  if (record.kind != RecordKind::SimplePolyline) {
    for (const ObjectSection& section : coords.sections) {
      if (hasLongDirectory(record)) {
        out.number(section.pointCount);
      } else {
        // A section with more than 65,535 points does not fit here, so the record must already
        // have a kind with the long directory.
        out.number(static_cast<std::uint16_t>(section.pointCount));
      }
      out.number(section.holeCount);
      out.point({section.mbr.x1, section.mbr.y1}, form);
      out.point({section.mbr.x2, section.mbr.y2}, form);
      out.number(coords.byteOffsetOf(section) - mapf_SectionDirSize(record.count, record.kind));
    }
  }
  for (const Point32 point : coords.points) out.point(point, form);
}

void readText(ChainReader& in, const Record& record, std::string& string) {
  // Tested before the string is resized to a length taken from the file.
  if (record.count > kMaxTextLength) return in.reject();
  string.resize(record.count);
  in.bytes({reinterpret_cast<std::uint8_t*>(string.data()), string.size()});
}

void readWedges(ChainReader& in, const Record& record, std::vector<PieWedge>& wedges) {
  wedges.resize(record.count);
  for (PieWedge& wedge : wedges) {
    for (const auto field : kWedgeFields) wedge.*field = in.number<std::int16_t>();
  }
}

void writeWedges(ChainWriter& out, const std::vector<PieWedge>& wedges) {
  for (const PieWedge& wedge : wedges) {
    for (const auto field : kWedgeFields) out.number(wedge.*field);
  }
}

void readBars(ChainReader& in, const Record& record, std::vector<BarRecord>& bars) {
  bars.resize(record.count);
  // The braces guarantee evaluation from left to right, which the order in the file depends on. A
  // bar takes 4 + 8 + 2 = 14 bytes.
  for (BarRecord& bar : bars) bar = {in.number<std::int32_t>(), in.number<double>(), in.number<std::uint16_t>() != 0};
}

void writeBars(ChainWriter& out, const std::vector<BarRecord>& bars) {
  for (const BarRecord& bar : bars) {
    out.number(bar.length);
    // The value goes out as two 32-bit halves in memory order, so it may lie across two blocks;
    // number<double> joins them again.
    for (const std::uint32_t half : std::bit_cast<std::array<std::uint32_t, 2>>(bar.value)) out.number(half);
    out.number(std::uint16_t{bar.negative});
  }
}

}  // namespace

// A kind without coordinate data succeeds and leaves the object untouched. For the others,
// coordsOmitted is set on failure and cleared on success. Text, wedges or bars read before a
// failure stay in the object.
bool mapf_ReadCoordData(const MapFile& file, BlockBuffer& buffer, const Record& record, MapObject& object,
                        const CoordDataEnd& end) {
  if (!mapf_HasCoordData(record.kind)) return true;
  ChainReader in(file, buffer, record.dataPosition, end);
  switch (record.kind) {
    case RecordKind::Text: readText(in, record, object.text().string); break;
    case RecordKind::PieChart: readWedges(in, record, object.pie().wedges); break;
    case RecordKind::BarChart: readBars(in, record, object.bar().bars); break;
    default: readPoly(in, record, object.coords); break;
  }
  in.finish();
  object.coordsOmitted = !in.ok();
  return in.ok();
}

bool mapf_WriteCoordData(MapFile& file, BlockBuffer& buffer, CoordChain& chain, const MapObject& object,
                         Record& record) {
  if (!mapf_HasCoordData(record.kind)) return true;
  ChainWriter out(file, buffer, chain);
  // Taken after the constructor, which may have moved the chain on to a new block.
  record.dataPosition = out.position();
  switch (record.kind) {
    case RecordKind::Text:
      for (const char byte : object.text().string) out.number(byte);
      break;
    case RecordKind::PieChart: writeWedges(out, object.pie().wedges); break;
    case RecordKind::BarChart: writeBars(out, object.bar().bars); break;
    default: writePoly(out, record, object.coords); break;
  }
  return out.finish();
}

// Returns false at the first block that cannot be read or freed; the blocks before it are free by
// then.
bool mapf_FreeCoordChain(MapFile& file, BlockBuffer& buffer, const CoordChain& chain) {
  // A chain that runs in a circle comes back to a block that is no longer a coordinate block.
  for (std::uint32_t block = chain.first; block != 0;) {
    const auto header = blk_ReadChained(file, buffer, block, BlockType::Coords);
    // The header is a copy, so its link can still be followed once the block is freed.
    if (!header || !blk_Free(file, block)) return false;
    block = header->next;
  }
  return true;
}

}  // namespace zeph
