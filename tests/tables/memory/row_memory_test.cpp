/*
 * Checks an allocator by filling each block with a byte value of its own and freeing and
 * allocating in turn; a block that overlapped another would spoil its fill.
 */
#include "tables/memory/row_memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace zeph::test {
namespace {

struct Block {
  std::byte* bytes;
  std::size_t size;
  unsigned char fill;
};

bool holds(const Block& block) {
  for (std::size_t i = 0; i < block.size; ++i) {
    if (block.bytes[i] != std::byte{block.fill}) return false;
  }
  return true;
}

// Blocks of every size, the large ones among them, never overlap, also when freed ones are given out again.
TEST(RowMemory, BlocksNeverOverlapAsTheyAreFreedAndGivenOutAgain) {
  RowMemory memory;
  std::vector<Block> blocks;
  const auto allocate = [&](std::size_t size) {
    auto* bytes = static_cast<std::byte*>(memory.allocate(size, alignof(std::max_align_t)));
    ASSERT_EQ(reinterpret_cast<std::uintptr_t>(bytes) % alignof(std::max_align_t), 0);
    // Multiplying by 7 gives neighbouring blocks different fills, wrapping at 256: 36 blocks give
    // 253, 37 give 4.
    const auto fill = static_cast<unsigned char>(blocks.size() * 7 + 1);
    std::memset(bytes, fill, size);
    blocks.push_back({bytes, size, fill});
  };
  for (std::size_t size = 1; size <= 1100; size += 3) allocate(size);
  for (int round = 0; round < 3; ++round) {
    // Each round starts one index later and frees every second block, leaving gaps between live
    // ones.
    for (std::size_t i = round; i < blocks.size(); i += 2) {
      memory.deallocate(blocks[i].bytes, blocks[i].size, alignof(std::max_align_t));
      // Size 0 marks a freed block for removal, as no block is allocated with that size.
      blocks[i].size = 0;
    }
    std::erase_if(blocks, [](const Block& block) { return block.size == 0; });
    for (std::size_t size = 2; size <= 1100; size += 5) allocate(size);
  }
  for (const Block& block : blocks) EXPECT_TRUE(holds(block)) << block.size << " bytes";
  for (const Block& block : blocks) memory.deallocate(block.bytes, block.size, alignof(std::max_align_t));
}

}  // namespace
}  // namespace zeph::test
