// The manager of the flat blocks that a host may free, resize or copy. Everything else is an ordinary C++ value.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>

#include "zeph/types.h"

namespace zeph {

// The address of a block, or null.
using MemHandle = ZephMemHandle;

// A block of `size` zeros (1 for 0); null, with an error, when there is no memory.
[[nodiscard]] MemHandle mem_New(std::size_t size);

// A new block that holds `bytes`, or `text` and its terminator.
[[nodiscard]] MemHandle mem_NewCopy(std::span<const std::uint8_t> bytes);
[[nodiscard]] MemHandle mem_NewText(std::string_view text);

// May move the block; what it grows by is zero. On failure the block stays as it was. Shrinking never fails.
[[nodiscard]] bool mem_Resize(MemHandle& handle, std::size_t size);

// Clears the handle. False for an address that is neither null nor a live block.
bool mem_Free(MemHandle& handle) noexcept;

// The size that was asked for. It is 0 for anything but a live block, so this checks a handle from the host.
std::size_t mem_Size(const void* handle) noexcept;

inline std::span<std::uint8_t> mem_Bytes(MemHandle handle) noexcept {
  return {static_cast<std::uint8_t*>(handle), mem_Size(handle)};
}

// Null for anything but a live block.
[[nodiscard]] MemHandle mem_Dup(MemHandle handle);

// The number of live blocks, by which tests find leaks.
std::size_t mem_BlockCount() noexcept;

// Owns a block until it is released to the host.
class MemBlock {
 public:
  MemBlock() = default;
  explicit MemBlock(MemHandle handle) : handle_(handle) {}
  MemBlock(MemBlock&& other) noexcept : handle_(other.release()) {}
  MemBlock& operator=(MemBlock other) noexcept {
    std::swap(handle_, other.handle_);
    return *this;
  }
  ~MemBlock() { mem_Free(handle_); }

  explicit operator bool() const { return handle_ != nullptr; }
  MemHandle& handle() { return handle_; }
  MemHandle handle() const { return handle_; }
  [[nodiscard]] MemHandle release() { return std::exchange(handle_, nullptr); }

 private:
  MemHandle handle_ = nullptr;
};

}  // namespace zeph
