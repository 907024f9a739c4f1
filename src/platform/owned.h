#pragma once

#include <memory>

namespace zeph {

template <auto release>
struct Releaser {
  template <class T>
  void operator()(T* object) const {
    release(object);
  }
};

// An object of a C library, given back through that library's function.
template <class T, auto release>
using Owned = std::unique_ptr<T, Releaser<release>>;

}  // namespace zeph
