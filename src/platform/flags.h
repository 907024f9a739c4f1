// Scoped enums as sets of bits.
#pragma once

#include <type_traits>

namespace zeph {

// The number behind an enumerator.
template <class Enum>
constexpr std::underlying_type_t<Enum> toCode(Enum value) {
  return static_cast<std::underlying_type_t<Enum>>(value);
}

// Whether `set` holds any bit of `flags`.
template <class Enum>
constexpr bool has(Enum set, Enum flags) {
  return (toCode(set) & toCode(flags)) != 0;
}

}  // namespace zeph

// Gives an enum the operators of a set of bits. Use it right after the enum, in its namespace.
#define ZEPH_FLAGS(Enum)                                                                                    \
  constexpr Enum operator|(Enum a, Enum b) { return static_cast<Enum>(zeph::toCode(a) | zeph::toCode(b)); } \
  constexpr Enum operator&(Enum a, Enum b) { return static_cast<Enum>(zeph::toCode(a) & zeph::toCode(b)); } \
  constexpr Enum operator~(Enum a) { return static_cast<Enum>(~zeph::toCode(a)); }                          \
  constexpr Enum& operator|=(Enum& a, Enum b) { return a = a | b; }                                         \
  constexpr Enum& operator&=(Enum& a, Enum b) { return a = a & b; }
