#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "frame/errors.h"

namespace zeph {

// The messages of one map, or of the library. Pushing never allocates, so running out of memory can be reported.
// When the current store is destroyed, the default one becomes current.
class ErrorStore {
 public:
  ErrorStore() = default;
  ErrorStore(const ErrorStore&) = delete;
  ErrorStore& operator=(const ErrorStore&) = delete;
  ~ErrorStore();

  void push(Severity severity, Message message, std::string_view arg0, std::string_view arg1) noexcept;
  void pushMarker() noexcept;
  void clear() noexcept;

  int count() const { return static_cast<int>(count_); }
  bool holds(Message message) const { return find(message) != count_; }
  bool hasText() const;
  std::string text(std::size_t limit) const;

 private:
  static constexpr std::size_t kMaxEntries = 30;
  static constexpr std::size_t kArgumentBytes = 9000;

  struct Entry {
    Severity severity{};
    Message message{};
    std::string_view arg0, arg1;  // Within `arguments_`.
  };

  std::size_t find(Message message) const;
  std::string_view keep(std::string_view argument);

  std::array<Entry, kMaxEntries> entries_{};
  std::size_t count_ = 0;
  std::array<char, kArgumentBytes> arguments_{};
  std::size_t argumentsUsed_ = 0;
  bool overflow_ = false;
};

// Makes a store current; null means the default store.
void err_SelectStore(ErrorStore* store) noexcept;

ErrorStore& err_CurrentStore() noexcept;

// Drops whatever is pushed while it lives, for attempts whose failure is no error.
class [[nodiscard]] DiscardErrors {
 public:
  DiscardErrors();
  ~DiscardErrors();

 private:
  ErrorStore scratch_;
  ErrorStore& previous_;
  std::uint64_t pushCount_;
};

}  // namespace zeph
