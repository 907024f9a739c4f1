/*
 * Packs a text shape's options into one 32-bit word and reads them back. Both directions go
 * through the same table of bit fields, so a field moved there moves for reading and writing
 * alike. It also derives the rectangle that carries the text's unrotated height.
 */
#include "geometry/shapes.h"

#include "frame/numeric.h"

namespace zeph {
namespace {

struct BitField {
  int shift;
  std::uint32_t mask;

  template <class T>
  [[nodiscard]] constexpr std::uint32_t pack(T value) const {
    // Masking before the shift keeps an oversized value out of the neighbouring fields: a
    // placement of 17 is stored as 1.
    return (static_cast<std::uint32_t>(value) & mask) << shift;
  }
  template <class T>
  constexpr void unpack(std::uint32_t word, T& value) const {
    value = static_cast<T>(word >> shift & mask);
  }
};

constexpr BitField kCornersStored{0, 1};
constexpr BitField kJustification{1, 3};
constexpr BitField kSpacing{3, 3};
constexpr BitField kLabelLine{5, 7};
constexpr BitField kKeepFontSize{8, 1};
constexpr BitField kPlacement{9, 15};

}  // namespace

Rect32 TextShape::heightRect() const { return {frame.x1, frame.y1, frame.x2, util_AddSat32(frame.y1, frameHeight)}; }

std::uint32_t TextShape::flags() const {
  return kCornersStored.pack(cornersStored) | kJustification.pack(justification) | kSpacing.pack(spacing) |
         kLabelLine.pack(labelLine) | kKeepFontSize.pack(keepFontSize) | kPlacement.pack(placement);
}

void TextShape::setFlags(std::uint32_t flags) {
  kCornersStored.unpack(flags, cornersStored);
  kJustification.unpack(flags, justification);
  kSpacing.unpack(flags, spacing);
  kLabelLine.unpack(flags, labelLine);
  kKeepFontSize.unpack(flags, keepFontSize);
  kPlacement.unpack(flags, placement);
}

}  // namespace zeph
