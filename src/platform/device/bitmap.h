#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/device/primitives.h"

namespace zeph {

enum class PixelFormat : std::uint8_t {
  Monochrome,  // one byte per pixel, 0 or 1, into a palette of two (black and white by default)
  Paletted,    // one byte per pixel, into a palette of up to 256
  TrueColour,  // one 32-bit word per pixel, 0xFFRRGGBB; the top byte is ignored when read
};

// A rectangle of pixels, top row first. It owns them unless it was made by wrap().
class Bitmap {
 public:
  static constexpr int kMaxSide = 65535;
  static constexpr std::int64_t kMaxPixels = std::int64_t{1} << 28;
  // The top byte of every true-colour pixel written, so that a host can take it as opaque ARGB.
  static constexpr std::uint32_t kOpaque = 0xFF000000;

  static bool isValidSize(std::int64_t width, std::int64_t height);

  // A white bitmap, or none for a size that is not valid. A paletted one starts with a standard
  // palette of 256 colours.
  static std::optional<Bitmap> create(int width, int height, PixelFormat format = PixelFormat::TrueColour);

  // A true-colour bitmap over the caller's pixels, which must outlive it. `stride` is the distance
  // between rows in bytes. None unless the size is valid and the rows are aligned and apart.
  static std::optional<Bitmap> wrap(void* pixels, int width, int height, std::ptrdiff_t stride);

  Bitmap() = default;  // has no pixels
  Bitmap(Bitmap&& other) noexcept;
  Bitmap& operator=(Bitmap&& other) noexcept;
  ~Bitmap() = default;

  int width() const { return width_; }
  int height() const { return height_; }
  DeviceRect bounds() const { return {0, 0, width_, height_}; }
  PixelFormat format() const { return format_; }
  bool isTrueColour() const { return format_ == PixelFormat::TrueColour; }
  int bitsPerPixel() const;  // 1, 8 or 24

  // Empty for true colour. An index beyond the palette shows as black.
  std::span<const Rgb> palette() const { return palette_; }
  // Keeps the indices. Colours beyond what the format can index are dropped.
  void setPalette(std::span<const Rgb> colours);

  // Row y, which must exist: trueRow() of a true-colour bitmap, indexRow() of the others.
  std::span<std::uint32_t> trueRow(int y) { return row<std::uint32_t>(y); }
  std::span<const std::uint32_t> trueRow(int y) const { return row<std::uint32_t>(y); }
  std::span<std::uint8_t> indexRow(int y) { return row<std::uint8_t>(y); }
  std::span<const std::uint8_t> indexRow(int y) const { return row<std::uint8_t>(y); }
  // The bytes of a row in either case, for a decoder to fill.
  std::span<std::uint8_t> rowBytes(int y) { return {indexRow(y).data(), rowSize()}; }

  // One pixel, which must exist, in any format.
  Rgb pixel(int x, int y) const { return colourOf(value(x, y)); }
  void setPixel(int x, int y, Rgb colour) { setValue(x, y, valueOf(colour)); }
  void fill(Rgb colour);

  // The same as stored: a word or an index.
  std::uint32_t value(int x, int y) const { return isTrueColour() ? trueRow(y)[x] : indexRow(y)[x]; }
  void setValue(int x, int y, std::uint32_t value) {
    if (isTrueColour()) {
      trueRow(y)[x] = value;
    } else {
      indexRow(y)[x] = static_cast<std::uint8_t>(value);
    }
  }

  // What is stored for the nearest colour that the bitmap can show, and the way back.
  std::uint32_t valueOf(Rgb colour) const { return isTrueColour() ? colour | kOpaque : nearestIndex(colour); }
  Rgb colourOf(std::uint32_t value) const {
    if (isTrueColour()) return value & kRgbWhite;
    return value < palette_.size() ? palette_[value] : kRgbBlack;
  }

  // A copy that owns its pixels.
  Bitmap clone() const { return copyAs(format_); }
  // A copy in another format. True colour becomes paletted through an adaptive palette, exact for
  // up to 256 colours; colours become monochrome by their brightness.
  Bitmap converted(PixelFormat format) const;
  // A monochrome bitmap that is white where this one has the colour and black elsewhere.
  Bitmap maskOf(Rgb colour) const;

 private:
  Bitmap(int width, int height, PixelFormat format);

  template <typename Pixel>
  std::span<Pixel> row(int y) const {
    return {static_cast<Pixel*>(static_cast<void*>(pixels_ + y * stride_)), static_cast<std::size_t>(width_)};
  }
  std::size_t rowSize() const { return width_ * (isTrueColour() ? sizeof(std::uint32_t) : 1); }
  std::uint8_t nearestIndex(Rgb colour) const;
  Bitmap copyAs(PixelFormat format) const;  // the format must store its pixels as this one does

  int width_ = 0;
  int height_ = 0;
  PixelFormat format_ = PixelFormat::TrueColour;
  std::ptrdiff_t stride_ = 0;
  std::byte* pixels_ = nullptr;
  std::vector<std::uint32_t> storage_;
  std::vector<Rgb> palette_;
};

}  // namespace zeph
