#pragma once

#include <cstdint>

namespace zeph {

// 0xRRGGBB. Stored colours may carry a top byte, which is not part of the colour.
// It is the device's Rgb, whose header has the functions for single channels.
using Colour = std::uint32_t;

inline constexpr Colour kBlack = 0x000000;
inline constexpr Colour kWhite = 0xFFFFFF;
inline constexpr Colour kGrey = 0x808080;
inline constexpr Colour kSilver = 0xC0C0C0;
inline constexpr Colour kRed = 0xFF0000;

// No colour was given: the drawing code picks one.
inline constexpr Colour kNoColour = 0xFFFFFFFF;

// The colour without its top byte.
constexpr Colour rgbOf(Colour colour) { return colour & 0xFFFFFF; }

// The system colour that a brush without a back colour stands on.
inline constexpr int kSysColourBrushBack = 18;

// One of the 24 built-in system colours; black for any other index.
Colour win_SysColour(int index);

}  // namespace zeph
