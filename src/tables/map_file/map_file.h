// An open map file with its .ID file, and the blocks it is made of. The layout is in docs/formats/map-file.md.
//
// Nothing read from either file is trusted: a function that meets damage pushes DamagedMapFile and fails.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "frame/errors.h"
#include "frame/text/charsets.h"
#include "tables/map_file/record_codes.h"
#include "tables/map_file/staged_file.h"
#include "tables/map_file/style_tables.h"

namespace zeph {

// The fields of the header that edits change.
struct MapFileRoots {
  std::uint32_t treeRoot = 0;
  std::uint8_t treeDepth = 0;  // 0: no tree; 1: the root is an object block
  Rect32 rootRect{};
  std::uint32_t freeHead = 0;
};

struct MapFile {
  MapFile(File map, File id, Charset textCharset) : blocks(std::move(map)), ids(std::move(id)), charset(textCharset) {}

  StagedFile blocks;
  StagedFile ids;
  Charset charset;

  // The header as it was read. Writing patches it, so that what this version does not understand survives.
  Bytes storedHeader;
  std::uint32_t blockSize = 0;
  std::uint32_t firstBlock = 0;  // the position of the first block behind the header
  RecordLengths recordLengths = kRecordLengths;
  MapFileRoots roots;
  StyleTables styles;
  std::optional<StyleTables> stylesBeforeEdit;  // once the running edit has changed them
};

Failure mapf_Fail(const MapFile& file, Message message);
Failure mapf_FailDamaged(const MapFile& file);

// Takes back everything done to the file in its scope, unless told to keep it.
class [[nodiscard]] MapFileEdit {
 public:
  explicit MapFileEdit(MapFile& file) : file_(file), roots_(file.roots) {}
  MapFileEdit(const MapFileEdit&) = delete;
  MapFileEdit& operator=(const MapFileEdit&) = delete;
  ~MapFileEdit();

  void keep() { kept_ = true; }

 private:
  MapFile& file_;
  MapFileRoots roots_;
  bool kept_ = false;
};

[[nodiscard]] bool mapf_ReadBytes(const MapFile& file, std::uint32_t position, MutableByteSpan bytes);
[[nodiscard]] bool mapf_WriteBytes(MapFile& file, std::uint32_t position, ByteSpan bytes);

// ---- Blocks

enum class BlockType : std::uint16_t { Node = 1, Objects = 2, Coords = 3, Free = 4, Styles = 5 };

// A copy of one block. It is read again only when the file has changed since.
struct BlockBuffer {
  Bytes bytes;
  std::uint32_t position = 0;  // 0: the bytes are not those of a block of the file
  std::uint64_t generation = 0;

  BlockType type() const { return static_cast<BlockType>(ByteReader(bytes).u16()); }
};

// No chain or tree without a cycle has more blocks than this.
inline std::uint32_t blk_Count(const MapFile& file) { return file.blocks.size() / file.blockSize; }

void blk_InitBuffer(const MapFile& file, BlockBuffer& buffer, BlockType type);
[[nodiscard]] bool blk_Read(const MapFile& file, BlockBuffer& buffer, std::uint32_t position);
[[nodiscard]] bool blk_Write(MapFile& file, BlockBuffer& buffer, std::uint32_t position);

// The position of a block of zeros: the first of the free list, or a new one. A damaged free list is abandoned.
[[nodiscard]] std::optional<std::uint32_t> blk_Alloc(MapFile& file);
[[nodiscard]] bool blk_Free(MapFile& file, std::uint32_t position);

// Coordinate blocks and style blocks form chains, and begin alike.
struct ChainHeader {
  static constexpr std::uint32_t kSize = 8;

  std::uint32_t used = 0;  // bytes behind the header
  std::uint32_t next = 0;
};

[[nodiscard]] std::optional<ChainHeader> blk_ReadChained(const MapFile& file, BlockBuffer& buffer,
                                                         std::uint32_t position, BlockType type);

// A block read where it can be left in place: the bytes lie in the buffer, or in the file layer's cache until the next
// read of any file.
[[nodiscard]] std::optional<ByteSpan> blk_View(const MapFile& file, BlockBuffer& buffer, std::uint32_t position);

// A chained block read where it can be left in place, so that a long chain is walked without copying it.
struct ChainedBlock {
  ChainHeader header;
  ByteSpan bytes;  // the whole block: in the buffer, or in the file layer's cache until the next read of any file
};

[[nodiscard]] std::optional<ChainedBlock> blk_ViewChained(const MapFile& file, BlockBuffer& buffer,
                                                          std::uint32_t position, BlockType type);
[[nodiscard]] bool blk_WriteChained(MapFile& file, BlockBuffer& buffer, std::uint32_t position, ChainHeader header);

// ---- The .ID file: where the record of each row lies

// The last row whose entry ends within the largest file.
inline constexpr std::int32_t kMaxMappedRow = INT32_MAX / 4;

// The rows that the file covers.
std::int32_t mapf_IdRowCount(const MapFile& file);

// The entries that are not 0, each of which leads to a record; nothing when the file cannot be read.
[[nodiscard]] std::optional<std::uint32_t> mapf_IdObjectCount(const MapFile& file);

// 0 for a row without an object.
[[nodiscard]] std::optional<std::uint32_t> mapf_IdGet(const MapFile& file, std::int32_t rowId);
[[nodiscard]] bool mapf_IdPut(MapFile& file, std::int32_t rowId, std::uint32_t recordPosition);

}  // namespace zeph
