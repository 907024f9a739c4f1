#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/device/bitmap.h"
#include "platform/device/tools.h"

namespace zeph {

// Which pixels the current drawing call has mixed. Each call has its own stamp, so starting one
// seldom clears anything.
class MixedPixels {
 public:
  void startCall(const Bitmap& bitmap);

  // True the first time in a call that it is asked about a pixel.
  bool claim(int x, int y) {
    std::uint8_t& stamp = stamps_[y * width_ + x];
    const bool first = stamp != current_;
    stamp = current_;
    return first;
  }

 private:
  std::vector<std::uint8_t> stamps_;
  std::size_t width_ = 0;
  std::uint8_t current_ = 0;
};

// Puts the pixels of one drawing call on a bitmap: every shape ends here, as spans and single
// pixels, and this is where they are clipped, patterned and mixed.
class Painter {
 public:
  // The clip must lie within the bitmap.
  Painter(Bitmap& bitmap, const DeviceRect& clip, MixMode mix, MixedPixels& mixed);

  Bitmap& bitmap() { return bitmap_; }
  const DeviceRect& clip() const { return clip_; }

  // What is painted from now on.
  void use(Rgb colour);
  void use(const DeviceBrush& brush);

  // Paints from `left` up to but not including `right` in row y, which must be a row of the clip.
  void span(int y, int left, int right) {
    left = std::max(left, clip_.left);
    right = std::min(right, clip_.right);
    if (left >= right) return;
    if (plain_) {
      fillWords(bitmap_.trueRow(y).subspan(left, right - left), colour_);
    } else {
      mixSpan(y, left, right);
    }
  }

  void pixel(int x, int y) {
    if (!clip_.contains({x, y})) return;
    if (plain_) {
      bitmap_.trueRow(y)[x] = colour_;
    } else {
      mixSpan(y, x, x + 1);
    }
  }

 private:
  // In blocks, which compilers turn into wide stores even where they would not vectorise a plain loop.
  static void fillWords(std::span<std::uint32_t> words, std::uint32_t value) {
    constexpr std::size_t kBlock = 8;
    for (; words.size() >= kBlock; words = words.subspan(kBlock)) std::fill_n(words.data(), kBlock, value);
    std::fill(words.begin(), words.end(), value);
  }

  void mixSpan(int y, int left, int right);

  Bitmap& bitmap_;
  DeviceRect clip_;
  MixMode mix_;
  MixedPixels& mixed_;
  std::uint32_t colour_ = 0;  // as the bitmap stores it, like the background
  std::optional<std::uint32_t> background_;
  FillPattern pattern_ = {};
  bool plain_ = false;  // one colour copied onto true colour: nearly all of a map
};

}  // namespace zeph
