// The guard that every export runs in. It attaches the library on first use and lets no exception reach the host.
#pragma once

#include <type_traits>

#include "api/attach.h"
#include "zeph/types.h"

namespace zeph {

// Pushes the error for the exception that is being handled.
void reportCurrentException() noexcept;

// Makes the store of `map` current, the default store for null. False, with an error in the default store, for a
// handle that is no map.
[[nodiscard]] bool selectErrorStore(ZephMap map);

// Runs `body`; gives `failure` when it throws or the library cannot attach.
template <class Result, class Body>
Result guardedOr(Result failure, Body&& body) noexcept {
  try {
    if (dll_EnsureAttached()) return body();
  } catch (...) {
    reportCurrentException();
  }
  return failure;
}

// The same for an export that fails with 0 or null, or returns nothing.
template <class Body>
auto guarded(Body&& body) noexcept {
  using Result = std::invoke_result_t<Body>;
  if constexpr (std::is_void_v<Result>) {
    guardedOr(false, [&] {
      body();
      return true;
    });
  } else {
    return guardedOr(Result{}, body);
  }
}

// The same for an export that first makes the store of `map` current.
template <class Body>
auto guarded(ZephMap map, Body&& body) noexcept {
  using Result = std::invoke_result_t<Body>;
  return guarded([&]() -> Result { return selectErrorStore(map) ? body() : Result(); });
}

// Names the default store to `guarded`.
inline constexpr ZephMap DefaultErrorStore = nullptr;

}  // namespace zeph
