/*
 * Keeps the style tables in memory and the file's chain of style blocks in step while records take
 * and release styles. Loading sorts the entries into one table per kind in the order of the chain,
 * and an entry's index is its place there plus 1. Adding a style shares an equal entry, appends a
 * new one, or, once the table is full, refills a free one or shares the most alike. Use counts are
 * kept in the file alone; memory knows only whether an entry is used. Changes to the tables go
 * through editableTables(), which first saves a copy.
 */
#include "tables/map_file/style_tables.h"

#include <algorithm>

#include "frame/numeric.h"
#include "tables/map_file/map_file.h"

namespace zeph {
namespace {

constexpr std::size_t kMaxEntries = 255;
constexpr std::size_t kMaxBlocks = 255;
constexpr std::uint32_t kUseCountAt = 1;  // behind the kind
constexpr std::uint32_t kEntryHeaderSize = 5;
constexpr int kAlike = 1000;  // in one respect

// The smaller as a share of the larger: 8 against 12 gives 666. Testing for equality first also
// keeps two zeros from dividing by zero.
int ratioScore(int a, int b) { return a == b ? kAlike : std::min(a, b) * kAlike / std::max(a, b); }

SymbolStyle unpackedSymbol(const StyleBytes& bytes) {
  SymbolStyle symbol;
  mapf_UnpackSymbol(std::span(bytes).first<sizeof(PackedSymbol)>(), symbol);
  return symbol;
}

// Against the default style when `other` is null.
int score(StyleKind kind, const StyleBytes& style, const StyleBytes* other) {
  const auto pen = [](const StyleBytes& bytes) { return mapf_UnpackPen(std::span(bytes).first<sizeof(PackedPen)>()); };
  const auto brush = [](const StyleBytes& bytes) {
    return mapf_UnpackBrush(std::span(bytes).first<sizeof(PackedBrush)>());
  };
  switch (kind) {
    case StyleKind::Pen: return mapf_PenScore(pen(style), other ? pen(*other) : kUnlistedPen);
    case StyleKind::Brush: return mapf_BrushScore(brush(style), other ? brush(*other) : kUnlistedBrush);
    case StyleKind::Symbol:
      return mapf_SymbolScore(unpackedSymbol(style), other ? unpackedSymbol(*other) : kUnlistedSymbol);
    // Names score 0 against each other and against the default, so indexOfMostAlike() finds none
    // better and returns 0.
    case StyleKind::Name: break;
  }
  return 0;
}

// An empty name looks like a free entry, but is none.
std::uint8_t indexOf(const std::vector<StyleEntry>& table, const StyleBytes& style, bool used) {
  const auto entry =
      std::ranges::find_if(table, [&](const StyleEntry& e) { return e.bytes == style && e.used == used; });
  return entry == table.end() ? 0 : static_cast<std::uint8_t>(entry - table.begin() + 1);
}

std::uint8_t indexOfMostAlike(const std::vector<StyleEntry>& table, StyleKind kind, const StyleBytes& style) {
  std::uint8_t best = 0;
  // An entry must beat the default, and then the best so far, outright. If the default scores 2100
  // and the entries 2100, 2400 and 2400, the result is 2.
  int bestScore = score(kind, style, nullptr);
  for (std::size_t i = 0; i < table.size(); ++i) {
    if (const int likeness = score(kind, style, &table[i].bytes); likeness > bestScore) {
      best = static_cast<std::uint8_t>(i + 1);
      bestScore = likeness;
    }
  }
  return best;
}

StyleTables& editableTables(MapFile& file) {
  // While a copy is held, later changes leave it alone, so it keeps the state before the first of
  // them.
  if (!file.stylesBeforeEdit) file.stylesBeforeEdit = file.styles;
  return file.styles;
}

// Returns the new count.
std::optional<std::uint32_t> adjustUseCount(MapFile& file, const StyleEntry& entry, int step) {
  std::array<std::uint8_t, 4> field{};
  if (!mapf_ReadBytes(file, entry.position + kUseCountAt, field)) return std::nullopt;
  // Reckoned in 64 bits, so that a count of 0 stays 0 when lowered and the highest count does not
  // wrap to 0 when raised.
  const auto count =
      static_cast<std::uint32_t>(std::clamp<std::int64_t>(std::int64_t{ByteReader(field).u32()} + step, 0, UINT32_MAX));
  ByteWriter(field).u32(count);
  if (!mapf_WriteBytes(file, entry.position + kUseCountAt, field)) return std::nullopt;
  return count;
}

// Gives an entry a style with one use.
bool fillEntry(MapFile& file, StyleKind kind, std::uint8_t index, const StyleBytes& style) {
  StyleEntry& entry = editableTables(file).of(kind)[index - 1];
  entry.bytes = style;
  entry.used = true;
  Bytes stored;
  ByteWriter out = ByteWriter::appendingTo(stored);
  // The layout that loadEntries() reads: kind, use count, style. Its length depends on the kind
  // alone, so a refilled entry fits exactly where the old one lay.
  out.u8(static_cast<std::uint8_t>(kind));
  out.u32(1);
  out.bytes(std::span(style).first(mapf_StyleSize(kind)));
  return mapf_WriteBytes(file, entry.position, stored);
}

// Takes room in the last style block, or in a new one, and returns its position.
std::optional<std::uint32_t> reserveEntry(MapFile& file, std::uint32_t size) {
  std::vector<std::uint32_t>& blocks = editableTables(file).blocks;
  BlockBuffer buffer;
  std::optional<ChainHeader> last;
  if (!blocks.empty()) {
    last = blk_ReadChained(file, buffer, blocks.back(), BlockType::Styles);
    if (!last) return std::nullopt;
  }
  // An entry is never split between blocks; the rest of a block that is too short for it stays
  // unused.
  if (!last || ChainHeader::kSize + last->used + size > file.blockSize) {
    if (blocks.size() == kMaxBlocks) return mapf_FailDamaged(file);
    const auto block = blk_Alloc(file);
    if (!block) return std::nullopt;
    // The link must be written while the buffer still holds the old last block, before it is set
    // up for the new one.
    if (last && !blk_WriteChained(file, buffer, blocks.back(), {last->used, *block})) return std::nullopt;
    blocks.push_back(*block);
    blk_InitBuffer(file, buffer, BlockType::Styles);
    last = ChainHeader{};
  }
  // The header counts the new entry, but last->used keeps the old value, which is where the entry
  // begins. With 20 bytes used and 10 more taken, the header says 30 and the entry starts 20
  // behind it.
  if (!blk_WriteChained(file, buffer, blocks.back(), {last->used + size, last->next})) return std::nullopt;
  return blocks.back() + ChainHeader::kSize + last->used;
}

bool loadEntries(StyleTables& styles, ByteSpan entries, std::uint32_t position) {
  ByteReader in(entries);
  while (in.remaining() > 0) {
    StyleEntry entry{.position = static_cast<std::uint32_t>(position + in.position())};
    const auto kind = static_cast<StyleKind>(in.u8());
    entry.used = in.u32() > 0;
    const ByteSpan bytes = in.bytes(mapf_StyleSize(kind));
    // Must come before of(), which does not check its kind. A kind of 0 is caught too: subtracting
    // 1 wraps it to a huge index.
    if (in.ranOut() || mapf_TableIndex(kind) >= kStyleKinds) return false;
    // A free entry stays all zero in memory, which is how mapf_FindOrAddStyle() finds it again.
    if (entry.used) std::ranges::copy(bytes, entry.bytes.begin());
    styles.of(kind).push_back(entry);
  }
  return true;
}

}  // namespace

bool mapf_LoadStyleTables(MapFile& file, const StyleDirectory& directory) {
  StyleTables styles;
  BlockBuffer buffer;
  for (std::uint32_t block = directory.firstBlock; block != 0 && styles.blocks.size() < directory.blockCount;) {
    // A block met twice means that the chain runs in a circle.
    if (std::ranges::count(styles.blocks, block) > 0) return mapf_FailDamaged(file);
    const auto header = blk_ReadChained(file, buffer, block, BlockType::Styles);
    if (!header) return false;
    const ByteSpan entries = ByteSpan(buffer.bytes).subspan(ChainHeader::kSize, header->used);
    if (!loadEntries(styles, entries, block + ChainHeader::kSize)) return mapf_FailDamaged(file);
    styles.blocks.push_back(std::exchange(block, header->next));
  }
  for (std::size_t i = 0; i < kStyleKinds; ++i) {
    // The header's counts are single bytes, so a table that passes has at most 255 entries and
    // each index fits a byte.
    if (styles.tables[i].size() != directory.entryCounts[i]) return mapf_FailDamaged(file);
  }
  // Replaced only after every check, so a failed load leaves the former tables.
  file.styles = std::move(styles);
  return true;
}

std::optional<std::uint8_t> mapf_FindOrAddStyle(MapFile& file, StyleKind kind, const StyleBytes& style) {
  // The reference outlasts the push_back below, which may move the entries but not the vector
  // itself; table.size() then counts the new entry.
  const std::vector<StyleEntry>& table = file.styles.of(kind);
  const auto share = [&](std::uint8_t index) -> std::optional<std::uint8_t> {
    if (index != 0 && !adjustUseCount(file, table[index - 1], +1)) return std::nullopt;
    return index;
  };
  if (const std::uint8_t same = indexOf(table, style, true)) return share(same);

  std::uint8_t index = 0;
  if (table.size() < kMaxEntries) {
    const auto position = reserveEntry(file, kEntryHeaderSize + mapf_StyleSize(kind));
    if (!position) return std::nullopt;
    editableTables(file).of(kind).push_back({.position = *position});
    index = static_cast<std::uint8_t>(table.size());
  } else {
    index = indexOf(table, StyleBytes{}, false);
    // Index 0 has no entry and so no use count; share() returns it as it is.
    if (index == 0) return share(indexOfMostAlike(table, kind, style));
  }
  if (!fillEntry(file, kind, index, style)) return std::nullopt;
  return index;
}

bool mapf_ReleaseStyle(MapFile& file, StyleKind kind, std::uint8_t index) {
  // Index 0 and one beyond the table have no count to lower, which is no failure.
  if (!file.styles.find(kind, index)) return true;
  const auto uses = adjustUseCount(file, file.styles.of(kind)[index - 1], -1);
  // A failed adjustment is empty, which does not equal 0, so the entry is then left alone.
  if (uses == 0u) {
    StyleEntry& entry = editableTables(file).of(kind)[index - 1];
    // The position is kept, for the room in the file is used again by the next style put here.
    entry = {.position = entry.position};
  }
  return uses.has_value();
}

int mapf_PenScore(const PenStyle& a, const PenStyle& b) {
  if (a.pattern == b.pattern && a.pattern == kPenNone) return 3 * kAlike;
  // Widths below kPenFirstPointWidth and those from it on are in different measures, so a ratio
  // across the two would mean nothing.
  const bool sameMeasure = (a.width < kPenFirstPointWidth) == (b.width < kPenFirstPointWidth);
  return (a.pattern == b.pattern ? kAlike : 0) + util_ColourSimilarity(a.colour, b.colour) +
         (sameMeasure ? ratioScore(a.width, b.width) : 0);
}

int mapf_BrushScore(const BrushStyle& a, const BrushStyle& b) {
  const int fore = util_ColourSimilarity(a.foreColour, b.foreColour);
  const int back = util_ColourSimilarity(a.backColour, b.backColour);
  if (a.pattern != b.pattern) return fore + back;
  if (a.pattern == kBrushNone) return 3 * kAlike;
  // A solid brush does not show its back colour, so that counts as fully alike.
  return kAlike + fore + (a.pattern == kBrushSolid ? kAlike : back);
}

int mapf_SymbolScore(const SymbolStyle& a, const SymbolStyle& b) {
  return (a.code == b.code ? kAlike : 0) + util_ColourSimilarity(a.colour, b.colour) + ratioScore(a.size, b.size);
}

}  // namespace zeph
