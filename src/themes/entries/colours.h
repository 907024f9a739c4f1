// Colours by hue, saturation and value.
#pragma once

#include "frame/styles/colour.h"

namespace zeph {

inline constexpr double kHueCircle = 360;  // degrees

struct Hsv {
  double hue = 0;         // degrees
  double saturation = 0;  // 0 to 1
  double value = 0;       // 0 to 1
};

// Each channel to the nearest multiple of 16, or 255.
[[nodiscard]] Colour thm_QuantiseColour(int red, int green, int blue);

// The hue of a grey is 0.
[[nodiscard]] Hsv thm_RgbToHsv(Colour colour);

// Quantised. The hue may exceed 360.
[[nodiscard]] Colour thm_HsvToRgb(Hsv colour);

}  // namespace zeph
