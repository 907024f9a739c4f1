// Pens, brushes and fonts. They are plain values: a context copies the one it is given, and there
// is nothing to create or delete. A default-constructed one is what a new context starts with.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/device/primitives.h"

namespace zeph {

// A solid pen with round ends and joins.
struct DevicePen {
  Rgb colour = kRgbBlack;
  std::int32_t width = 0;  // horizontal logical units; never drawn thinner than one pixel
  bool visible = true;

  static constexpr DevicePen none() { return {.visible = false}; }
  static constexpr DevicePen solid(Rgb colour, std::int32_t width = 0) { return {.colour = colour, .width = width}; }

  friend bool operator==(const DevicePen&, const DevicePen&) = default;
};

// Eight rows of eight pixels, top row first, the high bit leftmost. A set bit takes the brush's
// colour and a clear bit its background. Patterns repeat from pixel (0, 0) and are never scaled.
using FillPattern = std::array<std::uint8_t, 8>;

enum class Hatch : std::uint8_t {
  Horizontal,
  Vertical,
  BackwardDiagonal,  // rises to the right
  ForwardDiagonal,   // falls to the right
  Cross,
  DiagonalCross,
};

struct DeviceBrush {
  enum class Kind : std::uint8_t { None, Solid, Pattern };

  Kind kind = Kind::Solid;
  Rgb colour = kRgbWhite;
  std::optional<Rgb> background = std::nullopt;  // none leaves a pattern's gaps unpainted
  FillPattern pattern = {};

  static constexpr DeviceBrush none() { return {.kind = Kind::None}; }
  static constexpr DeviceBrush solid(Rgb colour) { return {.colour = colour}; }
  static constexpr DeviceBrush patterned(const FillPattern& pattern, Rgb colour, std::optional<Rgb> background) {
    return {Kind::Pattern, colour, background, pattern};
  }
  static DeviceBrush hatched(Hatch hatch, Rgb colour, std::optional<Rgb> background);

  friend bool operator==(const DeviceBrush&, const DeviceBrush&) = default;
};

// How pens and brushes combine with the pixels below. Text and bitmap transfers do not use it.
enum class MixMode : std::uint8_t {
  Copy,
  NotXor,  // ~(pixel ^ colour): drawing the same thing again takes it away
};

// The face that is built in. Characters 33 to 55 are map symbols, centred in a square cell; 32 and
// below are blank and every other one is a placeholder.
inline constexpr std::string_view kSymbolFaceName = "Zeph Symbols";

// The font asked for. The nearest installed face stands in for one that is missing.
struct DeviceFont {
  std::string face = {};    // in the system character set; empty for the default sans-serif
  std::int32_t height = 0;  // of the em, in vertical logical units; 0 for 12 points
  std::int32_t angle = 0;   // tenths of a degree, counter-clockwise
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;

  friend bool operator==(const DeviceFont&, const DeviceFont&) = default;
};

// The measures of a font as a context realised it, in vertical logical units. They do not depend
// on the font's angle. Bold, italic and the rules are always given as asked for.
struct FontMetrics {
  std::int32_t ascent = 0;
  std::int32_t descent = 0;
  std::int32_t internalLeading = 0;  // the part of the height that lies outside the em
  std::int32_t externalLeading = 0;  // the gap that the face asks for between lines
  bool scalable = true;              // false only when no face is installed and text shows as placeholders

  std::int32_t height() const { return ascent + descent; }
};

}  // namespace zeph
