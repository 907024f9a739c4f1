#pragma once

#include <cstdint>

namespace zeph {

// Names a file of the file table. Handles count from 1000 and are reused once released.
enum class FileHandle : std::int32_t { None = 0 };

// Owns a handle, and releases it (closing the file if need be) when it goes.
class [[nodiscard]] File {
 public:
  File() = default;
  explicit File(FileHandle handle) : handle_(handle) {}
  File(File&& other) noexcept : handle_(other.handle_) { other.handle_ = FileHandle::None; }
  File& operator=(File&& other) noexcept;
  ~File() { reset(); }

  void reset();
  FileHandle handle() const { return handle_; }
  explicit operator bool() const { return handle_ != FileHandle::None; }

  // An owner can be passed wherever a handle is borrowed, as long as it outlives the call.
  operator FileHandle() const& { return handle_; }  // NOLINT(google-explicit-constructor)
  operator FileHandle() const&& = delete;

 private:
  FileHandle handle_ = FileHandle::None;
};

}  // namespace zeph
