#pragma once

#include <cstdint>
#include <span>

namespace zeph {

// CRC-16/ARC: reflected polynomial 0xA001, starting from 0, not inverted at the end.
constexpr uint16_t util_Crc16(std::span<const uint8_t> bytes) {
  unsigned crc = 0;
  for (const uint8_t byte : bytes) {
    crc ^= byte;
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ ((crc & 1) != 0 ? 0xA001 : 0);
  }
  return static_cast<uint16_t>(crc);
}

}  // namespace zeph
