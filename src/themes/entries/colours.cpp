/*
 * Converts colours to hue, saturation and value and back, with the hue circle cut into six sectors
 * of 60 degrees. The way back ends in thm_QuantiseColour, so a round trip need not return the
 * colour it began with.
 */
#include "themes/entries/colours.h"

#include <algorithm>
#include <cmath>

#include "frame/numeric.h"
#include "platform/device/primitives.h"

namespace zeph {
namespace {

constexpr double kFullChannel = 255;
constexpr int kSectors = 6;
constexpr double kDegreesPerSector = kHueCircle / kSectors;
constexpr int kChannelStep = 16;

}  // namespace

Colour thm_QuantiseColour(int red, int green, int blue) {
  const auto quantised = [](int channel) {
    // Adding half a step makes the integer division round: 100 becomes 96. From 248 on the result
    // is 256, which the clamp brings down to 255.
    const int nearest = (channel + kChannelStep / 2) / kChannelStep * kChannelStep;
    return std::clamp(nearest, 0, static_cast<int>(kFullChannel));
  };
  return rgb_Make(quantised(red), quantised(green), quantised(blue));
}

Hsv thm_RgbToHsv(Colour colour) {
  const double red = rgb_Red(colour) / kFullChannel;
  const double green = rgb_Green(colour) / kFullChannel;
  const double blue = rgb_Blue(colour) / kFullChannel;
  const double value = std::max({red, green, blue});
  const double range = value - std::min({red, green, blue});
  // Also catches black, whose value of 0 would be a divisor below.
  if (range == 0) return {.value = value};

  // Red lies at sector 0, green at 2 and blue at 4. The other two channels shift the hue by up to
  // one sector either way.
  double sector = 4 + (red - green) / range;
  if (red == value) {
    sector = (green - blue) / range;
  } else if (green == value) {
    sector = 2 + (blue - red) / range;
  }
  // A red with more blue than green comes out negative and wraps round: -0.5 becomes 5.5, or 330
  // degrees.
  return {(sector < 0 ? sector + kSectors : sector) * kDegreesPerSector, range / value, value};
}

Colour thm_HsvToRgb(Hsv colour) {
  const double sector = std::fmod(colour.hue, kHueCircle) / kDegreesPerSector;
  const double within = sector - std::floor(sector);
  const auto channel = [&](double drop) {
    return util_Round32((1 - drop * colour.saturation) * (colour.value * kFullChannel));
  };
  const int full = channel(0);
  const int least = channel(1);
  const int falling = channel(within);
  const int rising = channel(1 - within);
  // A hue of 90 is sector 1.5: green is full, blue least, and red has fallen halfway, to 128 in a
  // pure, bright colour.
  switch (static_cast<int>(sector)) {
    case 0: return thm_QuantiseColour(full, rising, least);
    case 1: return thm_QuantiseColour(falling, full, least);
    case 2: return thm_QuantiseColour(least, full, rising);
    case 3: return thm_QuantiseColour(least, falling, full);
    case 4: return thm_QuantiseColour(rising, least, full);
    default: return thm_QuantiseColour(full, least, falling);
  }
}

}  // namespace zeph
