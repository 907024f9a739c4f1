#pragma once

#include <cstdint>

namespace zeph {

// The outcome of comparing two dates or values. Unordered is an empty date against a real one, or
// not-a-number against any number.
enum class Ordering : int8_t { Unordered = -2, Less = -1, Equal = 0, Greater = 1 };

template <typename T>
constexpr Ordering util_Order(const T& a, const T& b) {
  if (a < b) return Ordering::Less;
  if (b < a) return Ordering::Greater;
  return a == b ? Ordering::Equal : Ordering::Unordered;
}

}  // namespace zeph
