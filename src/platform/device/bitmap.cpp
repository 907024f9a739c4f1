/*
 * Holds pixels as 32-bit words or as one-byte palette indices, and converts between the two.
 * Bitmaps with their own pixels keep them in storage_, while wrapped ones point into the caller's
 * memory and leave storage_ empty; both are reached through pixels_ and stride_. Colours go in
 * through valueOf() and come out through colourOf(), whereas conversions and masks compute the
 * stored value themselves and write it with setValue().
 */
#include "platform/device/bitmap.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

#include "platform/device/quantiser.h"

namespace zeph {
namespace {

constexpr std::size_t kPaletteSize = 256;

// A 6x6x6 colour cube around a ramp of greys. Entry 255 - i is the inverse of entry i, so mixing
// indices bit by bit looks like mixing their colours.
std::vector<Rgb> standardPalette() {
  constexpr int kHalfCube = 108;
  std::vector<Rgb> palette(kPaletteSize);
  for (int i = 0; i < 128; ++i) {
    // The greys run from 7 at entry 108 to 121 at entry 127, in steps of 6; their inverses fill
    // entries 128 to 147.
    const int grey = (i - kHalfCube + 1) * 6 + 1;
    // The first 108 entries are half of the cube's 216: entry 107 gives levels 102, 255, 255. The
    // inverses at 148 to 255 supply the other half.
    palette[i] = i < kHalfCube ? rgb_Make(i / 36 * 51, i / 6 % 6 * 51, i % 6 * 51) : rgb_Make(grey, grey, grey);
    palette[255 - i] = palette[i] ^ kRgbWhite;
  }
  return palette;
}

bool isBright(Rgb colour) {
  constexpr int kMiddleLevel = 128;
  // The threshold is scaled up instead of the luma being divided, so no precision is lost.
  return rgb_Luma(colour) >= kMiddleLevel * kLumaScale;
}

int squaredDistance(Rgb a, Rgb b) {
  const int red = rgb_Red(a) - rgb_Red(b);
  const int green = rgb_Green(a) - rgb_Green(b);
  const int blue = rgb_Blue(a) - rgb_Blue(b);
  return red * red + green * green + blue * blue;
}

// Stores valueFor(colour) in the target for every pixel of a source of the same size.
template <typename ValueFor>
void mapPixels(const Bitmap& source, Bitmap& target, ValueFor valueFor) {
  for (int y = 0; y < source.height(); ++y) {
    for (int x = 0; x < source.width(); ++x) target.setValue(x, y, valueFor(source.pixel(x, y)));
  }
}

}  // namespace

bool Bitmap::isValidSize(std::int64_t width, std::int64_t height) {
  // The sides are checked before the product, which is taken in 64 bits and so cannot overflow.
  // 16384 by 16384 is exactly the largest area allowed.
  return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide && width * height <= kMaxPixels;
}

Bitmap::Bitmap(int width, int height, PixelFormat format) : width_(width), height_(height), format_(format) {
  // Index rows are rounded up to whole words: a width of 5 takes 2 words, a stride of 8 bytes.
  const std::size_t wordsPerRow = isTrueColour() ? width : (width + 3) / 4;
  storage_.resize(wordsPerRow * height);
  stride_ = static_cast<std::ptrdiff_t>(wordsPerRow * sizeof(std::uint32_t));
  pixels_ = std::as_writable_bytes(std::span(storage_)).data();
  if (format == PixelFormat::Monochrome) palette_ = {kRgbBlack, kRgbWhite};
  if (format == PixelFormat::Paletted) palette_ = standardPalette();
}

Bitmap::Bitmap(Bitmap&& other) noexcept { *this = std::move(other); }

Bitmap& Bitmap::operator=(Bitmap&& other) noexcept {
  width_ = std::exchange(other.width_, 0);
  height_ = std::exchange(other.height_, 0);
  format_ = other.format_;
  stride_ = other.stride_;
  // Moving a vector keeps its buffer, so pixels_ stays valid once storage_ follows. The source is
  // left with no size and no pixels.
  pixels_ = std::exchange(other.pixels_, nullptr);
  storage_ = std::exchange(other.storage_, {});
  palette_ = std::exchange(other.palette_, {});
  return *this;
}

std::optional<Bitmap> Bitmap::create(int width, int height, PixelFormat format) {
  if (!isValidSize(width, height)) return std::nullopt;
  Bitmap bitmap(width, height, format);
  // Storage starts as zeros, which would show as black in the index formats and lack the opaque
  // byte in true colour.
  bitmap.fill(kRgbWhite);
  return bitmap;
}

std::optional<Bitmap> Bitmap::wrap(void* pixels, int width, int height, std::ptrdiff_t stride) {
  constexpr std::ptrdiff_t kPixelSize = sizeof(std::uint32_t);
  if (pixels == nullptr || !isValidSize(width, height)) return std::nullopt;
  // Rows are accessed as 32-bit words, so both the address and the stride must be multiples of
  // four.
  if (reinterpret_cast<std::uintptr_t>(pixels) % kPixelSize != 0) return std::nullopt;
  if (stride % kPixelSize != 0 || stride < width * kPixelSize) return std::nullopt;

  Bitmap bitmap;
  bitmap.width_ = width;
  bitmap.height_ = height;
  bitmap.stride_ = stride;
  bitmap.pixels_ = static_cast<std::byte*>(pixels);
  return bitmap;
}

int Bitmap::bitsPerPixel() const {
  if (isTrueColour()) return 24;
  return format_ == PixelFormat::Paletted ? 8 : 1;
}

void Bitmap::setPalette(std::span<const Rgb> colours) {
  if (isTrueColour()) return;
  std::vector<Rgb> palette(colours.begin(), colours.end());
  // A monochrome palette always has two entries, with black for those not given; a paletted one
  // may be shorter than 256.
  palette.resize(format_ == PixelFormat::Monochrome ? 2 : std::min(colours.size(), kPaletteSize));
  // Clearing the top byte lets maskOf() compare palette colours for equality.
  for (Rgb& colour : palette) colour &= kRgbWhite;
  palette_ = std::move(palette);
}

void Bitmap::fill(Rgb colour) {
  // The palette search runs once here, not once per pixel.
  const std::uint32_t value = valueOf(colour);
  for (int y = 0; y < height_; ++y) {
    if (isTrueColour()) {
      std::fill_n(trueRow(y).begin(), width_, value);
    } else {
      std::fill_n(indexRow(y).begin(), width_, static_cast<std::uint8_t>(value));
    }
  }
}

std::uint8_t Bitmap::nearestIndex(Rgb colour) const {
  std::size_t best = 0;
  int bestDistance = std::numeric_limits<int>::max();
  // An exact match ends the search, and a tie keeps the lower index. In black and white, a grey of
  // 100 is 30000 from black and 72075 from white, so it gives 0. An empty palette also gives 0.
  for (std::size_t i = 0; i < palette_.size() && bestDistance > 0; ++i) {
    const int distance = squaredDistance(colour, palette_[i]);
    if (distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return static_cast<std::uint8_t>(best);
}

Bitmap Bitmap::copyAs(PixelFormat format) const {
  Bitmap copy(width_, height_, format);
  copy.palette_ = palette_;
  for (int y = 0; y < height_; ++y) {
    // Rows are copied one by one because a wrapped source may have a wider stride than the copy.
    std::memcpy(copy.pixels_ + y * copy.stride_, pixels_ + y * stride_, rowSize());
  }
  return copy;
}

Bitmap Bitmap::converted(PixelFormat format) const {
  // Monochrome already stores byte indices, so going to paletted keeps them along with the palette
  // of two.
  if (format == format_ || (format == PixelFormat::Paletted && !isTrueColour())) {
    return copyAs(format);
  }
  Bitmap result(width_, height_, format);
  switch (format) {
    // isBright yields 0 or 1, which are black and white in the new bitmap's default palette.
    case PixelFormat::Monochrome: mapPixels(*this, result, isBright); break;
    case PixelFormat::Paletted: {
      Quantiser quantiser(*this);
      result.setPalette(quantiser.palette());
      // These indices refer to the quantiser's own palette, set just above, so no nearest-colour
      // search is needed.
      mapPixels(*this, result, [&](Rgb colour) { return quantiser.indexOf(colour); });
      break;
    }
    // pixel() returns colours without the top byte and setValue() stores words unchanged, so the
    // opaque byte is put back here.
    case PixelFormat::TrueColour: mapPixels(*this, result, [](Rgb colour) { return colour | kOpaque; }); break;
  }
  return result;
}

Bitmap Bitmap::maskOf(Rgb colour) const {
  Bitmap mask(width_, height_, PixelFormat::Monochrome);
  // The top byte of the wanted colour is dropped because pixel() never returns one: 0xFF102030
  // matches a pixel read as 0x102030. A match stores 1, which is white.
  mapPixels(*this, mask, [wanted = colour & kRgbWhite](Rgb found) { return found == wanted; });
  return mask;
}

}  // namespace zeph
