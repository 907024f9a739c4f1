// The files of raster tables.
#pragma once

#include <string>

#include "csys/rect.h"
#include "platform/image/image.h"

namespace zeph::test {

inline constexpr Rgb kEvenSquare = 0xC04020;
inline constexpr Rgb kOddSquare = 0x2060A0;

// A paletted image whose squares are single pixels, the top left one being even.
std::string checkerboardFile(int width, int height, ImageFormat format = ImageFormat::Png);

// Spreads an image of that size over an area of longitude and latitude.
std::string rasterDefinition(const std::string& image, Point32 size, const RectD& degrees,
                             const std::string& styles = {});

}  // namespace zeph::test
