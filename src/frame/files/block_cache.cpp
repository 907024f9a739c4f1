/*
 * Serves file reads and writes from 512-byte blocks held in shared slots. A used slot sits in a
 * hash chain, through which its block is found, and in a circular list ordered by use, from whose
 * oldest end take() recycles. A write normally changes just the cached block and notes its slot in
 * the file's changedSlots; flush(), called directly or by an eviction, brings the changes to the
 * disk. When a block gets no slot, read() and write() turn to the disk themselves. A file needs
 * drop() before its first use, because generation 0 marks a free slot.
 */
#include "frame/files/block_cache.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

namespace zeph {
namespace {

constexpr std::size_t kBlockSize = BlockCache::kBlockSize;
// The most blocks that one system call reads or writes.
constexpr std::size_t kLongestRun = 32;
using RunBuffer = std::array<std::uint8_t, kLongestRun * kBlockSize>;

std::int64_t startOf(std::size_t block) { return static_cast<std::int64_t>(block * kBlockSize); }

std::size_t blocksIn(std::int64_t size) { return (static_cast<std::size_t>(size) + kBlockSize - 1) / kBlockSize; }

// The part of a transfer that falls in its first block.
struct Piece {
  Piece(std::int64_t position, std::size_t total)
      : block(static_cast<std::uint32_t>(static_cast<std::size_t>(position) / kBlockSize)),
        offset(static_cast<std::size_t>(position) % kBlockSize),
        length(std::min(total, kBlockSize - offset)) {}

  std::uint32_t block;
  std::size_t offset;
  std::size_t length;
};

FileResult writeToDisk(CachedFile& file, std::int64_t position, ByteSpan bytes) {
  const FileResult result = file.disk.writeAt(position, bytes);
  if (result) file.diskSize = std::max(file.diskSize, position + std::ssize(bytes));
  return result;
}

bool readFromDisk(const CachedFile& file, std::int64_t position, MutableByteSpan bytes) {
  // With 1000 bytes on the disk, a read of 1024 from position 512 takes 488 from there and fills
  // 536 with zeros. Beyond the disk's end it is all zeros, without a system call.
  const auto stored = std::clamp<std::int64_t>(file.diskSize - position, 0, std::ssize(bytes));
  const auto wanted = static_cast<std::size_t>(stored);
  if (wanted > 0 && file.disk.readAt(position, bytes.first(wanted)) != wanted) return false;
  std::ranges::fill(bytes.subspan(wanted), 0);
  return true;
}

}  // namespace

// Room for at least one longest run keeps load() from evicting the first block of its own run. The
// number of buckets is a power of two because bucketOf() masks with it.
BlockCache::BlockCache(std::size_t capacity)
    : capacity_(std::max(capacity, kLongestRun)), slots_(1), buckets_(std::bit_ceil(2 * capacity_), kNoSlot) {}

BlockCache::Block& BlockCache::bytesOf(SlotIndex slot) {
  return (*pages_[slot / kBlocksPerPage])[slot % kBlocksPerPage];
}

BlockCache::SlotIndex& BlockCache::bucketOf(std::uint64_t generation, std::uint32_t block) {
  // Consecutive blocks take consecutive buckets, from a start that differs from file to file.
  constexpr std::uint64_t kGoldenRatio = 0x9E3779B97F4A7C15;
  return buckets_[((generation * kGoldenRatio >> 32) + block) & (buckets_.size() - 1)];
}

BlockCache::SlotIndex BlockCache::find(const CachedFile& file, std::uint32_t block) {
  SlotIndex slot = bucketOf(file.generation, block);
  while (slot != kNoSlot && (slots_[slot].block != block || slots_[slot].generation != file.generation)) {
    slot = slots_[slot].nextInBucket;
  }
  return slot;
}

// The anchor's `older` is the slot used last, its `newer` the one unused for longest. A new slot
// links to itself, so unlinking it here disturbs no other.
void BlockCache::markUsed(SlotIndex slot) {
  Slot& anchor = slots_[kNoSlot];
  if (anchor.older == slot) return;

  Slot& used = slots_[slot];
  slots_[used.newer].older = used.older;
  slots_[used.older].newer = used.newer;
  used.newer = kNoSlot;
  used.older = anchor.older;
  slots_[anchor.older].newer = slot;
  anchor.older = slot;
}

void BlockCache::vacate(SlotIndex slot) {
  Slot& vacated = slots_[slot];
  // Also true of the anchor, so the result of a find() that met nothing can be passed in.
  if (vacated.generation == 0) return;

  SlotIndex* link = &bucketOf(vacated.generation, vacated.block);
  while (*link != slot) link = &slots_[*link].nextInBucket;
  *link = vacated.nextInBucket;
  // The owner's changedSlots may still list the slot; resize() and drop() clean that list
  // themselves.
  vacated.generation = 0;
  vacated.changedBy = nullptr;
}

// A slot for a block that is not cached, its bytes undefined; kNoSlot when the block that has to
// make room cannot be written back.
BlockCache::SlotIndex BlockCache::take(const CachedFile& file, std::uint32_t block) {
  SlotIndex slot = slots_[kNoSlot].newer;
  // The anchor is counted too, so this allows capacity_ real slots. After that the oldest is
  // reused; if it is changed, all changes of its owner, perhaps another file, are written first.
  if (slots_.size() <= capacity_) {
    slot = static_cast<SlotIndex>(slots_.size());
    if (slot / kBlocksPerPage == pages_.size()) pages_.push_back(std::make_unique<Page>());
    slots_.push_back({.newer = slot, .older = slot});
  } else if (slots_[slot].changedBy != nullptr && !flush(*slots_[slot].changedBy)) {
    return kNoSlot;
  }

  // Comes before the new bucket is read: if the old and new block share a bucket, the slot could
  // otherwise end up linked to itself.
  vacate(slot);
  SlotIndex& bucket = bucketOf(file.generation, block);
  slots_[slot].generation = file.generation;
  slots_[slot].block = block;
  slots_[slot].nextInBucket = bucket;
  bucket = slot;
  markUsed(slot);
  return slot;
}

// Reads a block that is not cached, and with it those after it that are about to be asked for.
BlockCache::SlotIndex BlockCache::load(CachedFile& file, std::uint32_t block, std::size_t blocksWanted) {
  // After a load of blocks 1 to 3, a miss on block 4 reads up to 32 blocks, 4 to 35, however few
  // are wanted.
  const bool inSequence = block != 0 && block == file.nextInSequence;
  const std::size_t limit = inSequence ? kLongestRun : std::min(blocksWanted, kLongestRun);
  std::uint32_t count = 1;
  // Stops at a cached block, whose bytes may be newer than those on the disk and which must not
  // get a second slot.
  while (count < limit && startOf(block + count) < file.diskSize && find(file, block + count) == kNoSlot) {
    ++count;
  }

  RunBuffer run;
  if (!readFromDisk(file, startOf(block), std::span(run).first(count * kBlockSize))) return kNoSlot;
  file.nextInSequence = block + count;

  for (std::uint32_t i = 0; i < count; ++i) {
    const SlotIndex slot = take(file, block + i);
    // Blocks read ahead may go without a slot; the find() below tells whether the one asked for
    // has got its own.
    if (slot == kNoSlot) break;
    std::memcpy(bytesOf(slot).data(), &run[i * kBlockSize], kBlockSize);
  }
  return find(file, block);
}

bool BlockCache::read(CachedFile& file, std::int64_t position, MutableByteSpan bytes) {
  while (!bytes.empty()) {
    const Piece piece(position, bytes.size());
    SlotIndex slot = find(file, piece.block);
    if (slot == kNoSlot) {
      // 1000 bytes from position 1000 begin in block 1 and end in block 3: blocksIn(2000) is 4,
      // less 1 makes 3 blocks.
      slot = load(file, piece.block, blocksIn(position + std::ssize(bytes)) - piece.block);
    }

    if (slot != kNoSlot) {
      markUsed(slot);
      std::memcpy(bytes.data(), &bytesOf(slot)[piece.offset], piece.length);
    } else if (!readFromDisk(file, position, bytes.first(piece.length))) {
      return false;
    }
    position += static_cast<std::int64_t>(piece.length);
    bytes = bytes.subspan(piece.length);
  }
  return true;
}

const std::uint8_t* BlockCache::view(CachedFile& file, std::int64_t position, std::size_t size) {
  const Piece piece(position, size);
  if (piece.length != size) return nullptr;
  SlotIndex slot = find(file, piece.block);
  if (slot == kNoSlot) slot = load(file, piece.block, 1);
  if (slot == kNoSlot) return nullptr;
  markUsed(slot);
  return &bytesOf(slot)[piece.offset];
}

FileResult BlockCache::write(CachedFile& file, std::int64_t position, ByteSpan bytes) {
  while (!bytes.empty()) {
    const Piece piece(position, bytes.size());
    SlotIndex slot = find(file, piece.block);
    if (slot == kNoSlot) {
      // A block that is replaced whole need not be read first; a partial write needs the bytes
      // around it.
      slot = piece.length == kBlockSize ? take(file, piece.block) : load(file, piece.block, 1);
    }

    if (slot != kNoSlot) {
      markUsed(slot);
      if (slots_[slot].changedBy == nullptr) file.changedSlots.push_back(slot);
      slots_[slot].changedBy = &file;
      std::memcpy(&bytesOf(slot)[piece.offset], bytes.data(), piece.length);
    } else if (auto result = writeToDisk(file, position, bytes.first(piece.length)); !result) {
      return result;
    }
    position += static_cast<std::int64_t>(piece.length);
    file.size = std::max(file.size, position);
    bytes = bytes.subspan(piece.length);
  }
  return {};
}

FileResult BlockCache::resize(CachedFile& file, std::int64_t size) {
  if (const FileResult result = file.disk.resize(size); !result) return result;

  if (size < file.size) {
    // A cut to 1000 bytes vacates the blocks from 2 on and zeroes the last 24 bytes of block 1. A
    // cut at a block boundary finds its block already vacated.
    for (std::size_t block = blocksIn(size); block < blocksIn(file.size); ++block) {
      vacate(find(file, static_cast<std::uint32_t>(block)));
    }
    // A vacated slot may be reused for another file, whose bytes a later flush() would then write
    // into this one.
    std::erase_if(file.changedSlots, [&](SlotIndex slot) { return slots_[slot].changedBy == nullptr; });

    const Piece cut(size, kBlockSize);
    if (const SlotIndex slot = find(file, cut.block); slot != kNoSlot) {
      std::memset(&bytesOf(slot)[cut.offset], 0, cut.length);
    }
  }
  file.size = file.diskSize = size;
  return {};
}

FileResult BlockCache::flush(CachedFile& file) {
  std::vector<SlotIndex>& changed = file.changedSlots;
  // Sorted backwards, so that what has been written can be popped off the end.
  std::ranges::sort(changed, std::greater(), [&](SlotIndex slot) {
    // With 1024 bytes on the disk and blocks 0 to 3 changed, the order from the end is 2, 3, 0, 1,
    // which goes out as two runs.
    const std::uint32_t block = slots_[slot].block;
    return std::pair(startOf(block) < file.diskSize, block);
  });

  RunBuffer run;
  while (!changed.empty()) {
    const std::uint32_t first = slots_[changed.back()].block;
    std::size_t count = 0;
    for (auto slot = changed.rbegin();
         slot != changed.rend() && count < kLongestRun && slots_[*slot].block == first + count; ++slot) {
      std::memcpy(&run[count++ * kBlockSize], bytesOf(*slot).data(), kBlockSize);
    }

    // The file's last block is written only up to its end: at a size of 1300, block 2 alone gives
    // 276 bytes, not 512.
    const auto length = static_cast<std::size_t>(std::min(startOf(count), file.size - startOf(first)));
    const FileResult result = writeToDisk(file, startOf(first), std::span(run).first(length));
    if (!result) return result;
    for (; count > 0; --count) {
      slots_[changed.back()].changedBy = nullptr;
      changed.pop_back();
    }
  }
  return {};
}

void BlockCache::drop(CachedFile& file) {
  // These cannot be left to age out: changedBy still points to this file, and an eviction would
  // flush it.
  for (const SlotIndex slot : file.changedSlots) vacate(slot);
  file.changedSlots.clear();
  file.generation = ++lastGeneration_;
  file.nextInSequence = 0;
}

}  // namespace zeph
