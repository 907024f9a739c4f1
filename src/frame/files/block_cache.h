// The cache of file blocks that all open files share. Internal to the file layer.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/byte_io.h"
#include "platform/system/file_system.h"

namespace zeph {

// A file as the cache sees it. It must stay at one address while it has changed blocks.
struct CachedFile {
  SystemFile disk;
  std::int64_t size = 0;      // with the changes that are still in the cache
  std::int64_t diskSize = 0;  // without them
  // Blocks are filed under this number. A new one disowns them all at once; they then age out.
  std::uint64_t generation = 0;
  std::uint32_t nextInSequence = 0;  // the block after those last read from the disk
  std::vector<std::uint32_t> changedSlots;
};

// Blocks are found by hashing and evicted least recently used first. A cached block always holds
// zeros beyond the end of its file, so a gap never shows stale bytes.
class BlockCache {
 public:
  static constexpr std::size_t kBlockSize = 512;

  // Memory is taken as blocks arrive, up to the capacity.
  explicit BlockCache(std::size_t capacity);

  // The bytes must lie within the file.
  [[nodiscard]] bool read(CachedFile& file, std::int64_t position, MutableByteSpan bytes);
  // Where the bytes lie in the cache, valid until the next call; null unless they lie in one block and it could be
  // read. The bytes must lie within the file.
  const std::uint8_t* view(CachedFile& file, std::int64_t position, std::size_t size);
  FileResult write(CachedFile& file, std::int64_t position, ByteSpan bytes);
  FileResult resize(CachedFile& file, std::int64_t size);

  // Writes the changed blocks, those that extend the file first, so that a full disk is met before
  // anything is overwritten. Blocks that could not be written stay changed.
  FileResult flush(CachedFile& file);
  // Forgets the file's blocks, the changed ones too. Must precede the first use of a file.
  void drop(CachedFile& file);

 private:
  using SlotIndex = std::uint32_t;
  using Block = std::array<std::uint8_t, kBlockSize>;
  static constexpr SlotIndex kNoSlot = 0;  // slot 0 only anchors the circular list of use
  static constexpr std::size_t kBlocksPerPage = 64;
  using Page = std::array<Block, kBlocksPerPage>;

  struct Slot {
    std::uint64_t generation = 0;  // 0: free
    CachedFile* changedBy = nullptr;
    std::uint32_t block = 0;
    SlotIndex nextInBucket = kNoSlot;
    SlotIndex newer = kNoSlot;
    SlotIndex older = kNoSlot;
  };

  Block& bytesOf(SlotIndex slot);
  SlotIndex& bucketOf(std::uint64_t generation, std::uint32_t block);
  SlotIndex find(const CachedFile& file, std::uint32_t block);
  SlotIndex take(const CachedFile& file, std::uint32_t block);
  SlotIndex load(CachedFile& file, std::uint32_t block, std::size_t blocksWanted);
  void vacate(SlotIndex slot);
  void markUsed(SlotIndex slot);

  std::size_t capacity_;
  std::uint64_t lastGeneration_ = 0;
  std::vector<Slot> slots_;
  std::vector<SlotIndex> buckets_;
  std::vector<std::unique_ptr<Page>> pages_;
};

}  // namespace zeph
