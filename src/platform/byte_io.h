// The one reader and writer of stored formats. Numbers are little-endian unless the call says big-endian.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <type_traits>
#include <vector>

#include "zeph/types.h"

namespace zeph {

static_assert(std::endian::native == std::endian::little);

using Bytes = std::vector<std::uint8_t>;
using ByteSpan = std::span<const std::uint8_t>;
using MutableByteSpan = std::span<std::uint8_t>;

inline ByteSpan asBytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

inline std::string_view asText(ByteSpan bytes) { return {reinterpret_cast<const char*>(bytes.data()), bytes.size()}; }

// Reading past the end gives zeros and sets `ranOut` for good, so a decoder reads a whole record and checks once.
// Check a count against `remaining` before allocating for it.
class ByteReader {
 public:
  explicit ByteReader(ByteSpan bytes) : bytes_(bytes) {}

  template <class T>
  T read() {
    static_assert(std::is_arithmetic_v<T>);
    T value{};
    if (const ByteSpan field = bytes(sizeof value); !field.empty()) std::memcpy(&value, field.data(), sizeof value);
    return value;
  }

  template <class T>
  T readBigEndian() {
    std::array<std::uint8_t, sizeof(T)> reversed{};
    const ByteSpan field = bytes(sizeof(T));
    std::reverse_copy(field.begin(), field.end(), reversed.begin());
    return std::bit_cast<T>(reversed);
  }

  std::uint8_t u8() { return read<std::uint8_t>(); }
  std::int8_t i8() { return read<std::int8_t>(); }
  std::uint16_t u16() { return read<std::uint16_t>(); }
  std::int16_t i16() { return read<std::int16_t>(); }
  std::uint32_t u32() { return read<std::uint32_t>(); }
  std::int32_t i32() { return read<std::int32_t>(); }
  float f32() { return read<float>(); }
  double f64() { return read<double>(); }
  ZephPoint32 point32() { return {i32(), i32()}; }
  ZephRect32 rect32() { return {i32(), i32(), i32(), i32()}; }
  // As many points as `points` holds, each as point32 reads it, or zeros for all.
  void points32(std::span<ZephPoint32> points) {
    static_assert(sizeof(ZephPoint32) == 2 * sizeof(std::int32_t));
    if (const ByteSpan field = bytes(points.size_bytes()); !field.empty()) {
      std::memcpy(points.data(), field.data(), field.size());
    } else {
      std::fill(points.begin(), points.end(), ZephPoint32{});
    }
  }

  // The next `count` bytes, or none when fewer remain.
  ByteSpan bytes(std::size_t count) {
    if (count > remaining()) {
      runOut();
      return {};
    }
    position_ += count;
    return bytes_.subspan(position_ - count, count);
  }

  // A field of `width` bytes, up to its first zero.
  std::string_view text(std::size_t width) {
    const std::string_view field = asText(bytes(width));
    return field.substr(0, field.find('\0'));
  }

  void skip(std::size_t count) { bytes(count); }

  void seek(std::size_t position) {
    if (position > bytes_.size()) return runOut();
    position_ = position;
  }

  std::size_t position() const { return position_; }
  std::size_t remaining() const { return bytes_.size() - position_; }
  [[nodiscard]] bool ranOut() const { return ranOut_; }

 private:
  void runOut() {
    position_ = bytes_.size();
    ranOut_ = true;
  }

  ByteSpan bytes_;
  std::size_t position_ = 0;
  bool ranOut_ = false;
};

// Writes into a fixed span, where what does not fit is dropped and sets `ranOut`, or at the end of a vector that grows.
class ByteWriter {
 public:
  explicit ByteWriter(MutableByteSpan fixed) : bytes_(fixed) {}

  // Nothing else may resize the vector while the writer is in use.
  static ByteWriter appendingTo(Bytes& growing) {
    ByteWriter writer(growing);
    writer.growing_ = &growing;
    writer.position_ = growing.size();
    return writer;
  }

  template <class T>
  void write(T value) {
    static_assert(std::is_arithmetic_v<T>);
    if (const MutableByteSpan field = claim(sizeof value); !field.empty()) {
      std::memcpy(field.data(), &value, sizeof value);
    }
  }

  template <class T>
  void writeBigEndian(T value) {
    auto reversed = std::bit_cast<std::array<std::uint8_t, sizeof(T)>>(value);
    std::reverse(reversed.begin(), reversed.end());
    bytes(reversed);
  }

  void u8(std::uint8_t value) { write(value); }
  void i8(std::int8_t value) { write(value); }
  void u16(std::uint16_t value) { write(value); }
  void i16(std::int16_t value) { write(value); }
  void u32(std::uint32_t value) { write(value); }
  void i32(std::int32_t value) { write(value); }
  void f32(float value) { write(value); }
  void f64(double value) { write(value); }

  void point32(ZephPoint32 point) {
    i32(point.x);
    i32(point.y);
  }

  void rect32(const ZephRect32& rect) {
    point32({rect.x1, rect.y1});
    point32({rect.x2, rect.y2});
  }

  void bytes(ByteSpan source) {
    if (const MutableByteSpan field = claim(source.size()); !field.empty()) {
      std::memcpy(field.data(), source.data(), source.size());
    }
  }

  void fill(std::size_t count, std::uint8_t value = 0) {
    const MutableByteSpan field = claim(count);
    std::fill(field.begin(), field.end(), value);
  }

  // A field of exactly `width` bytes: the text, cut or padded.
  void text(std::string_view value, std::size_t width, std::uint8_t padding = 0) {
    value = value.substr(0, width);
    bytes(asBytes(value));
    fill(width - value.size(), padding);
  }

  // Moves to `position`, leaving the bytes in between as they are (zeros where a vector grows).
  void seek(std::size_t position) {
    position_ = 0;
    claim(position);
  }

  void skip(std::size_t count) { claim(count); }

  std::size_t position() const { return position_; }
  [[nodiscard]] bool ranOut() const { return ranOut_; }

 private:
  MutableByteSpan claim(std::size_t count) {
    if (count > bytes_.size() - position_) {
      if (!growing_) {
        position_ = bytes_.size();
        ranOut_ = true;
        return {};
      }
      growing_->resize(position_ + count);
      bytes_ = *growing_;
    }
    position_ += count;
    return bytes_.subspan(position_ - count, count);
  }

  MutableByteSpan bytes_;
  Bytes* growing_ = nullptr;
  std::size_t position_ = 0;
  bool ranOut_ = false;
};

}  // namespace zeph
