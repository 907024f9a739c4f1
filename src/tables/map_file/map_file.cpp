/*
 * Moves blocks, their chain headers and the row entries of the .ID file between the staged files
 * and memory. A BlockBuffer spares a second read while it still holds the block asked for, and
 * blocks are taken from and given back to a list of free ones that starts at roots.freeHead. A
 * MapFileEdit around such steps keeps all of them or none. Position 0 stands for nothing: an empty
 * buffer, no free block, a row with no object.
 */
#include "tables/map_file/map_file.h"

#include <algorithm>

#include "frame/files/file.h"
#include "messages/map_store.h"

namespace zeph {
namespace {

constexpr std::uint32_t kIdEntrySize = 4;
using FreeBlockHeader = std::array<std::uint8_t, 6>;

// The sum is taken in 64 bits: with blocks of 512, position 4294966784 would otherwise wrap to 0
// and pass. Position 0 is no block either, as it lies before firstBlock.
bool isBlock(const MapFile& file, std::uint32_t position) {
  return position >= file.firstBlock && position % file.blockSize == 0 &&
         std::uint64_t{position} + file.blockSize <= file.blocks.size();
}

// The generation tells whether the file may have changed since the buffer was filled.
bool holdsBlock(const MapFile& file, const BlockBuffer& buffer, std::uint32_t position) {
  return position != 0 && buffer.position == position && buffer.generation == file.blocks.generation();
}

std::optional<ChainHeader> decodeChainHeader(const MapFile& file, ByteSpan block, BlockType type) {
  ByteReader in(block);
  if (static_cast<BlockType>(in.u16()) != type) return mapf_FailDamaged(file);
  const ChainHeader header{.used = in.u16(), .next = in.u32()};
  // `used` counts the bytes after the 8 of the header, so a block of 512 has at most 504.
  if (header.used > in.remaining()) return mapf_FailDamaged(file);
  return header;
}

std::optional<std::uint32_t> takeFreeBlock(MapFile& file) {
  // The list is let go first and taken up again only if its head proves to be a free block.
  // Otherwise blk_Alloc takes a block at the end of the file, so a damaged list costs space rather
  // than an error.
  const std::uint32_t head = std::exchange(file.roots.freeHead, 0);
  FreeBlockHeader header{};
  if (!isBlock(file, head) || !file.blocks.read(head, header)) return std::nullopt;

  ByteReader in(header);
  if (static_cast<BlockType>(in.u16()) != BlockType::Free) return std::nullopt;
  file.roots.freeHead = in.u32();
  return head;
}

}  // namespace

Failure mapf_Fail(const MapFile& file, Message message) {
  return fail(message, file_GetFileName(file.blocks.handle()));
}

Failure mapf_FailDamaged(const MapFile& file) { return mapf_Fail(file, msg::DamagedMapFile); }

MapFileEdit::~MapFileEdit() {
  if (kept_) {
    file_.blocks.keepChanges();
    file_.ids.keepChanges();
  } else {
    file_.blocks.undoChanges();
    file_.ids.undoChanges();
    // The staged files do not hold the roots and styles, so these are put back from copies, the
    // styles only where a copy was made.
    file_.roots = roots_;
    if (file_.stylesBeforeEdit) file_.styles = std::move(*file_.stylesBeforeEdit);
  }
  // A copy left here would be restored by a later edit that fails.
  file_.stylesBeforeEdit.reset();
}

bool mapf_ReadBytes(const MapFile& file, std::uint32_t position, MutableByteSpan bytes) {
  if (!file.blocks.read(position, bytes)) return mapf_FailDamaged(file);
  return true;
}

bool mapf_WriteBytes(MapFile& file, std::uint32_t position, ByteSpan bytes) {
  if (!file.blocks.write(position, bytes)) return mapf_Fail(file, msg::MapFileNotWritten);
  return true;
}

void blk_InitBuffer(const MapFile& file, BlockBuffer& buffer, BlockType type) {
  buffer.position = 0;
  buffer.bytes.assign(file.blockSize, 0);
  ByteWriter(buffer.bytes).u16(static_cast<std::uint16_t>(type));
}

bool blk_Read(const MapFile& file, BlockBuffer& buffer, std::uint32_t position) {
  if (holdsBlock(file, buffer, position)) return true;

  // Cleared first, so that a failed read does not leave the buffer claiming a block whose bytes it
  // has lost.
  buffer.position = 0;
  if (!isBlock(file, position)) return mapf_FailDamaged(file);
  buffer.bytes.resize(file.blockSize);
  if (!mapf_ReadBytes(file, position, buffer.bytes)) return false;
  buffer.position = position;
  buffer.generation = file.blocks.generation();
  return true;
}

bool blk_Write(MapFile& file, BlockBuffer& buffer, std::uint32_t position) {
  buffer.position = 0;
  if (!mapf_WriteBytes(file, position, buffer.bytes)) return false;
  buffer.position = position;
  buffer.generation = file.blocks.generation();
  return true;
}

std::optional<std::uint32_t> blk_Alloc(MapFile& file) {
  // Rounded up to a whole block: a size of 1300 gives 1536 with blocks of 512.
  const std::uint32_t end = (file.blocks.size() + file.blockSize - 1) / file.blockSize * file.blockSize;
  const std::uint32_t position = takeFreeBlock(file).value_or(end);
  // Wiping the block at once keeps a free list that runs in a circle from handing it out twice.
  if (!mapf_WriteBytes(file, position, Bytes(file.blockSize))) return std::nullopt;
  return position;
}

// The last block is cut off the file. Any other becomes the new head of the free list and links to
// the old head, so the block freed last is handed out first.
bool blk_Free(MapFile& file, std::uint32_t position) {
  if (position + file.blockSize == file.blocks.size()) {
    file.blocks.truncate(position);
    return true;
  }
  FreeBlockHeader header{};
  ByteWriter out(header);
  out.u16(static_cast<std::uint16_t>(BlockType::Free));
  out.u32(std::exchange(file.roots.freeHead, position));
  return mapf_WriteBytes(file, position, header);
}

std::optional<ChainHeader> blk_ReadChained(const MapFile& file, BlockBuffer& buffer, std::uint32_t position,
                                           BlockType type) {
  if (!blk_Read(file, buffer, position)) return std::nullopt;
  return decodeChainHeader(file, buffer.bytes, type);
}

// Unlike blk_Read this may hand out bytes that are not in the buffer, which then stays marked
// empty, since nothing was copied into it. Use the view before the buffer or the file changes.
std::optional<ByteSpan> blk_View(const MapFile& file, BlockBuffer& buffer, std::uint32_t position) {
  if (holdsBlock(file, buffer, position)) return buffer.bytes;

  buffer.position = 0;
  if (!isBlock(file, position)) return mapf_FailDamaged(file);
  buffer.bytes.resize(file.blockSize);
  const ByteSpan block = file.blocks.readInPlace(position, buffer.bytes);
  if (block.empty()) return mapf_FailDamaged(file);
  if (block.data() == buffer.bytes.data()) {
    buffer.position = position;
    buffer.generation = file.blocks.generation();
  }
  return block;
}

std::optional<ChainedBlock> blk_ViewChained(const MapFile& file, BlockBuffer& buffer, std::uint32_t position,
                                            BlockType type) {
  const std::optional<ByteSpan> block = blk_View(file, buffer, position);
  if (!block) return std::nullopt;
  const auto header = decodeChainHeader(file, *block, type);
  if (!header) return std::nullopt;
  return ChainedBlock{*header, *block};
}

// The type stays as it is in the buffer, so blk_InitBuffer or a read must have put it there.
bool blk_WriteChained(MapFile& file, BlockBuffer& buffer, std::uint32_t position, ChainHeader header) {
  ByteWriter out(buffer.bytes);
  out.skip(sizeof(BlockType));
  out.u16(static_cast<std::uint16_t>(header.used));
  out.u32(header.next);
  return blk_Write(file, buffer, position);
}

// A last entry that is cut short does not count: 43 bytes make 10 rows.
std::int32_t mapf_IdRowCount(const MapFile& file) { return static_cast<std::int32_t>(file.ids.size() / kIdEntrySize); }

std::optional<std::uint32_t> mapf_IdObjectCount(const MapFile& file) {
  constexpr std::uint32_t kChunkEntries = 4096;
  std::array<std::uint8_t, kChunkEntries * kIdEntrySize> chunk{};
  const auto entries = static_cast<std::uint32_t>(mapf_IdRowCount(file));
  std::uint32_t count = 0;
  for (std::uint32_t first = 0; first < entries; first += kChunkEntries) {
    const std::uint32_t taken = std::min(kChunkEntries, entries - first);
    const MutableByteSpan bytes = MutableByteSpan(chunk).first(taken * kIdEntrySize);
    if (!file.ids.read(first * kIdEntrySize, bytes)) return std::nullopt;
    ByteReader in(bytes);
    for (std::uint32_t i = 0; i < taken; ++i) count += in.u32() != 0 ? 1 : 0;
  }
  return count;
}

// A row outside the file has no object and gives 0; an empty result means that the read failed.
// Row 3 is at byte 8.
std::optional<std::uint32_t> mapf_IdGet(const MapFile& file, std::int32_t rowId) {
  if (rowId < 1 || rowId > mapf_IdRowCount(file)) return 0;
  std::array<std::uint8_t, kIdEntrySize> entry{};
  if (!file.ids.read((rowId - 1) * kIdEntrySize, entry)) return mapf_FailDamaged(file);
  return ByteReader(entry).u32();
}

// A recordPosition of 0 marks the row as having no object.
bool mapf_IdPut(MapFile& file, std::int32_t rowId, std::uint32_t recordPosition) {
  if (rowId < 1 || rowId > kMaxMappedRow) return mapf_Fail(file, msg::ObjectNotStorable);
  std::array<std::uint8_t, kIdEntrySize> entry{};
  ByteWriter(entry).u32(recordPosition);
  if (!file.ids.write((rowId - 1) * kIdEntrySize, entry)) return mapf_Fail(file, msg::MapFileNotWritten);
  return true;
}

}  // namespace zeph
