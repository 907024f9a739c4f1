#include "frame/memory.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <unordered_map>

#include "frame/errors.h"
#include "messages/runtime.h"

namespace zeph {
namespace {

struct Extent {
  std::size_t size;
  std::size_t capacity;
};

// The live blocks. Built before all other library-wide state, so that it outlives whatever holds a block.
__attribute__((init_priority(101))) std::unordered_map<std::uintptr_t, Extent> blocks;

// Inverted, so that a leak checker does not take the table's entry for a reference to the block.
std::uintptr_t keyOf(const void* handle) { return ~reinterpret_cast<std::uintptr_t>(handle); }

MemHandle allocate(Extent extent) noexcept {
  void* block = nullptr;
  try {
    block = ::operator new(extent.capacity);
    blocks.emplace(keyOf(block), extent);
  } catch (const std::bad_alloc&) {
    ::operator delete(block);
    return nullptr;
  }
  return std::memset(block, 0, extent.size);
}

}  // namespace

MemHandle mem_New(std::size_t size) {
  size = std::max<std::size_t>(size, 1);
  if (MemHandle block = allocate({size, size})) return block;
  return fail(msg::OutOfMemory);
}

MemHandle mem_NewCopy(std::span<const std::uint8_t> bytes) {
  MemHandle block = mem_New(bytes.size());
  if (block) std::copy(bytes.begin(), bytes.end(), static_cast<std::uint8_t*>(block));
  return block;
}

MemHandle mem_NewText(std::string_view text) {
  MemHandle block = mem_New(text.size() + 1);
  if (block) text.copy(static_cast<char*>(block), text.size());
  return block;
}

bool mem_Resize(MemHandle& handle, std::size_t size) {
  const auto found = blocks.find(keyOf(handle));
  if (found == blocks.end()) return fail(msg::InvalidHandle, "memory");

  size = std::max<std::size_t>(size, 1);
  Extent& extent = found->second;
  if (size <= extent.capacity) {
    if (size > extent.size) std::memset(static_cast<char*>(handle) + extent.size, 0, size - extent.size);
    extent.size = size;
    return true;
  }

  // Room to spare keeps a block that grows a word at a time from being copied each time.
  MemHandle moved = allocate({size, std::max(size, extent.capacity + extent.capacity / 2)});
  if (!moved) return fail(msg::CannotResizeBlock);
  std::memcpy(moved, handle, extent.size);
  mem_Free(handle);
  handle = moved;
  return true;
}

bool mem_Free(MemHandle& handle) noexcept {
  if (!handle) return true;
  const bool live = blocks.erase(keyOf(handle)) != 0;
  if (live) ::operator delete(handle);
  handle = nullptr;
  return live;
}

std::size_t mem_Size(const void* handle) noexcept {
  const auto found = blocks.find(keyOf(handle));
  return found == blocks.end() ? 0 : found->second.size;
}

MemHandle mem_Dup(MemHandle handle) {
  const auto bytes = mem_Bytes(handle);
  return bytes.empty() ? nullptr : mem_NewCopy(bytes);
}

std::size_t mem_BlockCount() noexcept { return blocks.size(); }

}  // namespace zeph
