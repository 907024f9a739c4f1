#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/device/primitives.h"

namespace zeph {

class Bitmap;

// Chooses up to 256 colours for a picture by splitting its colours, again and again, where they
// vary most. Nothing is dithered, and a colour that dominates its group is kept exactly, so the
// flat areas of a map stay flat and true.
class Quantiser {
 public:
  explicit Quantiser(const Bitmap& picture);

  std::span<const Rgb> palette() const { return palette_; }
  // The palette entry for a colour, which must occur in the picture.
  std::uint8_t indexOf(Rgb colour);

  struct Entry {
    Rgb colour = 0;
    std::uint32_t count = 0;
    std::uint8_t index = 0;
  };

 private:
  std::vector<Entry> entries_;  // one for each distinct colour, in ascending order
  std::vector<Rgb> palette_;
  std::size_t lastFound_ = 0;
};

}  // namespace zeph
