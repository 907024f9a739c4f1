/*
 * Serves small requests from the free list of their size or else from the newest chunk, and passes
 * large ones to the heap.
 */
#include "tables/memory/row_memory.h"

#include <algorithm>
#include <new>
#include <utility>

namespace zeph {

void* RowMemory::do_allocate(std::size_t bytes, std::size_t alignment) {
  if (!isSmall(bytes, alignment)) return std::pmr::new_delete_resource()->allocate(bytes, alignment);

  FreeBlock*& freed = free_[sizeClass(bytes)];
  if (freed) return std::exchange(freed, freed->next);

  // Rounded up to whole grains, so that a block freed into this class fits the next request of the
  // class: with a grain of 16, 40 bytes are class 2 and take 48.
  const std::size_t size = (sizeClass(bytes) + 1) * kGrain;
  if (unusedBytes_ < size) {
    // Each chunk is twice the one before, up to a limit.
    const std::size_t chunkBytes = chunkBytes_ == 0 ? kFirstChunk : std::min(2 * chunkBytes_, kLargestChunk);
    chunks_.push_back(std::make_unique_for_overwrite<std::max_align_t[]>(chunkBytes / kGrain));
    unused_ = reinterpret_cast<std::byte*>(chunks_.back().get());
    unusedBytes_ = chunkBytes_ = chunkBytes;
  }
  void* const block = unused_;
  unused_ += size;
  unusedBytes_ -= size;
  return block;
}

void RowMemory::do_deallocate(void* block, std::size_t bytes, std::size_t alignment) {
  if (!isSmall(bytes, alignment)) return std::pmr::new_delete_resource()->deallocate(block, bytes, alignment);
  FreeBlock*& freed = free_[sizeClass(bytes)];
  // The link is written into the freed block itself. The size given must be the one allocated, as
  // it picks the list.
  freed = ::new (block) FreeBlock{freed};
}

}  // namespace zeph
