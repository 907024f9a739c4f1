// The memory of a table's rows: small blocks carved from large chunks, and kept on a list of their size once freed.
// Freeing and reusing a block are a step each, so that a table of a hundred thousand rows is emptied and filled again
// cheaply. Nothing goes back to the system before the table does.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>
#include <memory_resource>
#include <vector>

namespace zeph {

class RowMemory final : public std::pmr::memory_resource {
 public:
  RowMemory() = default;
  RowMemory(const RowMemory&) = delete;
  RowMemory& operator=(const RowMemory&) = delete;
  ~RowMemory() override = default;

 private:
  struct FreeBlock {
    FreeBlock* next;
  };

  static constexpr std::size_t kGrain = alignof(std::max_align_t);
  static constexpr std::size_t kLargestBlock = 1024;  // Larger ones come from the heap.
  static constexpr std::size_t kFirstChunk = std::size_t{64} << 10;
  static constexpr std::size_t kLargestChunk = std::size_t{4} << 20;

  void* do_allocate(std::size_t bytes, std::size_t alignment) override;
  void do_deallocate(void* block, std::size_t bytes, std::size_t alignment) override;
  bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override { return this == &other; }

  static bool isSmall(std::size_t bytes, std::size_t alignment) {
    return bytes <= kLargestBlock && alignment <= kGrain;
  }
  static std::size_t sizeClass(std::size_t bytes) { return (std::max<std::size_t>(bytes, 1) - 1) / kGrain; }

  std::array<FreeBlock*, kLargestBlock / kGrain> free_{};
  std::vector<std::unique_ptr<std::max_align_t[]>> chunks_;
  std::byte* unused_ = nullptr;  // the part of the newest chunk not yet carved
  std::size_t unusedBytes_ = 0;
  std::size_t chunkBytes_ = 0;  // of the newest chunk
};

}  // namespace zeph
