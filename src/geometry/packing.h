// Points and rectangles as little-endian 16-bit offsets from a base point.
//
// Packing keeps the low 16 bits of each difference: the caller checks that they lie within -32768..32767.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "csys/rect.h"

namespace zeph {

[[nodiscard]] inline std::array<std::uint8_t, 4> obj_PackPoint16(Point32 point, Point32 base) {
  const auto dx = static_cast<std::uint16_t>(std::int64_t{point.x} - base.x);
  const auto dy = static_cast<std::uint16_t>(std::int64_t{point.y} - base.y);
  return {static_cast<std::uint8_t>(dx), static_cast<std::uint8_t>(dx >> 8), static_cast<std::uint8_t>(dy),
          static_cast<std::uint8_t>(dy >> 8)};
}

[[nodiscard]] inline std::array<std::uint8_t, 8> obj_PackRect16(const Rect32& rect, Point32 base) {
  const auto first = obj_PackPoint16({rect.x1, rect.y1}, base);
  const auto second = obj_PackPoint16({rect.x2, rect.y2}, base);
  return {first[0], first[1], first[2], first[3], second[0], second[1], second[2], second[3]};
}

// The base may come from a damaged file, so the sums wrap instead of overflowing.
[[nodiscard]] inline Point32 obj_UnpackPoint16(std::span<const std::uint8_t, 4> bytes, Point32 base) {
  const auto dx = static_cast<std::int16_t>(bytes[0] | bytes[1] << 8);
  const auto dy = static_cast<std::int16_t>(bytes[2] | bytes[3] << 8);
  return {static_cast<std::int32_t>(std::int64_t{base.x} + dx), static_cast<std::int32_t>(std::int64_t{base.y} + dy)};
}

// The corners keep the order they were packed in.
[[nodiscard]] inline Rect32 obj_UnpackRect16(std::span<const std::uint8_t, 8> bytes, Point32 base) {
  const Point32 first = obj_UnpackPoint16(bytes.first<4>(), base);
  const Point32 second = obj_UnpackPoint16(bytes.last<4>(), base);
  return {first.x, first.y, second.x, second.y};
}

}  // namespace zeph
